#include "display_check.h"

#include <cstdlib>

#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <array>
#include <sstream>

namespace {
const char* setValue(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// What libxcb writes to standard error while it connects (the server's reason
// for refusing us), caught so that it can go into the installer's one line.
// The pipe never blocks a writer: a reason longer than it holds is cut short.
class CaughtStandardError final {
public:
    CaughtStandardError() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        m_saved = dup(STDERR_FILENO);
        dup2(ends[1], STDERR_FILENO);
        close(ends[1]);
        m_caught = ends[0];
    }
    ~CaughtStandardError() {
        restore();
        if (m_caught >= 0)
            close(m_caught);
    }
    CaughtStandardError(const CaughtStandardError&) = delete;
    CaughtStandardError& operator=(const CaughtStandardError&) = delete;

    // Puts standard error back and returns what was written to it meanwhile,
    // its white space run together into single spaces.
    std::string release() {
        restore();
        std::string text;
        std::array<char, 512> chunk;
        ssize_t length = 0;
        while (m_caught >= 0 && (length = read(m_caught, chunk.data(), chunk.size())) > 0)
            text.append(chunk.data(), static_cast<std::size_t>(length));
        std::istringstream words(text);
        std::string joined;
        for (std::string word; words >> word;)
            joined += (joined.empty() ? "" : " ") + word;
        return joined;
    }

private:
    void restore() {
        if (m_saved < 0)
            return;
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    int m_saved = -1;
    int m_caught = -1;
};

std::string line(const std::string& what) {
    return "Install Korvane needs a graphical display, and " + what +
           "; without one, the demo runs under a virtual display: "
           "xvfb-run -a build/bin/InstallKorvaneDemo\n";
}
} // namespace
#endif

std::optional<std::string> missingGraphicalDisplay() {
#ifdef __linux__
    if (setValue("QT_QPA_PLATFORM") || setValue("WAYLAND_DISPLAY"))
        return std::nullopt;
    const char* display = setValue("DISPLAY");
    if (!display)
        return line("neither WAYLAND_DISPLAY nor DISPLAY is set");
    // A full connection, as Qt's xcb plugin makes it: the same reading of
    // DISPLAY (local socket, TCP, forwarded), the same authorisation. A socket
    // that merely exists says nothing about a server that refuses us.
    CaughtStandardError serverReason;
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const int error = xcb_connection_has_error(connection);
    // Even a failed connection is freed by disconnecting it.
    xcb_disconnect(connection);
    const std::string reason = serverReason.release();
    if (error == 0)
        return std::nullopt;
    return line("DISPLAY " + std::string(display) + " cannot be connected to" +
                (reason.empty() ? "" : " (" + reason + ")"));
#else
    return std::nullopt;
#endif
}
