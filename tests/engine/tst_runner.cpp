#include "fixture.h"
#include "process_setup.h"
#include "runner.h"
#include "surroundings.h"
#include "test_time.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString probe = QStringLiteral(FAKE_AGENTS "/probe");
const QString probeAgent = QStringLiteral(PROBE_AGENT);

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

void onSignal(int) {}

RunResult runProbe(const QStringList& arguments) {
    return run(arguments, probe, environmentNow());
}

// The numbers the probe agent reported on the line of `fact`; nothing when it
// reported no such line.
std::optional<QList<int>> reportedNumbers(const RunResult& result, const QString& fact) {
    for (const QString& line : result.output.split(u'\n')) {
        QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.value(0) != fact)
            continue;
        QList<int> numbers;
        for (const QString& word : words.mid(1))
            numbers << word.toInt();
        return numbers;
    }
    return std::nullopt;
}

} // namespace

class RunnerTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpProcess(); }
    void statusAndOutput_data();
    void statusAndOutput();
    void decodesOnlyStrictUtf8_data();
    void decodesOnlyStrictUtf8();
    void launchFailures_data();
    void launchFailures();
    void waitsForChildrenHoldingTheOutput();
    void passesNoOtherDescriptor();
    void readsLargeOutputWhole();
    void decodesLargeOutputAcrossReads_data();
    void decodesLargeOutputAcrossReads();
    void agentOutlivesItsReader();
    void survivesInterruptingSignals();
    void closedOutputGetsDevNull_data();
    void closedOutputGetsDevNull();
    void childSignalAsLaunchersLeaveIt_data();
    void childSignalAsLaunchersLeaveIt();
    void startsWithTheInstallersSurroundings();
    void startsInASessionOfItsOwn();
    void desktopOpenerGetsTheStartingEnvironment();
};

void RunnerTest::statusAndOutput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");

    QTest::newRow("nothing, exit 0") << QStringList{u"exit"_s, u"0"_s} << 0 << QString();
    QTest::newRow("exit code") << QStringList{u"exit"_s, u"42"_s} << 42 << QString();
    QTest::newRow("stderr among stdout, in order")
        << QStringList{u"interleave"_s} << 0 << u"out1\nerr1\nout2\nerr2\n"_s;
    QTest::newRow("killed by SIGKILL") << QStringList{u"signal"_s, u"KILL"_s} << 9 << u"before\n"_s;
    QTest::newRow("killed by SIGTERM")
        << QStringList{u"signal"_s, u"TERM"_s} << 15 << u"before\n"_s;
    QTest::newRow("arguments verbatim, no shell")
        << QStringList{u"args"_s, u"two words"_s,    u""_s, u"$HOME"_s, u"a;b|c"_s,
                       u"'\"*"_s, u"Préférences 🎬"_s}
        << 0 << u"[two words]\n[]\n[$HOME]\n[a;b|c]\n['\"*]\n[Préférences 🎬]\n"_s;
}

void RunnerTest::statusAndOutput() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);

    const RunResult result = runProbe(arguments);
    QCOMPARE(result.status, status);
    QCOMPARE(result.output, output);
}

void RunnerTest::decodesOnlyStrictUtf8_data() {
    // The bytes are written by printf from octal escapes.
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("output");

    QTest::newRow("ascii") << u"plain\\n"_s << u"plain\n"_s;
    QTest::newRow("two to four bytes")
        << u"\\303\\251 \\342\\200\\246 \\360\\237\\216\\254"_s << u"é … 🎬"_s;
    QTest::newRow("NUL is text") << u"a\\000b"_s << QString(u"a\0b"_s);
    QTest::newRow("byte order mark kept") << u"\\357\\273\\277x"_s << u"\uFEFFx"_s;
    QTest::newRow("highest code point") << u"\\364\\217\\277\\277"_s << u"\U0010FFFF"_s;
    QTest::newRow("lone 0xFF") << u"good \\377 text"_s << QString();
    QTest::newRow("lone continuation byte") << u"x\\200"_s << QString();
    QTest::newRow("overlong NUL") << u"ok\\300\\200"_s << QString();
    QTest::newRow("overlong three bytes") << u"\\340\\200\\257"_s << QString();
    QTest::newRow("overlong four bytes") << u"\\360\\202\\202\\254"_s << QString();
    QTest::newRow("encoded surrogate") << u"\\355\\240\\200"_s << QString();
    QTest::newRow("above U+10FFFF") << u"\\364\\220\\200\\200"_s << QString();
    QTest::newRow("cut off at the end") << u"fine \\342\\202"_s << QString();
    QTest::newRow("cut off before ascii") << u"\\342\\202x"_s << QString();
}

