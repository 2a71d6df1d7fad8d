#include "fixture.h"
#include "install_task.h"
#include "main_thread_jobs.h"
#include "model.h"
#include "process_setup.h"
#include "test_time.h"
#include "write_log.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <new>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

QString agent(const char* name) {
    return QStringLiteral(FAKE_AGENTS "/") + QLatin1StringView(name);
}

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

const QString noPremiere = u"Premiere Pro not found in Applications (installing anyway)"_s;
const QString foundAgent = u"Found Adobe's plugin installer"_s;
const QString didNotFinish = u"The install did not finish. "_s;
const QString noAgent = u"Adobe's plugin installer was not found. Install or open Creative Cloud "
                        "Desktop once, then try again."_s;

bool ended(const Model& model) {
    return model.phase().kind() == Phase::Done || model.phase().kind() == Phase::Failed;
}

// The progress never goes down while an install runs, and the creep stays
// below its limit.
bool progressOnlyRises(const WriteLog& log) {
    double last = 0;
    for (const WriteLog::Write& write : log.writes) {
        if (!write.text.startsWith(u"progress="))
            continue;
        if (write.creep && write.progress >= 0.86)
            return false;
        if (write.text != u"progress=0.04" && write.progress < last)
            return false;
        last = write.progress;
    }
    return true;
}

// The install task's way to the model, but with the queueing of the calls
// numbered in `failing` (from 1) throwing what `fail` throws.
class FailingJobs final : public MainThreadJobs {
public:
    FailingJobs(Model* model, QList<int> failing, std::function<void()> fail)
        : MainThreadJobs(model)
        , m_failing(std::move(failing))
        , m_fail(std::move(fail)) {}

private:
    void post(Model* model, std::function<void()> job) override {
        if (m_failing.contains(++m_calls))
            m_fail();
        MainThreadJobs::post(model, std::move(job));
    }

    QList<int> m_failing;
    std::function<void()> m_fail;
    std::atomic<int> m_calls = 0;
};

} // namespace

class SequenceTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpProcess(); }
    void succeeds_data();
    void succeeds();
    void badAgents_data();
    void badAgents();
    void slowAgent();
    void failedInstallThenTryAgain();
    void quitDuringInstall_data();
    void quitDuringInstall();
    void agentWritesOnAfterQuit();
    void failureMessage_data();
    void failureMessage();
    void failureInTheTaskIsAVerdict_data();
    void failureInTheTaskIsAVerdict();
};

// When the write whose text begins with `text` was made, in milliseconds since
// the log began; -1 when there was none.
qint64 writtenAt(const WriteLog& log, const QString& text) {
    for (const WriteLog::Write& write : log.writes) {
        if (write.text.startsWith(text))
            return write.atMs;
    }
    return -1;
}

void SequenceTest::succeeds_data() {
    QTest::addColumn<QString>("agentName");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("firstLine");
    // Written right after start(), as a creep already past both floors would;
    // negative: left alone.
    QTest::addColumn<double>("raisedProgress");

    const QStringList premiere{u"Adobe Premiere Pro 2026"_s, u"Adobe Premiere Pro 2025"_s};
    QTest::newRow("newest Premiere Pro named")
        << u"succeeds"_s << premiere << u"Found Adobe Premiere Pro 2026"_s << -1.0;
    QTest::newRow("no Premiere Pro") << u"succeeds"_s << QStringList{} << noPremiere << -1.0;
    QTest::newRow("list's status not used")
        << u"list-fails"_s << QStringList{} << noPremiere << -1.0;
    QTest::newRow("progress above the floors is kept")
        << u"succeeds"_s << QStringList{} << noPremiere << 0.5;
}

