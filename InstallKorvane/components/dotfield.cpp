#include "dotfield.h"

#include "dot_geometry_node.h"
#include "dot_painter_node.h"
#include "theme.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <chrono>

namespace {
// 2001-01-01 00:00:00 UTC in Unix time.
constexpr double unixTimeOf2001 = 978307200;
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

QSGNode* DotField::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    m_pattern.compute(frameAt(secondsSince2001()));
    const auto& dots = m_pattern.dots();

    QSGNode* node = old;
    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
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

    // The next frame draws the field again, whatever else changes or not. The
    // render loop paces it to the display, one frame per refresh.
    update();
    return node;
}
