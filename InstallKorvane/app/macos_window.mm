#include "macos_window.h"

#include <QGuiApplication>
#include <QWindow>

#import <AppKit/AppKit.h>

void hideTitleText(QWindow& window) {
    // Only Qt's cocoa platform gives the window's NSView as its id.
    if (QGuiApplication::platformName() != QLatin1String("cocoa"))
        return;
    // winId() creates the platform window, and with it its NSWindow, if it
    // does not exist yet. A view outside any window has a nil window, and a
    // message to nil does nothing. The bridged cast leaves ownership as it
    // is, with or without automatic reference counting.
    NSView* view = (__bridge NSView*)reinterpret_cast<void*>(window.winId());
    view.window.titleVisibility = NSWindowTitleHidden;
}
