#pragma once

#include <string>

// Whether the message buses Qt connects to at start answer, asked before Qt
// does: its connection to a bus waits without a time-out for the bus's first
// words, so a bus that accepts and says nothing would hold the window back
// for ever. Linux only; elsewhere no bus is silent.

// Whether the session bus DBUS_SESSION_BUS_ADDRESS names is silent; an unset
// or empty address is not.
[[nodiscard]] bool sessionBusIsSilent();

// Whether an accessibility bus Qt's accessibility bridge would connect to is
// silent: AT_SPI_BUS_ADDRESS when it is set (it overrides the others), else
// `onDisplay` (the X root window's AT_SPI_BUS) and the address the session
// bus's accessibility service gives (org.a11y.Bus GetAddress), when that
// service is there and answers within a second. Asked once the application
// exists and before anything is made accessible, with the session bus known
// not to be silent (or disabled).
[[nodiscard]] bool accessibilityBusIsSilent(const std::string& onDisplay);
