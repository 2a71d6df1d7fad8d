// The desktop's opener as the installer starts it: found on the starting
// environment's PATH, where an empty entry is the working folder, and
// started with the signal dispositions the installer itself started with.

#include "desktop_opener.h"
#include "fixture.h"
#include "process_setup.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

class OpenerTest : public QObject {
    Q_OBJECT

    bool m_pipeIgnoredAtStart = false;

private slots:
    void initTestCase() {
        struct sigaction pipe = {};
        QCOMPARE(::sigaction(SIGPIPE, nullptr, &pipe), 0);
        m_pipeIgnoredAtStart = pipe.sa_handler == SIG_IGN;
        setUpProcess();
    }

    void foundWhereThePathSays_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("an empty entry first") << u":/nonexistent"_s;
        QTest::newRow("an empty entry between two") << u"/nonexistent::/also-nonexistent"_s;
        QTest::newRow("an empty entry last") << u"/nonexistent:"_s;
    }

    // A stand-in for xdg-open in the working folder, which only the PATH's
    // empty entry names, runs the probe agent and keeps its report.
    void foundWhereThePathSays() {
        QFETCH(QString, path);
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString note = folder.filePath(u"note"_s);
        QFile opener(folder.filePath(u"xdg-open"_s));
        openForWriting(opener);
        opener.write("#!/bin/sh\n\"$KORVANE_TEST_PROBE\" \"$@\" >\"$KORVANE_TEST_NOTE.part\"\n"
                     "/bin/mv \"$KORVANE_TEST_NOTE.part\" \"$KORVANE_TEST_NOTE\"\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        const QUrl package = QUrl::fromLocalFile(u"/packages/Korvane.ccx"_s);
        openWithDesktop(package, {"PATH=" + path.toUtf8(), "KORVANE_TEST_PROBE=" PROBE_AGENT,
                                  "KORVANE_TEST_NOTE=" + note.toUtf8()});
        QVERIFY(QDir::setCurrent(before));

        QFile report(note);
        QTRY_VERIFY_WITH_TIMEOUT(report.exists(), 10000);
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(report.readAll()).split(u'\n');
        QVERIFY(lines.contains(u"argument file:///packages/Korvane.ccx"_s));
        // SIGPIPE as this process was started with it, not as the installer
        // keeps it for the agent's sake.
        const QStringList ignored = lines.filter(QRegularExpression(u"^ignored( |$)"_s));
        QCOMPARE(ignored.size(), 1);
        QCOMPARE(ignored[0].split(u' ').contains(QString::number(SIGPIPE)), m_pipeIgnoredAtStart);
    }
};

QTEST_GUILESS_MAIN(OpenerTest)
#include "tst_opener.moc"
