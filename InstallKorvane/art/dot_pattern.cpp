#include "dot_pattern.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {
constexpr double pitch = 22;
constexpr double firstCentre = 11;
constexpr double waveAngularSpeed = 0.9; // radians per second at speed 1
constexpr double lagPerStep = 0.35;      // radians per unit of row + column
constexpr double largestRadius = 5.4;
constexpr double rippleOriginX = 110;
constexpr double rippleOriginAboveBottom = 70;
constexpr double rippleFrontSpeed = 300; // points per second
constexpr double rippleRingWidth = 55;
constexpr double rippleLifetime = 3.2;
constexpr double rippleRadiusBoost = 4.5;
constexpr double rippleOpacityBoost = 0.55;
constexpr double smallestDrawnRadius = 0.25;
constexpr double opacityCap = 0.9;
constexpr double sinceWithoutRipple = 99;

// Whole grid steps that fit in a length, truncated toward zero; the grid has
// one more point than that along each axis.
std::size_t gridSteps(double length) {
    const double steps = std::trunc(length / pitch);
    return steps > 0 ? static_cast<std::size_t>(steps) : 0;
}

// Below this the ring's Gaussian adds less than a billionth of a point or of
// opacity, so its square root and exponential are not worth taking.
double negligibleRingExponent(double fade) {
    return std::log(fade * rippleRadiusBoost * 1e9);
}
// The most the wave value, 0.5 sin(phase) + 0.5, changes in a second.
double waveValuePerSecond(double speed) {
    return 0.5 * waveAngularSpeed * std::abs(speed);
}

// Calls `each(top, n)` for every grid point of the frame's canvas: `top` the
// radius its dot has at the wave's crest (its largest without the ripple), `n`
// its row + column, by which the wave lags there.
template <typename Each> void forEachGridPoint(const DotFrame& frame, Each each) {
    const double diag = std::hypot(frame.width, frame.height);
    if (!(diag > 0) || !std::isfinite(diag))
        return;
    const std::size_t cols = gridSteps(frame.width);
    const std::size_t rows = gridSteps(frame.height);
    for (std::size_t i = 0; i <= rows; ++i) {
        const double y = static_cast<double>(i) * pitch + firstCentre;
        for (std::size_t j = 0; j <= cols; ++j) {
            const double x = static_cast<double>(j) * pitch + firstCentre;
            const double k = 1 - std::hypot(frame.width - x, y) / diag;
            each(k * (k * largestRadius), i + j);
        }
    }
}
} // namespace

std::vector<DotMotion> waveMotion(const DotFrame& frame) {
    std::vector<DotMotion> motion;
    const double perSecond = waveValuePerSecond(frame.speed);
    forEachGridPoint(frame, [&](double top, std::size_t) {
        // radius = (0.35 s + 0.65) top, opacity = 0.07 s + 0.09, for s from 0 to 1.
        if (top >= smallestDrawnRadius)
            motion.push_back({0.35 * top * perSecond, 0.07 * perSecond,
                              std::max(smallestDrawnRadius, 0.65 * top), 0.16});
    });
    return motion;
}

double secondsUntilADotComesOrGoes(const DotFrame& frame) {
    constexpr double turn = 2 * std::numbers::pi;
    const double angularSpeed = waveAngularSpeed * frame.speed;
    double soonest = std::numeric_limits<double>::infinity();
    if (angularSpeed == 0)
        return soonest;
    const double phase = (frame.time * waveAngularSpeed) * frame.speed;
    forEachGridPoint(frame, [&](double top, std::size_t n) {
        // The dot is drawn while (0.35 s + 0.65) top >= the smallest radius,
        // that is while sin(phase - lag) >= edge.
        const double edge = 2 * ((smallestDrawnRadius / top - 0.65) / 0.35) - 1;
        if (!(edge >= -1 && edge <= 1))
            return;
        const double there = phase - static_cast<double>(n) * lagPerStep;
        const double crossing = std::asin(edge);
        for (const double root : {crossing, std::numbers::pi - crossing}) {
            // How far the phase has to go, forwards or backwards as the wave runs.
            double ahead = std::fmod(angularSpeed > 0 ? root - there : there - root, turn);
            if (ahead < 0)
                ahead += turn;
            soonest = std::min(soonest, ahead / std::abs(angularSpeed));
        }
    });
    return std::max(0.0, soonest - 1e-6);
}

