#include "test_time.h"
#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <utility>

#include "theme.h"

Q_IMPORT_QML_PLUGIN(InstallKorvanePlugin)

// Draws the buttons and the wordmark bar in a window, saves the picture in the
// build tree for people to look at (components.png; -software when drawn by the
// software scene graph, @2x on a double-density screen, @1.5x between), and
// checks what must be in it; then the same with the text button focused
// (components-text-focus.png).
class GalleryTest final : public QObject {
    Q_OBJECT

    QQuickView m_view;
    QImage m_shot;
    // The same window with the text button focused instead.
    QImage m_textShot;
    qreal m_scale = 1;

    QQuickItem* item(const char* name) const {
        return m_view.rootObject()->findChild<QQuickItem*>(QLatin1String(name));
    }

    // The grey level (0 to 255) drawn at `point` of `name`, in its own points.
    int greyAt(const char* name, QPointF point) const {
        const QPointF scene = item(name)->mapToScene(point) * m_scale;
        return qGray(m_shot.pixel(scene.toPoint()));
    }

    static bool isBone(const QColor& c) {
        return qAbs(c.red() - 243) <= 3 && qAbs(c.green() - 239) <= 3 && qAbs(c.blue() - 232) <= 3;
    }
    static bool isInk(const QColor& c) { return qGray(c.rgb()) <= 20; }

private slots:
    void initTestCase() {
        theme::registerBrandFonts();
        m_view.engine()->addImportPath(QStringLiteral("qrc:/"));
        m_view.setSource(QUrl(QStringLiteral("qrc:/gallery/Gallery.qml")));
        QVERIFY(m_view.status() == QQuickView::Ready);
        m_view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_view, test_time::scaled(5000)));
        m_scale = m_view.devicePixelRatio();

        // Hold the big bar's caret lit, give the third button the focus by
        // the keyboard, and rest the pointer on the second.
        QObject* blink = item("half")->findChild<QObject*>(QStringLiteral("blink"));
        QVERIFY(blink);
        QMetaObject::invokeMethod(blink, "stop");
        blink->setProperty("lit", true);
        m_view.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&m_view, test_time::scaled(5000)));
        for (int button = 0; button < 3; ++button)
            QTest::keyClick(&m_view, Qt::Key_Tab);
        QVERIFY(item("focused")->hasActiveFocus());
        QQuickItem* hovered = item("hovered");
        QTest::mouseMove(&m_view, hovered->mapToScene(QPointF(8, hovered->height() / 2)).toPoint());
        // Its glide and its warming are over once its face is a point up and
        // its fill is bone.
        const QQuickItem* face = hovered->findChild<QQuickItem*>(QStringLiteral("face"));
        const QQuickItem* fill = hovered->findChild<QQuickItem*>(QStringLiteral("fill"));
        QVERIFY(face && fill);
        const auto fillColour = [fill] { return fill->property("color").value<QColor>().name(); };
        QTRY_VERIFY2_WITH_TIMEOUT(
            face->y() == -1 && fillColour() == theme::bone.name(),
            qPrintable(QStringLiteral("face at y %1, fill %2").arg(face->y()).arg(fillColour())),
            test_time::scaled(10000));
        // The picture follows: once two in a row are the same, whatever drew
        // a frame late has caught up.
        QImage last = m_view.grabWindow();
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         m_shot = m_view.grabWindow();
                         return std::exchange(last, m_shot) == m_shot;
                     },
                     test_time::scaled(10000)),
                 "the picture kept changing");
        QCOMPARE(m_shot.size(), m_view.size() * m_scale);
        const bool software =
            m_view.rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
        const QString name = QStringLiteral("components") +
                             (software ? QStringLiteral("-software") : QString()) +
                             (m_scale > 1 ? QStringLiteral("@%1x").arg(m_scale) : QString()) +
                             QStringLiteral(".png");
        QVERIFY(QDir().mkpath(QStringLiteral(GALLERY_OUTPUT_DIR)));
        QVERIFY(m_shot.save(QStringLiteral(GALLERY_OUTPUT_DIR "/") + name));

        QTest::keyClick(&m_view, Qt::Key_Tab);
        QVERIFY(item("textFocused")->hasActiveFocus());
        QTest::qWait(200);
        m_textShot = m_view.grabWindow();
        QVERIFY(m_textShot.save(QStringLiteral(GALLERY_OUTPUT_DIR "/") +
                                QString(name).replace(QStringLiteral("components"),
                                                      QStringLiteral("components-text-focus"))));
    }

    // Points of the 648-wide bar at 0.5, whose letters are 26-point blocks from
    // (25, 26): the V's first block is bright, the R's dim, the gap between the
    // two rows of letters empty but for the caret 2 points right of 324.
    void wordmarkBar_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("revealed letter") << QPointF(38, 39) << 240 << 255;
        QTest::newRow("dim letter") << QPointF(454, 195) << 25 << 70;
        QTest::newRow("around the letters") << QPointF(12, 12) << 0 << 20;
        QTest::newRow("caret") << QPointF(329, 169) << 240 << 255;
        QTest::newRow("beside the caret") << QPointF(340, 169) << 0 << 20;
    }

    void wordmarkBar() {
        QFETCH(QPointF, point);
        QFETCH(int, low);
        QFETCH(int, high);
        const int grey = greyAt("half", point);
        QVERIFY2(grey >= low && grey <= high, qPrintable(QString::number(grey)));
    }

    // Drawn at its artwork's size the bar's block edges fall on whole pixels at
    // either density: a row through the first row of letters is all letter or
    // all background, no blurred edge (an upscaled 1x image would show one).
    void wordmarkBarIsCrisp() {
        if (m_scale != qRound(m_scale))
            QSKIP("the bar's artwork comes at 1x and 2x; between them it is scaled");
        const QQuickItem* bar = item("half");
        const QPointF from = bar->mapToScene(QPointF(0, 39)) * m_scale;
        int blurred = 0;
        for (int x = qRound(from.x()); x < qRound(from.x() + 324 * m_scale) - 4; ++x) {
            const int grey = qGray(m_shot.pixel(x, qRound(from.y())));
            blurred += grey > 20 && grey < 240;
        }
        QCOMPARE(blurred, 0);
    }

    void buttons() {
        const QQuickItem* resting = item("resting");
        // paper fill, ink beyond the rounded corner, smoothed pixels along the curve
        QVERIFY(greyAt("resting", QPointF(6, resting->height() / 2)) >= 250);
        QVERIFY(greyAt("resting", QPointF(0.5, 0.5)) <= 30);
        const QPointF corner = resting->mapToScene(QPointF(0, 0)) * m_scale;
        int smoothed = 0;
        for (int y = 0; y < 10 * m_scale; ++y) {
            for (int x = 0; x < 10 * m_scale; ++x) {
                const int grey = qGray(m_shot.pixel(corner.toPoint() + QPoint(x, y)));
                smoothed += grey > 30 && grey < 240;
            }
        }
        QVERIFY2(smoothed >= 4 * m_scale, "the corner is antialiased");
        // bone while hovered: warmer and a little darker than paper
        const QQuickItem* hovered = item("hovered");
        const QPointF inside = hovered->mapToScene(QPointF(6, hovered->height() / 2)) * m_scale;
        const QColor fill = m_shot.pixelColor(inside.toPoint());
        QVERIFY2(qAbs(fill.red() - 243) <= 2 && qAbs(fill.green() - 239) <= 2 &&
                     qAbs(fill.blue() - 232) <= 2,
                 qPrintable(fill.name()));
    }

    // The focus ring: a 2-point bone outline 3 points outside the button, with
    // ink between them, drawn by every renderer at either density.
    void focusRing_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("bone");
        const qreal middle = item("focused")->height() / 2;
        QTest::newRow("gap left of the button") << QPointF(-1.5, middle) << false;
        QTest::newRow("ring left of the button") << QPointF(-4, middle) << true;
        QTest::newRow("beyond the ring") << QPointF(-6.5, middle) << false;
        QTest::newRow("ring above the button") << QPointF(30, -4) << true;
        QTest::newRow("ring below the button") << QPointF(30, 2 * middle + 4) << true;
    }

    void focusRing() {
        QFETCH(QPointF, point);
        QFETCH(bool, bone);
        const QPointF scene = item("focused")->mapToScene(point) * m_scale;
        const QColor drawn = m_shot.pixelColor(scene.toPoint());
        QVERIFY2(bone ? isBone(drawn) : isInk(drawn), qPrintable(drawn.name()));
    }

    // The ring's edges on whole device pixels: across its straight sides it
    // is ink, then exactly its 2 points of bone, then ink, with no pixel
    // part-way between, at every density; around the filled button and
    // around the text button, which lies off the whole points.
    void focusRingOnWholePixels_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("filled") << QStringLiteral("focused");
        QTest::newRow("text") << QStringLiteral("textFocused");
    }

    void focusRingOnWholePixels() {
        QFETCH(QString, button);
        const QImage& shot = button == QLatin1String("focused") ? m_shot : m_textShot;
        const QQuickItem* shape = item(qPrintable(button));
        const QRectF box = shape->mapRectToScene(QRectF(0, 0, shape->width(), shape->height()));
        // Across the left side at mid-height and across the top at mid-width,
        // from 10 points outside the shape to its edge.
        const auto across = [&](QPointF from, QPointF step, int count) {
            QString seen;
            for (int i = 0; i < count; ++i) {
                const QColor c = shot.pixelColor(((from + step * i) * m_scale).toPoint());
                seen += isBone(c)  ? QLatin1Char('b')
                        : isInk(c) ? QLatin1Char('.')
                                   : QLatin1Char('?');
            }
            return seen;
        };
        const int count = qRound(10 * m_scale);
        const QString bone(qRound(2 * m_scale), QLatin1Char('b'));
        const QString left =
            across(QPointF(box.left() - 10, box.center().y()), QPointF(1 / m_scale, 0), count);
        const QString top =
            across(QPointF(box.center().x(), box.top() - 10), QPointF(0, 1 / m_scale), count);
        for (const QString& seen : {left, top}) {
            QVERIFY2(!seen.contains(QLatin1Char('?')) &&
                         seen.count(QLatin1Char('b')) == bone.size() && seen.contains(bone),
                     qPrintable(seen));
        }
    }

    // Between the ring and the text button's letters, on each side, 4 to 6
    // points of ink, measured on the picture.
    void textButtonRoom() {
        const QQuickItem* button = item("textFocused");
        const QRect box =
            button->mapRectToScene(QRectF(0, 0, button->width(), button->height())).toRect();
        const QRect area(box.topLeft() * m_scale, box.bottomRight() * m_scale);
        QRect letters;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (!isInk(m_textShot.pixelColor(x, y)))
                    letters |= QRect(x, y, 1, 1);
        QVERIFY(!letters.isEmpty());
        // From the letters' edge outwards to the ring's first bone pixel.
        const auto room = [&](QPoint from, QPoint step) {
            QPoint at = from;
            for (int i = 0; i < qRound(20 * m_scale); ++i, at += step)
                if (isBone(m_textShot.pixelColor(at)))
                    return (i - 1) / m_scale;
            return -1.0;
        };
        const QPoint middle = letters.center();
        const qreal rooms[] = {room(QPoint(letters.left(), middle.y()), QPoint(-1, 0)),
                               room(QPoint(letters.right(), middle.y()), QPoint(1, 0)),
                               room(QPoint(middle.x(), letters.top()), QPoint(0, -1)),
                               room(QPoint(middle.x(), letters.bottom()), QPoint(0, 1))};
        qInfo("room around the text button's letters: left %g, right %g, top %g, bottom %g points",
              rooms[0], rooms[1], rooms[2], rooms[3]);
        for (const qreal points : rooms)
            QVERIFY2(points >= 4 && points <= 6,
                     qPrintable(QStringLiteral("left %1, right %2, top %3, bottom %4 points")
                                    .arg(rooms[0])
                                    .arg(rooms[1])
                                    .arg(rooms[2])
                                    .arg(rooms[3])));
    }
};

QTEST_MAIN(GalleryTest)
#include "tst_gallery.moc"
