#pragma once

#include "dot_pattern.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

// The field's eight steps written out as plainly as they read, with the
// absolute time in every sine: the reference the fast pattern is held to, and
// the baseline its benchmark is compared with.
[[nodiscard]] inline std::vector<Dot> literalDots(double t, double w, double h, double speed,
                                                  std::optional<double> sinceRipple) {
    std::vector<Dot> dots;
    const auto cols = static_cast<std::int64_t>(w / 22);
    const auto rows = static_cast<std::int64_t>(h / 22);
    const double diag = std::hypot(w, h);
    const double since = sinceRipple ? *sinceRipple : 99;
    double fade = since / (-3.2) + 1;
    if (fade < 0 || std::isnan(fade))
        fade = 0;
    const double front = since * 300;
    const double p = (t * 0.9) * speed;
    for (std::int64_t i = 0; i <= rows; ++i) {
        const double y = double(i) * 22 + 11;
        const double dy = y - (h - 70);
        for (std::int64_t j = 0; j <= cols; ++j) {
            const double x = double(j) * 22 + 11;
            const double dist = std::hypot(w - x, y);
            const double k = 1 - dist / diag;
            const double s = 0.5 * std::sin(p - double(i + j) * 0.35) + 0.5;
            double r = (0.35 * s + 0.65) * (k * (k * 5.4));
            double a = 0.07 * s + 0.09;
            if (since < 3.2) {
                const double q = (std::hypot(x - 110, dy) - front) / 55;
                const double g = std::exp(-q * q);
                r = r + fade * g * 4.5;
                a = a + fade * g * 0.55;
            }
            if (r < 0.25)
                continue;
            dots.push_back({x, y, r, a > 0.9 ? 0.9 : a});
        }
    }
    return dots;
}
