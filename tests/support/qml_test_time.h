#pragma once

#include "test_time.h"

#include <QObject>

// test_time for the QML tests, as the singleton TestTime of the module
// TestSupport: tryVerify(() => ..., TestTime.scaled(2000)).
class TestTime final : public QObject {
    Q_OBJECT
    Q_PROPERTY(double scale READ scale CONSTANT FINAL)

public:
    using QObject::QObject;

    [[nodiscard]] double scale() const { return test_time::scale(); }
    [[nodiscard]] Q_INVOKABLE int scaled(int milliseconds) const {
        return test_time::scaled(milliseconds);
    }

    // Makes the singleton importable in every engine made after the call.
    static void registerForQml();
};
