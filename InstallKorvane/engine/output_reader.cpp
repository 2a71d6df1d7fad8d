#include "output_handover.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#ifdef __APPLE__
#include <sys/event.h>
#else
#include <poll.h>
#include <sys/prctl.h>
#endif

namespace {

constexpr int agentSignalFd = 3; // as handOverAgentOutput() passes it

// Reads and drops what standard input holds now; false at its end.
bool drainInput() {
    std::array<char, 16384> dropped;
    const ssize_t got = ::read(STDIN_FILENO, dropped.data(), dropped.size());
    return got > 0 || (got < 0 && (errno == EINTR || errno == EAGAIN));
}

} // namespace

#ifdef __APPLE__
int readAgentOutput(int argc, char* argv[]) {
    const int queue = ::kqueue();
    struct kevent change;
    if (queue >= 0 && argc > 2) {
        // The agent's exit, watched before the installer ends (which waits
        // for the descriptor's close): the agent is its child until then.
        EV_SET(&change, ::pid_t(std::atoi(argv[2])), EVFILT_PROC, EV_ADD, NOTE_EXIT, 0, nullptr);
        if (::kevent(queue, &change, 1, nullptr, 0, nullptr) != 0)
            return 0; // it has exited already
    }
    ::close(agentSignalFd);
    if (queue < 0) {
        while (drainInput()) {
        }
        return 0;
    }
    EV_SET(&change, STDIN_FILENO, EVFILT_READ, EV_ADD, 0, 0, nullptr);
    if (::kevent(queue, &change, 1, nullptr, 0, nullptr) != 0)
        return 1;
    for (;;) {
        struct kevent event;
        const int seen = ::kevent(queue, nullptr, 0, &event, 1, nullptr);
        if (seen < 0 && errno == EINTR)
            continue;
        if (seen <= 0 || event.filter == EVFILT_PROC || !drainInput())
            return 0;
    }
}
#else
int readAgentOutput(int, char* argv[]) {
    // Named as the installer among the processes, not after the link it was
    // started through (/proc/self/exe).
    const char* slash = std::strrchr(argv[0], '/');
    ::prctl(PR_SET_NAME, slash ? slash + 1 : argv[0]);
    // A pidfd of the agent, readable once it has exited; none where the
    // system has no pidfds.
    const bool watched = ::fcntl(agentSignalFd, F_GETFD) != -1;
    std::array<pollfd, 2> waits{
        {{STDIN_FILENO, POLLIN, 0}, {watched ? agentSignalFd : -1, POLLIN, 0}}};
    for (;;) {
        if (::poll(waits.data(), waits.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        if (waits[1].revents != 0)
            return 0;
        if (waits[0].revents != 0 && !drainInput())
            return 0;
    }
}
#endif
