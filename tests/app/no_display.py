#!/usr/bin/python3
"""The built binaries started where Qt would find no display: one plain line
on standard error, a failing exit status and no signal, never Qt's abort;
the installer's line names nothing its package does not install, the demo's
says how to run the demo without a display.

    no_display.py INSTALLER DEMO
"""

import os
import secrets
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from displays import Xvfb, free_numbers

BINARIES = sys.argv[1:3]
DEMO_ADVICE = "without one, the demo runs under a virtual display: xvfb-run -a build/bin/InstallKorvaneDemo"
DISPLAY_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY")
TIME_SCALE = float(os.environ.get("KORVANE_TEST_TIME_SCALE") or 1)
# How long a start may take when a peer says nothing: its second, and Qt's start.
SILENT_PEER_BOUND = 3 * TIME_SCALE
# The longest path a Unix socket's address holds, its closing NUL included.
SOCKET_PATH_LIMIT = 108


def silent_peer(address):
    """A socket at `address` (a path, or a name in the abstract namespace
    when it begins with a NUL) that takes connections and never says a word:
    the system accepts them into its backlog, which nobody reads."""
    peer = socket.socket(socket.AF_UNIX)
    peer.bind(address)
    peer.listen(16)
    return peer


def closing_peer(path):
    """A socket at `path` that closes every connection as it takes it."""
    peer = socket.socket(socket.AF_UNIX)
    peer.bind(path)
    peer.listen(16)

    def close_each():
        while True:
            try:
                connection, _ = peer.accept()
            except OSError:
                return
            connection.close()
    threading.Thread(target=close_each, daemon=True).start()
    return peer


# Numbers far from those xvfb-run and Xvfb pick, where KORVANE_TEST_DISPLAYS
# chooses none.
OWN_DISPLAYS = range(500, 600)


def unused_display_number(*except_for):
    """A display number no server holds, other than those of `except_for`;
    the test needs a few in its range."""
    number = next((n for n in free_numbers(OWN_DISPLAYS) if f":{n}" not in except_for), None)
    if number is None:
        raise RuntimeError("no display number left free for a display without a server "
                           f"(KORVANE_TEST_DISPLAYS={os.environ.get('KORVANE_TEST_DISPLAYS')})")
    return number


