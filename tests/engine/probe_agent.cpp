// An agent that reports what it was started with, one fact a line, and
// exits 0; it reads nothing of the system's own files, so it reports the
// same way on every POSIX system:
//   argument WORD        each argument, in order
//   process PID GROUP SESSION  its own process, process group and session
//   stdin DEVICE INODE   what fstat() says of descriptor 0 ("stdin closed" when it is not open)
//   cwd PATH             the working folder
//   blocked N...         the signals blocked
//   ignored N...         the signals ignored
//   open N...            the descriptors open above standard error
//   env ENTRY            each entry of the environment, in its order
//   end                  the report is whole

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        std::printf("argument %s\n", argv[i]);
    std::printf("process %d %d %d\n", int(::getpid()), int(::getpgrp()), int(::getsid(0)));
    struct stat input = {};
    if (::fstat(STDIN_FILENO, &input) == 0)
        std::printf("stdin %llu %llu\n", (unsigned long long)input.st_dev,
                    (unsigned long long)input.st_ino);
    else
        std::printf("stdin closed\n");

    char folder[PATH_MAX] = {};
    std::printf("cwd %s\n", ::getcwd(folder, sizeof folder) ? folder : "?");

    sigset_t blocked;
    sigemptyset(&blocked);
    ::sigprocmask(SIG_BLOCK, nullptr, &blocked);
    std::printf("blocked");
    for (int signal = 1; signal < NSIG; ++signal) {
        if (sigismember(&blocked, signal) == 1)
            std::printf(" %d", signal);
    }
    std::printf("\nignored");
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action = {};
        if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
            std::printf(" %d", signal);
    }
    std::printf("\nopen");
    for (int fd = STDERR_FILENO + 1; fd < 1024; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1)
            std::printf(" %d", fd);
    }
    std::printf("\n");

    for (char** entry = environ; *entry; ++entry)
        std::printf("env %s\n", *entry);
    std::printf("end\n");
    return 0;
}
