#include "dot_change.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// How fast a pixel's share of a dot can move, per device pixel of change in the
// dot's radius, where the smaller of the two radii is `deviceRadius` device
// pixels. The GPU's shader ramps the edge over one device pixel, measured
// along the radius, and fades a dot by its true area over the ink its ramp
// spreads (dots.vert): r² / ((r + ½)³ / 3) under half a pixel, whose slope
// stays below 2.2, and r² / (r² + 1/12) above, whose slope falls from 0.75.
// The painter covers pixels by area, which along a slanting edge moves up to
// √2 times as fast as the edge.
double shareSlope(double deviceRadius, bool painted) {
    if (painted)
        return std::numbers::sqrt2;
    if (deviceRadius < 0.5)
        return 1 + 2.2;
    const double spread = deviceRadius * deviceRadius + 1.0 / 12;
    return 1 + deviceRadius / 6 / (spread * spread);
}

// The most that a pixel of one dot moves, in opacity, when the dot changes
// from `a` to `b`: its opacity's change wherever it covers the pixel wholly,
// plus, at its edge, its opacity times the change in its share of the pixel.
double dotChange(const Dot& a, const Dot& b, const DotInk& ink) {
    const double radiusChange = std::abs(b.radius - a.radius) * ink.pixelRatio;
    const double slope = shareSlope(std::min(a.radius, b.radius) * ink.pixelRatio, ink.painted);
    return std::abs(b.opacity - a.opacity) + std::max(a.opacity, b.opacity) * radiusChange * slope;
}

// Whether `a` comes before `b` in the pattern's order.
bool before(const Dot& a, const Dot& b) {
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

Dot withoutSize(const Dot& dot) {
    return {dot.x, dot.y, 0, dot.opacity};
}
} // namespace

double largestLevelChange(std::span<const Dot> shown, std::span<const Dot> next,
                          const DotInk& ink) {
    double largest = 0;
    auto a = shown.begin();
    auto b = next.begin();
    while (a != shown.end() || b != next.end()) {
        double change;
        if (b == next.end() || (a != shown.end() && before(*a, *b))) {
            change = dotChange(*a, withoutSize(*a), ink);
            ++a;
        } else if (a == shown.end() || before(*b, *a)) {
            change = dotChange(withoutSize(*b), *b, ink);
            ++b;
        } else {
            change = dotChange(*a, *b, ink);
            ++a;
            ++b;
        }
        largest = std::max(largest, change);
    }
    return largest * ink.levelsPerOpacity;
}

// The rate of dotChange() as the wave moves on: its opacity's, plus its most
// opacity times the rate of its radius at the steepest share it can have,
// which is at its least radius.
double largestLevelRate(std::span<const DotMotion> motion, const DotInk& ink) {
    double largest = 0;
    for (const DotMotion& dot : motion) {
        const double slope = shareSlope(dot.leastRadius * ink.pixelRatio, ink.painted);
        largest = std::max(largest, dot.opacityPerSecond + dot.mostOpacity * dot.radiusPerSecond *
                                                               ink.pixelRatio * slope);
    }
    return largest * ink.levelsPerOpacity;
}