void RunnerTest::decodesOnlyStrictUtf8() {
    QFETCH(QString, bytes);
    QFETCH(QString, output);

    const RunResult result = runProbe({u"print"_s, bytes});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.output, output);
    QCOMPARE(result.output.contains(QChar::ReplacementCharacter), false);
}

void RunnerTest::launchFailures_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");

    QTest::newRow("no file") << u"missing"_s << ENOENT;
    QTest::newRow("no execute bit") << u"not executable"_s << EACCES;
    QTest::newRow("a folder") << u"folder"_s << EACCES;
    QTest::newRow("script without interpreter line") << u"no interpreter"_s << ENOEXEC;
}

void RunnerTest::launchFailures() {
    QFETCH(QString, kind);
    QFETCH(int, error);

    QTemporaryDir dir;
    const QString path = makeUnstartableAgent(kind, dir.path());
    const RunResult result = run({u"--install"_s, u"x"_s}, path, environmentNow());
    QCOMPARE(result.status, -1);
    QCOMPARE(result.output, systemText(error));
}

void RunnerTest::waitsForChildrenHoldingTheOutput() {
    // The agent exits at once; its child writes a second later.
    const RunResult result = runProbe({u"child"_s});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.output, u"early\nlate\n"_s);
}

void RunnerTest::passesNoOtherDescriptor() {
    // A descriptor opened without close-on-exec, as a careless library might.
    const int stray = ::fcntl(::open("/dev/null", O_RDONLY), F_DUPFD, 50);
    QVERIFY(stray >= 50);
    const RunResult result = run({}, probeAgent, environmentNow());
    ::close(stray);
    QCOMPARE(reportedNumbers(result, u"open"_s), QList<int>());
}

void RunnerTest::readsLargeOutputWhole() {
    constexpr qsizetype size = qsizetype{30} * 1000 * 1000;
    const RunResult result = runProbe({u"big"_s, QString::number(size)});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.output.size(), size);
    QCOMPARE(result.output.count(u'a'), size);
}

void RunnerTest::decodesLargeOutputAcrossReads_data() {
    // A few bytes written by printf, then far more than one read's worth of
    // lines, so that characters are cut between reads, then a few more bytes.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("output");

    QTest::newRow("three-byte characters")
        << QString() << u"…"_s << QString() << u"…\n"_s.repeated(100000);
    QTest::newRow("four-byte characters")
        << QString() << u"🎬"_s << QString() << u"🎬\n"_s.repeated(100000);
    QTest::newRow("a bad byte at the end") << QString() << u"…"_s << u"\\377"_s << QString();
    QTest::newRow("cut off at the end") << QString() << u"…"_s << u"\\342\\200"_s << QString();
    // One bad byte anywhere empties the whole output, not only its own read.
    // 0xFF is held as if it began a sequence the next read completes, a lone
    // continuation byte is decoded in its own read.
    QTest::newRow("a bad lead byte first") << u"\\377"_s << u"…"_s << QString() << QString();
    QTest::newRow("a lone continuation byte first")
        << u"\\200"_s << u"…"_s << QString() << QString();
}

void RunnerTest::decodesLargeOutputAcrossReads() {
    QFETCH(QString, first);
    QFETCH(QString, line);
    QFETCH(QString, last);
    QFETCH(QString, output);

    const RunResult result = runProbe({u"repeat"_s, first, line, u"100000"_s, last});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.output, output);
}

void RunnerTest::agentOutlivesItsReader() {
    // An agent still writing after the installer has gone must not be killed
    // by SIGPIPE: it starts with that signal ignored.
    const RunResult result = run({}, probeAgent, environmentNow());
    const std::optional<QList<int>> ignored = reportedNumbers(result, u"ignored"_s);
    QVERIFY2(ignored, qPrintable(result.output));
    QVERIFY(ignored->contains(SIGPIPE));
}

