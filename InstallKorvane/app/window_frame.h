#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the platform draws of the window's frame, for the window to draw the
// rest. On macOS the platform's own window buttons show over the content
// (macos_window.mm asks for them; the Mac build's Qt is new enough);
// everywhere else the window draws its own.
class WindowFrame final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowFrame)
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool drawsWindowButtons READ drawsWindowButtons CONSTANT FINAL)

public:
    using QObject::QObject;
    static constexpr bool drawsWindowButtons() {
#ifdef Q_OS_MACOS
        return false;
#else
        return true;
#endif
    }
};
