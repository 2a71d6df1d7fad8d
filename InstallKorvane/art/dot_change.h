#pragma once

#include "dot_pattern.h"

#include <span>

// How far apart two pictures of the dot field are on screen, so that a frame
// whose picture would look the same as the one shown need not be drawn.

// How the dots reach the pixels, as far as a change in them shows.
struct DotInk {
    // Levels of 255 by which a pixel can move, at most, per unit of a dot's
    // opacity: for a colour c drawn over anything, the largest of c and 1 - c
    // over its channels, times 255.
    double levelsPerOpacity = 255;
    double pixelRatio = 1; // device pixels per point
    // Drawn by the software scene graph's painter rather than the GPU's shader.
    bool painted = false;
};

// The most that any pixel changes, in levels of 255, between a field drawn
// with `shown` and one drawn with `next`: an upper bound, so that below 1 the
// two pictures are within one level of each other everywhere. Both lists are
// in the pattern's order, row by row from the top, left to right; a dot in one
// and not the other counts as a dot of no size there.
[[nodiscard]] double largestLevelChange(std::span<const Dot> shown, std::span<const Dot> next,
                                        const DotInk& ink);

// The most that any pixel can change, in levels of 255 a second, while the
// wave moves the dots as `motion` allows: an upper bound, so that from a
// picture on screen no pixel moves by a level sooner than the reciprocal of
// this many seconds later, unless a dot comes or goes meanwhile.
[[nodiscard]] double largestLevelRate(std::span<const DotMotion> motion, const DotInk& ink);
