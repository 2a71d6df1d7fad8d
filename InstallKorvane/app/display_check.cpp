#include "display_check.h"

#ifdef __linux__
#include "first_words.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include <fcntl.h>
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
        m_caught = ends[0];
        m_saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        // Where standard error cannot be saved or replaced, it is left as it
        // is and nothing is caught.
        if (m_saved < 0 || dup2(ends[1], STDERR_FILENO) < 0) {
            if (m_saved >= 0)
                close(m_saved);
            m_saved = -1;
        }
        close(ends[1]);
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
        // Interrupted only by a signal; any other failure leaves standard
        // error on the pipe, which then takes what it can hold.
        while (dup2(m_saved, STDERR_FILENO) < 0 && errno == EINTR) {
        }
        close(m_saved);
        m_saved = -1;
    }

    int m_saved = -1;
    int m_caught = -1;
};

// Whether the X server DISPLAY names answers the first words of the X
// protocol (the connection set-up, without authorisation) within a second,
// at the socket libxcb would open: for a local display the abstract socket,
// then the one in /tmp/.X11-unix; a path; or TCP port 6000 and the display
// number. A server that refuses us, or none, is xcb_connect()'s to find.
bool x11IsSilent(const char* display) {
    char* host = nullptr;
    int number = 0;
    if (!xcb_parse_display(display, &host, &number, nullptr))
        return false;
    const std::string hostName = host;
    std::free(host);
    const std::uint16_t setUp[] = {
        std::endian::native == std::endian::little ? std::uint16_t('l') : std::uint16_t('B' << 8),
        11,
        0,
        0,
        0,
        0};
    const std::string_view words(reinterpret_cast<const char*>(setUp), sizeof setUp);
    PeerReply reply;
    if (!hostName.empty() && hostName.front() == '/') {
        reply = unixPeerReply(hostName, false, words);
    } else if (hostName.empty() || hostName == "unix") {
        const std::string file = "/tmp/.X11-unix/X" + std::to_string(number);
        reply = unixPeerReply(file, true, words);
        if (reply.kind == PeerReply::Unreachable)
            reply = unixPeerReply(file, false, words);
    } else {
        reply = tcpPeerReply(hostName, std::to_string(6000 + number), words);
    }
    return reply.kind == PeerReply::Silent;
}

// The accessibility bus's address that the X server's root window holds in
// its AT_SPI_BUS property, which Qt's xcb plugin also connects to; empty when
// there is none.
std::string accessibilityBusOnRoot(xcb_connection_t* connection, int screenNumber) {
    const char name[] = "AT_SPI_BUS";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name),
                              nullptr),
        std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return {};
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screen.rem > 0; ++i)
        xcb_screen_next(&screen);
    if (screen.rem == 0)
        return {};
    // As Qt reads it: a string of up to 128 four-byte units.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, screen.data->root, atom->atom, XCB_ATOM_STRING, 0, 128),
            nullptr),
        std::free);
    if (!property || property->type != XCB_ATOM_STRING || property->format != 8)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(property.get())),
            std::size_t(xcb_get_property_value_length(property.get()))};
}

struct X11Check {
    std::string problem;          // why DISPLAY cannot be used; empty when it can
    std::string accessibilityBus; // the root window's AT_SPI_BUS, when it can
};

// A full connection, as Qt's xcb plugin makes it: the same reading of
// DISPLAY (local socket, TCP, forwarded), the same authorisation. A socket
// that merely exists says nothing about a server that refuses us.
X11Check checkX11(const char* display) {
    if (!display)
        return {"DISPLAY is not set", {}};
    if (x11IsSilent(display))
        return {"DISPLAY " + std::string(display) + " does not answer", {}};
    CaughtStandardError serverReason;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display, &screenNumber);
    const int error = xcb_connection_has_error(connection);
    const std::string accessibilityBus =
        error == 0 ? accessibilityBusOnRoot(connection, screenNumber) : std::string();
    // Even a failed connection is freed by disconnecting it.
    xcb_disconnect(connection);
    const std::string reason = serverReason.release();
    if (error == 0)
        return {{}, accessibilityBus};
    return {"DISPLAY " + std::string(display) + " cannot be connected to" +
                (reason.empty() ? "" : " (" + reason + ")"),
            {}};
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
// connection and answer a display sync within a second: a name alone, a
// socket left by a compositor that has gone, or one that says nothing, is no
// display.
std::string waylandProblem(const char* name) {
    const std::string named = "WAYLAND_DISPLAY " + std::string(name);
    std::string path = name;
    if (path.front() != '/') {
        const char* runtime = setValue("XDG_RUNTIME_DIR");
        if (!runtime)
            return named + " cannot be found without XDG_RUNTIME_DIR";
        path = std::string(runtime) + "/" + path;
    }
    // Without the plugin the compositor is not worth a second's wait.
    if (!waylandPluginInstalled())
        return "Qt's Wayland plugin is not installed (Debian's qt6-wayland)";
    // The display (object 1) asked to sync, which makes the compositor send
    // the new callback (object 2) its done event: 12 bytes in the host's
    // byte order, the object, the message's size and opcode (0), the new id.
    constexpr std::uint32_t display = 1, sync = 0, callback = 2;
    const std::uint32_t request[] = {display, (12u << 16) | sync, callback};
    const PeerReply reply =
        unixPeerReply(path, false, {reinterpret_cast<const char*>(request), sizeof request});
    switch (reply.kind) {
    case PeerReply::Answers:
        break;
    case PeerReply::Unreachable:
        if (reply.error == ENAMETOOLONG)
            return named + " names a path too long for a socket";
        return named + " names no compositor (" + path + ": " + std::strerror(reply.error) + ")";
    case PeerReply::Closes:
        return named + " closes the connection unanswered (" + path + ")";
    case PeerReply::Silent:
        return named + " does not answer (" + path + ")";
    }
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
        return {{}, "neither WAYLAND_DISPLAY nor DISPLAY is set", {}};
    const std::string waylandMissing = wayland ? waylandProblem(wayland) : std::string();
    const X11Check x11 = checkX11(display);
    if (wayland && waylandMissing.empty())
        // Where X cannot be used, Qt is not left to try it.
        return {x11.problem.empty() ? std::string() : "wayland", {}, {}};
    if (x11.problem.empty())
        // Nor Wayland, where it cannot (a Wayland session Qt would follow).
        return {"xcb", {}, x11.accessibilityBus};
    return {{}, wayland ? waylandMissing + ", and " + x11.problem : x11.problem, {}};
#else
    return {};
#endif
}

std::string noDisplayLine(const std::string& missing, std::string_view advice) {
    std::string line = "Install Korvane needs a graphical display, and " + missing;
    // Advice ends in a command, which no full stop may follow.
    return line + (advice.empty() ? "." : "; " + std::string(advice)) + "\n";
}
