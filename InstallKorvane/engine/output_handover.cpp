#include "output_handover.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/syscall.h>
#endif
#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

extern char** environ;

namespace {

// The descriptor that, in the reader, tells of the agent's exit (Linux: a
// pidfd of the agent) or of the reader's watch being set up (macOS: a pipe's
// write end, closed once the reader watches the agent).
constexpr int readerSignalFd = 3;

struct RunningAgent {
    std::mutex mutex;
    int output = -1;
    pid_t pid = 0;
    int exitWatch = -1; // a pidfd of the agent, on Linux
};

RunningAgent& runningAgent() {
    static RunningAgent agent;
    return agent;
}

// A descriptor above the reader's signal descriptor, close-on-exec: the
// reader's dup2() onto it must never be a no-op that leaves close-on-exec set.
int movedHigh(int fd) {
    if (fd < 0 || fd > readerSignalFd)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, readerSignalFd + 1);
    ::close(fd);
    return moved;
}

std::string executablePath() {
#ifdef __APPLE__
    std::array<char, 4096> path{};
    auto size = uint32_t(path.size());
    return _NSGetExecutablePath(path.data(), &size) == 0 ? std::string(path.data()) : std::string();
#else
    // The running binary itself, even where its file has since been replaced.
    return "/proc/self/exe";
#endif
}

// What the reader is called among the processes: the installer's own path,
// rather than the link it is started through.
std::string displayedName(const std::string& program) {
#ifdef __linux__
    std::array<char, 4096> path{};
    const ssize_t length = ::readlink(program.c_str(), path.data(), path.size() - 1);
    if (length > 0)
        return {path.data(), std::size_t(length)};
#endif
    return program;
}

} // namespace

RunningAgentOutput::RunningAgentOutput(int output, pid_t pid) {
    RunningAgent& agent = runningAgent();
    const std::lock_guard lock(agent.mutex);
    agent.output = output;
    agent.pid = pid;
#if defined(__linux__) && defined(SYS_pidfd_open)
    // Opened while the agent is surely still this process's unreaped child,
    // so that it names that process and no later one with its number.
    agent.exitWatch = movedHigh(int(::syscall(SYS_pidfd_open, pid, 0)));
#endif
}

RunningAgentOutput::~RunningAgentOutput() {
    RunningAgent& agent = runningAgent();
    const std::lock_guard lock(agent.mutex);
    if (agent.exitWatch >= 0)
        ::close(agent.exitWatch);
    agent.output = -1;
    agent.pid = 0;
    agent.exitWatch = -1;
}

void handOverAgentOutput() {
    RunningAgent& agent = runningAgent();
    // Never unlocked: the output and the agent are the reader's from here on.
    agent.mutex.lock();
    if (agent.output < 0) {
        agent.mutex.unlock();
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, agent.output, STDIN_FILENO);
    // Nothing of a terminal or a launcher's pipe: the reader must not keep
    // whoever waits for the installer's output waiting.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    short flags = POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK;
    int watchSetUp[2] = {-1, -1};
#ifdef __APPLE__
    flags |= POSIX_SPAWN_CLOEXEC_DEFAULT;
    if (::pipe(watchSetUp) == 0) {
        watchSetUp[1] = movedHigh(watchSetUp[1]);
        posix_spawn_file_actions_adddup2(&actions, watchSetUp[1], readerSignalFd);
    }
#else
    if (agent.exitWatch >= 0)
        posix_spawn_file_actions_adddup2(&actions, agent.exitWatch, readerSignalFd);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Nothing else of the installer's, an X connection least of all.
    posix_spawn_file_actions_addclosefrom_np(&actions, readerSignalFd + 1);
#endif
#endif
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, flags);

    std::string program = executablePath();
    std::string name = displayedName(program);
    std::string argument = agentOutputReaderArgument;
    std::string pid = std::to_string(agent.pid);
    char* argv[] = {name.data(), argument.data(), pid.data(), nullptr};
    pid_t reader = 0;
    const bool started = !program.empty() && ::posix_spawn(&reader, program.c_str(), &actions,
                                                           &attributes, argv, environ) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (watchSetUp[1] >= 0)
        ::close(watchSetUp[1]);
    if (watchSetUp[0] >= 0) {
        // The agent's exit can be watched only while it is this process's
        // child: wait, a second at most, until the reader watches it.
        pollfd setUp{watchSetUp[0], POLLIN, 0};
        if (started)
            while (::poll(&setUp, 1, 1000) < 0 && errno == EINTR) {
            }
        ::close(watchSetUp[0]);
    }
}
