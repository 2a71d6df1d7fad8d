#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// The picture of the dot field for one frame, as a pure function of the frame's
// time, the canvas size, the wave's speed and the ripple's age. Nothing here
// knows how the dots are drawn.

// One dot to fill: a circle in bone at an opacity, in the canvas's points.
struct Dot {
    double x;
    double y;
    double radius;
    double opacity;
};

struct DotFrame {
    double time = 0;   // seconds since 2001-01-01 00:00:00 UTC
    double width = 0;  // canvas, in points
    double height = 0; // canvas, in points
    double speed = 1;  // multiplier of the wave's angular speed
    // Seconds from the ripple's start to this frame (negative while it lies
    // ahead); absent when there is no ripple.
    std::optional<double> sinceRipple;

    // Whether the ripple's ring is on this frame: it started less than 3.2 s
    // before it, or has yet to start.
    [[nodiscard]] bool rippling() const;
};

// How the wave alone moves the dot of one grid point: the most its radius and
// its opacity change in a second at the frame's speed, the least radius it is
// drawn at and the most opacity it has.
struct DotMotion {
    double radiusPerSecond;
    double opacityPerSecond;
    double leastRadius;
    double mostOpacity;
};

// The motion of every grid point whose dot the wave ever draws, the ripple
// left out.
[[nodiscard]] std::vector<DotMotion> waveMotion(const DotFrame& frame);

// Seconds from the frame on until the wave next brings a dot in or takes one
// out (a radius crosses the smallest drawn), with a microsecond to spare;
// infinity when it never does, as under a still wave. The ripple is left out.
[[nodiscard]] double secondsUntilADotComesOrGoes(const DotFrame& frame);

// Grid points of a width × height canvas, drawn or not: the most dots one frame
// can have.
[[nodiscard]] std::size_t dotGridPoints(double width, double height);

// The dots of a frame, kept from one frame to the next so that a running field
// reuses its memory instead of allocating on every frame.
class DotPattern {
public:
    // Replaces dots() with the frame's dots, row by row from the top, left to
    // right within a row, leaving out those too small to draw. A canvas without
    // a diagonal (0 × 0, or not finite) has none.
    void compute(const DotFrame& frame);

    [[nodiscard]] const std::vector<Dot>& dots() const { return m_dots; }

private:
    std::vector<Dot> m_dots;
    // sin and cos of n × the wave's lag per grid step, for n = row + column.
    std::vector<double> m_lagSin;
    std::vector<double> m_lagCos;
    // This frame's wave value for each row + column.
    std::vector<double> m_wave;
    // Each column's centre and its squared distances across to the canvas's
    // right edge and to the ripple's origin.
    struct Column {
        double x;
        double toCornerSquared;
        double toOriginSquared;
    };
    std::vector<Column> m_columns;
};
