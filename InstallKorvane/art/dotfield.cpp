#include "dotfield.h"

#include "dot_change.h"
#include "dot_geometry_node.h"
#include "dot_painter_node.h"
#include "frame_ticker.h"
#include "theme.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace {
// 2001-01-01 00:00:00 UTC in Unix time.
constexpr double unixTimeOf2001 = 978307200;

// Levels of 255 by which `colour` at full opacity can move a pixel beneath it,
// whatever that pixel's colour.
double levelsPerOpacity(const QColor& colour) {
    double most = 0;
    for (const float channel : {colour.redF(), colour.greenF(), colour.blueF()})
        most = std::max({most, double(channel), 1.0 - double(channel)});
    return 255 * most;
}
} // namespace

double secondsSince2001() {
    using namespace std::chrono;
    const auto sinceUnixEpoch = system_clock::now().time_since_epoch();
    return duration<double>(sinceUnixEpoch).count() - unixTimeOf2001;
}

double secondsSince2001(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch()) / 1000 - unixTimeOf2001;
}

DotField::DotField(QQuickItem* parent)
    : QQuickItem(parent) {
    // Drawn, but deaf: no mouse buttons, no hover, no touch are accepted, so
    // every event falls through to the items behind.
    setFlag(ItemHasContents);
    m_ticker = new FrameTicker(this, [this] { askForFrame(); });
    m_changeDue.setSingleShot(true);
    m_changeDue.setTimerType(Qt::PreciseTimer);
    connect(&m_changeDue, &QTimer::timeout, this, &DotField::changeDue);
    // A new speed moves the whole wave's phase: looked at at once, and drawn
    // as any change is, with the next frame where something else animates.
    connect(this, &DotField::speedChanged, this, [this] {
        if (window() && isVisible())
            m_changeDue.start(0);
    });
    connect(this, &DotField::rippleAtChanged, this, &QQuickItem::update);
}

void DotField::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        disconnect(m_windowFrames);
        if (data.window)
            m_windowFrames = connect(data.window, &QQuickWindow::afterAnimating, this,
                                     &DotField::windowFramePrepared);
        followVisibility(data.window != nullptr);
    } else if (change == ItemVisibleHasChanged)
        followVisibility(window() != nullptr);
}

void DotField::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void DotField::followVisibility(bool inWindow) {
    if (inWindow && isVisible()) {
        update();
    } else {
        m_changeDue.stop();
        m_ticker->stop();
    }
}

DotFrame DotField::frameAt(double now) const {
    DotFrame frame;
    frame.time = now;
    frame.width = width();
    frame.height = height();
    frame.speed = m_speed;
    if (m_rippleAt.isValid())
        frame.sinceRipple = now - secondsSince2001(m_rippleAt);
    return frame;
}

DotInk DotField::ink() const {
    static const double levels = levelsPerOpacity(theme::bone);
    return {levels, window()->effectiveDevicePixelRatio(), m_painted};
}

double DotField::levelRate(const DotFrame& frame, const DotInk& ink) {
    LevelRate& rate = m_levelRate;
    if (rate.width != frame.width || rate.height != frame.height || rate.speed != frame.speed ||
        rate.ink.pixelRatio != ink.pixelRatio || rate.ink.painted != ink.painted) {
        rate = {frame.width, frame.height, frame.speed, ink,
                largestLevelRate(waveMotion(frame), ink)};
    }
    return rate.levels;
}

void DotField::frameDrawn() {
    if (!window() || !isVisible())
        return;
    // The ring moves some points on every frame.
    if (frameAt(m_clock()).rippling()) {
        m_changeDue.stop();
        m_ticker->start();
        return;
    }
    m_ticker->stop();
    const DotFrame shown = frameAt(m_shownAt);
    wakeAt(m_shownAt + std::min(1 / levelRate(shown, ink()), secondsUntilADotComesOrGoes(shown)));
}

void DotField::windowFramePrepared() {
    if (m_askedForFrame) {
        m_askedForFrame = false;
    } else {
        m_sinceOthersFrame.start();
    }
}

void DotField::askForFrame() {
    m_askedForFrame = true;
    update();
}

double DotField::refreshRate() const {
    const QScreen* screen = window()->screen();
    return screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60;
}

void DotField::changeDue() {
    const DotFrame frame = frameAt(m_clock());
    if (frame.rippling()) {
        update();
        return;
    }
    m_due.compute(frame);
    const DotInk ink = this->ink();
    const double change = largestLevelChange(m_shown.dots(), m_due.dots(), ink);
    if (change >= 1) {
        // While something else draws on every display frame (a glide, the
        // screens' exchanges), the picture is asked for on the animation
        // driver's next tick, with that frame, rather than between two.
        using namespace std::chrono;
        const duration<double> interval(1 / refreshRate());
        if (m_sinceOthersFrame.isValid() &&
            duration<double>(milliseconds(m_sinceOthersFrame.elapsed())) < 1.5 * interval) {
            m_ticker->start();
        } else {
            askForFrame();
        }
        return;
    }
    // Until then no pixel can have moved by the level that is left.
    wakeAt(frame.time +
           std::min((1 - change) / levelRate(frame, ink), secondsUntilADotComesOrGoes(frame)));
}

void DotField::wakeAt(double date) {
    // The display shows a change on its next frame at the earliest: waking on
    // the clock's display frames, a frame is drawn when one finds the picture
    // moved by a level, as when they were all looked at.
    const double refresh = refreshRate();
    const double now = m_clock();
    double frame = std::ceil(date * refresh) / refresh;
    if (!(frame > now))
        frame = (std::floor(now * refresh) + 1) / refresh;
    // A still wave never changes: a new speed, size, ripple or clock draws again.
    if (!std::isfinite(frame)) {
        m_changeDue.stop();
        return;
    }
    using namespace std::chrono;
    constexpr duration<double> longest = minutes(1);
    m_changeDue.start(ceil<milliseconds>(std::min(duration<double>(frame - now), longest)));
}

void DotField::setClock(std::function<double()> clock) {
    m_clock = std::move(clock);
    update();
}

// Runs while the items' thread waits, so the picture drawn can be kept for
// the next frames to compare with.
QSGNode* DotField::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    m_shownAt = m_clock();
    m_shown.compute(frameAt(m_shownAt));
    const auto& dots = m_shown.dots();

    QSGNode* node = old;
    m_painted = window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    if (m_painted) {
        auto* painted =
            old ? static_cast<DotPainterNode*>(old) : new DotPainterNode(window(), theme::bone);
        painted->setDots(dots, boundingRect());
        node = painted;
    } else {
        auto* geometry =
            old ? static_cast<DotGeometryNode*>(old) : new DotGeometryNode(theme::bone);
        geometry->setDots(dots, dotGridPoints(width(), height()));
        node = geometry;
    }
    // The items' thread decides when the next one is due, once it runs again.
    QMetaObject::invokeMethod(this, &DotField::frameDrawn, Qt::QueuedConnection);
    return node;
}
