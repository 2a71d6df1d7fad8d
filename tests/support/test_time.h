#pragma once

#include <QString>

#include <cmath>

// How long a test gives what it waits for: a quiet machine's time stretched
// by KORVANE_TEST_TIME_SCALE (a factor, 1 when unset), so that a sanitizer
// build or a busy machine gets what it needs while a quiet one still fails
// soon. The end-to-end harness reads the same variable (tests/e2e/waiting.py),
// and CTest's time-outs grow by it (tests/CMakeLists.txt).
namespace test_time {

// The factor, 1 when the variable is unset or not a positive number.
[[nodiscard]] inline double scale() {
    bool ok = false;
    const double factor = qEnvironmentVariable("KORVANE_TEST_TIME_SCALE").toDouble(&ok);
    return ok && factor > 0 ? factor : 1.0;
}

// `milliseconds` of a quiet machine, on this one.
[[nodiscard]] inline int scaled(int milliseconds) {
    return static_cast<int>(std::lround(milliseconds * scale()));
}

} // namespace test_time