void RunnerTest::survivesInterruptingSignals() {
    // A handler without SA_RESTART makes blocking reads and waits return EINTR.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    struct sigaction previous = {};
    QCOMPARE(::sigaction(SIGUSR1, &action, &previous), 0);

    std::atomic<bool> finished = false;
    RunResult result;
    std::thread runner([&] {
        result = runProbe({u"slow"_s, u"1"_s});
        finished = true;
    });
    const pthread_t target = runner.native_handle();
    while (!finished) {
        ::pthread_kill(target, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    runner.join();
    ::sigaction(SIGUSR1, &previous, nullptr);

    QCOMPARE(result.status, 0);
    QCOMPARE(result.output, u"woke\n"_s);
}

void RunnerTest::closedOutputGetsDevNull_data() {
    // Which of the standard descriptors a launcher closed; after the set-up,
    // what each of 0, 1 and 2 is: "given" (as it was), "null" or "closed".
    QTest::addColumn<QList<int>>("closed");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("output and error") << QList<int>{1, 2} << QStringList{"given", "null", "null"};
    QTest::newRow("error") << QList<int>{2} << QStringList{"given", "given", "null"};
    QTest::newRow("all three") << QList<int>{0, 1, 2} << QStringList{"closed", "null", "null"};
    QTest::newRow("input") << QList<int>{0} << QStringList{"closed", "given", "given"};
}

void RunnerTest::closedOutputGetsDevNull() {
    QFETCH(QList<int>, closed);
    QFETCH(QStringList, after);

    // In a child, whose descriptors the test may close; it answers through
    // a pipe kept above 2, one word a descriptor.
    struct stat devNull = {};
    QCOMPARE(::stat("/dev/null", &devNull), 0);
    int answer[2];
    QCOMPARE(::pipe(answer), 0);
    const int reply = ::fcntl(answer[1], F_DUPFD, 10);
    ::close(answer[1]);
    std::fflush(stdout);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(answer[0]);
        struct stat given[3] = {};
        for (int fd = 0; fd < 3; ++fd)
            ::fstat(fd, &given[fd]);
        for (const int fd : closed)
            ::close(fd);
        setUpProcess();
        QByteArray words;
        for (int fd = 0; fd < 3; ++fd) {
            struct stat now = {};
            const bool open = ::fstat(fd, &now) == 0;
            const bool same = open && !closed.contains(fd) && now.st_dev == given[fd].st_dev &&
                              now.st_ino == given[fd].st_ino;
            const bool null = open && now.st_dev == devNull.st_dev && now.st_ino == devNull.st_ino;
            words += !open ? "closed " : same ? "given " : null ? "null " : "other ";
        }
        const bool written = ::write(reply, words.constData(), std::size_t(words.size())) > 0;
        ::_exit(written ? 0 : 1);
    }
    ::close(reply);
    QByteArray words;
    char chunk[64];
    for (ssize_t got; (got = ::read(answer[0], chunk, sizeof chunk)) > 0;)
        words.append(chunk, got);
    ::close(answer[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    QCOMPARE(QString::fromLatin1(words).split(u' ', Qt::SkipEmptyParts), after);
}

void RunnerTest::childSignalAsLaunchersLeaveIt_data() {
    // As the installer may be started: ignored, which survives exec, SIGCHLD
    // would leave no status to wait for; a handler of the process's own must
    // stay, whatever the set-up does.
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("kept");

    QTest::newRow("ignored") << u"ignored"_s << u"default"_s;
    QTest::newRow("a handler") << u"handler"_s << u"handler"_s;
    QTest::newRow("default") << u"default"_s << u"default"_s;
}

void RunnerTest::childSignalAsLaunchersLeaveIt() {
    QFETCH(QString, given);
    QFETCH(QString, kept);

    const auto disposition = [](const QString& name) -> void (*)(int) {
        return name == u"ignored" ? SIG_IGN : name == u"handler" ? onSignal : SIG_DFL;
    };
    struct sigaction action = {};
    action.sa_handler = disposition(given);
    struct sigaction previous = {};
    QCOMPARE(::sigaction(SIGCHLD, &action, &previous), 0);
    setUpProcess();
    struct sigaction after = {};
    ::sigaction(SIGCHLD, nullptr, &after);
    const RunResult result = runProbe({u"exit"_s, u"42"_s});
    ::sigaction(SIGCHLD, &previous, nullptr);

    const QString keptName = after.sa_handler == SIG_IGN    ? u"ignored"_s
                             : after.sa_handler == SIG_DFL  ? u"default"_s
                             : after.sa_handler == onSignal ? u"handler"_s
                                                            : u"another"_s;
    QCOMPARE(keptName, kept);
    QCOMPARE(result.status, 42);
}

void RunnerTest::startsWithTheInstallersSurroundings() {
    // A standard input, a blocked signal and an environment of the test's own,
    // so that none of them is the agent's by chance.
    QTemporaryFile input;
    QVERIFY(input.open());
    const int ownInput = ::dup(STDIN_FILENO);
    QCOMPARE(::dup2(input.handle(), STDIN_FILENO), STDIN_FILENO);
    struct stat given = {};
    QCOMPARE(::fstat(STDIN_FILENO, &given), 0);
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR2);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    const Environment environment{"KORVANE_PROBE=1", "SPACED=two words", "EMPTY=", "PATH=/nowhere"};

    const RunResult result = run({u"--install"_s, u"x"_s}, probeAgent, environment);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::dup2(ownInput, STDIN_FILENO);
    ::close(ownInput);

    QCOMPARE(result.status, 0);
    QStringList reported = result.output.split(u'\n', Qt::SkipEmptyParts);
    reported.removeIf([](const QString& line) {
        return line.startsWith(u"process") || line.startsWith(u"ignored") ||
               line.startsWith(u"open");
    });
    QStringList expected{
        u"argument --install"_s, u"argument x"_s,
        u"stdin %1 %2"_s.arg(qulonglong(given.st_dev)).arg(qulonglong(given.st_ino)),
        u"cwd "_s + QDir::currentPath(), u"blocked"_s};
    for (const QByteArray& entry : environment)
        expected << u"env "_s + QString::fromUtf8(entry);
    expected << u"end"_s;
    QCOMPARE(reported, expected);
}

void RunnerTest::startsInASessionOfItsOwn() {
    // A signal to the installer's process group (a terminal's Ctrl+C or
    // hang-up) must not reach the agent, nor may a terminal stop it as a
    // background job: it leads a session of its own, with no terminal.
    const RunResult result = run({}, probeAgent, environmentNow());
    const std::optional<QList<int>> process = reportedNumbers(result, u"process"_s);
    QVERIFY2(process && process->size() == 3, qPrintable(result.output));
    const int pid = process->at(0);
    QCOMPARE(process->at(1), pid);
    QCOMPARE(process->at(2), pid);
    QVERIFY(::getsid(0) != pid);
}

void RunnerTest::desktopOpenerGetsTheStartingEnvironment() {
#ifdef Q_OS_MACOS
    QSKIP("Launch Services opens the package, in an environment of its own");
#else
    // The stand-in opener is the probe, found as xdg-open on the starting
    // environment's PATH; it writes its report to the installer's standard
    // output, here a file.
    QTemporaryDir bin;
    QVERIFY(QFile::link(probeAgent, bin.filePath(u"xdg-open"_s)));
    const Environment starting{"PATH=" + QFile::encodeName(bin.path()), "KORVANE_PROBE=1",
                               "SPACED=two words", "EMPTY="};
    // What the installer sets for its own rendering after the copy.
    qputenv("LP_NUM_THREADS", "1");
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    const QString package = bin.filePath(u"Korvane pack.ccx"_s);

    QTemporaryFile report;
    QVERIFY(report.open());
    std::fflush(stdout);
    const int ownOutput = ::dup(STDOUT_FILENO);
    ::dup2(report.handle(), STDOUT_FILENO);
    programSurroundings(starting).opener(QUrl::fromLocalFile(package));
    ::dup2(ownOutput, STDOUT_FILENO);
    ::close(ownOutput);
    qunsetenv("LP_NUM_THREADS");
    qunsetenv("MESA_SHADER_CACHE_DISABLE");

    QStringList reported;
    const auto whole = [&] {
        QFile written(report.fileName());
        if (!written.open(QIODevice::ReadOnly))
            return false;
        reported = QString::fromUtf8(written.readAll()).split(u'\n', Qt::SkipEmptyParts);
        return reported.endsWith(u"end"_s);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(whole(), qPrintable(reported.join(u'\n')), test_time::scaled(10000));
    QCOMPARE(reported.value(0), u"argument "_s + QUrl::fromLocalFile(package).toEncoded());
    QStringList environment = reported.filter(QRegularExpression(u"^env "_s));
    QStringList expected;
    for (const QByteArray& entry : starting)
        expected << u"env "_s + QString::fromUtf8(entry);
    QCOMPARE(environment, expected);
    const std::optional<QList<int>> process =
        reportedNumbers({0, reported.join(u'\n')}, u"process"_s);
    QVERIFY(process && process->value(2) == process->value(0));
#endif
}

QTEST_GUILESS_MAIN(RunnerTest)
#include "tst_runner.moc"
