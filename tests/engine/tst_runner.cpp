#include "fixture.h"
#include "runner.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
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

class RunnerTest : public QObject {
    Q_OBJECT

private slots:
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
    void waitsWithChildSignalIgnored();
    void startsWithTheInstallersSurroundings();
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
    constexpr qsizetype size = 30 * 1000 * 1000;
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

void RunnerTest::waitsWithChildSignalIgnored() {
    // As a launcher may start the installer: ignored, SIGCHLD would leave no
    // status to wait for.
    std::signal(SIGCHLD, SIG_IGN);
    const RunResult result = runProbe({u"exit"_s, u"42"_s});
    std::signal(SIGCHLD, SIG_DFL);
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
        return line.startsWith(u"ignored") || line.startsWith(u"open");
    });
    QStringList expected{
        u"stdin %1 %2"_s.arg(qulonglong(given.st_dev)).arg(qulonglong(given.st_ino)),
        u"cwd "_s + QDir::currentPath(), u"blocked"_s};
    for (const QByteArray& entry : environment)
        expected << u"env "_s + QString::fromUtf8(entry);
    QCOMPARE(reported, expected);
}

QTEST_GUILESS_MAIN(RunnerTest)
#include "tst_runner.moc"
