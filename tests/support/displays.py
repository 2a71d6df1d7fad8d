"""Display numbers for the X servers the tests start.

KORVANE_TEST_DISPLAYS=first-last (for example 200-299) keeps every one of
them to that range, each taking the first number in it that no server holds,
so that two suites on one machine, each given a range of its own, never meet;
unset, each takes what it took before: Xvfb -displayfd the first free number
from 0, xvfb-run -a from 99, or the test's own fallback range.

    displays.py [-s SERVER_ARGUMENTS] COMMAND...    (as xvfb-run -a does)
"""

import ctypes
import os
import re
import shlex
import subprocess
import sys


def chosen_range():
    """The range KORVANE_TEST_DISPLAYS names, or None when it is unset."""
    asked = os.environ.get("KORVANE_TEST_DISPLAYS", "")
    if not asked:
        return None
    match = re.fullmatch(r"(\d+)-(\d+)", asked)
    if not match or int(match[1]) > int(match[2]):
        raise ValueError(f"KORVANE_TEST_DISPLAYS={asked!r}: expected first-last, such as 200-299")
    return range(int(match[1]), int(match[2]) + 1)


def held(number):
    """Whether a server holds the number: its lock file, its socket file, or
    its abstract socket (which a server in another mount namespace may hold)."""
    with open("/proc/net/unix") as sockets:
        listening = sockets.read()
    return (f"/tmp/.X11-unix/X{number}\n" in listening
            or os.path.exists(f"/tmp/.X11-unix/X{number}")
            or os.path.exists(f"/tmp/.X{number}-lock"))


def free_numbers(fallback=None):
    """The numbers no server holds now, in order, from the chosen range or,
    where none is chosen, from `fallback`; None when neither is given."""
    numbers = chosen_range() or fallback
    return None if numbers is None else (n for n in numbers if not held(n))


def ends_with_parent():
    """In a child before it runs: it is ended when the process that started
    it is, however that ends, so that no server outlives its test and holds
    a number of the range."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, 15)


class Xvfb:
    """Xvfb with the given arguments, once it takes connections, on the first
    free number of the chosen range (or of `fallback`); with neither, on the
    first free number Xvfb finds itself. `display` is ":N"."""

    def __init__(self, arguments, fallback=None, **popen):
        numbers = free_numbers(fallback)
        for number in [None] if numbers is None else numbers:
            read_end, write_end = os.pipe()
            where = [] if number is None else [f":{number}"]
            self.process = subprocess.Popen(
                ["Xvfb", *where, "-displayfd", str(write_end), *arguments], pass_fds=[write_end],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=ends_with_parent,
                **popen)
            os.close(write_end)
            # Left open while the server runs: a server whose pipe nobody
            # reads may die writing to it.
            self._said = os.fdopen(read_end)
            said = self._said.readline().strip()
            if said:
                self.display = f":{said}"
                return
            # Another server took the number at the same moment: the one that
            # loses says no number and goes.
            self._said.close()
            self.process.wait()
        if numbers is None:
            raise RuntimeError("Xvfb did not start")
        taken_from = chosen_range() or fallback
        raise RuntimeError(f"no free display for Xvfb in {taken_from.start}-{taken_from.stop - 1}")

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self._said.close()


def xvfb_run(arguments):
    """Runs a command under a display of its own, as xvfb-run -a does, and
    exits as it does."""
    server = ["-screen", "0", "1280x1024x24"]
    if arguments[:1] == ["-s"]:
        server, arguments = shlex.split(arguments[1]), arguments[2:]
    if chosen_range() is None:
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", shlex.join(server), *arguments])
    try:
        display = Xvfb([*server, "-nolisten", "tcp"])
    except RuntimeError as error:
        print(f"tests/support/displays.py: {error}", file=sys.stderr)
        return 1
    try:
        env = dict(os.environ, DISPLAY=display.display)
        env.pop("XAUTHORITY", None)
        return subprocess.run(arguments, env=env).returncode
    finally:
        display.stop()


if __name__ == "__main__":
    sys.exit(xvfb_run(sys.argv[1:]))
