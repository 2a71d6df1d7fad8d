#include "fixture.h"
#include "runner.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString probe = QStringLiteral(FAKE_AGENTS "/probe");

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

void onSignal(int) {}

RunResult runProbe(const QStringList& arguments) {
    return run(arguments, probe, environmentNow());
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
    void agentOutlivesItsReader();
    void survivesInterruptingSignals();
    void waitsWithChildSignalIgnored();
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
    const RunResult result = runProbe({u"fd"_s, QString::number(stray)});
    ::close(stray);
    QCOMPARE(result.output, u"closed\n"_s);
}

void RunnerTest::readsLargeOutputWhole() {
    constexpr qsizetype size = 30 * 1000 * 1000;
    const RunResult result = runProbe({u"big"_s, QString::number(size)});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.output.size(), size);
    QCOMPARE(result.output.count(u'a'), size);
}

void RunnerTest::agentOutlivesItsReader() {
    // An agent still writing after the installer has gone must not be killed
    // by SIGPIPE: it starts with that signal ignored.
    const RunResult result = runProbe({u"ignored"_s});
    const QString mask = result.output.section(u'\t', 1).trimmed();
    bool parsed = false;
    const qulonglong ignored = mask.toULongLong(&parsed, 16);
    QVERIFY2(parsed, qPrintable(result.output));
    QVERIFY(ignored & (1ull << (SIGPIPE - 1)));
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

QTEST_GUILESS_MAIN(RunnerTest)
#include "tst_runner.moc"
