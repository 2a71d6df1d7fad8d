#include "fixture.h"
#include "main_thread_jobs.h"
#include "model.h"
#include "process_setup.h"
#include "test_time.h"
#include "write_log.h"

#include <QHash>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <future>
#include <thread>
#include <tuple>
#include <unordered_set>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(InstallKorvanePlugin)

using namespace Qt::StringLiterals;

class ModelTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpProcess(); }
    void newModel();
    void phaseIsAValue_data();
    void phaseIsAValue();
    void everyWriteIsAnnounced_data();
    void everyWriteIsAnnounced();
    void finish_data();
    void finish();
    void startWithoutPackageOnlyFails();
    void openWithCreativeCloud();
    void qmlReadsThePhaseAndTriesAgain();
    void jobQueuedForAGoneModelIsDropped();
    void jobOnTheMainThreadEndsTheProcess();
    void threadThatCannotStartIsASentence();
};

void ModelTest::newModel() {
    Fixture fixture({u"Adobe Premiere Pro 2026"_s, u"Adobe Premiere Pro 2025"_s});
    const Model model(fixture.surroundings());
    QCOMPARE(model.phase(), Phase::ready());
    QCOMPARE(model.progress(), 0.0);
    QCOMPARE(model.line(), QString());
    QCOMPARE(model.doneLines(), QStringList());
    QCOMPARE(model.premiere(),
             (QStringList{u"Adobe Premiere Pro 2025"_s, u"Adobe Premiere Pro 2026"_s}));
    QVERIFY(!model.doneAt().isValid());
    QCOMPARE(model.animation(), ChangeAnimation());
    QCOMPARE(model.ccx(), fixture.packagePath());
}

void ModelTest::phaseIsAValue_data() {
    QTest::addColumn<Phase>("a");
    QTest::addColumn<Phase>("b");
    QTest::addColumn<bool>("equal");

    const QList<Phase> cases{Phase::ready(), Phase::working(), Phase::done(),
                             Phase::failed(u"No."_s)};
    for (const Phase& a : cases) {
        for (const Phase& b : cases)
            QTest::addRow("%d vs %d", a.kind(), b.kind()) << a << b << (a.kind() == b.kind());
    }
    QTest::newRow("same message") << Phase::failed(u"It broke."_s) << Phase::failed(u"It broke."_s)
                                  << true;
    QTest::newRow("other message")
        << Phase::failed(u"It broke."_s) << Phase::failed(u"It broke. "_s) << false;
    QTest::newRow("message case") << Phase::failed(u"a"_s) << Phase::failed(u"A"_s) << false;
    QTest::newRow("empty message is not ready") << Phase::failed({}) << Phase::ready() << false;
    QTest::newRow("default is ready") << Phase() << Phase::ready() << true;
}

void ModelTest::phaseIsAValue() {
    QFETCH(Phase, a);
    QFETCH(Phase, b);
    QFETCH(bool, equal);

    QCOMPARE(a == b, equal);
    QCOMPARE(a != b, !equal);
    if (equal) {
        QCOMPARE(qHash(a), qHash(b));
        QCOMPARE(qHash(a, 7), qHash(b, 7));
        QCOMPARE(std::hash<Phase>()(a), std::hash<Phase>()(b));
    }
    const QSet<Phase> set{a, b};
    const std::unordered_set<Phase> stdSet{a, b};
    QCOMPARE(set.size(), equal ? 1 : 2);
    QCOMPARE(stdSet.size(), equal ? 1u : 2u);
}

void ModelTest::everyWriteIsAnnounced_data() {
    // Written through the property system, as QML writes.
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("logged");

    QTest::newRow("phase") << "phase"_ba << QVariant::fromValue(Phase::done()) << u"phase=done"_s;
    QTest::newRow("phase, same value")
        << "phase"_ba << QVariant::fromValue(Phase::ready()) << u"phase=ready"_s;
    QTest::newRow("progress") << "progress"_ba << QVariant(0.5) << u"progress=0.5"_s;
    QTest::newRow("progress, same value") << "progress"_ba << QVariant(0.0) << u"progress=0"_s;
    QTest::newRow("line") << "line"_ba << QVariant(u"Working…"_s) << u"line=Working…"_s;
    QTest::newRow("line, same value") << "line"_ba << QVariant(QString()) << u"line="_s;
    QTest::newRow("doneLines") << "doneLines"_ba << QVariant(QStringList{u"a"_s, u"b"_s})
                               << u"doneLines=[a | b]"_s;
    QTest::newRow("doneLines, same value")
        << "doneLines"_ba << QVariant(QStringList()) << u"doneLines=[]"_s;
}

