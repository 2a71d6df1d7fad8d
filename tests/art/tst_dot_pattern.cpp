#include "dot_pattern.h"
#include "dot_quads.h"
#include "literal_dot_pattern.h"

#include <QtTest>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

// Every heap allocation in this process, so that a frame can be shown to make none.
static std::atomic<long> heapAllocations{0};

void* operator new(std::size_t size) {
    ++heapAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(DotFrame)

namespace {
// A time in the mid-2020s, as the wall clock gives it: the phase is near 7 × 10^8.
constexpr double now = 790'000'000.25;
constexpr std::optional<double> noRipple;

DotFrame frame(double t, double w, double h, double speed = 1,
               std::optional<double> since = noRipple) {
    return {t, w, h, speed, since};
}

const Dot* dotAt(const std::vector<Dot>& dots, double x, double y) {
    for (const Dot& dot : dots)
        if (dot.x == x && dot.y == y)
            return &dot;
    return nullptr;
}
} // namespace

class DotPatternTest final : public QObject {
    Q_OBJECT

private slots:
    void matchesTheEightSteps_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("speed");
        QTest::addColumn<std::optional<double>>("since");

        QTest::newRow("700x440 now") << now << 700.0 << 440.0 << 1.0 << noRipple;
        QTest::newRow("700x440 a second on") << now + 1 << 700.0 << 440.0 << 1.0 << noRipple;
        QTest::newRow("700x440 in 2031") << 978'000'000.9 << 700.0 << 440.0 << 1.0 << noRipple;
        QTest::newRow("700x440 at 2001") << 0.0 << 700.0 << 440.0 << 1.0 << noRipple;
        QTest::newRow("700x440 before 2001") << -3.7 << 700.0 << 440.0 << 1.0 << noRipple;
        QTest::newRow("fractional canvas") << now << 701.5 << 439.3 << 1.0 << noRipple;
        QTest::newRow("1400x880") << now << 1400.0 << 880.0 << 1.0 << noRipple;
        QTest::newRow("narrower than a pitch") << now << 15.0 << 440.0 << 1.0 << noRipple;
        QTest::newRow("lower than a pitch") << now << 700.0 << 12.0 << 1.0 << noRipple;
        QTest::newRow("smaller than a pitch") << now << 15.0 << 12.0 << 1.0 << noRipple;
        QTest::newRow("speed 0") << now << 700.0 << 440.0 << 0.0 << noRipple;
        QTest::newRow("speed 2.6") << now << 700.0 << 440.0 << 2.6 << noRipple;
        QTest::newRow("ripple starting") << now << 700.0 << 440.0 << 1.0 << std::optional(0.0);
        QTest::newRow("ripple 1 s old") << now << 700.0 << 440.0 << 1.0 << std::optional(1.0);
        QTest::newRow("ripple 3.19 s old") << now << 700.0 << 440.0 << 1.0 << std::optional(3.19);
        QTest::newRow("ripple 3.2 s old") << now << 700.0 << 440.0 << 1.0 << std::optional(3.2);
        QTest::newRow("ripple 0.3 s ahead") << now << 700.0 << 440.0 << 1.0 << std::optional(-0.3);
        QTest::newRow("ripple 5 s ahead") << now << 700.0 << 440.0 << 1.0 << std::optional(-5.0);
        QTest::newRow("ripple on a small canvas")
            << now << 15.0 << 200.0 << 1.0 << std::optional(0.4);
        QTest::newRow("ripple at 2x size") << now << 1400.0 << 880.0 << 2.0 << std::optional(1.5);
    }

    // The fast pattern draws the same dots, in the same order, as the steps
    // written out with the absolute time in every sine.
    void matchesTheEightSteps() {
        QFETCH(double, t);
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(double, speed);
        QFETCH(std::optional<double>, since);

        const std::vector<Dot> expected = literalDots(t, w, h, speed, since);
        DotPattern pattern;
        pattern.compute(frame(t, w, h, speed, since));
        const std::vector<Dot>& dots = pattern.dots();

        QVERIFY(!expected.empty());
        QCOMPARE(dots.size(), expected.size());
        for (std::size_t n = 0; n < dots.size(); ++n) {
            const QByteArray where = QByteArray::number(qulonglong(n));
            QVERIFY2(dots[n].x == expected[n].x && dots[n].y == expected[n].y, where);
            QVERIFY2(std::abs(dots[n].radius - expected[n].radius) <= 1e-6, where);
            QVERIFY2(std::abs(dots[n].opacity - expected[n].opacity) <= 1e-6, where);
        }
    }

    void framesCompared_data() {
        QTest::addColumn<DotFrame>("first");
        QTest::addColumn<DotFrame>("second");
        QTest::addColumn<bool>("same");

        QTest::newRow("ripple 3.2 s old is no ripple")
            << frame(now, 700, 440, 1, 3.2) << frame(now, 700, 440) << true;
        QTest::newRow("ripple a minute old is no ripple")
            << frame(now, 700, 440, 1, 60) << frame(now, 700, 440) << true;
        QTest::newRow("ripple 2 s old still shows")
            << frame(now, 700, 440, 1, 2.0) << frame(now, 700, 440) << false;
        QTest::newRow("speed 0 stands still")
            << frame(now, 700, 440, 0) << frame(now + 1234.5, 700, 440, 0) << true;
        QTest::newRow("speed 0 stands still at 2001")
            << frame(0, 700, 440, 0) << frame(now, 700, 440, 0) << true;
        QTest::newRow("speed 1 moves") << frame(now, 700, 440) << frame(now + 1, 700, 440) << false;
    }

    void framesCompared() {
        QFETCH(DotFrame, first);
        QFETCH(DotFrame, second);
        QFETCH(bool, same);

        DotPattern a;
        DotPattern b;
        a.compute(first);
        b.compute(second);
        const bool equal = std::equal(a.dots().begin(), a.dots().end(), b.dots().begin(),
                                      b.dots().end(), [](const Dot& l, const Dot& r) {
                                          return l.x == r.x && l.y == r.y && l.radius == r.radius &&
                                                 l.opacity == r.opacity;
                                      });
        QCOMPARE(equal, same);
    }

    // 700 × 440 has 32 columns (x 11 to 693) and 21 rows (y 11 to 451). Over a
    // whole wave cycle the top-right dot's radius runs from about 3.40 to 5.23
    // (k ≈ 0.9842) and the top-left one (k ≈ 0.1666) never shows.
    void figuresOf700x440() {
        QCOMPARE(dotGridPoints(700, 440), std::size_t(32 * 21));
        DotPattern pattern;
        double smallest = 100;
        double largest = 0;
        double lowest = 0;
        double rightmost = 0;
        const double cycle = 2 * M_PI / 0.9;
        for (int n = 0; n < 400; ++n) {
            pattern.compute(frame(now + cycle * n / 400, 700, 440));
            const Dot* topRight = dotAt(pattern.dots(), 693, 11);
            QVERIFY(topRight);
            smallest = std::min(smallest, topRight->radius);
            largest = std::max(largest, topRight->radius);
            QVERIFY(!dotAt(pattern.dots(), 11, 11));
            for (const Dot& dot : pattern.dots()) {
                lowest = std::max(lowest, dot.y);
                rightmost = std::max(rightmost, dot.x);
            }
        }
        QCOMPARE(lowest, 451.0);
        QCOMPARE(rightmost, 693.0);
        const double k = 1 - std::hypot(7.0, 11.0) / std::hypot(700.0, 440.0);
        QVERIFY(std::abs(k - 0.9842) < 5e-5);
        QVERIFY2(smallest >= 3.39 && smallest <= 3.41, qPrintable(QString::number(smallest)));
        QVERIFY2(largest >= 5.22 && largest <= 5.24, qPrintable(QString::number(largest)));
    }

    // A second into the ripple its strength is 0.6875 and the largest boost
    // lies on a ring about 300 points from (110, H − 70). With the wave held
    // still each dot's opacity without the ripple is known from its grid index.
    void rippleOneSecondOld() {
        DotPattern pattern;
        pattern.compute(frame(now, 700, 440, 0, 1.0));
        double strongest = 0;
        double distance = 0;
        for (const Dot& dot : pattern.dots()) {
            const double steps = (dot.x - 11) / 22 + (dot.y - 11) / 22;
            const double s = 0.5 - 0.5 * std::sin(0.35 * steps);
            const double boost = (dot.opacity - (0.07 * s + 0.09)) / 0.55;
            if (boost > strongest) {
                strongest = boost;
                distance = std::hypot(dot.x - 110, dot.y - 370);
            }
        }
        // On the ring itself the boost is the fade; the nearest grid point is
        // within half a diagonal pitch of it.
        QVERIFY2(strongest <= 0.6875 + 1e-9 && strongest >= 0.6875 * 0.95,
                 qPrintable(QString::number(strongest)));
        QVERIFY2(std::abs(distance - 300) <= 16, qPrintable(QString::number(distance)));
    }

    // A canvas with no diagonal has no dots rather than dots of no size.
    void degenerateCanvas_data() {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::newRow("0x0") << 0.0 << 0.0;
        QTest::newRow("not a number") << qQNaN() << 440.0;
        QTest::newRow("infinite") << qInf() << 440.0;
    }

    void degenerateCanvas() {
        QFETCH(double, w);
        QFETCH(double, h);
        DotPattern pattern;
        pattern.compute(frame(now, 700, 440));
        pattern.compute(frame(now, w, h, 1, 0.5));
        QVERIFY(pattern.dots().empty());
    }

    void noAllocationOnceRunning_data() {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<std::optional<double>>("since");
        QTest::newRow("700x440") << 700.0 << 440.0 << noRipple;
        QTest::newRow("700x440 through a ripple") << 700.0 << 440.0 << std::optional(-1.0);
        QTest::newRow("2800x1760 through a ripple") << 2800.0 << 1760.0 << std::optional(-1.0);
    }

    // After the first frame of a size, frames allocate nothing, through the
    // ripple's growth and fading included.
    void noAllocationOnceRunning() {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(std::optional<double>, since);

        DotPattern pattern;
        std::vector<DotVertex> vertices(dotGridPoints(w, h) * verticesPerDot);
        pattern.compute(frame(now, w, h, 1, since));
        const long before = heapAllocations;
        std::size_t drawn = 0;
        for (int n = 1; n <= 300; ++n) {
            const double later = n / 60.0;
            pattern.compute(
                frame(now + later, w, h, 1, since ? std::optional(*since + later) : noRipple));
            fillDotQuads(pattern.dots(), vertices);
            drawn += pattern.dots().size();
        }
        QVERIFY(drawn > 0);
        QCOMPARE(heapAllocations - before, 0L);
    }

    // Each dot's quad holds its circle and a margin for the antialiased edge,
    // and the indices make two triangles of every four corners.
    void quads() {
        const Dot dots[] = {{100, 50, 3, 0.5}, {122, 50, 9.9, 0.9}};
        std::vector<DotVertex> vertices(8);
        fillDotQuads(dots, vertices);
        for (std::size_t d = 0; d < 2; ++d) {
            for (std::size_t c = 0; c < 4; ++c) {
                const DotVertex& v = vertices[d * 4 + c];
                QCOMPARE(v.x - v.dx, float(dots[d].x));
                QCOMPARE(v.y - v.dy, float(dots[d].y));
                QVERIFY(std::abs(v.dx) > dots[d].radius + 0.5);
                QCOMPARE(std::abs(v.dx), std::abs(v.dy));
                QCOMPARE(v.radius, float(dots[d].radius));
                QCOMPARE(v.opacity, float(dots[d].opacity));
            }
        }
        std::vector<std::uint16_t> indices(12);
        fillQuadIndices(indices);
        const std::vector<std::uint16_t> expected = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
        QCOMPARE(indices, expected);
    }

    void dotsComeAndGo_data() {
        QTest::addColumn<double>("speed");
        QTest::newRow("the ready screen's wave") << 0.8;
        QTest::newRow("a fast wave") << 3.8;
        QTest::newRow("backwards") << -1.0;
    }

    // The same dots are drawn from a frame until the time given, and others
    // just after it: the field sleeps until then, and no longer.
    void dotsComeAndGo() {
        QFETCH(double, speed);
        const auto places = [speed](double t) {
            DotPattern pattern;
            pattern.compute(frame(t, 700, 440, speed));
            std::vector<std::pair<double, double>> drawn;
            for (const Dot& dot : pattern.dots())
                drawn.emplace_back(dot.x, dot.y);
            return drawn;
        };
        double t = now;
        for (int change = 0; change < 30; ++change) {
            const double wait = secondsUntilADotComesOrGoes(frame(t, 700, 440, speed));
            QVERIFY2(wait < 10, qPrintable(QString::number(wait)));
            const auto before = places(t);
            QCOMPARE(places(t + wait * 0.5), before);
            QCOMPARE(places(t + wait), before);
            QVERIFY2(places(t + wait + 1e-4) != before, qPrintable(QString::number(change)));
            t += wait + 1e-4;
        }
        QCOMPARE(secondsUntilADotComesOrGoes(frame(now, 700, 440, 0)),
                 std::numeric_limits<double>::infinity());
    }
};

QTEST_APPLESS_MAIN(DotPatternTest)
#include "tst_dot_pattern.moc"
