#include "intro_clock.h"

#include <QtTest>

#include <algorithm>
#include <deque>
#include <vector>

using namespace std::chrono_literals;
using Milliseconds = IntroClock::Milliseconds;
using Instant = IntroClock::Instant;

namespace {
// A display on a clock the test holds: a frame asked for and prepared on
// each tick, shown `way` after it (later frames never before earlier ones),
// the next tick one period on. Records when each change of the intro
// reached the screen, from the first frame on screen.
class SteppedDisplay {
public:
    SteppedDisplay(IntroClock& clock, Milliseconds period, Milliseconds way)
        : m_clock(clock)
        , m_period(period)
        , m_way(way) {}

    // Holds the frame that carries step `step` back on its way to the screen
    // by `late`, and the display with it: the next tick comes that much later.
    void holdBack(int step, Milliseconds late) {
        m_lateStep = step;
        m_late = late;
    }

    // One display frame.
    void frame() {
        showUntil(m_now);
        const int step = m_clock.introStep();
        const bool revealed = m_clock.productIn();
        m_clock.frameAsked(m_now);
        const bool changed = m_clock.introStep() != step || m_clock.productIn() != revealed;
        const Milliseconds late =
            m_clock.introStep() != step && m_clock.introStep() == m_lateStep ? m_late : 0ms;
        m_clock.framePrepared(m_now);
        const Instant shownAt = std::max(m_now + m_way + late, m_lastShown);
        m_onTheirWay.push_back({shownAt, changed});
        m_lastShown = shownAt;
        m_now += m_period + late;
    }
    // Frames until the reveal has reached the screen, at most ten seconds' worth.
    void untilRevealed() {
        for (int i = 0; i < 1000 && !(m_clock.productIn() && m_onTheirWay.empty()); ++i) {
            frame();
            if (m_clock.productIn())
                showUntil(m_lastShown);
        }
    }
    // When each change reached the screen, in milliseconds from the first
    // frame on screen: the twelve steps, then the reveal.
    const std::vector<double>& changesShown() const { return m_changesShown; }

private:
    struct OnItsWay {
        Instant shownAt;
        bool carriesChange;
    };

    void showUntil(Instant time) {
        while (!m_onTheirWay.empty() && m_onTheirWay.front().shownAt <= time) {
            const OnItsWay frame = m_onTheirWay.front();
            m_onTheirWay.pop_front();
            m_clock.frameShown(frame.shownAt);
            if (!m_firstShown)
                m_firstShown = frame.shownAt;
            if (frame.carriesChange)
                m_changesShown.push_back((frame.shownAt - *m_firstShown).count());
        }
    }

    IntroClock& m_clock;
    Milliseconds m_period;
    Milliseconds m_way;
    int m_lateStep = 0;
    Milliseconds m_late{0};
    Instant m_now{Milliseconds{1000}};
    Instant m_lastShown{};
    std::deque<OnItsWay> m_onTheirWay;
    std::optional<Instant> m_firstShown;
    std::vector<double> m_changesShown;
};

// The dates on screen of the twelve steps and the reveal when the first
// step comes `first` after the first frame, each next one `between` after
// the one before, and the reveal `reveal` after the last step.
std::vector<double> dates(double first, double between, double reveal) {
    std::vector<double> expected{first};
    for (int step = 2; step <= IntroClock::steps; ++step)
        expected.push_back(expected.back() + between);
    expected.push_back(expected.back() + reveal);
    return expected;
}

void compareDates(const std::vector<double>& shown, const std::vector<double>& expected) {
    QCOMPARE(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (std::abs(shown[i] - expected[i]) > 1e-6)
            QFAIL(qPrintable(QStringLiteral("change %1 on screen at %2 ms, expected at %3 ms")
                                 .arg(i + 1)
                                 .arg(shown[i])
                                 .arg(expected[i])));
    }
}
} // namespace

// The intro's clock on a stepped clock, without a window: each change due
// 0.085 s (the first 0.435 s, the reveal 0.15 s) after the frame that showed
// the one before it reached the screen, up to 2 ms early, in the first frame
// expected on screen by then.
class IntroClockTest final : public QObject {
    Q_OBJECT

private slots:
    void stepsDates_data() {
        QTest::addColumn<double>("period");
        QTest::addColumn<double>("way");
        QTest::addColumn<std::vector<double>>("expected");

        // Five 60 Hz frames are 83.3 ms, inside the 2 ms a change may come
        // early; a 0.15 s wait is nine frames.
        const double sixty = 1000.0 / 60;
        QTest::newRow("60 Hz") << sixty << 10.0 << dates(26 * sixty, 5 * sixty, 9 * sixty);
        QTest::newRow("60 Hz, each frame on its way while the next is asked for")
            << sixty << 20.0 << dates(26 * sixty, 5 * sixty, 9 * sixty);
        // 50 Hz: 22 frames (440 ms) before the first step, then 100 ms a step
        // and 160 ms to the reveal.
        QTest::newRow("50 Hz") << 20.0 << 15.0 << dates(440, 100, 160);
    }
    void stepsDates() {
        QFETCH(double, period);
        QFETCH(double, way);
        QFETCH(std::vector<double>, expected);
        IntroClock clock(nullptr);
        SteppedDisplay display(clock, Milliseconds{period}, Milliseconds{way});
        display.untilRevealed();
        compareDates(display.changesShown(), expected);
        QCOMPARE(clock.introStep(), IntroClock::steps);
        QVERIFY(clock.productIn());
    }

    // A late frame delays what follows, by as much as it was late, and no
    // step is left out or shown with another.
    void lateFrame_data() {
        QTest::addColumn<int>("lateStep");
        QTest::addColumn<double>("late");

        QTest::newRow("the third step 50 ms late") << 3 << 50.0;
        QTest::newRow("the last step 30 ms late") << 12 << 30.0;
        QTest::newRow("the first step a quarter of a second late") << 1 << 250.0;
    }
    void lateFrame() {
        QFETCH(int, lateStep);
        QFETCH(double, late);
        const double sixty = 1000.0 / 60;
        IntroClock clock(nullptr);
        SteppedDisplay display(clock, Milliseconds{sixty}, 10ms);
        display.holdBack(lateStep, Milliseconds{late});
        display.untilRevealed();

        std::vector<double> expected = dates(26 * sixty, 5 * sixty, 9 * sixty);
        for (std::size_t i = std::size_t(lateStep - 1); i < expected.size(); ++i)
            expected[i] += late;
        compareDates(display.changesShown(), expected);
    }
};

QTEST_GUILESS_MAIN(IntroClockTest)
#include "tst_intro_clock.moc"
