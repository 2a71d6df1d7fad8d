#include "process_setup.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<bool> setUp = false;
// Written once, by setUpProcess() before any other thread exists.
sigset_t ignoredSinceStart;

void openOnDevNullIfClosed(int fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
        return;
    // The lowest free descriptor: `fd` itself, unless standard input is
    // closed too, which must stay closed.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened < 0 || opened == fd)
        return;
    ::dup2(opened, fd);
    ::close(opened);
}

} // namespace

void setUpProcess() {
    openOnDevNullIfClosed(STDOUT_FILENO);
    openOnDevNullIfClosed(STDERR_FILENO);
    sigemptyset(&ignoredSinceStart);
    struct sigaction pipe = {};
    if (::sigaction(SIGPIPE, nullptr, &pipe) == 0 && pipe.sa_handler != SIG_IGN)
        sigaddset(&ignoredSinceStart, SIGPIPE);
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction child = {};
    if (::sigaction(SIGCHLD, nullptr, &child) == 0 && child.sa_handler == SIG_IGN)
        std::signal(SIGCHLD, SIG_DFL);
    setUp = true;
}

bool processIsSetUp() {
    return setUp;
}

sigset_t signalsIgnoredSinceStart() {
    return ignoredSinceStart;
}
