#include "dot_change.h"
#include "dot_pattern.h"

#include <QtTest>
#include <cmath>
#include <numbers>
#include <vector>

Q_DECLARE_METATYPE(std::vector<Dot>)

// How far apart two pictures of the field are, by the dots each draws: the
// bound on any pixel's change that decides whether a frame is drawn.
class DotChangeTest final : public QObject {
    Q_OBJECT

private slots:
    void largestLevelChange_data() {
        QTest::addColumn<std::vector<Dot>>("shown");
        QTest::addColumn<std::vector<Dot>>("next");
        QTest::addColumn<double>("pixelRatio");
        QTest::addColumn<bool>("painted");
        QTest::addColumn<double>("levels");

        // 243 levels per unit of opacity, as bone's red gives; a 5-point dot
        // is far above a device pixel, where the GPU's slope is 1 + 0.0004.
        const Dot big{693, 11, 5, 0.16};
        const Dot other{671, 11, 4, 0.12};
        const double bigSlope = 1 + 5.0 / 6 / std::pow(25 + 1.0 / 12, 2);
        QTest::newRow("the same dots")
            << std::vector{big, other} << std::vector{big, other} << 1.0 << false << 0.0;
        QTest::newRow("nothing at all")
            << std::vector<Dot>{} << std::vector<Dot>{} << 1.0 << false << 0.0;
        QTest::newRow("one dot's opacity")
            << std::vector{big, other} << std::vector{big, Dot{671, 11, 4, 0.125}} << 1.0 << false
            << 243 * 0.005;
        QTest::newRow("one dot's radius, at 1x")
            << std::vector{big} << std::vector{Dot{693, 11, 5.01, 0.16}} << 1.0 << false
            << 243 * 0.16 * 0.01 * bigSlope;
        QTest::newRow("the same change at 2x")
            << std::vector{big} << std::vector{Dot{693, 11, 5.01, 0.16}} << 2.0 << false
            << 243 * 0.16 * 0.02 * (1 + 10.0 / 6 / std::pow(100 + 1.0 / 12, 2));
        QTest::newRow("both, at the larger opacity")
            << std::vector{big} << std::vector{Dot{693, 11, 4.99, 0.17}} << 1.0 << false
            << 243 * (0.01 + 0.17 * 0.01 * (1 + 4.99 / 6 / std::pow(4.99 * 4.99 + 1.0 / 12, 2)));
        QTest::newRow("painted, by area along a slanting edge")
            << std::vector{big} << std::vector{Dot{693, 11, 5.01, 0.16}} << 1.0 << true
            << 243 * 0.16 * 0.01 * std::numbers::sqrt2;
        // Under half a device pixel the GPU also fades the dot with its size.
        QTest::newRow("a dot under half a pixel")
            << std::vector{Dot{11, 429, 0.3, 0.1}} << std::vector{Dot{11, 429, 0.31, 0.1}} << 1.0
            << false << 243 * 0.1 * 0.01 * 3.2;
        // A dot that comes or goes changes from or to nothing, wherever it
        // lies among the others.
        QTest::newRow("a dot comes")
            << std::vector{big} << std::vector{other, big} << 1.0 << false << 243 * 0.12 * 4 * 3.2;
        QTest::newRow("a dot goes") << std::vector{other, big} << std::vector{other} << 1.0 << false
                                    << 243 * 0.16 * 5 * 3.2;
        QTest::newRow("dots in other rows come and go")
            << std::vector{Dot{11, 11, 1, 0.1}, Dot{33, 33, 0.3, 0.09}, Dot{55, 55, 1, 0.1}}
            << std::vector{Dot{11, 11, 1, 0.1}, Dot{55, 55, 1, 0.1}, Dot{77, 55, 0.4, 0.09}} << 1.0
            << false << 243 * 0.09 * 0.4 * 3.2;
    }

    void largestLevelChange() {
        QFETCH(std::vector<Dot>, shown);
        QFETCH(std::vector<Dot>, next);
        QFETCH(double, pixelRatio);
        QFETCH(bool, painted);
        QFETCH(double, levels);
        const DotInk ink{243, pixelRatio, painted};
        const double change = ::largestLevelChange(shown, next, ink);
        QVERIFY2(std::abs(change - levels) < 1e-9,
                 qPrintable(QStringLiteral("%1 levels, %2 expected").arg(change).arg(levels)));
        // Either way round: how far apart two pictures are has no direction.
        QVERIFY(std::abs(::largestLevelChange(next, shown, ink) - change) < 1e-9);
    }

    void largestLevelRate_data() {
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("pixelRatio");
        QTest::addColumn<bool>("painted");
        QTest::newRow("the ready screen's wave, 1x") << 0.8 << 1.0 << false;
        QTest::newRow("the ready screen's wave, 2x") << 0.8 << 2.0 << false;
        QTest::newRow("the fastest working wave, 1.5x") << 3.8 << 1.5 << false;
        QTest::newRow("painted, 1x") << 0.8 << 1.0 << true;
        QTest::newRow("backwards") << -1.0 << 1.0 << false;
    }

    // No picture of the wave moves by more than the rate allows, over any
    // stretch without a dot coming or going; and the bound is near what the
    // pictures do, or the field would wake far more often than they change.
    void largestLevelRate() {
        QFETCH(double, speed);
        QFETCH(double, pixelRatio);
        QFETCH(bool, painted);
        const DotInk ink{243, pixelRatio, painted};
        const double rate = ::largestLevelRate(waveMotion({0, 700, 440, speed, {}}), ink);
        QVERIFY(rate > 0);
        DotPattern from;
        DotPattern to;
        double nearest = 0;
        for (int n = 0; n < 400; ++n) {
            const double t = 790'000'000 + n * 0.137;
            const double span = 0.001 + 0.0001 * (n % 400);
            const DotFrame start{t, 700, 440, speed, {}};
            if (secondsUntilADotComesOrGoes(start) < span)
                continue;
            from.compute(start);
            to.compute({t + span, 700, 440, speed, {}});
            const double change = ::largestLevelChange(from.dots(), to.dots(), ink);
            QVERIFY2(change <= rate * span,
                     qPrintable(QStringLiteral("%1 levels in %2 s, at most %3 a second")
                                    .arg(change)
                                    .arg(span)
                                    .arg(rate)));
            nearest = std::max(nearest, change / (rate * span));
        }
        QVERIFY2(nearest > 0.75, qPrintable(QString::number(nearest)));
    }
};

QTEST_APPLESS_MAIN(DotChangeTest)
#include "tst_dot_change.moc"