void SequenceTest::succeeds() {
    QFETCH(QString, agentName);
    QFETCH(QStringList, folders);
    QFETCH(QString, firstLine);
    QFETCH(double, raisedProgress);

    Fixture fixture(folders);
    Model model(fixture.surroundings(agent(agentName.toUtf8().constData())));
    WriteLog log(model);
    model.start();
    const bool raised = raisedProgress >= 0;
    if (raised)
        model.setProgress(raisedProgress);
    QTRY_VERIFY_WITH_TIMEOUT(ended(model), test_time::scaled(10000));

    const QString lines2 = firstLine + u" | "_s + foundAgent;
    QStringList expected{u"phase=working"_s, u"progress=0.04"_s, u"doneLines=[]"_s,
                         u"line=Looking for Premiere Pro…"_s};
    if (raised)
        expected << u"progress="_s + QString::number(raisedProgress);
    expected << u"doneLines=["_s + firstLine + u']' << u"line=Checking Adobe's plugin installer…"_s;
    if (!raised)
        expected << u"progress=0.14"_s;
    expected << u"doneLines=["_s + lines2 + u']' << u"line=Installing Korvane…"_s;
    if (!raised)
        expected << u"progress=0.25"_s;
    expected << u"line=Making sure it worked…"_s << u"progress=0.92"_s
             << u"doneLines=["_s + lines2 + u" | Installed Korvane]"_s << u"doneAt=set"_s
             << u"progress=1 ~ease-out 0.5"_s << u"phase=done ~ease-in-out 0.4"_s;
    QCOMPARE(log.texts(true), expected);
    QCOMPARE(log.faults, QStringList());
    QVERIFY(progressOnlyRises(log));

    // The waits: 0.7 s before the first step, 0.5 s before the second and
    // 0.5 s before the end; an agent that answers at once adds nothing. Never
    // shorter, and late by less than a wait's length even on a busy machine.
    const struct {
        QString from, to;
        qint64 waitMs;
    } waits[] = {
        {u"phase=working"_s, u"line=Checking"_s, 700},
        {u"line=Checking"_s, u"line=Installing"_s, 500},
        {u"doneLines=["_s + lines2 + u" | Installed"_s, u"doneAt=set"_s, 500},
    };
    for (const auto& wait : waits) {
        const qint64 took = writtenAt(log, wait.to) - writtenAt(log, wait.from);
        QVERIFY2(took >= wait.waitMs && took < wait.waitMs + 400,
                 qPrintable(u"%1 to %2: %3 ms"_s.arg(wait.from, wait.to).arg(took)));
    }
    QVERIFY2(log.writes.last().atMs >= 1700, qPrintable(QString::number(log.writes.last().atMs)));
    QVERIFY2(log.writes.last().atMs < 3500, qPrintable(QString::number(log.writes.last().atMs)));

    // The creep has stopped for good.
    const qsizetype writes = log.writes.size();
    QTest::qWait(300);
    QCOMPARE(log.writes.size(), writes);
}

void SequenceTest::badAgents_data() {
    // An agent under agents/, or one made in place: "missing", "not executable",
    // "folder", "no interpreter".
    QTest::addColumn<QString>("agentName");
    QTest::addColumn<QString>("message");

    QTest::newRow("no file at the path") << u"missing"_s << noAgent;
    QTest::newRow("no execute bit") << u"not executable"_s << didNotFinish + systemText(EACCES);
    QTest::newRow("a folder at the path") << u"folder"_s << didNotFinish + systemText(EACCES);
    QTest::newRow("script without interpreter line")
        << u"no interpreter"_s << didNotFinish + systemText(ENOEXEC);
    QTest::newRow("killed by a signal") << u"killed"_s << didNotFinish + u"about to go"_s;
    QTest::newRow("output not UTF-8") << u"not-utf8"_s << didNotFinish;
    QTest::newRow("NUL bytes") << u"nul"_s << didNotFinish + QString(u"left\0right last"_s);
    QTest::newRow("CRLF lines are one piece")
        << u"crlf"_s << didNotFinish + u"one\r\ntwo\r\nthree\r\n"_s;
    QTest::newRow("single line") << u"single-line"_s << didNotFinish + u"Signature check failed"_s;
    QTest::newRow("empty output") << u"silent"_s << didNotFinish;
    QTest::newRow("fails although its list names it")
        << u"fails-listed"_s << didNotFinish + u"beta gamma"_s;
    QTest::newRow("exits 0, list without the product")
        << u"unlisted"_s << didNotFinish + u"Signature verified Installed"_s;
    QTest::newRow("list names it in another case")
        << u"lists-lowercase"_s << didNotFinish + u"first second"_s;
    QTest::newRow("list says nothing")
        << u"lists-nothing"_s << didNotFinish + u"Extracting Installed"_s;
    QTest::newRow("list not UTF-8")
        << u"lists-not-utf8"_s << didNotFinish + u"Extracting Installed"_s;
    QTest::newRow("child still holds the output")
        << u"leaves-child"_s << didNotFinish + u"early line late line"_s;
}