void ModelTest::everyWriteIsAnnounced() {
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(QString, logged);

    Fixture fixture;
    Model model(fixture.surroundings());
    const QVariant before = model.property(property);
    QVariant seenWhenAnnounced;
    connect(&model, &Model::willChange, this,
            [&] { seenWhenAnnounced = model.property(property); });
    WriteLog log(model);

    QVERIFY(model.setProperty(property, value));
    QCOMPARE(log.texts(), QStringList{logged});
    QCOMPARE(log.faults, QStringList());
    QCOMPARE(seenWhenAnnounced, before);
    QCOMPARE(model.property(property), value);
}

void ModelTest::finish_data() {
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<bool>("stamped");

    QTest::newRow("done") << Phase::done()
                          << QStringList{u"doneAt=set"_s, u"progress=1 ~ease-out 0.5"_s,
                                         u"phase=done ~ease-in-out 0.4"_s}
                          << true;
    QTest::newRow("failed keeps the progress")
        << Phase::failed(u"The install did not finish. x"_s)
        << QStringList{u"progress=0.92 ~ease-out 0.5"_s,
                       u"phase=failed: The install did not finish. x ~ease-in-out 0.4"_s}
        << false;
}

void ModelTest::finish() {
    QFETCH(Phase, phase);
    QFETCH(QStringList, writes);
    QFETCH(bool, stamped);

    Fixture fixture;
    Model model(fixture.surroundings());
    model.setProgress(0.92);
    WriteLog log(model);
    const QDateTime before = QDateTime::currentDateTimeUtc();
    model.finish(phase); // no install running, no timer held
    const QDateTime after = QDateTime::currentDateTimeUtc();

    QCOMPARE(log.texts(), writes);
    QCOMPARE(log.faults, QStringList());
    QCOMPARE(model.phase(), phase);
    QCOMPARE(model.animation(), ChangeAnimation());
    QCOMPARE(model.doneAt().isValid(), stamped);
    if (stamped) {
        QVERIFY(model.doneAt() >= before && model.doneAt() <= after);
        QCOMPARE(model.doneAt().timeSpec(), Qt::UTC);
    }
}

void ModelTest::startWithoutPackageOnlyFails() {
    Fixture fixture({}, false);
    Model model(fixture.surroundings());
    model.setProgress(0.3);
    model.setLine(u"Installing Korvane…"_s);
    model.setDoneLines({u"Found Adobe's plugin installer"_s});
    WriteLog log(model);

    model.start();
    QCOMPARE(log.texts(),
             QStringList{u"phase=failed: The plugin file is missing from this installer. "
                         "Download it again."_s});
    // No creep and no task: nothing else is ever written.
    QTest::qWait(400);
    QCOMPARE(log.writes.size(), 1);
    QCOMPARE(model.progress(), 0.3);
    QCOMPARE(model.line(), u"Installing Korvane…"_s);
    QCOMPARE(model.doneLines(), QStringList{u"Found Adobe's plugin installer"_s});
}

void ModelTest::openWithCreativeCloud() {
    Fixture fixture;
    Model model(fixture.surroundings());
    WriteLog log(model);
    model.openWithCreativeCloud();
    model.openWithCreativeCloud();
    const QUrl package = QUrl::fromLocalFile(fixture.packagePath());
    QCOMPARE(fixture.opened, (QList<QUrl>{package, package}));

    QVERIFY(QFile::remove(fixture.packagePath()));
    model.openWithCreativeCloud();
    QCOMPARE(fixture.opened.size(), 2);
    QCOMPARE(log.writes.size(), 0);
}

void ModelTest::qmlReadsThePhaseAndTriesAgain() {
    Fixture fixture({u"Adobe Premiere Pro 2025"_s});
    setDefaultSurroundings(fixture.surroundings());
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import InstallKorvane
        QtObject {
            property Model m
            readonly property Model own: Model {}
            function shown() {
                return m.phase.kind === Phase.Failed ? "failed: " + m.phase.message : "not failed"
            }
            function tryAgain() {
                m.phase = Phases.ready
                m.progress = 0
            }
        })"_ba,
                      QUrl(u"qrc:/test.qml"_s));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));

    // Model {} takes the default surroundings.
    const auto* own = root->property("own").value<Model*>();
    QVERIFY(own);
    QCOMPARE(own->premiere(), QStringList{u"Adobe Premiere Pro 2025"_s});

    Model model(fixture.surroundings());
    model.setProgress(0.92);
    model.finish(Phase::failed(u"The install did not finish. <b>x</b>"_s));
    root->setProperty("m", QVariant::fromValue(&model));
    QVariant shown;
    QVERIFY(QMetaObject::invokeMethod(root.get(), "shown", Q_RETURN_ARG(QVariant, shown)));
    QCOMPARE(shown.toString(), u"failed: The install did not finish. <b>x</b>"_s);

    WriteLog log(model);
    QVERIFY(QMetaObject::invokeMethod(root.get(), "tryAgain"));
    QCOMPARE(log.texts(), (QStringList{u"phase=ready"_s, u"progress=0"_s}));
    QCOMPARE(log.faults, QStringList());
    QVERIFY(QMetaObject::invokeMethod(root.get(), "shown", Q_RETURN_ARG(QVariant, shown)));
    QCOMPARE(shown.toString(), u"not failed"_s);
}

