// The dot field's whole work for one frame, as the drawing does it: the
// pattern, then the quads written into the geometry's vertex memory. Beside
// it, the steps written out with the absolute time in every sine; and the work
// of a display frame that is not drawn: the pattern, compared with the one on
// screen.
#include "dot_change.h"
#include "dot_pattern.h"
#include "dot_quads.h"
#include "literal_dot_pattern.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {
// A time in the mid-2020s, as the wall clock gives it.
constexpr double now = 790'000'000.25;
constexpr double frameInterval = 1.0 / 60;
constexpr double rippleLifetime = 3.2;

// The age of a ripple on frame `n`: sweeping it again and again, so that every
// size of ring is measured; none for a field without one.
std::optional<double> rippleAge(bool rippling, long n) {
    if (!rippling)
        return std::nullopt;
    return std::fmod(double(n) * frameInterval, rippleLifetime);
}

void dotFieldFrame(benchmark::State& state) {
    const double w = double(state.range(0));
    const double h = double(state.range(1));
    const bool rippling = state.range(2) != 0;
    DotPattern pattern;
    std::vector<DotVertex> vertices(dotGridPoints(w, h) * verticesPerDot);
    long n = 0;
    for ([[maybe_unused]] auto _ : state) {
        pattern.compute({now + double(n) * frameInterval, w, h, 1, rippleAge(rippling, n)});
        fillDotQuads(pattern.dots(), vertices);
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
        ++n;
    }
    state.counters["dots"] = double(pattern.dots().size());
    state.counters["grid points"] = double(dotGridPoints(w, h));
}

void literalFrame(benchmark::State& state) {
    const double w = double(state.range(0));
    const double h = double(state.range(1));
    const bool rippling = state.range(2) != 0;
    std::vector<DotVertex> vertices(dotGridPoints(w, h) * verticesPerDot);
    long n = 0;
    for ([[maybe_unused]] auto _ : state) {
        const std::vector<Dot> dots =
            literalDots(now + double(n) * frameInterval, w, h, 1, rippleAge(rippling, n));
        fillDotQuads(dots, vertices);
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
        ++n;
    }
}

void skippedFrame(benchmark::State& state) {
    const double w = double(state.range(0));
    const double h = double(state.range(1));
    DotPattern shown;
    DotPattern due;
    shown.compute({now, w, h, 1, std::nullopt});
    const DotInk ink{243, 1, false};
    long n = 0;
    for ([[maybe_unused]] auto _ : state) {
        due.compute({now + double(n % 2) * frameInterval, w, h, 1, std::nullopt});
        benchmark::DoNotOptimize(largestLevelChange(shown.dots(), due.dots(), ink));
        ++n;
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "ripple"});
    for (const auto& [w, h] : {std::pair{700, 440}, {1400, 880}, {2800, 1760}})
        for (int ripple : {0, 1})
            b->Args({w, h, ripple});
    b->Unit(benchmark::kMicrosecond);
}
} // namespace

BENCHMARK(dotFieldFrame)->Apply(sizes);
BENCHMARK(literalFrame)->Apply(sizes);
BENCHMARK(skippedFrame)->Args({700, 440, 0})->Args({1400, 880, 0})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
