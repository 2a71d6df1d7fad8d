#pragma once

#include <optional>
#include <string>

// Whether the window has a display to open on, asked before the application
// exists. Without one, Qt's platform plugin aborts the process with a core
// dump and advice to reinstall; the installer says what is missing instead.
//
// Asked on Linux only, and only while QT_QPA_PLATFORM leaves the choice of
// platform to Qt: a WAYLAND_DISPLAY, or a DISPLAY that accepts a connection,
// is a display. Nothing when there is one; otherwise the one line, ending in a
// newline, that says so on standard error.
std::optional<std::string> missingGraphicalDisplay();
