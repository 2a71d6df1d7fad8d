#pragma once

#include <string>
#include <string_view>

// Whether the window has a display to open on, asked before the application
// exists. Without one, Qt's platform plugin aborts the process with a core
// dump and advice to reinstall; the installer says what is missing instead.
//
// Asked on Linux only, and only while QT_QPA_PLATFORM leaves the choice of
// platform to Qt. A Wayland display is usable when WAYLAND_DISPLAY names a
// socket (under XDG_RUNTIME_DIR, unless it is a path) that accepts a
// connection and answers within a second, and Qt's Wayland plugin is
// installed; an X display when its server answers within a second and
// DISPLAY accepts a connection as Qt's xcb plugin makes it. Qt's own first
// waits on either have no time-out.
struct DisplayChoice {
    // The platform Qt is to take (for QT_QPA_PLATFORM) where its own choice
    // could be the one that does not work; empty to leave the choice to Qt.
    std::string platform;
    // Why there is no display, as the end of "… needs a graphical display,
    // and …"; empty when there is one.
    std::string missing;
    // The accessibility bus's address that the X display chosen holds on its
    // root window (AT_SPI_BUS), which Qt's xcb plugin connects to; empty
    // when there is none or the display is not X.
    std::string accessibilityBusOnDisplay;
};
[[nodiscard]] DisplayChoice chooseGraphicalDisplay();

// The one line, ending in a newline, that says on standard error that there
// is no display, why, and then `advice` when there is any.
[[nodiscard]] std::string noDisplayLine(const std::string& missing, std::string_view advice = {});
