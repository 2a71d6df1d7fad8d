// What the checks made before Qt connects cost at start, on the desktop the
// benchmark runs on: the display check (the compositor's or the X server's
// first words, then the X connection the check made before), the session
// bus's first words, and the accessibility bus's (asked of the session bus).
//
//   DISPLAY=:0 build/bin/start_checks_bench

#include "bus_check.h"
#include "display_check.h"
#include "first_words.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void displayCheck(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(chooseGraphicalDisplay());
}
BENCHMARK(displayCheck)->Unit(benchmark::kMillisecond);

// The part of the display check that is new beside the X connection it made
// before: the X server's first words, at a local display's abstract socket.
void x11FirstWords(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    const std::string socket =
        "/tmp/.X11-unix/X" + std::string(display && *display == ':' ? display + 1 : "0");
    const std::uint16_t setUp[] = {
        std::endian::native == std::endian::little ? std::uint16_t('l') : std::uint16_t('B' << 8),
        11,
        0,
        0,
        0,
        0};
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(
            unixPeerReply(socket, true, {reinterpret_cast<const char*>(setUp), sizeof setUp}));
}
BENCHMARK(x11FirstWords)->Unit(benchmark::kMillisecond);

void sessionBusCheck(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(sessionBusIsSilent());
}
BENCHMARK(sessionBusCheck)->Unit(benchmark::kMillisecond);

void accessibilityBusCheck(benchmark::State& state) {
    const std::string onDisplay = chooseGraphicalDisplay().accessibilityBusOnDisplay;
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(accessibilityBusIsSilent(onDisplay));
}
BENCHMARK(accessibilityBusCheck)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    // The accessibility bus is asked of the session bus through Qt. The
    // platform is given on the command line: in the environment it would
    // make the display check leave the choice to Qt, and measure nothing.
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* qtArgv[] = {argv[0], platformOption, platform, nullptr};
    int qtArgc = 3;
    QGuiApplication app(qtArgc, qtArgv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