class VirtualDisplay:
    """An X server that lets in only the holders of its cookie."""

    def __init__(self, scratch):
        cookie = secrets.token_hex(16)
        self.server_authority = f"{scratch}/server-authority"
        self.client_authority = f"{scratch}/client-authority"
        self.xauth(self.server_authority, "add", ":0", ".", cookie)
        # -noreset: a server that resets when its last client leaves (here an
        # xdotool looking for the window) drops the client still connecting,
        # as the installer may be on a busy machine.
        self.server = Xvfb(["-auth", self.server_authority, "-nolisten", "tcp", "-noreset",
                            "-screen", "0", "800x600x24"], fallback=OWN_DISPLAYS)
        self.display = self.server.display
        self.xauth(self.client_authority, "add", self.display, ".", cookie)

    @staticmethod
    def xauth(file, *command):
        subprocess.run(["xauth", "-q", "-f", file, *command], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        self.server.stop()


class NoDisplay(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="korvane-no-display-")
        cls.screen = VirtualDisplay(cls.scratch)
        cls.no_cookie = f"{cls.scratch}/no-cookie"
        open(cls.no_cookie, "w").close()

    @classmethod
    def tearDownClass(cls):
        cls.screen.close()
        shutil.rmtree(cls.scratch)

    def environment(self, **variables):
        """A variable given as None is left out."""
        env = {name: value for name, value in os.environ.items() if name not in DISPLAY_VARIABLES}
        env.update({"HOME": self.scratch, "XDG_RUNTIME_DIR": self.scratch, **variables})
        return {name: value for name, value in env.items() if value is not None}

    def test_says_so_in_one_line(self):
        unserved = f":{unused_display_number(self.screen.display)}"
        # A socket left behind by a compositor that has gone: there, but
        # nobody accepts on it.
        stale = socket.socket(socket.AF_UNIX)
        stale.bind(f"{self.scratch}/wayland-stale")
        self.addCleanup(stale.close)
        silent_wayland = silent_peer(f"{self.scratch}/wayland-silent")
        self.addCleanup(silent_wayland.close)
        # An X display whose server says nothing, at the abstract socket a
        # local display is reached at first.
        silent_number = unused_display_number(self.screen.display, unserved)
        silent_x = silent_peer(f"\0/tmp/.X11-unix/X{silent_number}")
        self.addCleanup(silent_x.close)
        # A socket whose path is as long as an address holds, and one byte
        # longer, which cannot be connected to.
        folder = f"{self.scratch}/long"
        longest = folder + "/" + "w" * (SOCKET_PATH_LIMIT - 2 - len(folder))
        os.makedirs(folder)
        stale_longest = socket.socket(socket.AF_UNIX)
        stale_longest.bind(longest)
        self.addCleanup(stale_longest.close)
        cases = {
            "nothing set": ({}, "neither WAYLAND_DISPLAY nor DISPLAY is set"),
            # Qt takes an empty variable for an unset one.
            "all empty": (dict(DISPLAY="", WAYLAND_DISPLAY="", QT_QPA_PLATFORM=""),
                          "neither WAYLAND_DISPLAY nor DISPLAY is set"),
            "a display nobody serves": (dict(DISPLAY=unserved),
                                        f"DISPLAY {unserved} cannot be connected to"),
            # Its socket is there and takes the connection; the server then
            # refuses a client without its cookie, as Qt would find.
            "a display that refuses us": (
                dict(DISPLAY=self.screen.display, XAUTHORITY=self.no_cookie),
                f"DISPLAY {self.screen.display} cannot be connected to (Authorization required"),
            "a Wayland display by name only": (
                dict(WAYLAND_DISPLAY="nowhere"),
                f"WAYLAND_DISPLAY nowhere names no compositor ({self.scratch}/nowhere: "
                "No such file or directory), and DISPLAY is not set"),
            "a Wayland socket nobody accepts on, and a display nobody serves": (
                dict(WAYLAND_DISPLAY="wayland-stale", DISPLAY=unserved),
                f"WAYLAND_DISPLAY wayland-stale names no compositor ({self.scratch}/wayland-stale: "
                f"Connection refused), and DISPLAY {unserved} cannot be connected to"),
            "a display that does not answer": (dict(DISPLAY=f":{silent_number}"),
                                                f"DISPLAY :{silent_number} does not answer"),
            "a Wayland socket that does not answer": (
                dict(WAYLAND_DISPLAY="wayland-silent"),
                f"WAYLAND_DISPLAY wayland-silent does not answer ({self.scratch}/wayland-silent), "
                "and DISPLAY is not set"),
            "a Wayland socket at the longest path": (
                dict(WAYLAND_DISPLAY=longest),
                f"WAYLAND_DISPLAY {longest} names no compositor ({longest}: Connection refused)"),
            "a Wayland socket a byte past the longest path": (
                dict(WAYLAND_DISPLAY=longest + "w"),
                f"WAYLAND_DISPLAY {longest}w names a path too long for a socket"),
            "a Wayland display without a runtime folder": (
                dict(WAYLAND_DISPLAY="wayland-0", XDG_RUNTIME_DIR=None),
                "WAYLAND_DISPLAY wayland-0 cannot be found without XDG_RUNTIME_DIR, and "
                "DISPLAY is not set"),
        }
        for binary, advice in zip(BINARIES, ("", DEMO_ADVICE)):
            for case, (variables, what) in cases.items():
                with self.subTest(binary=os.path.basename(binary), case=case):
                    began = time.monotonic()
                    started = subprocess.run([binary], env=self.environment(**variables),
                                             capture_output=True, text=True, timeout=30)
                    self.assertLess(time.monotonic() - began, SILENT_PEER_BOUND)
                    # A negative status is a signal: Qt's abort.
                    self.assertEqual(started.returncode, 1, started.stderr)
                    self.assertEqual(started.stdout, "")
                    lines = started.stderr.splitlines()
                    self.assertEqual(len(lines), 1, started.stderr)
                    self.assertTrue(lines[0].startswith(
                        "Install Korvane needs a graphical display, and " + what), lines[0])
                    if advice:
                        self.assertTrue(lines[0].endswith("; " + advice), lines[0])
                    else:
                        self.assertTrue(lines[0].endswith("."), lines[0])
                        self.assertNotIn("build/", lines[0])
                        self.assertNotIn("Demo", lines[0])

    def test_opens_its_window_on_a_display_that_lets_it_in(self):
        self.opens_a_window(DISPLAY=self.screen.display, XAUTHORITY=self.screen.client_authority)

    def test_takes_the_x_display_where_the_wayland_one_is_a_name(self):
        # As in a Wayland session that Qt would follow to its Wayland plugin.
        self.opens_a_window(DISPLAY=self.screen.display, XAUTHORITY=self.screen.client_authority,
                            WAYLAND_DISPLAY="nowhere", XDG_SESSION_TYPE="wayland")

    def test_takes_the_x_display_where_the_wayland_one_does_not_work(self):
        # Qt, following the Wayland session, would wait for ever on a silent
        # compositor and give up on one that closes; a socket left by one that
        # has gone takes no connection. Each time the window opens on X, soon.
        peers = {"silent": silent_peer, "closing": closing_peer,
                 "stale": lambda path: socket.socket(socket.AF_UNIX)}
        for kind, make in peers.items():
            with self.subTest(compositor=kind):
                path = f"{self.scratch}/wayland-{kind}-{secrets.token_hex(4)}"
                peer = make(path)
                if kind == "stale":
                    peer.bind(path)
                self.addCleanup(peer.close)
                self.opens_a_window(DISPLAY=self.screen.display,
                                    XAUTHORITY=self.screen.client_authority,
                                    WAYLAND_DISPLAY=os.path.basename(path),
                                    XDG_SESSION_TYPE="wayland", within=SILENT_PEER_BOUND)

    def opens_a_window(self, within=30, **variables):
        installer = subprocess.Popen([BINARIES[0]], env=self.environment(**variables),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.addCleanup(installer.stderr.close)
        self.addCleanup(installer.wait)
        self.addCleanup(installer.kill)
        deadline = time.monotonic() + within
        while installer.poll() is None and time.monotonic() < deadline:
            search = subprocess.run(["xdotool", "search", "--pid", str(installer.pid)],
                                    env=self.environment(**variables), capture_output=True)
            if search.returncode == 0:
                installer.kill()
                return
            time.sleep(0.1)
        said = installer.stderr.read() if installer.poll() is not None else ""
        self.fail(f"no window; the installer said: {said}")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
