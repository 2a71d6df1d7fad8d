#include "dot_quads.h"

namespace {
// Room beyond the radius for the antialiased edge: half a device pixel at any
// scale of one or more.
constexpr float edgeMargin = 1;

template <typename Index> void fillIndices(std::span<Index> indices) {
    const std::size_t quads = indices.size() / indicesPerDot;
    for (std::size_t quad = 0; quad < quads; ++quad) {
        const auto first = static_cast<Index>(quad * verticesPerDot);
        Index* out = indices.data() + quad * indicesPerDot;
        out[0] = first;
        out[1] = first + 1;
        out[2] = first + 2;
        out[3] = first + 2;
        out[4] = first + 1;
        out[5] = first + 3;
    }
}
} // namespace

void fillDotQuads(std::span<const Dot> dots, std::span<DotVertex> vertices) {
    DotVertex* out = vertices.data();
    for (const Dot& dot : dots) {
        const auto x = static_cast<float>(dot.x);
        const auto y = static_cast<float>(dot.y);
        const auto radius = static_cast<float>(dot.radius);
        const auto opacity = static_cast<float>(dot.opacity);
        const float e = radius + edgeMargin;
        out[0] = {x - e, y - e, -e, -e, radius, opacity};
        out[1] = {x + e, y - e, e, -e, radius, opacity};
        out[2] = {x - e, y + e, -e, e, radius, opacity};
        out[3] = {x + e, y + e, e, e, radius, opacity};
        out += verticesPerDot;
    }
}

void fillQuadIndices(std::span<std::uint16_t> indices) {
    fillIndices(indices);
}
void fillQuadIndices(std::span<std::uint32_t> indices) {
    fillIndices(indices);
}
