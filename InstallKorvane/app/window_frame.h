#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the platform draws of the window's frame, for the window to draw the
// rest. On macOS with Qt 6.9 or later the platform's own window buttons show
// over the content (installer_app.cpp asks for them); everywhere else the
// window draws its own.
class WindowFrame final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool drawsWindowButtons READ drawsWindowButtons CONSTANT FINAL)

public:
    using QObject::QObject;
    static constexpr bool drawsWindowButtons() {
#if defined(Q_OS_MACOS) && QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
        return false;
#else
        return true;
#endif
    }
};
