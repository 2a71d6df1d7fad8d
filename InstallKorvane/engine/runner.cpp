#include "runner.h"

#include "output_handover.h"
#include "process_setup.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Owns one file descriptor.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd)
        : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }

    int get() const { return m_fd; }
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// strerror_r comes in two flavours: the GNU one returns the text, the POSIX
// one fills the buffer.
[[maybe_unused]] const char* errorText(char* gnuResult, const char*) {
    return gnuResult;
}
[[maybe_unused]] const char* errorText(int posixResult, const char* buffer) {
    return posixResult == 0 ? buffer : "Unknown error";
}

RunResult launchFailure(int error) {
    char buffer[256] = {};
    return {-1,
            QString::fromLocal8Bit(errorText(strerror_r(error, buffer, sizeof buffer), buffer))};
}

// A close-on-exec pipe, so that no other program the installer starts
// inherits either end. Both ends are kept above 2: the child's dup2() onto
// its standard output must never be a no-op that leaves close-on-exec set.
int makePipe(Fd& readEnd, Fd& writeEnd) {
    int fds[2];
#ifdef __linux__
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return errno;
#else
    if (::pipe(fds) != 0)
        return errno;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
#endif
    readEnd.reset(fds[0]);
    writeEnd.reset(fds[1]);
    for (Fd* end : {&readEnd, &writeEnd}) {
        if (end->get() > STDERR_FILENO)
            continue;
        const int moved = ::fcntl(end->get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        if (moved < 0)
            return errno;
        end->reset(moved);
    }
    return 0;
}

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// How much of `bytes` is left once a UTF-8 sequence cut off at its end, which
// the next read completes, is held back.
qsizetype wholeSequencesLength(QByteArrayView bytes) {
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, size); ++back) {
        const auto byte = uchar(bytes[size - back]);
        if ((byte & 0xC0) == 0x80) // a continuation byte
            continue;
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

// Reads `fd` to end of file and decodes it as strict UTF-8 (empty when it is
// not), read by read: only the text is held, never all the bytes beside it.
QString readTextToEnd(int fd) {
    constexpr qsizetype chunk = qsizetype{64} * 1024;
    constexpr qsizetype longestCutSequence = 3;
    std::vector<char> buffer(chunk + longestCutSequence);
    qsizetype held = 0; // bytes of a cut sequence, at the buffer's start
    QString text;
    bool valid = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data() + held, chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        if (!valid) // read on to the end all the same
            continue;
        const QByteArrayView bytes(buffer.data(), held + got);
        const QByteArrayView whole = bytes.first(wholeSequencesLength(bytes));
        const QString decoded = decodeStrictUtf8(whole);
        if (decoded.isEmpty() && !whole.isEmpty()) {
            valid = false;
            text = QString();
            continue;
        }
        text += decoded;
        held = bytes.size() - whole.size();
        std::memmove(buffer.data(), bytes.data() + whole.size(), std::size_t(held));
    }
    if (!valid || held > 0)
        return {};
    return text;
}

std::int32_t waitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFSIGNALED(status))
        return WTERMSIG(status);
    return WEXITSTATUS(status);
}

// A program started with the installer's standard input and working folder,
// `environment` exactly, no signal blocked and no descriptor but standard
// input, output and error (`setup` may put others on output and error).
// It starts in a session of its own, with no controlling terminal: a signal
// sent to the installer's process group (a terminal's Ctrl+C or hang-up)
// does not end it halfway through its work, and reading a terminal it
// inherited as standard input never stops it as a background job would be.
// With `atDefault`, those signals start at their default disposition.
// Returns 0 or the error that kept it from starting.
int spawnProgram(pid_t& pid, const QString& program, const QStringList& arguments,
                 const Environment& environment, SpawnSetup& setup,
                 const sigset_t* atDefault = nullptr) {
    if (!processIsSetUp())
        qFatal("a program was to be started before setUpProcess()");
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID;
    if (atDefault) {
        flags |= POSIX_SPAWN_SETSIGDEF;
        posix_spawnattr_setsigdefault(&setup.attributes, atDefault);
    }
#if defined(__APPLE__)
    // Only standard input, output and error reach the program.
    flags |= POSIX_SPAWN_CLOEXEC_DEFAULT;
    posix_spawn_file_actions_addinherit_np(&setup.actions, STDIN_FILENO);
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Only standard input, output and error reach the program, even where a
    // library opened a descriptor without close-on-exec.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
#endif
    // The program starts with no signal blocked, whatever this thread blocks.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setflags(&setup.attributes, flags);

    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> words{path};
    for (const QString& argument : arguments)
        words.push_back(argument.toUtf8());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // posix_spawn() only reads the entries.
    std::vector<char*> envp;
    for (const QByteArray& entry : environment)
        envp.push_back(const_cast<char*>(entry.constData()));
    envp.push_back(nullptr);
    return ::posix_spawn(&pid, path.constData(), &setup.actions, &setup.attributes, argv.data(),
                         envp.data());
}

RunResult spawnAndCollect(const QStringList& arguments, const QString& agentPath,
                          const Environment& environment) {
    Fd readEnd, writeEnd;
    if (const int error = makePipe(readEnd, writeEnd))
        return launchFailure(error);

    SpawnSetup setup;
    // One stream for both: the agent's writes arrive in the order it made them.
    posix_spawn_file_actions_adddup2(&setup.actions, writeEnd.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, writeEnd.get(), STDERR_FILENO);
    pid_t pid = 0;
    const int error = spawnProgram(pid, agentPath, arguments, environment, setup);
    // End of file comes only once no process holds the write end: ours must go first.
    writeEnd.reset();
    if (error != 0)
        return launchFailure(error);

    QString text;
    {
        // Known while it is read, so that the way out can hand it over.
        const RunningAgentOutput running(readEnd.get(), pid);
        text = readTextToEnd(readEnd.get());
    }
    readEnd.reset();
    const std::int32_t status = waitForExit(pid);
    return {status, std::move(text)};
}

} // namespace

QString decodeStrictUtf8(QByteArrayView bytes) {
    // A leading byte order mark is kept as text: the output is taken as written.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {};
    return text;
}

RunResult run(const QStringList& arguments, const QString& agentPath,
              const Environment& environment) {
    try {
        return spawnAndCollect(arguments, agentPath, environment);
    } catch (...) { // only running out of memory can get here
        return launchFailure(ENOMEM);
    }
}

bool startDetached(const QString& program, const QStringList& arguments,
                   const Environment& environment) {
    try {
        SpawnSetup setup;
#if defined(__APPLE__)
        posix_spawn_file_actions_addinherit_np(&setup.actions, STDOUT_FILENO);
        posix_spawn_file_actions_addinherit_np(&setup.actions, STDERR_FILENO);
#endif
        pid_t pid = 0;
        const sigset_t startingDefaults = signalsIgnoredSinceStart();
        if (spawnProgram(pid, program, arguments, environment, setup, &startingDefaults) != 0)
            return false;
        // Collected when it exits, so that it does not stay a zombie for as
        // long as the installer runs; when no thread can wait for it, the
        // system collects it once the installer is gone.
        try {
            std::thread([pid] { waitForExit(pid); }).detach();
        } catch (const std::system_error&) {
        }
        return true;
    } catch (...) { // only running out of memory can get here
        return false;
    }
}
