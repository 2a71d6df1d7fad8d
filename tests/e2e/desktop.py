"""A private X desktop (Xvfb, openbox, the accessibility bus) and the
installer's window on it, read through its accessibility tree and driven with
real input, as a user meets it."""

import os
import subprocess
import sys

# What the tests share, beside the end-to-end cases' own.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from displays import Xvfb

from waiting import poll, scaled, wait_unchanged, wait_until


def descendants(pid):
    """The process and every process under it, by their parent links."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    parents[int(entry)] = int(stat.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                pass
    found = {pid}
    grew = True
    while grew:
        more = {child for child, parent in parents.items() if parent in found}
        grew = not more <= found
        found |= more
    return found


class Desktop:
    """Xvfb with openbox and the accessibility bus; must run inside a D-Bus
    session (dbus-run-session). Its own services keep their files in
    `services_home`, apart from whatever the application is given."""

    def __init__(self, services_home, screen="1280x800x24"):
        self.services_home, self.screen = services_home, screen
        self.processes = []

    def __enter__(self):
        os.makedirs(f"{self.services_home}/runtime", mode=0o700, exist_ok=True)
        # The first free display (of KORVANE_TEST_DISPLAYS, where it is set).
        # -noreset: a server that resets when its last client leaves drops
        # a client still connecting, as the installer may be before openbox is.
        self.xvfb = Xvfb(["-screen", "0", self.screen, "-nolisten", "tcp", "-noreset"])
        self.display = self.xvfb.display
        self.env = dict(os.environ, DISPLAY=self.display, HOME=self.services_home,
                        XDG_RUNTIME_DIR=f"{self.services_home}/runtime")
        self.processes.append(self.window_manager())
        self.processes.append(subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=self.env,
            stderr=subprocess.DEVNULL))
        os.environ.update(DISPLAY=self.display)
        return self

    def window_manager(self, tries=3, timeout=10):
        """openbox, once it manages the screen (it names itself on the root
        window). On a busy machine it has been seen to give up on a display
        that had only just opened, so it is started again, and what it said
        goes into the error when it never comes up."""
        log_path = f"{self.services_home}/openbox.log"
        for _ in range(tries):
            with open(log_path, "w") as log:
                openbox = subprocess.Popen(["openbox"], env=self.env, stdout=log,
                                           stderr=subprocess.STDOUT)
            _, managed = poll(lambda: subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env, capture_output=True,
                text=True).stdout, lambda said: "window id" in said or openbox.poll() is not None,
                timeout)
            if managed and openbox.poll() is None:
                return openbox
            if openbox.poll() is None:
                openbox.kill()
                openbox.wait()
        with open(log_path) as log:
            said = log.read().strip()
        raise RuntimeError(f"openbox did not manage {self.display}: {said or 'it said nothing'}")

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(scaled(5))
            except subprocess.TimeoutExpired:
                process.kill()
        self.xvfb.stop()

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True)

    def drag(self, x, y, dx, dy, steps=6):
        """Presses the left button at x, y, moves by dx, dy in steps, as a hand
        does, and releases there."""
        moves = []
        for step in range(1, steps + 1):
            moves += ["sleep", "0.03", "mousemove", str(x + dx * step // steps),
                      str(y + dy * step // steps)]
        self.xdotool("mousemove", str(x), str(y), "mousedown", "1", *moves, "sleep", "0.05",
                     "mouseup", "1")

    def selection(self, name, accepts, timeout=3):
        """The text of the X selection `name` ("clipboard", "primary"), read
        as a paste reads it, once accepts(text) or the time is up."""
        return poll(lambda: subprocess.run(["xclip", "-o", "-selection", name], env=self.env,
                                           capture_output=True, text=True,
                                           timeout=scaled(5)).stdout,
                    accepts, timeout, interval=0.1)[0]

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, check=False)

    def pixels(self, x, y, width, height):
        """The screen's RGB bytes in a rectangle."""
        return subprocess.run(
            ["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "-depth", "8", "rgb:-"],
            env=self.env, check=True, capture_output=True).stdout


class Element:
    def __init__(self, accessible):
        self.role = accessible.getRoleName()
        self.name = accessible.name
        extents = accessible.queryComponent().getExtents(0)  # desktop coordinates
        self.x, self.y, self.width, self.height = extents.x, extents.y, extents.width, extents.height

    def __repr__(self):
        return f"{self.role} {self.name!r} at {self.x},{self.y} {self.width}x{self.height}"


class Window:
    """The application started on the desktop, with the accessibility tree of
    its one window."""

    def __init__(self, desktop, command, env, log_path, preexec_fn=None):
        self.desktop = desktop
        self.log = open(log_path, "w")
        self.process = subprocess.Popen(command, env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                        preexec_fn=preexec_fn)

    def _application(self):
        import pyatspi
        from gi.repository import GLib
        ours = descendants(self.process.pid)
        for application in pyatspi.Registry.getDesktop(0):
            try:
                if application is not None and application.get_process_id() in ours:
                    return application
            except GLib.GError:
                continue  # an application gone since the desktop listed it
        return None

    def _showing(self, read):
        """read(accessible) for each accessible of the window on show, in tree
        order; empty when the tree changed under the walk (it is read again
        next time)."""
        import pyatspi
        from gi.repository import GLib
        found = []

        def walk(accessible):
            if accessible is None or not accessible.getState().contains(pyatspi.STATE_SHOWING):
                return
            found.append(read(accessible))
            for child in accessible:
                walk(child)

        application = self._application()
        if application is not None:
            try:
                for child in application:
                    walk(child)
            except (GLib.GError, NotImplementedError):
                # An accessible gone while it was read: asked for its place,
                # pyatspi finds no component interface on it any more.
                return []
        return found

    def shown(self):
        """Every element of the window that is on show, in tree order."""
        return self._showing(Element)

    def accessibles(self):
        """The accessibles of the window on show, in tree order, to be asked
        and acted on as a screen reader does."""
        return self._showing(lambda accessible: accessible)

    def names(self):
        """The names of the elements on show, in tree order. Lighter than
        shown(): two questions an element instead of five, so a look at the
        window is quick enough to catch a step that shows for half a second
        on a busy machine."""
        return [name for name in self._showing(lambda accessible: accessible.name) if name]

    def running(self, what):
        """Fails when the installer has exited while waiting for `what`, which
        can no longer come."""
        if self.process.poll() is not None:
            raise AssertionError(f"the installer exited ({self.process.returncode}) "
                                 f"while waiting for {what}")

    def wait_for(self, condition, what, timeout=10):
        """Polls the window until condition(shown elements) holds; returns its value."""
        def look():
            shown = self.shown()
            return shown, condition(shown)

        return wait_until(look, lambda seen: seen[1], what, timeout, interval=0.1,
                          check=lambda: self.running(what),
                          shows=lambda seen: f"the window shows {[e.name for e in seen[0] if e.name]}")[1]

    def wait_still(self, timeout=10, calm=0.15):
        """Waits until the window holds still: two looks at what is on show
        (each element's role, name, place and size), `calm` seconds apart,
        alike. A screen enters rising into place and leaves the tree when its
        exit's fade ends, so a still tree is a screen that has arrived."""
        return wait_unchanged(
            lambda: [(e.role, e.name, e.x, e.y, e.width, e.height) for e in self.shown()],
            "the window holding still", timeout, calm,
            check=lambda: self.running("the window to hold still"))

    def wait_for_text(self, name, timeout=10):
        return self.wait_for(lambda shown: next((e for e in shown if e.name == name), None),
                             repr(name), timeout)

    def frame(self):
        return self.wait_for(lambda shown: next((e for e in shown if e.role == "frame"), None),
                             "window")

    def button(self, name, timeout=10):
        return self.wait_for(
            lambda shown: next((e for e in shown if e.name == name and e.role == "push button"), None),
            f"button {name!r}", timeout)

    def button_at_rest(self, name, timeout=10):
        """The button once it stands still: two looks, a moment apart, that
        find it in the same place. A screen rises into place as it comes in,
        and takes no click of the mouse until it is in."""
        def look():
            found = self.button(name, timeout)
            return found.x, found.y, found.width, found.height

        wait_unchanged(look, f"the button {name!r} at rest", timeout,
                       check=lambda: self.running(f"the button {name!r} at rest"))
        return self.button(name, timeout)

    def click(self, name, timeout=10):
        """Moves the pointer to the middle of the button once it stands still
        and clicks, as a user does."""
        button = self.button_at_rest(name, timeout)
        self.desktop.xdotool("mousemove", str(button.x + button.width // 2),
                             str(button.y + button.height // 2), "click", "1")
        return button

    def position(self):
        frame = self.frame()
        return frame.x, frame.y

    def focused(self):
        """The name of the element on show that has the keyboard focus, or None."""
        import pyatspi
        names = self._showing(lambda accessible: accessible.name
                              if accessible.getState().contains(pyatspi.STATE_FOCUSED) else None)
        return next((name for name in names if name), None)

    def wait_exit(self, timeout):
        try:
            return self.process.wait(scaled(timeout))
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the installer still runs {scaled(timeout):g} s later") from None

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()
