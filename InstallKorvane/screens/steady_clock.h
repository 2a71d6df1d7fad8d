#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// Milliseconds on a clock that only moves forward, for timelines that a
// change of the wall clock must neither stretch nor stop.
class SteadyClock final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE double milliseconds() const {
        return std::chrono::duration<double, std::milli>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};
