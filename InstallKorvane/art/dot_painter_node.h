#pragma once

#include "dot_pattern.h"

#include <QColor>
#include <QPointer>
#include <QQuickWindow>
#include <QRectF>
#include <QSGRenderNode>
#include <span>
#include <vector>

// The dots on the software scene graph, which has no shaders: each one an
// antialiased ellipse filled with QPainter, the same circles as on the GPU.
class DotPainterNode final : public QSGRenderNode {
public:
    DotPainterNode(QQuickWindow* window, const QColor& colour);

    // Keeps a copy of `dots`: drawing happens after the item's update, on the
    // render loop's own schedule. `bounds` is the item's rectangle.
    void setDots(std::span<const Dot> dots, const QRectF& bounds);

    void render(const RenderState* state) override;
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return m_bounds; }

private:
    QPointer<QQuickWindow> m_window;
    QColor m_colour;
    std::vector<Dot> m_dots;
    QRectF m_bounds;
};
