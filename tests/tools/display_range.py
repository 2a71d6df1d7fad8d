#!/usr/bin/python3
"""The tests' display numbers kept to KORVANE_TEST_DISPLAYS=first-last
(tests/support/displays.py): each server takes the first number of the range
that no server holds, a full range is an error, and the wrapper the view tests
run under gives its command such a display and its exit status."""

import os
import subprocess
import sys
import unittest

SUPPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support")
sys.path.insert(0, SUPPORT)
from displays import Xvfb, held

SCREEN = ["-screen", "0", "320x240x24", "-nolisten", "tcp"]


def free_range(length):
    """`length` numbers in a row that no server holds, far from the usual ones."""
    first = next(n for n in range(700, 900) if not any(held(n + i) for i in range(length)))
    return range(first, first + length)


class DisplayRange(unittest.TestCase):
    def setUp(self):
        self.numbers = free_range(3)
        self.asked = f"{self.numbers.start}-{self.numbers.stop - 1}"
        os.environ["KORVANE_TEST_DISPLAYS"] = self.asked
        self.addCleanup(os.environ.pop, "KORVANE_TEST_DISPLAYS")

    def start(self):
        server = Xvfb(SCREEN)
        self.addCleanup(server.stop)
        return server

    def test_first_free_of_the_range(self):
        first = self.numbers.start
        taken = [self.start() for _ in self.numbers]
        self.assertEqual([server.display for server in taken], [f":{n}" for n in self.numbers])
        with self.assertRaisesRegex(RuntimeError, f"no free display for Xvfb in {self.asked}"):
            Xvfb(SCREEN)
        # The first let go while the others stay: the next server takes it again.
        taken[0].stop()
        self.assertEqual(self.start().display, f":{first}")

    def test_wrapper_gives_its_command_a_display_of_the_range(self):
        result = subprocess.run(
            ["/usr/bin/python3", "-B", f"{SUPPORT}/displays.py", "-s", "-screen 0 320x240x24",
             "sh", "-c", 'xdpyinfo -display "$DISPLAY" | grep -o "320x240 pixels"; '
             'echo "$DISPLAY"; exit 3'],
            capture_output=True, text=True, timeout=60)
        self.assertEqual((result.returncode, result.stdout.split()),
                         (3, ["320x240", "pixels", f":{self.numbers.start}"]), result.stderr)
        self.assertFalse(held(self.numbers.start), "the display is gone with its command")

    def test_a_range_is_first_dash_last(self):
        os.environ["KORVANE_TEST_DISPLAYS"] = "200"
        with self.assertRaisesRegex(ValueError, "expected first-last"):
            Xvfb(SCREEN)


if __name__ == "__main__":
    unittest.main()