void ModelTest::jobQueuedForAGoneModelIsDropped() {
    // The model goes (the application quits) while a job of the install task
    // waits in the queue: the task must hear that it was dropped, not wait on.
    Fixture fixture;
    auto model = std::make_unique<Model>(fixture.surroundings());
    auto jobs = std::make_shared<MainThreadJobs>(model.get());
    auto ran = std::make_shared<std::atomic<bool>>(false);
    std::promise<bool> answered;
    std::future<bool> answer = answered.get_future();
    std::thread task([jobs, ran, answered = std::move(answered)]() mutable {
        answered.set_value(jobs->run([ran](Model&) { *ran = true; }));
    });
    // The main thread does not turn, so the job stays queued.
    QCOMPARE(answer.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);

    jobs->close();
    model.reset();
    const bool heard = answer.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!heard) {
        task.detach(); // blocked for good; it owns everything it touches
        QFAIL("the install task still waits for a job that can never run");
    }
    task.join();
    QCOMPARE(answer.get(), false);
    QCOMPARE(ran->load(), false);
}

void ModelTest::jobOnTheMainThreadEndsTheProcess() {
    // The main thread would wait for a job that only it can run: rather than
    // hang for good, the process ends, in a child here.
    Fixture fixture;
    Model model(fixture.surroundings());
    auto jobs = std::make_shared<MainThreadJobs>(&model);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Neither the test framework's report of a fatal message nor of a crash.
        qInstallMessageHandler(nullptr);
        std::signal(SIGABRT, SIG_DFL);
        std::ignore = jobs->run([](Model&) {});
        ::_exit(0);
    }
    int status = 0;
    const auto ended = [&] { return ::waitpid(child, &status, WNOHANG) == child; };
    const bool gone = QTest::qWaitFor(ended, test_time::scaled(10000));
    if (!gone) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    QVERIFY2(gone, "a job run on the main thread waits forever");
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGABRT);
}

void ModelTest::threadThatCannotStartIsASentence() {
#ifndef Q_OS_LINUX
    QSKIP("the address space is limited only on Linux");
#else
    // No room left in the address space for the install thread's stack, as
    // when the system refuses a thread. The stack asked for is larger than
    // any that earlier threads left for reuse.
    pthread_attr_t defaults;
    QCOMPARE(::pthread_getattr_default_np(&defaults), 0);
    pthread_attr_t large;
    ::pthread_attr_init(&large);
    ::pthread_attr_setstacksize(&large, std::size_t{256} * 1024 * 1024);
    QCOMPARE(::pthread_setattr_default_np(&large), 0);
    Fixture fixture;
    Model model(fixture.surroundings());
    QFile statm(u"/proc/self/statm"_s);
    QVERIFY(statm.open(QIODevice::ReadOnly));
    const rlim_t mapped =
        rlim_t(statm.readAll().split(' ').value(0).toULongLong()) * rlim_t(::getpagesize());
    struct rlimit previous = {};
    QCOMPARE(::getrlimit(RLIMIT_AS, &previous), 0);
    const struct rlimit tight = {mapped + rlim_t{64} * 1024 * 1024, previous.rlim_max};
    QCOMPARE(::setrlimit(RLIMIT_AS, &tight), 0);
    model.start();
    ::setrlimit(RLIMIT_AS, &previous);
    ::pthread_setattr_default_np(&defaults);
    ::pthread_attr_destroy(&large);
    ::pthread_attr_destroy(&defaults);

    QCOMPARE(model.phase(), Phase::failed(u"The install did not finish. "_s +
                                          QString::fromLocal8Bit(std::strerror(EAGAIN))));
    // "Try again", then "Install": with room for a thread again, an install
    // starts and runs to its end.
    model.setPhase(Phase::ready());
    model.setProgress(0);
    model.start();
    QCOMPARE(model.phase(), Phase::working());
    QTRY_COMPARE_WITH_TIMEOUT(model.phase(), Phase::done(), 10000);
#endif
}

QTEST_MAIN(ModelTest)
#include "tst_model.moc"
