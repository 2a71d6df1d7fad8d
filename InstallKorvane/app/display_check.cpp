#include "display_check.h"

#ifdef __linux__
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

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

// Why DISPLAY cannot be used; empty when it can. A full connection, as Qt's
// xcb plugin makes it: the same reading of DISPLAY (local socket, TCP,
// forwarded), the same authorisation. A socket that merely exists says
// nothing about a server that refuses us.
std::string x11Problem(const char* display) {
    if (!display)
        return "DISPLAY is not set";
    CaughtStandardError serverReason;
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const int error = xcb_connection_has_error(connection);
    // Even a failed connection is freed by disconnecting it.
    xcb_disconnect(connection);
    const std::string reason = serverReason.release();
    if (error == 0)
        return {};
    return "DISPLAY " + std::string(display) + " cannot be connected to" +
           (reason.empty() ? "" : " (" + reason + ")");
}

// Whether one of the folders Qt loads platform plugins from holds its
// Wayland plugins (Debian's qt6-wayland).
bool waylandPluginInstalled() {
    QStringList folders;
    if (const char* own = setValue("QT_QPA_PLATFORM_PLUGIN_PATH"))
        folders << QFile::decodeName(own);
    for (const QString& path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/platforms");
    for (const QString& folder : folders) {
        if (!QDir(folder).entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// Why WAYLAND_DISPLAY cannot be used; empty when it can. The compositor's
// socket, where the Wayland client library looks for it, must take a
// connection: a name alone, or a socket left by a compositor that has gone,
// is no display.
std::string waylandProblem(const char* name) {
    const std::string named = "WAYLAND_DISPLAY " + std::string(name);
    std::string path = name;
    if (path.front() != '/') {
        const char* runtime = setValue("XDG_RUNTIME_DIR");
        if (!runtime)
            return named + " cannot be found without XDG_RUNTIME_DIR";
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return named + " names a path too long for a socket";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return named + " cannot be connected to (" + std::strerror(errno) + ")";
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const int error = errno;
    ::close(fd);
    if (!connected)
        return named + " names no compositor (" + path + ": " + std::strerror(error) + ")";
    if (!waylandPluginInstalled())
        return "Qt's Wayland plugin is not installed (Debian's qt6-wayland)";
    return {};
}
} // namespace
#endif

DisplayChoice chooseGraphicalDisplay() {
#ifdef __linux__
    if (setValue("QT_QPA_PLATFORM"))
        return {};
    const char* wayland = setValue("WAYLAND_DISPLAY");
    const char* display = setValue("DISPLAY");
    if (!wayland && !display)
        return {{}, "neither WAYLAND_DISPLAY nor DISPLAY is set"};
    const std::string waylandMissing = wayland ? waylandProblem(wayland) : std::string();
    const std::string x11Missing = x11Problem(display);
    if (wayland && waylandMissing.empty())
        // Where X cannot be used, Qt is not left to try it.
        return {x11Missing.empty() ? std::string() : "wayland", {}};
    if (x11Missing.empty())
        // Nor Wayland, where it cannot (a Wayland session Qt would follow).
        return {"xcb", {}};
    return {{}, wayland ? waylandMissing + ", and " + x11Missing : x11Missing};
#else
    return {};
#endif
}

std::string noDisplayLine(const std::string& missing, std::string_view advice) {
    std::string line = "Install Korvane needs a graphical display, and " + missing;
    // Advice ends in a command, which no full stop may follow.
    return line + (advice.empty() ? "." : "; " + std::string(advice)) + "\n";
}