void SequenceTest::badAgents() {
    QFETCH(QString, agentName);
    QFETCH(QString, message);

    Fixture fixture;
    QTemporaryDir made;
    QString path = agent(agentName.toUtf8().constData());
    if (!QFile::exists(path))
        path = makeUnstartableAgent(agentName, made.path());

    Model model(fixture.surroundings(path));
    WriteLog log(model);
    model.start();
    QTRY_VERIFY_WITH_TIMEOUT(ended(model), test_time::scaled(10000));

    QCOMPARE(model.phase(), Phase::failed(message));
    QCOMPARE(log.faults, QStringList());
    QVERIFY(progressOnlyRises(log));
    QVERIFY(!model.doneAt().isValid());
    // finish() rewrites the progress as it was, then sets the phase.
    const QList<WriteLog::Write>& writes = log.writes;
    QVERIFY(writes.size() > 3);
    QCOMPARE(writes[writes.size() - 2].text,
             u"progress="_s + QString::number(writes[writes.size() - 3].progress) +
                 u" ~ease-out 0.5"_s);
    QCOMPARE(writes.last().text, u"phase=failed: "_s + message + u" ~ease-in-out 0.4"_s);

    if (agentName == u"missing") {
        QCOMPARE(model.doneLines(), QStringList{noPremiere});
        QCOMPARE(model.line(), u"Checking Adobe's plugin installer…"_s);
    } else {
        QCOMPARE(model.doneLines(), (QStringList{noPremiere, foundAgent}));
        QCOMPARE(model.line(), u"Making sure it worked…"_s);
        QCOMPARE(model.progress(), 0.92);
    }
}

void SequenceTest::slowAgent() {
    // The agent takes two seconds to install.
    Fixture fixture;
    Model model(fixture.surroundings(agent("slow")));
    WriteLog log(model);
    int ticks = 0;
    int ticksDuringInstall = 0;
    QTimer heartbeat;
    connect(&heartbeat, &QTimer::timeout, this, [&] {
        ++ticks;
        if (model.line() == u"Installing Korvane…")
            ++ticksDuringInstall;
    });
    heartbeat.start(50);

    model.start();
    QTRY_COMPARE_WITH_TIMEOUT(model.line(), u"Installing Korvane…"_s, test_time::scaled(5000));
    const qsizetype writesBefore = log.writes.size();
    model.start(); // ignored while the install runs
    QCOMPARE(log.writes.size(), writesBefore);
    QTRY_VERIFY_WITH_TIMEOUT(ended(model), test_time::scaled(10000));

    QCOMPARE(model.phase(), Phase::done());
    QCOMPARE(fixture.installsNoted(), QStringList{fixture.packagePath()});
    QCOMPARE(log.texts(true).count(u"phase=working"_s), 1);
    // The main thread kept turning while the agent ran: about 40 beats.
    QVERIFY2(ticksDuringInstall >= 20, qPrintable(QString::number(ticksDuringInstall)));
    QVERIFY(progressOnlyRises(log));

    // The creep moved the progress meanwhile, 3.5 % of the way to 0.86 a tick:
    // from 0.04 first to about 0.069, and from 0.25 on during the install.
    QList<WriteLog::Write> creep;
    for (const WriteLog::Write& write : log.writes) {
        if (write.creep)
            creep << write;
    }
    QVERIFY2(creep.size() >= 8, qPrintable(QString::number(creep.size())));
    QCOMPARE(qRound(creep.first().progress * 1e4), 687);
    QVERIFY(creep.last().progress > 0.25 && creep.last().progress < 0.86);
    // A tick every 0.25 s, the first 0.25 s after start(): the k-th never
    // comes before k × 0.25 s, and the last not a whole period late.
    for (int k = 1; k <= creep.size(); ++k) {
        const qint64 at = creep[k - 1].atMs;
        QVERIFY2(at >= 250 * k - 2, qPrintable(u"tick %1 at %2 ms"_s.arg(k).arg(at)));
    }
    QVERIFY2(creep.last().atMs < 250 * creep.size() + 250,
             qPrintable(u"tick %1 at %2 ms"_s.arg(creep.size()).arg(creep.last().atMs)));
}

