#include "dot_painter_node.h"

#include <QPainter>
#include <QSGRendererInterface>

DotPainterNode::DotPainterNode(QQuickWindow* window, const QColor& colour)
    : m_window(window)
    , m_colour(colour) {}

void DotPainterNode::setDots(std::span<const Dot> dots, const QRectF& bounds) {
    m_dots.assign(dots.begin(), dots.end());
    m_bounds = bounds;
    markDirty(DirtyMaterial);
}

void DotPainterNode::render(const RenderState* state) {
    if (!m_window)
        return;
    auto* painter = static_cast<QPainter*>(m_window->rendererInterface()->getResource(
        m_window, QSGRendererInterface::PainterResource));
    if (!painter)
        return;

    // The clip has to be set before the transform, in the window's coordinates.
    if (const QRegion* clip = state->clipRegion(); clip && !clip->isEmpty())
        painter->setClipRegion(*clip, Qt::ReplaceClip);
    painter->setTransform(matrix()->toTransform());
    painter->setOpacity(inheritedOpacity());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // Plain source-over on the stored values: gamma-encoded sRGB.
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);

    QColor colour = m_colour;
    for (const Dot& dot : m_dots) {
        colour.setAlphaF(static_cast<float>(dot.opacity));
        painter->setBrush(colour);
        painter->drawEllipse(QPointF(dot.x, dot.y), dot.radius, dot.radius);
    }
}
