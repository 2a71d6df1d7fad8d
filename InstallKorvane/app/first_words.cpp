#include "first_words.h"

#ifdef __linux__
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto peerAllowance = std::chrono::seconds(1);

// What is left of the allowance, for poll(): never negative, which would
// wait for ever.
int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

class Socket {
public:
    explicit Socket(int family)
        : m_fd(::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Waits for `events` on `fd` until the deadline; the events seen, 0 when none.
short waitFor(int fd, short events, Clock::time_point deadline) {
    pollfd watched{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&watched, 1, millisecondsLeft(deadline));
        if (ready > 0)
            return watched.revents;
        if (ready == 0 || errno != EINTR)
            return 0;
    }
}

PeerReply exchange(const sockaddr* address, socklen_t length, std::string_view words) {
    const Clock::time_point deadline = Clock::now() + peerAllowance;
    const Socket peer(address->sa_family);
    if (peer.get() < 0)
        return {PeerReply::Unreachable, errno};
    if (::connect(peer.get(), address, length) != 0) {
        // A Unix socket whose listener takes no more connections says EAGAIN:
        // it is there but not answering.
        if (errno == EAGAIN)
            return {PeerReply::Silent};
        if (errno != EINPROGRESS)
            return {PeerReply::Unreachable, errno};
        if (!(waitFor(peer.get(), POLLOUT, deadline) & (POLLOUT | POLLERR | POLLHUP)))
            return {PeerReply::Silent};
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(peer.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            error = errno;
        if (error != 0)
            return {PeerReply::Unreachable, error};
    }
    while (!words.empty()) {
        const ssize_t sent = ::send(peer.get(), words.data(), words.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            words.remove_prefix(std::size_t(sent));
            continue;
        }
        if (errno == EPIPE || errno == ECONNRESET)
            return {PeerReply::Closes};
        if (errno != EAGAIN && errno != EINTR)
            return {PeerReply::Unreachable, errno};
        if (errno == EAGAIN && !waitFor(peer.get(), POLLOUT, deadline))
            return {PeerReply::Silent};
    }
    for (;;) {
        if (!waitFor(peer.get(), POLLIN, deadline))
            return {PeerReply::Silent};
        char byte = 0;
        const ssize_t got = ::recv(peer.get(), &byte, 1, 0);
        if (got > 0)
            return {PeerReply::Answers};
        if (got == 0 || errno == ECONNRESET)
            return {PeerReply::Closes};
        if (errno != EAGAIN && errno != EINTR)
            return {PeerReply::Unreachable, errno};
    }
}

// %XX escapes undone, as in a D-Bus address's values.
std::string unescaped(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            const std::string hex(value.substr(i + 1, 2));
            char* end = nullptr;
            const long byte = std::strtol(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 2) {
                text += char(byte);
                i += 2;
                continue;
            }
        }
        text += value[i];
    }
    return text;
}

// One address's key=value pairs, after its transport and colon.
std::map<std::string, std::string, std::less<>> addressKeys(std::string_view keys) {
    std::map<std::string, std::string, std::less<>> found;
    while (!keys.empty()) {
        const std::size_t comma = keys.find(',');
        const std::string_view pair = keys.substr(0, comma);
        if (const std::size_t equals = pair.find('='); equals != std::string_view::npos)
            found.emplace(pair.substr(0, equals), unescaped(pair.substr(equals + 1)));
        keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
    }
    return found;
}

} // namespace

PeerReply unixPeerReply(std::string_view path, bool abstract, std::string_view words) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    // A path must leave room for its closing NUL; an abstract name is counted.
    if (offset + path.size() + (abstract ? 0 : 1) > sizeof address.sun_path)
        return {PeerReply::Unreachable, ENAMETOOLONG};
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length =
        socklen_t(abstract ? offsetof(sockaddr_un, sun_path) + 1 + path.size() : sizeof address);
    return exchange(reinterpret_cast<const sockaddr*>(&address), length, words);
}

PeerReply tcpPeerReply(const std::string& host, const std::string& port, std::string_view words) {
    addrinfo hints = {};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.empty() ? "localhost" : host.c_str(), port.c_str(), &hints, &found) != 0)
        return {PeerReply::Unreachable, EHOSTUNREACH};
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, ::freeaddrinfo);
    PeerReply reply{PeerReply::Unreachable, EHOSTUNREACH};
    for (const addrinfo* each = found; each; each = each->ai_next) {
        reply = exchange(each->ai_addr, each->ai_addrlen, words);
        if (reply.kind != PeerReply::Unreachable)
            break;
    }
    return reply;
}

bool busIsSilent(std::string_view addresses) {
    using namespace std::string_view_literals;
    // The greeting every client begins with: a NUL byte (the credentials
    // byte), then an AUTH line with no mechanism, which asks the server for
    // the mechanisms it supports.
    constexpr std::string_view greeting = "\0AUTH\r\n"sv;
    while (!addresses.empty()) {
        const std::size_t end = addresses.find(';');
        const std::string_view address = addresses.substr(0, end);
        addresses = end == std::string_view::npos ? std::string_view() : addresses.substr(end + 1);
        const std::size_t colon = address.find(':');
        if (address.empty() || colon == std::string_view::npos)
            continue;
        const std::string_view transport = address.substr(0, colon);
        const auto keys = addressKeys(address.substr(colon + 1));
        PeerReply reply;
        if (const auto path = keys.find("path"); transport == "unix" && path != keys.end())
            reply = unixPeerReply(path->second, false, greeting);
        else if (const auto name = keys.find("abstract"); transport == "unix" && name != keys.end())
            reply = unixPeerReply(name->second, true, greeting);
        else if (transport == "tcp" && keys.contains("port"))
            reply = tcpPeerReply(keys.contains("host") ? keys.find("host")->second : std::string(),
                                 keys.find("port")->second, greeting);
        else
            return false;
        if (reply.kind != PeerReply::Unreachable)
            return reply.kind == PeerReply::Silent;
    }
    return false;
}
#endif
