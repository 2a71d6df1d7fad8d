"""The cases' one way of waiting: look until what is seen will do, bounded
by a time-out that grows with KORVANE_TEST_TIME_SCALE (a factor, 1 when
unset), so that a slow build (the sanitizers') or a busy machine gets the
time it needs while a quiet one still fails soon."""

import os
import time

TIME_SCALE = float(os.environ.get("KORVANE_TEST_TIME_SCALE") or 1)


def scaled(seconds):
    """`seconds` of a quiet machine, on this one."""
    return seconds * TIME_SCALE


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def expect_equal(actual, expected, what):
    expect(actual == expected, f"{what}: expected {expected!r}, got {actual!r}")


def poll(look, accepts, timeout, interval=0.05, check=None):
    """Looks with look() until accepts(what it saw) or the (scaled) time is
    up; returns what it saw last and whether it was accepted. check(), when
    given, is called between looks to fail early (an installer that exited)."""
    deadline = time.monotonic() + scaled(timeout)
    while True:
        seen = look()
        if accepts(seen):
            return seen, True
        if check:
            check()
        if time.monotonic() >= deadline:
            return seen, False
        time.sleep(interval)


def wait_until(look, accepts, what, timeout=10, interval=0.05, check=None, shows=repr):
    """Looks with look() until accepts(what it saw), and returns that; past
    the time-out, fails saying what it saw last, as shows() puts it."""
    seen, accepted = poll(look, accepts, timeout, interval, check)
    expect(accepted, f"no {what} within {scaled(timeout):g} s; last seen: {shows(seen)}")
    return seen


def wait_unchanged(look, what, timeout=10, calm=0.15, check=None):
    """Waits until two looks `calm` seconds (scaled) apart see the same, not
    nothing; returns that."""
    last = [None]

    def settled():
        now = look()
        was, last[0] = last[0], now
        return was, now

    return wait_until(settled, lambda seen: seen[1] and seen[0] == seen[1], what, timeout,
                      interval=scaled(calm), check=check,
                      shows=lambda seen: f"{seen[0]!r}, then {seen[1]!r}")[1]


def keeps(look, expected, what, seconds):
    """For what must not happen, which no event marks: looks with look() for
    `seconds` (scaled) and fails at the first look that is not `expected`."""
    seen, _ = poll(look, lambda seen: seen != expected, seconds)
    expect_equal(seen, expected, what)
