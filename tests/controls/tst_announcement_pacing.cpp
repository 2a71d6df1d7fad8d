#include "announcement_pacing.h"

#include <QtTest>

#include <optional>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using Clock = AnnouncementPacing::Clock;
// (milliseconds from the start, value): a change of the bar, or a value told.
using Moments = std::vector<std::pair<int, double>>;

Q_DECLARE_METATYPE(Moments)

namespace {
// A bar whose value changes at the moments given, told of on a clock the
// test holds: a wait the pacing asks for ends exactly when it is over.
Moments told(const Moments& changes) {
    const Clock::time_point start{};
    const Clock::time_point never = Clock::time_point::max();
    AnnouncementPacing pacing;
    Clock::time_point waitEnds = never;
    double value = 0;
    Moments heard;
    const auto tell = [&](Clock::time_point at) {
        if (pacing.tell(value, at))
            heard.emplace_back(std::chrono::round<std::chrono::milliseconds>(at - start).count(),
                               value);
    };
    // Ends the wait that is over by `at`, as the pacing's timer would.
    const auto until = [&](Clock::time_point at) {
        if (waitEnds != never && waitEnds <= at) {
            const Clock::time_point ends = std::exchange(waitEnds, never);
            tell(ends);
        }
    };
    for (const auto& [ms, changed] : changes) {
        const Clock::time_point at = start + std::chrono::milliseconds(ms);
        until(at);
        value = changed;
        if (const std::optional<Clock::duration> wait = pacing.changed(at)) {
            if (*wait == Clock::duration::zero())
                tell(at);
            else
                waitEnds = at + *wait;
        }
    }
    until(never - std::chrono::hours(1));
    return heard;
}

// A glide from `from` to `to` over `ms`, a change every 16 ms, starting at `at`.
Moments glide(int at, int ms, double from, double to) {
    Moments changes;
    for (int t = 0; t <= ms; t += 16)
        changes.emplace_back(at + t, from + (to - from) * std::min(1.0, double(t) / ms));
    changes.emplace_back(at + ms, to);
    return changes;
}
} // namespace

// The pace at which screen readers are told of the bar's value, on a clock
// the test holds: a change after a quiet half second is told at once, one
// sooner when that half second is over, as the value then is; never the
// same value twice in a row.
class AnnouncementPacingTest final : public QObject {
    Q_OBJECT

private slots:
    void pace_data() {
        QTest::addColumn<Moments>("changes");
        QTest::addColumn<Moments>("expected");

        QTest::newRow("the first change, at once") << Moments{{300, 0.04}} << Moments{{300, 0.04}};
        QTest::newRow("after a quiet spell, at once")
            << Moments{{0, 0.04}, {2000, 0.3}} << Moments{{0, 0.04}, {2000, 0.3}};
        QTest::newRow("just after the half second, at once")
            << Moments{{0, 0.04}, {500, 0.3}} << Moments{{0, 0.04}, {500, 0.3}};
        QTest::newRow("within the half second, when it is over")
            << Moments{{0, 0.04}, {200, 0.3}} << Moments{{0, 0.04}, {500, 0.3}};
        QTest::newRow("as the value is when the half second is over")
            << Moments{{0, 0.04}, {100, 0.1}, {300, 0.2}, {450, 0.3}}
            << Moments{{0, 0.04}, {500, 0.3}};
        QTest::newRow("not back where it was last told")
            << Moments{{0, 0.5}, {100, 0.6}, {200, 0.5}} << Moments{{0, 0.5}};
        QTest::newRow("a glide, every half second and where it ends")
            << glide(1000, 1600, 0, 1)
            << Moments{{1000, 0},
                       {1500, 496.0 / 1600},
                       {2000, 992.0 / 1600},
                       {2500, 1488.0 / 1600},
                       {3000, 1}};
        // A glide that ends within the half second after a telling is told
        // where it ends when that half second is over.
        QTest::newRow("a glide ending inside the half second")
            << glide(0, 600, 0.2, 0.5)
            << Moments{{0, 0.2}, {500, 0.2 + 0.3 * 496 / 600}, {1000, 0.5}};
    }
    void pace() {
        QFETCH(Moments, changes);
        QFETCH(Moments, expected);
        const Moments heard = told(changes);
        QCOMPARE(heard.size(), expected.size());
        for (std::size_t i = 0; i < heard.size(); ++i) {
            QCOMPARE(heard[i].first, expected[i].first);
            QCOMPARE(heard[i].second, expected[i].second);
        }
    }
};

QTEST_GUILESS_MAIN(AnnouncementPacingTest)
#include "tst_announcement_pacing.moc"
