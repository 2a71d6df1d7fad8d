#include "dot_change.h"
#include "dotfield.h"
#include "test_time.h"
#include "theme.h"

#include <QAbstractAnimation>
#include <QQmlEngine>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(InstallKorvanePlugin)

namespace {
// A clock for the field that moves by a fixed step on every tick of the
// window's animation driver, the ticks the field's own frames keep to.
class SteppedClock final : public QAbstractAnimation {
public:
    double time = 790'000'000;
    double step = 0;
    int ticks = 0;

    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override {
        time += step;
        ++ticks;
    }
};

// The field on a stepped clock for as long as this lives, with the frames
// its window draws counted.
struct SteppedField {
    DotField* field;
    SteppedClock clock;
    int frames = 0;
    QMetaObject::Connection counter;

    SteppedField(QQuickWindow* window, DotField* f)
        : field(f) {
        clock.start();
        counter = QObject::connect(window, &QQuickWindow::frameSwapped, [this] { ++frames; });
        field->setClock([this] { return clock.time; });
    }
    ~SteppedField() {
        QObject::disconnect(counter);
        field->setClock([] { return secondsSince2001(); });
    }
    // Waits for the first frame on this clock, and a few ticks for any frame
    // still on its way, then counts frames and ticks afresh.
    bool settle() {
        if (!QTest::qWaitFor([this] { return frames > 0; }, test_time::scaled(5000)))
            return false;
        clock.ticks = 0;
        if (!QTest::qWaitFor([this] { return clock.ticks >= 3; }, test_time::scaled(5000)))
            return false;
        frames = 0;
        clock.ticks = 0;
        return true;
    }
    // The frames drawn in the next `ticks` ticks.
    int framesIn(int ticks) {
        frames = 0;
        clock.ticks = 0;
        if (!QTest::qWaitFor([&] { return clock.ticks >= ticks; }, test_time::scaled(10000)))
            return -1;
        return frames;
    }
};
} // namespace

// The field as an item in a window: it lets every pointer event through, keeps
// drawing with nothing else changing, draws only the frames whose picture
// differs by a level at the window's pixel ratio, and reads its dates on the
// clock the pattern runs on.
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
        QVERIFY(QTest::qWaitForWindowExposed(&m_view, test_time::scaled(5000)));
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
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 30, test_time::scaled(10000));

        // Hiding it changes the scene, so one more frame comes, with it hidden;
        // after that, one already under way at most.
        frames = 0;
        field()->setVisible(false);
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 1, test_time::scaled(10000));
        frames = 0;
        QTest::qWait(500);
        QVERIFY2(frames <= 1, qPrintable(QString::number(frames)));

        field()->setVisible(true);
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 30, test_time::scaled(10000));
        disconnect(counter);
    }

    void drawsOnlyWhatChanges_data() {
        QTest::addColumn<double>("rippleBefore");
        QTest::addColumn<int>("fewest");
        QTest::addColumn<int>("most");
        // Out of 60 ticks, under a clock that stands still.
        QTest::newRow("the wave alone") << -1.0 << 0 << 0;
        // The ring is drawn on every frame while it runs.
        QTest::newRow("a ripple") << 1.0 << 30 << 70;
    }

    // Where the picture stands still nothing is drawn, though the field
    // keeps looking; while the ripple runs every frame is.
    void drawsOnlyWhatChanges() {
        QFETCH(double, rippleBefore);
        QFETCH(int, fewest);
        QFETCH(int, most);
        field()->setProperty("speed", 1.0);
        SteppedField stepped(&m_view, field());
        field()->setProperty(
            "rippleAt", rippleBefore < 0
                            ? QDateTime()
                            : QDateTime::fromMSecsSinceEpoch(
                                  qint64((stepped.clock.time - rippleBefore + 978307200) * 1000)));
        QVERIFY(stepped.settle());
        const int frames = stepped.framesIn(60);
        field()->setProperty("rippleAt", QDateTime());
        QVERIFY2(frames >= fewest && frames <= most,
                 qPrintable(QStringLiteral("%1 frames in 60 ticks").arg(frames)));
    }

    void drawsALevelsChange_data() {
        QTest::addColumn<double>("levels");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("half a level") << 0.5 << false;
        QTest::newRow("a level and a half") << 1.5 << true;
    }

    // The picture on screen is never a level away from this moment's for
    // long: a clock that jumps by as much as moves some pixel by a level and a
    // half, at the window's pixel ratio, is drawn; by half a level, is not.
    void drawsALevelsChange() {
        QFETCH(double, levels);
        QFETCH(bool, drawn);
        field()->setProperty("speed", 1.0);
        SteppedField stepped(&m_view, field());
        // Bone moves a pixel by 243 levels at most, through its red.
        const DotInk ink{255 * theme::bone.redF(), m_view.effectiveDevicePixelRatio(),
                         m_view.rendererInterface()->graphicsApi() ==
                             QSGRendererInterface::Software};
        const auto change = [&](double from, double to) {
            DotPattern shown;
            DotPattern next;
            shown.compute(field()->frameAt(from));
            next.compute(field()->frameAt(to));
            return largestLevelChange(shown.dots(), next.dots(), ink);
        };
        // A start from which no dot comes or goes within the jump.
        double start = stepped.clock.time;
        while (secondsUntilADotComesOrGoes(field()->frameAt(start)) < 0.2)
            start += 0.25;
        const double jump = 0.001 * levels / change(start, start + 0.001);
        const double moved = change(start, start + jump);
        QVERIFY2(std::abs(moved - levels) < 0.1, qPrintable(QString::number(moved)));

        stepped.clock.time = start;
        QVERIFY(stepped.settle());
        stepped.clock.time = start + jump;
        const int frames = stepped.framesIn(30);
        QVERIFY2((frames > 0) == drawn, qPrintable(QStringLiteral("%1 frames").arg(frames)));
    }

    // A new speed is drawn on the next frame, even where the clock stands
    // still, and once.
    void drawsANewSpeed() {
        SteppedField stepped(&m_view, field());
        QVERIFY(stepped.settle());
        field()->setProperty("speed", 2.0);
        QTRY_VERIFY_WITH_TIMEOUT(stepped.frames > 0, test_time::scaled(5000));
        const int after = stepped.framesIn(30);
        field()->setProperty("speed", 1.0);
        QCOMPARE(after, 0);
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