void SequenceTest::failedInstallThenTryAgain() {
    // The agent fails every install and notes each of its calls.
    Fixture fixture;
    QTemporaryDir notes;
    const QString calls = notes.filePath(u"calls"_s);
    Surroundings surroundings = fixture.surroundings(agent("fails-noting-calls"));
    surroundings.agentEnvironment << "CALLS_NOTED=" + QFile::encodeName(calls);
    Model model(surroundings);
    const auto callsNoted = [&calls] {
        QFile noted(calls);
        return noted.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(noted.readAll()).split(u'\n', Qt::SkipEmptyParts)
                   : QStringList();
    };
    const QStringList oneInstall{u"--install "_s + fixture.packagePath(), u"--list all"_s};

    model.start();
    QTRY_VERIFY_WITH_TIMEOUT(ended(model), test_time::scaled(10000));
    QCOMPARE(model.phase(), Phase::failed(didNotFinish + u"Not enough room on the disk"_s));
    // A failed install is still followed by the list, as a successful one is.
    QCOMPARE(callsNoted(), oneInstall);

    // "Try again" as the failed screen writes it, then "Install": a new install.
    model.setPhase(Phase::ready());
    model.setProgress(0);
    model.start();
    QCOMPARE(model.phase(), Phase::working());
    QTRY_VERIFY_WITH_TIMEOUT(ended(model), test_time::scaled(10000));
    QCOMPARE(callsNoted(), oneInstall + oneInstall);
}

void SequenceTest::quitDuringInstall_data() {
    QTest::addColumn<int>("quitAfterMs");
    QTest::addColumn<int>("lingerMs");
    QTest::addColumn<bool>("agentStarted");

    QTest::newRow("during the first wait") << 300 << 0 << false;
    QTest::newRow("task wakes to a destroyed model") << 300 << 1000 << false;
    QTest::newRow("while the agent runs") << 1700 << 0 << true;
}

void SequenceTest::quitDuringInstall() {
    QFETCH(int, quitAfterMs);
    QFETCH(int, lingerMs);
    QFETCH(bool, agentStarted);

    Fixture fixture;
    QProcess installer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    installer.setProcessEnvironment(environment);
    installer.start(QStringLiteral(QUIT_DURING_INSTALL),
                    {agent("slow"), fixture.applications(), fixture.resources(),
                     QString::number(quitAfterMs), QString::number(lingerMs)});
    QVERIFY(installer.waitForFinished(test_time::scaled(10000)));

    QCOMPARE(installer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(installer.exitCode(), 0);
    const QString errors = QString::fromUtf8(installer.readAllStandardError());
    QVERIFY2(!errors.contains(u"QThread"_s) && !errors.contains(u"destroyed"_s),
             qPrintable(errors));
    // The installer did not wait for the agent, which takes two seconds...
    QCOMPARE(fixture.installsNoted(), QStringList{});
    // ...and the agent was left to finish its install.
    if (agentStarted)
        QTRY_COMPARE_WITH_TIMEOUT(fixture.installsNoted().size(), 1, test_time::scaled(5000));
}

void SequenceTest::agentWritesOnAfterQuit() {
    // Quit while the agent writes a line every half second: the installer
    // ends at once, and each of the agent's later writes still succeeds.
    Fixture fixture;
    QProcess installer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    installer.setProcessEnvironment(environment);
    installer.start(QStringLiteral(QUIT_DURING_INSTALL),
                    {agent("writes-on"), fixture.applications(), fixture.resources(),
                     QString::number(2000), QString::number(0)});
    QVERIFY(installer.waitForFinished(test_time::scaled(10000)));
    QCOMPARE(installer.exitCode(), 0);
    QCOMPARE(fixture.installsNoted(), QStringList{});
    QTRY_COMPARE_WITH_TIMEOUT(fixture.installsNoted().size(), 1, test_time::scaled(10000));
    QFile writes(fixture.resources() + u"/writes"_s);
    QVERIFY(writes.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(writes.readAll()).split(u'\n', Qt::SkipEmptyParts),
             QStringList(6, u"ok"_s));
}

void SequenceTest::failureMessage_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("tail");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("empty lines only") << u"\n\n\n"_s << QString();
    QTest::newRow("last two, empty lines dropped")
        << u"alpha\n\nbeta\ngamma\n"_s << u"beta gamma"_s;
    QTest::newRow("no final line feed") << u"one\ntwo\nthree"_s << u"two three"_s;
    QTest::newRow("pieces not trimmed") << u"  a \n b  \n"_s << u"  a   b  "_s;
    QTest::newRow("CRLF does not split") << u"a\r\nb\r\n"_s << u"a\r\nb\r\n"_s;
    QTest::newRow("CR alone does not split") << u"a\rb\n"_s << u"a\rb"_s;
    QTest::newRow("LF before CR splits") << u"a\n\rb"_s << u"a \rb"_s;
    QTest::newRow("CRLF then LF") << u"x\ny\r\n\nz"_s << u"y\r\n z"_s;

    // Each piece keeps its last 2,000 characters, after "…" where it had more.
    QTest::newRow("2,000 characters kept whole")
        << u"first\n"_s + u"z"_s.repeated(2000) << u"first "_s + u"z"_s.repeated(2000);
    QTest::newRow("longer last piece cut")
        << u"first\n"_s + u"x"_s.repeated(1000) + u"y"_s.repeated(2000) + u'\n'
        << u"first …"_s + u"y"_s.repeated(2000);
    QTest::newRow("both pieces cut")
        << u"a"_s.repeated(2001) + u'\n' + u"b"_s.repeated(5000)
        << u'…' + u"a"_s.repeated(2000) + u" …"_s + u"b"_s.repeated(2000);
    QTest::newRow("a character beyond U+FFFF counts once")
        << u"🎬"_s.repeated(2001) << u'…' + u"🎬"_s.repeated(2000);
    QTest::newRow("a surrogate pair is never split")
        << u"🎬"_s.repeated(1000) + u"y"_s.repeated(1001)
        << u'…' + u"🎬"_s.repeated(999) + u"y"_s.repeated(1001);
}

