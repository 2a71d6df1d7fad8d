#pragma once

#include "dot_pattern.h"

#include <cstdint>
#include <span>

// The dots as the GPU draws them: one quad a dot, a little larger than the
// circle so that its antialiased edge fits inside, each corner carrying its
// offset from the centre so that the fragment shader can tell how much of a
// pixel the circle covers.
struct DotVertex {
    float x;
    float y;
    float dx;
    float dy;
    float radius;
    float opacity;
};

inline constexpr std::size_t verticesPerDot = 4;
inline constexpr std::size_t indicesPerDot = 6;

// Writes the four corners of each dot, in the dots' order, to the start of
// `vertices`, which holds at least verticesPerDot × dots.size() entries.
void fillDotQuads(std::span<const Dot> dots, std::span<DotVertex> vertices);

// The two triangles of every quad, for as many quads as `indices` has room for.
void fillQuadIndices(std::span<std::uint16_t> indices);
void fillQuadIndices(std::span<std::uint32_t> indices);
