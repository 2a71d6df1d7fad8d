// The intro of the real installer window, measured frame by frame: for every
// frame put on screen, when it got there and which intro step, reveal and
// screen-area opacity it carried (read while the frame's scene was
// synchronised, with the QML side held still). Then checks the intro's clock
// against those frames:
//
// - it starts when the first frame is on screen, and its first step comes
//   0.435 s later;
// - the twelve steps show one by one, in order, none skipped, each at least
//   0.085 s after the one before it was on screen, and the reveal 0.15 s
//   after the last, each in the first frame after that time, or the next (a
//   frame may already be on its way).
//
// How long the steps and the reveal took (0.935 s, and 0.338 s to a half
// opaque screen area, with every frame on time) is printed: late frames,
// the machine's doing, stretch both, and the fade runs on Qt's animation
// clock, not the intro's. A change's time is checked only where the frames
// kept the steady pace the intro's clock assumes; on a machine too busy for
// that, a line says which change was not timed and why.
//
//   intro_frames
#include "installer_app.h"
#include "test_time.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

Q_IMPORT_QML_PLUGIN(InstallKorvanePlugin)

namespace {
struct Frame {
    double shownAt; // seconds since the window was shown
    int step;
    bool revealed;
    double opacity;
    double syncedAt; // when its scene was synchronised, on the same clock
};

struct Frames {
    QElapsedTimer clock;
    std::mutex lock;
    std::vector<Frame> shown;
    // What the frame being rendered carries, read during its synchronisation.
    int syncedStep = 0;
    bool syncedRevealed = false;
    double syncedOpacity = 0;
    double syncedAt = 0;
};

int failures = 0;

void expect(bool ok, const QString& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", qPrintable(what));
    std::fflush(stdout);
    failures += ok ? 0 : 1;
}

// The first frame on screen at or after `time`, as an index into `frames`.
std::size_t firstFrameFrom(const std::vector<Frame>& frames, double time) {
    std::size_t i = 0;
    while (i < frames.size() && frames[i].shownAt < time)
        ++i;
    return i;
}

// The intro's changes, by number: the twelve steps, then the reveal.
constexpr int reveal = 13;

bool carries(const Frame& frame, int change) {
    return change == reveal ? frame.revealed : frame.step >= change;
}

// How long after the one before a change is due: the first step after the
// first frame on screen, each other step after the step before, the reveal
// after the last step.
double waitBefore(int change) {
    return change == 1 ? 0.435 : change == reveal ? 0.15 : 0.085;
}

void check(const std::vector<Frame>& frames) {
    std::vector<int> order;
    for (const Frame& frame : frames) {
        if (order.empty() || order.back() != frame.step)
            order.push_back(frame.step);
    }
    QStringList steps;
    for (int step : order)
        steps << QString::number(step);
    expect(order == std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
           QStringLiteral("the steps on screen in order, none skipped: %1").arg(steps.join(' ')));
    // The frame that first carried each change, by its number; the first
    // frame on screen stands for change 0.
    std::vector<std::size_t> carrying{0};
    for (int change = 1; change <= reveal; ++change) {
        carrying.push_back(std::size_t(
            std::find_if(frames.begin(), frames.end(),
                         [change](const Frame& frame) { return carries(frame, change); }) -
            frames.begin()));
        if (carrying.back() == frames.size() ||
            frames[carrying.back()].revealed != (change == reveal)) {
            expect(false, QStringLiteral("change %1 on screen, before the reveal").arg(change));
            return;
        }
    }
    const auto shownAt = [&](int change) { return frames[carrying[std::size_t(change)]].shownAt; };
    std::printf("-- the first frame on screen %g s after the window was shown\n", shownAt(0));
    // How long the whole took follows from how late the frames came, which
    // is the machine's doing: figures to read, bounded only where no load can
    // take them (the changes' own bounds below hold the span).
    std::printf("-- first to last step in %g s (0.935 s with every frame on time)\n",
                shownAt(12) - shownAt(1));
    const auto halfOpaque = std::find_if(frames.begin(), frames.end(),
                                         [](const Frame& frame) { return frame.opacity >= 0.5; });
    if (halfOpaque != frames.end())
        std::printf("-- the screen area half opaque %g s after the last step (0.338 s with every "
                    "frame on time)\n",
                    halfOpaque->shownAt - shownAt(12));
    // The intro times each change by the frames: it takes how long the last
    // frame took to reach the screen for the next one's. Where a machine is
    // too busy for that to hold (a frame's way from its synchronisation to
    // the screen longer or shorter than the one before's by more than 6 ms,
    // or no frame for 50 ms in the tenth of a second before it was due), a
    // change moves by the difference and its time says nothing of the
    // intro's clock: it is not timed, and says so.
    int timed = 0;
    for (int change = 1; change <= reveal; ++change) {
        const std::size_t shown = carrying[std::size_t(change)];
        const double due = shownAt(change - 1) + waitBefore(change);
        const auto way = [](const Frame& frame) { return frame.shownAt - frame.syncedAt; };
        const double wayChange = std::abs(way(frames[shown]) - way(frames[shown - 1]));
        double gap = 0;
        for (std::size_t i = carrying[std::size_t(change - 1)] + 1; i <= shown; ++i) {
            if (frames[i].shownAt >= due - 0.1)
                gap = std::max(gap, frames[i].shownAt - frames[i - 1].shownAt);
        }
        if (wayChange > 0.006 || gap > 0.05) {
            std::printf(
                "-- change %d not timed: a frame's way changed by %g s, frames %g s apart\n",
                change, wayChange, gap);
            continue;
        }
        ++timed;
        // None early, by more than the 2 ms a 60 Hz display needs to show a
        // step every five frames and the 6 ms a frame's way to the screen
        // may take less than the one before's; none later than the frame
        // after the first one on screen from 2 ms before its time.
        const std::size_t first = firstFrameFrom(frames, due - 0.002);
        const double latest = frames[std::min(first + 1, frames.size() - 1)].shownAt;
        expect(shownAt(change) >= due - 0.008 && shownAt(change) <= latest,
               QStringLiteral("%1 %2 s after the one before, its frames from %3 s")
                   .arg(change == reveal ? QStringLiteral("the reveal")
                                         : QStringLiteral("step %1").arg(change))
                   .arg(shownAt(change) - shownAt(change - 1))
                   .arg(frames[first].shownAt - shownAt(change - 1)));
    }
    std::printf("-- %d of the 13 changes timed\n", timed);
    // A figure, not a check: where buffer swaps do not wait for the display,
    // Qt paces every animation by the renderer until it notices, which a
    // busy machine can keep it from doing.
    const auto stepping = std::count_if(frames.begin(), frames.end(), [&](const Frame& frame) {
        return frame.shownAt > shownAt(1) && frame.shownAt <= shownAt(12);
    });
    std::printf("-- %.1f frames a second from the first step to the last\n",
                double(stepping) / (shownAt(12) - shownAt(1)));
}
} // namespace