void SequenceTest::failureMessage() {
    QFETCH(QString, output);
    QFETCH(QString, tail);
    QCOMPARE(installFailureMessage(output), didNotFinish + tail);
}

QTEST_GUILESS_MAIN(SequenceTest)
#include "tst_sequence.moc"

void SequenceTest::failureInTheTaskIsAVerdict_data() {
    QTest::addColumn<QList<int>>("failing");
    QTest::addColumn<bool>("outOfMemory");
    QTest::addColumn<Phase>("verdict");
    QTest::addColumn<int>("atLeastMs");
    const Phase ranOut =
        Phase::failed(u"The install did not finish. The computer ran out of memory."_s);
    // The first job's queueing fails after the task's first wait (0.7 s).
    QTest::newRow("no memory to queue the first job") << QList<int>{1} << true << ranOut << 700;
    QTest::newRow("an error queueing the third job")
        << QList<int>{3} << false
        << Phase::failed(u"The install did not finish. the queue is shut"_s) << 700;
    // The job that ends the install cannot be queued twice either: it is
    // tried again 0.1 s later, each time, until it is.
    QTest::newRow("no memory to queue the first job, nor twice the end")
        << QList<int>{1, 2, 3} << true << ranOut << 900;
}

void SequenceTest::failureInTheTaskIsAVerdict() {
    QFETCH(QList<int>, failing);
    QFETCH(bool, outOfMemory);
    QFETCH(Phase, verdict);
    QFETCH(int, atLeastMs);
    Fixture fixture;
    Model model(fixture.surroundings());
    auto jobs = std::make_shared<FailingJobs>(&model, failing, [outOfMemory] {
        if (outOfMemory)
            throw std::bad_alloc();
        throw std::runtime_error("the queue is shut");
    });
    QElapsedTimer clock;
    clock.start();
    launchInstallTask(jobs, fixture.packagePath(), agent("succeeds"), environmentNow());
    QTRY_VERIFY_WITH_TIMEOUT(ended(model), 10000);
    QCOMPARE(model.phase(), verdict);
    QCOMPARE_GE(clock.elapsed(), atLeastMs);
    jobs->close();
}
