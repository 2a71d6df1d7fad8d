#pragma once

#include "dot_pattern.h"

#include <QColor>
#include <QSGGeometryNode>
#include <span>

// The dots on a GPU scene graph: every dot a quad in one geometry, drawn in one
// call by a material whose fragment shader makes each quad an antialiased
// circle in `colour`.
class DotGeometryNode final : public QSGGeometryNode {
public:
    explicit DotGeometryNode(const QColor& colour);

    // Shows `dots`, of at most `capacity`. The geometry is sized for `capacity`
    // and only rebuilt when that changes, so that frames of one canvas size
    // reuse it; quads beyond this frame's dots are left empty.
    void setDots(std::span<const Dot> dots, std::size_t capacity);

private:
    void resize(std::size_t capacity);

    std::size_t m_capacity = 0;
    // Quads written by earlier frames that have not been emptied since.
    std::size_t m_quadsInUse = 0;
};
