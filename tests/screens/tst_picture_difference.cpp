#include "picture_difference.h"

#include <QPainter>
#include <QTest>

// The measure of change on small pictures: what two runs of one build differ
// by passes, what a person would call a change does not.
class PictureDifferenceTest final : public QObject {
    Q_OBJECT

    static constexpr QRgb ink = 0xff0a0a0a;
    static constexpr QRgb paper = 0xfff5f2ed;

    // A 40 × 24 picture of ink with a paper block, as a letter or a button.
    static QImage picture(const QRect& block = QRect(10, 6, 12, 9), QRgb colour = paper) {
        QImage image(40, 24, QImage::Format_ARGB32);
        image.fill(ink);
        QPainter(&image).fillRect(block, QColor::fromRgba(colour));
        return image;
    }
    // `image` with `levels` added to the red channel of each of `points`.
    static QImage moved(QImage image, const QList<QPoint>& points, int levels) {
        for (const QPoint& point : points) {
            const QRgb pixel = image.pixel(point);
            image.setPixel(point, qRgba(std::clamp(qRed(pixel) + levels, 0, 255), qGreen(pixel),
                                        qBlue(pixel), qAlpha(pixel)));
        }
        return image;
    }
    static QList<QPoint> row(QPoint from, int length, QPoint step = QPoint(1, 0)) {
        QList<QPoint> points;
        for (int i = 0; i < length; ++i)
            points << from + step * i;
        return points;
    }

private slots:
    void changeOrNoise_data() {
        QTest::addColumn<QImage>("now");
        QTest::addColumn<QList<QImage>>("earlier");
        QTest::addColumn<bool>("change");
        QTest::addColumn<long>("changed");

        const QImage before = picture();
        QTest::newRow("the same") << before << QList{before} << false << 0L;
        // Noise: letters' edges a few levels off, here and there a lone pixel far off.
        QList<QPoint> edge =
            row(QPoint(10, 6), 9, QPoint(0, 1)) + row(QPoint(21, 6), 9, QPoint(0, 1));
        QTest::newRow("a whole edge 15 levels off")
            << moved(before, edge, -15) << QList{before} << false << 0L;
        QTest::newRow("three touching pixels far off")
            << moved(before, row(QPoint(30, 2), 3), 200) << QList{before} << false << 0L;
        QTest::newRow("lone pixels far off, corners apart")
            << moved(before, {{2, 2}, {4, 2}, {2, 4}, {4, 4}}, 200) << QList{before} << false << 0L;
        // Changes: 16 levels or more on 4 touching pixels or more.
        QTest::newRow("four in a row by 16")
            << moved(before, row(QPoint(30, 2), 4), 16) << QList{before} << true << 4L;
        // Corner to corner every way a patch can run from the pixel met first,
        // row by row: down to the right, down to the left, and back up.
        QTest::newRow("four corner to corner")
            << moved(before, row(QPoint(30, 2), 4, QPoint(1, 1)), 40) << QList{before} << true
            << 4L;
        QTest::newRow("four corner to corner, down to the left")
            << moved(before, row(QPoint(33, 2), 4, QPoint(-1, 1)), 40) << QList{before} << true
            << 4L;
        QTest::newRow("a V of five corner to corner")
            << moved(before, {{30, 2}, {31, 3}, {32, 4}, {33, 3}, {34, 2}}, 40) << QList{before}
            << true << 5L;
        QTest::newRow("a square of four")
            << moved(before, {{2, 2}, {3, 2}, {2, 3}, {3, 3}}, 16) << QList{before} << true << 4L;
        QTest::newRow("a letter moved by a pixel")
            << picture(QRect(11, 6, 12, 9)) << QList{before} << true << 18L;
        QTest::newRow("a shape grown by a row")
            << picture(QRect(10, 6, 12, 10)) << QList{before} << true << 12L;
        QTest::newRow("a colour changed by 16")
            << picture(QRect(10, 6, 12, 9), 0xffe5e2dd) << QList{before} << true << 108L;
        // Against several earlier pictures, each pixel against its nearest.
        QTest::newRow("as one of the earlier pictures")
            << picture(QRect(11, 6, 12, 9)) << QList{before, picture(QRect(11, 6, 12, 9))} << false
            << 0L;
        QTest::newRow("like none of them")
            << picture(QRect(12, 6, 12, 9)) << QList{before, picture(QRect(11, 6, 12, 9))} << true
            << 18L;
        QTest::newRow("another size") << before << QList{before.copy(0, 0, 40, 23)} << true << 0L;
    }

    void changeOrNoise() {
        QFETCH(QImage, now);
        QFETCH(QList<QImage>, earlier);
        QFETCH(bool, change);
        QFETCH(long, changed);
        const PictureDifference difference = pictureDifference(now, earlier);
        QVERIFY2(difference.isChange() == change,
                 qPrintable(describe(QTest::currentDataTag(), difference)));
        QCOMPARE(difference.changed, changed);
    }

    // Where it changed, for the person who reads the line.
    void boxesTheChange() {
        const PictureDifference difference =
            pictureDifference(picture(QRect(10, 6, 12, 10)), {picture()});
        QCOMPARE(difference.where, QRect(10, 15, 12, 1));
        QCOMPARE(difference.largest, 235);
        QCOMPARE(describe(QStringLiteral("grown.png"), difference),
                 QStringLiteral("FAIL grown.png: 12 pixels differ, by at most 235; 12 changed, "
                                "from (10, 15) to (21, 15)"));
    }
};

QTEST_GUILESS_MAIN(PictureDifferenceTest)
#include "tst_picture_difference.moc"
