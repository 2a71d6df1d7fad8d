#include "macos_window.h"

#include "window_frame.h"

#include <QGuiApplication>
#include <QWindow>

#import <AppKit/AppKit.h>

namespace {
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
} // namespace

void useNativeWindowButtons(QWindow& window) {
    // With CustomizeWindowHint, Qt's cocoa windows get exactly the buttons
    // named and, without WindowFullscreenButtonHint, cannot go full screen.
    window.setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                    Qt::ExpandedClientAreaHint | Qt::NoTitleBarBackgroundHint);
    static_assert(!WindowFrame::drawsWindowButtons(), "the window would draw buttons beside these");
    hideTitleText(window);
}