bool DotFrame::rippling() const {
    return sinceRipple.value_or(sinceWithoutRipple) < rippleLifetime;
}

std::size_t dotGridPoints(double width, double height) {
    return (gridSteps(width) + 1) * (gridSteps(height) + 1);
}

void DotPattern::compute(const DotFrame& frame) {
    m_dots.clear();
    const double w = frame.width;
    const double h = frame.height;
    const double diag = std::hypot(w, h);
    if (!(diag > 0) || !std::isfinite(diag))
        return;

    const std::size_t cols = gridSteps(w);
    const std::size_t rows = gridSteps(h);
    // Room for every grid point at once, so that no later frame of this size
    // allocates, however many of its dots are drawn.
    m_dots.reserve((cols + 1) * (rows + 1));
    const double since = frame.sinceRipple.value_or(sinceWithoutRipple);
    double fade = since / -rippleLifetime + 1;
    if (!(fade >= 0))
        fade = 0;
    const double front = since * rippleFrontSpeed;
    const bool rippling = frame.rippling();
    const double ringCutoff = rippling ? negligibleRingExponent(fade) : 0;

    // The phase is near 7 × 10^8 radians: its sine and cosine are taken once, and
    // each grid point's sin(P − L) comes from sin P cos L − cos P sin L.
    const double phase = (frame.time * waveAngularSpeed) * frame.speed;
    const double sinPhase = std::sin(phase);
    const double cosPhase = std::cos(phase);
    const std::size_t steps = rows + cols + 1;
    for (std::size_t n = m_lagSin.size(); n < steps; ++n) {
        m_lagSin.push_back(std::sin(static_cast<double>(n) * lagPerStep));
        m_lagCos.push_back(std::cos(static_cast<double>(n) * lagPerStep));
    }
    m_wave.resize(steps);
    for (std::size_t n = 0; n < steps; ++n)
        m_wave[n] = 0.5 * (sinPhase * m_lagCos[n] - cosPhase * m_lagSin[n]) + 0.5;

    // What each column shares with every row.
    m_columns.resize(cols + 1);
    for (std::size_t j = 0; j <= cols; ++j) {
        const double x = static_cast<double>(j) * pitch + firstCentre;
        const double toCorner = w - x;
        const double toOrigin = x - rippleOriginX;
        m_columns[j] = {x, toCorner * toCorner, toOrigin * toOrigin};
    }

    const double perDiag = 1 / diag;
    const double perRingWidth = 1 / rippleRingWidth;
    const double originY = h - rippleOriginAboveBottom;
    for (std::size_t i = 0; i <= rows; ++i) {
        const double y = static_cast<double>(i) * pitch + firstCentre;
        const double yy = y * y;
        const double dy = y - originY;
        const double dyy = dy * dy;
        const double* wave = m_wave.data() + i;
        for (std::size_t j = 0; j <= cols; ++j) {
            const Column& column = m_columns[j];
            const double k = 1 - std::sqrt(column.toCornerSquared + yy) * perDiag;
            const double s = wave[j];
            double radius = (0.35 * s + 0.65) * (k * (k * largestRadius));
            double opacity = 0.07 * s + 0.09;
            if (rippling) {
                const double q = (std::sqrt(column.toOriginSquared + dyy) - front) * perRingWidth;
                if (q * q < ringCutoff) {
                    const double ring = fade * std::exp(-(q * q));
                    radius += ring * rippleRadiusBoost;
                    opacity += ring * rippleOpacityBoost;
                }
            }
            if (radius < smallestDrawnRadius)
                continue;
            m_dots.push_back({column.x, y, radius, opacity > opacityCap ? opacityCap : opacity});
        }
    }
}
