#include "dotfield.h"

#include "dot_change.h"
#include "dot_geometry_node.h"
#include "dot_painter_node.h"
#include "frame_ticker.h"
#include "theme.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <algorithm>
#include <chrono>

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
    m_ticker = new FrameTicker(this, [this] { frameDue(); });
}

void DotField::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange)
        followVisibility(data.window != nullptr);
    else if (change == ItemVisibleHasChanged)
        followVisibility(window() != nullptr);
}

void DotField::followVisibility(bool inWindow) {
    if (inWindow && isVisible())
        m_ticker->start();
    else
        m_ticker->stop();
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

void DotField::frameDue() {
    const DotFrame frame = frameAt(m_clock());
    // The ring moves some points on every frame.
    if (!frame.rippling()) {
        m_due.compute(frame);
        static const double levels = levelsPerOpacity(theme::bone);
        const DotInk ink{levels, window()->effectiveDevicePixelRatio(), m_painted};
        // Below one level in every pixel, the picture on screen is what this
        // frame would draw, to the level.
        if (largestLevelChange(m_shown.dots(), m_due.dots(), ink) < 1)
            return;
    }
    m_dueAt = frame.time;
    update();
}

void DotField::setClock(std::function<double()> clock) {
    m_clock = std::move(clock);
    update();
}

// Runs while the items' thread waits, so the picture drawn can be kept for
// the next frames to compare with.
QSGNode* DotField::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    // The picture of the display frame that found it changed; any other
    // update (the first, a new size, a new clock) is drawn as of now.
    m_shown.compute(frameAt(m_dueAt.value_or(m_clock())));
    m_dueAt.reset();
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
    return node;
}
