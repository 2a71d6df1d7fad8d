#include "intro_clock.h"

#include "frame_ticker.h"

#include <QQuickItem>

#include <algorithm>

namespace {
using namespace std::chrono_literals;
using Milliseconds = IntroClock::Milliseconds;

// From the first frame on screen to the first step, between steps, and from
// the last step to the reveal.
constexpr Milliseconds lead = 350ms + 85ms;
constexpr Milliseconds step = 85ms;
constexpr Milliseconds toReveal = 150ms;
// How early a change may come: a 60 Hz display's five frames are 83.3 ms.
constexpr Milliseconds early = 2ms;
// The longest way to the screen a frame is taken to have: a 50 Hz frame's.
constexpr Milliseconds longestLag = 20ms;

IntroClock::Instant now() {
    return std::chrono::time_point_cast<Milliseconds>(std::chrono::steady_clock::now());
}
} // namespace

IntroClock::IntroClock(QObject* parent)
    : QObject(parent)
    , m_ticker(new FrameTicker(this, [this] {
        frameAsked(now());
        if (m_window)
            m_window->update();
    })) {
    if (auto* item = qobject_cast<QQuickItem*>(parent)) {
        connect(item, &QQuickItem::windowChanged, this, &IntroClock::setWindow);
        setWindow(item->window());
    }
}

IntroClock::~IntroClock() = default;

void IntroClock::setWindow(QQuickWindow* window) {
    if (window == m_window)
        return;
    m_window = window;
    follow();
}

void IntroClock::follow() {
    for (const QMetaObject::Connection& connection : std::as_const(m_frames))
        disconnect(connection);
    m_frames.clear();
    if (!m_window || m_productIn) {
        m_ticker->stop();
        return;
    }
    m_frames << connect(m_window, &QQuickWindow::afterAnimating, this,
                        [this] { framePrepared(now()); });
    // Swapped on the render thread, and timed there: the items' thread may
    // hear of it much later, busy as it is right after the window's first frame.
    m_frames << connect(
        m_window, &QQuickWindow::frameSwapped, this,
        [this] {
            const Instant shownAt = now();
            QMetaObject::invokeMethod(
                this, [this, shownAt] { frameShown(shownAt); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    m_ticker->start();
}

void IntroClock::frameAsked(Instant at) {
    if (m_productIn)
        return;
    if (!m_asking)
        m_asking = at;
    if (!m_due || m_changeFrame || at + m_lag < *m_due - early)
        return;
    m_changeFrame = m_prepared + 1;
    if (m_introStep < steps) {
        ++m_introStep;
        emit introStepChanged();
    } else {
        m_productIn = true;
        follow();
        emit productInChanged();
    }
}

void IntroClock::framePrepared(Instant at) {
    if (m_productIn)
        return;
    ++m_prepared;
    m_askedAt.push_back(m_asking.value_or(at));
    m_asking.reset();
}

void IntroClock::frameShown(Instant at) {
    // A frame prepared before the clock heard of any is not the intro's.
    if (m_productIn || m_askedAt.empty())
        return;
    ++m_shown;
    m_lag = std::min(at - m_askedAt.front(), longestLag);
    m_askedAt.pop_front();
    if (!m_due) {
        m_due = at + lead;
    } else if (m_changeFrame && m_shown >= *m_changeFrame) {
        m_changeFrame.reset();
        m_due = at + (m_introStep < steps ? step : toReveal);
    }
}
