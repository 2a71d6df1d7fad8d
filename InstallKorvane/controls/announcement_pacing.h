#pragma once

#include <chrono>
#include <optional>

// When screen readers are told of a value that moves, at the pace of a
// progress bar rather than of its animation: a change is told at once when
// the last was told half a second ago or more, otherwise when that half
// second is over, as the value is then; a value is never told twice in a row.
class AnnouncementPacing final {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds interval{500};

    // The value changed at `now`: how long to wait before telling it (zero:
    // tell it now), or nothing where a telling is already waited for.
    [[nodiscard]] std::optional<Clock::duration> changed(Clock::time_point now);
    // The wait is over, or there was none: whether `value` is told now, which
    // it is unless it was the last told. Told, it starts the half second.
    [[nodiscard]] bool tell(double value, Clock::time_point now);

private:
    std::optional<Clock::time_point> m_toldAt;
    double m_told = 0;
    bool m_waiting = false;
};