int main(int argc, char* argv[]) {
    // Outlives the application, whose render thread may still swap a frame
    // while the window is taken down.
    Frames frames;
    InstallerApp app(argc, argv);
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<QQuickWindow*>(QGuiApplication::topLevelWindows().value(0));
        QQuickItem* view =
            window ? window->findChild<QQuickItem*>(QStringLiteral("contentView")) : nullptr;
        QQuickItem* area =
            window ? window->findChild<QQuickItem*>(QStringLiteral("screenArea")) : nullptr;
        if (!view || !area) {
            QCoreApplication::exit(2);
            return;
        }
        // Render thread; the items' thread waits while the scene is synchronised.
        QObject::connect(
            window, &QQuickWindow::afterSynchronizing, window,
            [&frames, view, area] {
                const std::lock_guard hold(frames.lock);
                frames.syncedStep = view->property("introStep").toInt();
                frames.syncedRevealed = view->property("productIn").toBool();
                frames.syncedOpacity = area->opacity();
                frames.syncedAt = double(frames.clock.nsecsElapsed()) / 1e9;
            },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [&frames] {
                const std::lock_guard hold(frames.lock);
                frames.shown.push_back({double(frames.clock.nsecsElapsed()) / 1e9,
                                        frames.syncedStep, frames.syncedRevealed,
                                        frames.syncedOpacity, frames.syncedAt});
            },
            Qt::DirectConnection);
        frames.clock.start();
        expect(QTest::qWaitFor([&] { return area->opacity() >= 1; }, test_time::scaled(10000)),
               QStringLiteral("the reveal ends"));
        const std::lock_guard hold(frames.lock);
        check(frames.shown);
        QCoreApplication::exit(failures);
    });
    return app.exec();
}
