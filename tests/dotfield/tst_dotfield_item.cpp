#include "dotfield.h"

#include <QQmlEngine>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(InstallKorvanePlugin)

// The field as an item in a window: it lets every pointer event through, keeps
// drawing with nothing else changing, and reads its dates on the clock the
// pattern runs on.
class DotFieldItemTest final : public QObject {
    Q_OBJECT

    QQuickView m_view;

    QObject* behind() const { return m_view.rootObject()->findChild<QObject*>("behind"); }
    DotField* field() const { return m_view.rootObject()->findChild<DotField*>("field"); }

private slots:
    void initTestCase() {
        m_view.engine()->addImportPath(QStringLiteral("qrc:/"));
        m_view.setSource(QUrl(QStringLiteral("qrc:/dotfield/ClickThroughScene.qml")));
        QCOMPARE(m_view.status(), QQuickView::Ready);
        m_view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_view));
        QVERIFY(field());
    }

    void clicksReachWhatIsBehind_data() {
        QTest::addColumn<QPoint>("point");
        QTest::newRow("on the largest dot") << QPoint(693, 11);
        QTest::newRow("between dots") << QPoint(682, 22);
        QTest::newRow("where no dot is drawn") << QPoint(11, 429);
    }

    void clicksReachWhatIsBehind() {
        QFETCH(QPoint, point);
        const int before = behind()->property("clicks").toInt();
        QTest::mouseClick(&m_view, Qt::LeftButton, {}, point);
        QCOMPARE(behind()->property("clicks").toInt(), before + 1);
        QCOMPARE(behind()->property("lastPress").toPointF(), QPointF(point));
    }

    void dragsReachWhatIsBehind() {
        QTest::mousePress(&m_view, Qt::LeftButton, {}, QPoint(600, 40));
        QTest::mouseMove(&m_view, QPoint(500, 120));
        QTest::mouseMove(&m_view, QPoint(400, 200));
        QTest::mouseRelease(&m_view, Qt::LeftButton, {}, QPoint(400, 200));
        QCOMPARE(behind()->property("lastMove").toPointF(), QPointF(400, 200));
    }

    // Nothing in the scene animates but the field: frames keep coming while it
    // is shown, and stop while it is hidden.
    void drawsWhileShown() {
        int frames = 0;
        const auto counter =
            connect(&m_view, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 30, 10000);

        // Hiding it changes the scene, so one more frame comes, with it hidden;
        // after that, one already under way at most.
        frames = 0;
        field()->setVisible(false);
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 1, 10000);
        frames = 0;
        QTest::qWait(500);
        QVERIFY2(frames <= 1, qPrintable(QString::number(frames)));

        field()->setVisible(true);
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 30, 10000);
        disconnect(counter);
    }

    void frameDates_data() {
        QTest::addColumn<QDateTime>("rippleAt");
        QTest::addColumn<bool>("rippling");
        QTest::addColumn<double>("since");
        const double now = 790'000'000;
        const QDateTime start2001(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("no ripple") << QDateTime() << false << 0.0;
        QTest::newRow("ripple at 2001") << start2001 << true << now;
        QTest::newRow("ripple 1.25 s before")
            << start2001.addMSecs(qint64(now) * 1000 - 1250) << true << 1.25;
        QTest::newRow("ripple in another time zone 1 s before")
            << start2001.addMSecs(qint64(now) * 1000 - 1000).toOffsetFromUtc(-5 * 3600) << true
            << 1.0;
        QTest::newRow("ripple 2 s ahead")
            << start2001.addMSecs(qint64(now) * 1000 + 2000) << true << -2.0;
    }

    // The frame's date and the ripple's are both seconds since 2001-01-01 UTC.
    void frameDates() {
        QFETCH(QDateTime, rippleAt);
        QFETCH(bool, rippling);
        QFETCH(double, since);
        field()->setProperty("rippleAt", rippleAt);
        field()->setProperty("speed", 2.5);
        const DotFrame frame = field()->frameAt(790'000'000);
        QCOMPARE(frame.time, 790'000'000.0);
        QCOMPARE(frame.width, 700.0);
        QCOMPARE(frame.height, 440.0);
        QCOMPARE(frame.speed, 2.5);
        QCOMPARE(frame.sinceRipple.has_value(), rippling);
        if (rippling)
            QVERIFY(std::abs(*frame.sinceRipple - since) < 1e-6);
    }

    void wallClock() {
        const QDateTime start2001(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        const double expected = double(start2001.msecsTo(QDateTime::currentDateTimeUtc())) / 1000;
        QVERIFY(std::abs(secondsSince2001() - expected) < 1);
    }
};

QTEST_MAIN(DotFieldItemTest)
#include "tst_dotfield_item.moc"
