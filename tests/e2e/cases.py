#!/usr/bin/python3
"""End-to-end cases: the built installer, unchanged, in its real window on a
private desktop, with fixtures at the real "/Applications" and agent paths.

    cases.py CASE --app BINARY --out FOLDER

The case runs in a private mount namespace (sandbox.sh) and a D-Bus session
of its own. A failing case leaves failure.txt and failure.png (what the user
would have seen) beside the installer's own log in FOLDER.
"""

import argparse
import glob
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

from desktop import Desktop, Window

HERE = os.path.dirname(os.path.abspath(__file__))
AGENT_PATH = ("/Library/Application Support/Adobe/Adobe Desktop Common/RemoteComponents/UPI/"
              "UnifiedPluginInstallerAgent/UnifiedPluginInstallerAgent.app/Contents/MacOS/"
              "UnifiedPluginInstallerAgent")
PREMIERE_2025, PREMIERE_2026 = "Adobe Premiere Pro 2025", "Adobe Premiere Pro 2026"
FOOTER = "Free, and it stays on your computer."
FAILED = "that didn't work"
DONE = "all set"
DONE_INSTRUCTION = "Restart Premiere Pro, then open Window > UXP Plugins > Korvane."
SKIPPED = 77
SANITIZER_OPTIONS = ("ASAN_OPTIONS", "UBSAN_OPTIONS")


class Run:
    """One case's fixtures, scratch folders and installer window."""

    def __init__(self, app, out, scratch, desktop):
        self.app, self.out, self.scratch, self.desktop = app, out, scratch, desktop
        self.agent_log = f"{scratch}/agent.log"
        self.home = f"{scratch}/home"
        self.runtime = f"{scratch}/runtime"
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        self.window = None
        self.path = "/usr/bin:/bin"

    def applications(self, *names):
        for name in names:
            os.makedirs(f"/Applications/{name}")

    def agent(self, script):
        os.makedirs(os.path.dirname(AGENT_PATH))
        shutil.copy(f"{HERE}/agents/{script}", AGENT_PATH)
        os.chmod(AGENT_PATH, 0o755)

    def failing_agent(self, output):
        """An agent whose install prints `output` and fails."""
        os.makedirs(os.path.dirname(AGENT_PATH))
        with open(AGENT_PATH, "w") as agent:
            agent.write(f"#!/bin/sh\n[ \"$1\" = --install ] || exit 0\ncat <<'END'\n{output}END\nexit 3\n")
        os.chmod(AGENT_PATH, 0o755)

    def calls(self):
        """The agent's invocations so far, each as its list of arguments."""
        if not os.path.exists(self.agent_log):
            return []
        with open(self.agent_log) as log:
            return [line.rstrip("\n").split("\t")[1:] for line in log if line.startswith("call")]

    def agent_ended(self, argument):
        with open(self.agent_log) as log:
            return f"end\t{argument}\n" in log.readlines()

    def opener(self):
        """Puts a stand-in for the desktop's opener (xdg-open) first on the
        installer's PATH; returns a function that lists what it was asked to open."""
        os.makedirs(f"{self.scratch}/bin")
        log = f"{self.scratch}/opened.log"
        with open(f"{self.scratch}/bin/xdg-open", "w") as script:
            script.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >>'{log}'\n")
        os.chmod(f"{self.scratch}/bin/xdg-open", 0o755)
        self.path = f"{self.scratch}/bin:{self.path}"

        def opened():
            if not os.path.exists(log):
                return []
            with open(log) as lines:
                return lines.read().splitlines()
        return opened

    def agent_ended_at(self, argument):
        """When an agent that notes the time of its ends ended the call."""
        with open(self.agent_log) as log:
            ends = [line.split("\t") for line in log if line.startswith(f"end\t{argument}\t")]
        return float(ends[-1][2]) if ends else None

    def agent_environment(self):
        """The environment the agent was started with, as noted by the agent."""
        with open(f"{self.agent_log}.environment", "rb") as noted:
            entries = [entry.decode() for entry in noted.read().split(b"\0") if entry]
        return dict(entry.split("=", 1) for entry in entries)

    def package_path(self, app=None):
        """Where the installer's package is: its resources beside its bin/ folder."""
        binary = os.path.dirname(os.path.realpath(app or self.app))
        return os.path.normpath(f"{binary}/../share/InstallKorvane/Korvane.ccx")

    def start(self, app=None, trace=None, arguments=(), tracer=(), env_changes=None,
              preexec_fn=None):
        """Starts the installer with an empty home and runtime folder, under
        the tracer command when one is given; env_changes adds variables to
        its environment, or removes those given as None."""
        env = {
            "PATH": self.path, "LANG": "C.UTF-8", "DISPLAY": self.desktop.display,
            "DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"],
            "HOME": self.home, "XDG_RUNTIME_DIR": self.runtime, "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "KORVANE_TEST_AGENT_LOG": self.agent_log,
        }
        # A sanitizer build's settings (the debug-sanitizers test preset's).
        env.update({name: os.environ[name] for name in SANITIZER_OPTIONS if name in os.environ})
        for name, value in (env_changes or {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        self.env = env
        command = [*tracer, app or self.app, *arguments]
        if trace:
            command = ["strace", "-ff", "-qq", "-o", trace, "-e",
                       "trace=open,openat,openat2,creat,mkdir,mkdirat,truncate,rename,renameat,"
                       "renameat2,link,linkat,symlink,symlinkat,%process", *command]
        self.window = Window(self.desktop, command, env, f"{self.out}/installer.log", preexec_fn)
        return self.window

    def wait_ready(self):
        """Waits for the intro to reveal the ready screen, as a user waits before clicking."""
        self.window.wait_for_text(FOOTER, timeout=20)
        time.sleep(0.7)  # the footer fades in with the screen over 0.55 s
        return self.window.names()


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def expect_equal(actual, expected, what):
    expect(actual == expected, f"{what}: expected {expected!r}, got {actual!r}")


def install_and_finish(run, window):
    """Presses Install and Done on a working agent; the installer quits cleanly."""
    window.click("Install")
    window.wait_for_text(DONE)
    window.wait_for_text(DONE_INSTRUCTION)
    window.click("Done")
    expect_equal(window.wait_exit(5), 0, "exit status after Done")
    expect_equal(run.calls(), [["--install", run.package_path()], ["--list", "all"]],
                 "the agent's invocations")


def case_install_succeeds(run):
    run.applications(PREMIERE_2025, PREMIERE_2026, "Adobe Photoshop 2026")
    run.agent("succeeds.sh")
    window = run.start()
    expect("Adds the Korvane panel to Adobe Premiere Pro 2026." in run.wait_ready(),
           "the ready screen names the newest Premiere Pro")
    expect(os.path.isabs(run.package_path()) and os.path.isfile(run.package_path()),
           f"the build has its package at {run.package_path()}")
    install_and_finish(run, window)


def case_agent_fails_then_try_again(run):
    run.applications(PREMIERE_2026)
    run.agent("fails_once.sh")
    window = run.start()
    run.wait_ready()
    window.click("Install")
    window.wait_for_text(FAILED)
    # Only the install's last two lines, never the listing (which names Korvane).
    message = window.wait_for_text("The install did not finish. "
                                   "Error: signature <b>bad</b><br><br><br><br><br><br> Code 42")
    # As plain text the tags stay one short line; read as markup they would
    # break it into seven.
    expect(message.height < 48, f"the message is shown as plain text, one line high: {message}")
    window.wait_for_text("Open with Creative Cloud")
    window.click("Try again")
    window.wait_for_text("Adds the Korvane panel to Adobe Premiere Pro 2026.")
    time.sleep(0.5)  # the ready screen's entrance
    window.click("Install")
    window.wait_for_text(DONE)
    expect_equal(run.calls(), [["--install", run.package_path()], ["--list", "all"]] * 2,
                 "the agent's invocations over two installs")


def case_no_agent(run):
    window = run.start()
    expect("Adds the Korvane panel to Adobe Premiere Pro 2027 or newer." in run.wait_ready(),
           "the ready screen without Premiere Pro")
    window.click("Install")
    window.wait_for_text(FAILED)
    window.wait_for_text("Adobe's plugin installer was not found. "
                         "Install or open Creative Cloud Desktop once, then try again.")


def case_package_missing(run):
    # The same binary, its resources copied without the package.
    prefix = f"{run.scratch}/prefix"
    resources = os.path.dirname(run.package_path())
    os.makedirs(f"{prefix}/bin")
    shutil.copy(run.app, f"{prefix}/bin/")
    shutil.copytree(resources, f"{prefix}/share/InstallKorvane",
                    ignore=shutil.ignore_patterns("Korvane.ccx"))
    app = f"{prefix}/bin/{os.path.basename(run.app)}"
    run.applications(PREMIERE_2026)
    run.agent("succeeds.sh")
    window = run.start(app)
    run.wait_ready()
    window.click("Install")
    missing = "The plugin file is missing from this installer. Download it again."
    window.wait_for_text(missing)
    window.click("Open with Creative Cloud")
    time.sleep(0.5)
    expect(missing in window.names() and window.process.poll() is None,
           "Open with Creative Cloud leaves the failed screen in place")
    expect_equal(run.calls(), [], "the agent's invocations")


def case_slow_agent(run):
    run.applications(PREMIERE_2026)
    run.agent("slow.sh")
    # As on a slow disk, the test for the agent's file takes two seconds
    # (strace holds the call), so that the first step shows on its own long
    # enough to be seen on a busy machine; the window must keep going meanwhile.
    window = run.start(tracer=["strace", "-f", "-qq", "-o", "/dev/null", "--seccomp-bpf",
                               "-P", AGENT_PATH, "-e", "trace=access,faccessat,faccessat2,%%stat",
                               "-e", "inject=all:delay_exit=2000000"])
    run.wait_ready()
    # The dot field in the right-hand part of the window, where no text is.
    frame = window.frame()
    area = (frame.x + 480, frame.y + 140, 200, 220)
    window.click("Install")
    steps = [f"Found {PREMIERE_2026}", "Found Adobe's plugin installer", "Installed Korvane"]
    looks = []  # the finished steps on show at each look, until the done screen

    def look_until(condition, what, timeout=20):
        deadline = time.monotonic() + timeout
        while True:
            names = window.names()
            shown = [name for name in names if name in steps]
            # An empty look is a walk the tree changed under; the done screen
            # counts only while the working screen still fades out beside it.
            if names and (DONE not in names or shown):
                looks.append(shown)
            if condition(names):
                return names
            expect(window.process.poll() is None and time.monotonic() < deadline,
                   f"no {what} within {timeout} s; the window shows {names}")
            time.sleep(0.02)

    look_until(lambda names: run.calls(), "start of the agent")
    during = window.names()
    before = run.desktop.pixels(*area)
    time.sleep(0.5)
    after = run.desktop.pixels(*area)
    expect(not run.agent_ended("--install"), "the agent still works while the window is checked")
    expect(steps[0] in during and steps[1] in during and steps[2] not in during
           and "Installing Korvane…" in during,
           f"while the agent works, the two steps before it and the status line show: {during}")
    expect(after != before, "the window keeps animating while the agent works")
    look_until(lambda names: DONE in names, repr(DONE))
    # Each step comes on its own, in order, and stays: every look shows the
    # first few steps, and every number of them is seen on its way to three.
    expect(all(shown == steps[:len(shown)] for shown in looks),
           f"the steps show in their order: {looks}")
    expect_equal(sorted({len(shown) for shown in looks}), [0, 1, 2, 3],
                 "the numbers of finished steps seen along the install")
    counts = [len(shown) for shown in looks]
    expect(counts == sorted(counts), f"no step goes away before the done screen: {looks}")


def closes_while_agent_runs(run, close, how):
    """Starts an install on the slow agent and closes the window with
    close(window); the agent runs on to its end."""
    if os.path.exists(run.agent_log):
        os.remove(run.agent_log)
    window = run.start()
    run.wait_ready()
    window.click("Install")
    window.wait_for(lambda shown: run.calls(), "the agent's start", timeout=10)
    close(window)
    expect_equal(window.wait_exit(3), 0, f"exit status after {how}")
    expect(not run.agent_ended("--install"), "the agent is still at work when the window is gone")
    deadline = time.monotonic() + 10
    while not run.agent_ended("--install") and time.monotonic() < deadline:
        time.sleep(0.1)
    expect(run.agent_ended("--install"),
           "the agent runs on to its end, writing its output after the window is gone")


def case_controls_keep_their_press(run):
    run.applications(PREMIERE_2026)
    run.agent("slow.sh")
    window = run.start()
    run.wait_ready()
    placed = window.position()
    # Pressed, moved off and released elsewhere: no click, and the window stays.
    for name in ("Close", "Install"):
        button = window.button(name)
        run.desktop.drag(button.x + button.width // 2, button.y + button.height // 2, 0, 30)
        time.sleep(0.3)
        expect_equal(window.position(), placed, f"the window after a press on {name} moved off it")
    expect(window.process.poll() is None and run.calls() == [] and "Install" in window.names(),
           "neither press dragged off its button clicked it")
    # Pressed, moved 30 points along the button and released on it: a click.
    install = window.button("Install")
    expect(install.width // 2 > 30, f"Install is wide enough to move 30 points on: {install}")
    run.desktop.drag(install.x + install.width // 2, install.y + install.height // 2, 30, 0)
    window.wait_for_text("Looking for Premiere Pro…")
    expect_equal(window.position(), placed, "the window after a press on Install moved 30 points")


def case_background_drags(run):
    window = run.start()
    run.wait_ready()
    x, y = window.position()
    # On the dot field right of the column, where nothing takes the press.
    x, y = x + 600, y + 250
    moves = []
    for _ in range(3):
        before = window.position()
        run.desktop.drag(x, y, 60, 0)
        x += 60
        time.sleep(0.3)
        after = window.position()
        moves.append((after[0] - before[0], after[1] - before[1]))
    expect(all(abs(dx - 60) <= 3 and abs(dy) <= 3 for dx, dy in moves),
           f"each drag of 60 points moves the window 60 points: {moves}")


def focus_ring_shown(run, button, expected):
    """Whether the focus ring is drawn around the button, given a moment to
    become what is expected: bone 4 points left of the button, inside the
    2-point outline that lies 3 points outside its shape."""
    deadline = time.monotonic() + 2
    while True:
        red, green, blue = run.desktop.pixels(button.x - 4, button.y + button.height // 2, 1, 1)
        shown = min(red, green, blue) > 200
        if shown == expected or time.monotonic() > deadline:
            return shown
        time.sleep(0.05)


def press_keys(run, window, *keys):
    """Presses each key in turn; the name of the element that has the focus
    after each, read once it has moved (or a second later)."""
    focused = []
    for key in keys:
        before = window.focused()
        run.desktop.xdotool("key", key)
        deadline = time.monotonic() + 1
        after = window.focused()
        while after == before and time.monotonic() < deadline:
            time.sleep(0.05)
            after = window.focused()
        focused.append(after)
    return focused


def case_keyboard_installs(run):
    run.applications(PREMIERE_2026)
    run.agent("succeeds.sh")
    window = run.start()
    run.wait_ready()
    install = window.button("Install")
    # Install is no default button: Return alone presses nothing.
    expect_equal(press_keys(run, window, "Return"), [None], "the focus after Return")
    time.sleep(0.5)
    expect(run.calls() == [] and "Install" in window.names(), "Return pressed nothing")
    expect(not focus_ring_shown(run, install, False), "no focus ring before Tab")
    expect_equal(press_keys(run, window, "Tab"), ["Install"], "the focus after the first Tab")
    expect(focus_ring_shown(run, install, True), "Install shows its focus ring")
    run.desktop.xdotool("key", "space")
    window.wait_for_text(DONE)
    expect_equal(run.calls(), [["--install", run.package_path()], ["--list", "all"]],
                 "the agent's invocations")


def case_keyboard_tries_again(run):
    run.applications(PREMIERE_2026)
    run.agent("fails_once.sh")
    window = run.start()
    run.wait_ready()
    press_keys(run, window, "Tab", "space")
    window.wait_for_text(FAILED)
    try_again = window.button("Try again")
    time.sleep(0.5)  # the failed screen's entrance
    # A new screen puts the focus nowhere; Tab goes through its buttons, then
    # the window's, and round again. The greyed zoom button takes no focus.
    expect_equal(window.focused(), None, "the focus on the new screen")
    expect_equal(press_keys(run, window, "Tab", "Tab", "Tab", "Tab", "Tab", "shift+Tab", "Tab"),
                 ["Try again", "Open with Creative Cloud", "Close", "Minimize", "Try again",
                  "Minimize", "Try again"], "the focus after each Tab and Shift+Tab")
    expect(focus_ring_shown(run, try_again, True), "Try again shows its focus ring")
    # A mouse click leaves no ring behind, though Try again keeps the focus.
    heading = window.wait_for_text(FAILED)
    run.desktop.xdotool("mousemove", str(heading.x + 10), str(heading.y + heading.height // 2),
                        "click", "1")
    time.sleep(0.2)
    expect(not focus_ring_shown(run, try_again, False), "no focus ring after a mouse click")
    expect_equal(window.focused(), "Try again", "the focus after the mouse click")
    expect_equal(press_keys(run, window, "space"), [None], "the focus after Space")
    window.wait_for_text("Adds the Korvane panel to Adobe Premiere Pro 2026.")
    expect_equal(run.calls(), [["--install", run.package_path()], ["--list", "all"]],
                 "Space on Try again tried again and started nothing")


def long_failure(length):
    """The output of an agent whose failure message is `length` characters
    long, and that message, which ends with the words "the agent's last words"."""
    first = "Checking the package"
    last = "and these are the agent's last words."
    body = " ".join(f"Check {n} of the panel's manifest found a problem." for n in range(1, 100))
    second = body[:length - len("The install did not finish. ") - len(first) - len(last) - 2]
    second += " " + last
    return f"{first}\n{second}\n", f"The install did not finish. {first} {second}"


def case_long_failure_message(run):
    output, message = long_failure(1400)
    expect_equal(len(message), 1400, "the message's length")
    run.failing_agent(output)
    window = run.start()
    run.wait_ready()
    placed = window.position()
    window.click("Install")
    window.wait_for_text(message)
    time.sleep(0.5)  # the failed screen's entrance
    shown = window.wait_for_text(message)
    try_again = window.button("Try again")
    footer = window.wait_for_text(FOOTER)
    top, bottom = placed[1], placed[1] + 440
    expect(top < try_again.y and try_again.y + try_again.height <= footer.y - 10 and
           shown.y + shown.height > try_again.y,
           f"Try again whole above the footer, over the end of the message: {try_again}, "
           f"{footer}, {shown}")
    expect_equal(footer.y + footer.height, bottom - 26, "the footer's bottom edge")
    # The wheel over the message scrolls it up to its last words, just above
    # the buttons; the buttons stay.
    def message_where(condition, what):
        return window.wait_for(
            lambda elements: next((e for e in elements if e.name == message and condition(e)), None),
            what)

    run.desktop.xdotool("mousemove", str(shown.x + 200), str(shown.y + 20),
                        *["click", "5"] * 40)
    message_where(lambda e: e.y + e.height <= try_again.y - 10, "the message's end shown")
    time.sleep(0.3)  # the wheel's glide
    scrolled = window.wait_for_text(message)
    expect(try_again.y - 14 <= scrolled.y + scrolled.height <= try_again.y - 10,
           f"the message scrolled to its end, just above the buttons: {scrolled}, {try_again}")
    expect_equal(window.button("Try again").y, try_again.y, "where Try again is after scrolling")
    # Clicked into, the whole message is selected and copied; keys scroll it.
    run.desktop.xdotool("mousemove", str(scrolled.x + 100), str(try_again.y - 24), "click", "1",
                        "key", "ctrl+a", "key", "ctrl+c", "key", "Home")
    expect_equal(run.desktop.selection("clipboard", lambda text: text == message), message,
                 "the clipboard after Ctrl+A and Ctrl+C in the message")
    message_where(lambda e: e.y == shown.y, "the message's start after Home")
    run.desktop.xdotool("key", "End")
    message_where(lambda e: e.y == scrolled.y, "the message's end after End")
    # Selecting by dragging across the words selects them and leaves the window in place.
    run.desktop.drag(scrolled.x + 20, try_again.y - 24, 200, 0)
    def part_of_message(text):
        return 10 < len(text) < len(message) and text in message

    selected = run.desktop.selection("primary", part_of_message)
    expect(part_of_message(selected), f"dragging across the message selects part of it: {selected!r}")
    expect_equal(window.position(), placed, "the window after selecting in the message")


def case_close_while_agent_runs(run):
    run.applications(PREMIERE_2026)
    run.agent("slow.sh")
    # The window's own close button, drawn at its top left.
    closes_while_agent_runs(run, lambda window: window.click("Close"), "the close button")


def case_quit_keys_while_agent_runs(run):
    run.applications(PREMIERE_2026)
    run.agent("slow.sh")
    # The platform's standard keys for quitting and for closing, on Linux.
    for key in ("ctrl+q", "ctrl+w"):
        closes_while_agent_runs(run, lambda window: run.desktop.xdotool("key", key), key)


def accessible_press(accessible):
    """Presses a button as a screen reader does: its one "Press" action."""
    actions = accessible.queryAction()
    actions.doAction([actions.getName(i) for i in range(actions.nActions)].index("Press"))


def case_screen_reader(run):
    """What a screen reader finds in the window and does with it, through the
    accessibility tree alone."""
    import pyatspi
    run.applications(PREMIERE_2026)
    run.agent("fails_once.sh")
    opened = run.opener()
    window = run.start()

    def look():
        """(role, name, value, action names, enabled) of each element on show."""
        elements = []
        for accessible in window.accessibles():
            try:
                value = accessible.queryValue().currentValue
            except NotImplementedError:
                value = None
            try:
                actions = accessible.queryAction()
                names = [actions.getName(i) for i in range(actions.nActions)]
            except NotImplementedError:
                names = []
            enabled = accessible.getState().contains(pyatspi.STATE_ENABLED)
            elements.append((accessible.getRoleName(), accessible.name, value, names, enabled))
        return elements

    def bar_value(elements):
        return next((e[2] for e in elements if e[0] == "progress bar"), None)

    # During the intro the bar fills while the screen area is still
    # transparent: nothing of the ready screen is on show.
    intro = []
    deadline = time.monotonic() + 20
    while True:
        elements = look()
        if bar_value(elements) is not None and bar_value(elements) < 1:
            intro.append(elements)
        if any(e[1] == FOOTER for e in elements):
            break
        expect(time.monotonic() < deadline, f"no footer within 20 s; the window shows {elements}")
        time.sleep(0.05)
    expect(intro, "the intro was seen under way")
    for elements in intro:
        shown = [e[1] for e in elements]
        expect("Install" not in shown and FOOTER not in shown,
               f"before the reveal only the bar and the window buttons show: {shown}")
    expect(any(0 < bar_value(elements) < 1 for elements in intro),
           f"the bar's value grows in steps: {[bar_value(elements) for elements in intro]}")

    time.sleep(0.7)
    elements = look()
    bar = next(e for e in elements if e[0] == "progress bar")
    expect_equal(bar[2], 1.0, "the full bar's value on the ready screen")
    buttons = [e for e in elements if e[0] == "push button"]
    expect_equal(sorted(e[1] for e in buttons), ["Close", "Install", "Minimize"],
                 "the buttons on offer (the zoom button does nothing and is left out)")
    for role, name, value, actions, enabled in buttons:
        expect(enabled and actions.count("Press") == 1,
               f"{name!r} is an enabled button with one press action: {actions}")

    accessible_press(next(a for a in window.accessibles() if a.name == "Install"))
    window.wait_for_text(FAILED)
    time.sleep(0.5)  # the failed screen's entrance
    elements = look()
    expect(("heading", FAILED) in [(e[0], e[1]) for e in elements],
           f"the failed screen's heading is a heading: {elements}")
    buttons = {e[1]: e for e in elements if e[0] == "push button"}
    for name in ("Try again", "Open with Creative Cloud"):
        expect(name in buttons and buttons[name][3].count("Press") == 1,
               f"{name!r} is a button with one press action: {buttons.get(name)}")

    accessibles = {a.name: a for a in window.accessibles()}
    accessible_press(accessibles["Open with Creative Cloud"])
    deadline = time.monotonic() + 5
    while not opened() and time.monotonic() < deadline:
        time.sleep(0.05)
    expect_equal(opened(), ["file://" + run.package_path()], "what the first press opened")
    # "Try again" sends the failed screen on its way out; its buttons take no
    # more presses while it fades.
    accessible_press(accessibles["Try again"])
    time.sleep(0.1)
    accessible_press(accessibles["Open with Creative Cloud"])
    window.wait_for_text("Adds the Korvane panel to Adobe Premiere Pro 2026.")
    time.sleep(0.5)
    expect_equal(opened(), ["file://" + run.package_path()],
                 "what was opened after a press on the screen on its way out")

    # The second install works: the done screen's heading is a heading too.
    time.sleep(0.5)  # the ready screen's entrance
    accessible_press(next(a for a in window.accessibles() if a.name == "Install"))
    window.wait_for_text(DONE)
    expect(("heading", DONE) in [(e[0], e[1]) for e in look()],
           "the done screen's heading is a heading")


def case_started_by_a_launcher(run):
    # As a launcher may start it: SIGCHLD ignored (which survives exec), a
    # startup notice in the environment, and Qt's own options on the command
    # line. None of it changes the installer, and the agent gets exactly the
    # environment the installer was started with.
    run.applications(PREMIERE_2026)
    run.agent("notes_environment.sh")
    window = run.start(
        arguments=["-qwindowtitle", "Hello", "-platform", "offscreen"],
        env_changes={"DESKTOP_STARTUP_ID": "launcher-1234_TIME5678",
                     "KORVANE_TEST_MARKER": "set by the launcher"},
        preexec_fn=lambda: signal.signal(signal.SIGCHLD, signal.SIG_IGN))
    run.wait_ready()
    expect_equal(window.frame().name, "Install Korvane", "the window's title")
    install_and_finish(run, window)
    expect_equal(run.agent_environment(), run.env, "the agent's environment")


def case_huge_last_line(run):
    run.agent("fails_with_a_long_line.sh")
    window = run.start()
    run.wait_ready()
    window.click("Install")
    # The last two lines, the second cut to its last 2,000 characters.
    window.wait_for_text("The install did not finish. Preparing Korvane.ccx …" + "x" * 1997 + "END",
                         timeout=30)
    seen = time.time()
    print(f"the failed screen was seen {seen - run.agent_ended_at('--list'):.2f} s after "
          "the agent's listing ended")
    # The window answers a click at once: Try again brings back the ready screen.
    window.click("Try again")
    window.wait_for_text("Adds the Korvane panel to Adobe Premiere Pro 2027 or newer.", timeout=3)


def case_demo_installs(run):
    # The machine's /Applications and agent path stay empty: the demo brings its own.
    window = run.start()
    expect("Adds the Korvane panel to Adobe Premiere Pro 2026." in run.wait_ready(),
           "the demo's ready screen names its own Premiere Pro")
    window.click("Install")
    window.wait_for_text("Installing Korvane…")
    window.wait_for_text(DONE, timeout=15)


def case_demo_fails(run):
    window = run.start(arguments=["--fail"])
    run.wait_ready()
    window.click("Install")
    window.wait_for_text("The install did not finish. Error: Premiere Pro is running. Quit it and "
                         "try again. Installation failed (code -1606).", timeout=15)


WRITE_FLAGS = re.compile(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|O_TMPFILE")
FILE_CALL = re.compile(r'^(\w+)\((?:AT_FDCWD, |\d+<?[^,]*, )?"((?:[^"\\]|\\.)*)"(.*)\) = (\d+)')
SPAWN = re.compile(r"^(?:clone3?|vfork|fork)\(.*\) = (\d+)$")


def files_written(trace):
    """Files the traced processes created or opened for writing, apart from
    the agent's processes and device nodes."""
    lines = {}
    for path in glob.glob(f"{trace}.*"):
        with open(path, errors="replace") as file:
            lines[int(path.rsplit(".", 1)[1])] = file.read().splitlines()
    children = {pid: [int(m[1]) for line in text if (m := SPAWN.match(line))]
                for pid, text in lines.items()}
    agents = [pid for pid, text in lines.items()
              if any(line.startswith(f'execve("{AGENT_PATH}"') and line.endswith("= 0")
                     for line in text)]
    while agents:
        pid = agents.pop()
        lines.pop(pid, None)
        agents.extend(children.get(pid, []))
    written = []
    for pid, text in lines.items():
        for line in text:
            call = FILE_CALL.match(line)
            if not call or call[1] in ("execve", "execveat"):
                continue
            name, path, rest = call[1], call[2], call[3]
            if name.startswith("open") and not WRITE_FLAGS.search(rest):
                continue
            if path.startswith("/dev/") and not path.startswith("/dev/shm/"):
                continue
            written.append(f"{pid}: {line}")
    return written


def leaves_no_trace(run, env_changes=None, allowed=()):
    """An install, traced: nothing is written but the paths in `allowed`."""
    run.applications(PREMIERE_2026)
    run.agent("succeeds.sh")
    trace = f"{run.scratch}/trace"
    window = run.start(trace=trace, env_changes=env_changes)
    run.wait_ready()
    install_and_finish(run, window)
    expect_equal(os.listdir(run.home), [], "the home folder after an install")
    expect_equal(os.listdir(run.runtime), [], "the runtime folder after an install")
    expect(glob.glob(f"{trace}.*"), "the installer was traced")
    fonts = os.path.dirname(run.package_path()) + "/Fonts/"
    traced = ""
    for path in glob.glob(f"{trace}.*"):
        with open(path, errors="replace") as file:
            traced += file.read()
    expect(f'"{fonts}' in traced,
           "the trace shows the installer reading its fonts: its file calls were seen")
    written = [line for line in files_written(trace)
               if not any(f'"{path}"' in line for path in allowed)]
    expect(not written, "files opened for writing:\n" + "\n".join(written))


def case_leaves_no_trace(run):
    leaves_no_trace(run)


def case_leaves_no_trace_without_runtime_dir(run):
    # Without XDG_RUNTIME_DIR, Qt 6.4 makes a runtime folder of its own in the
    # temporary folder while the application starts (see the README): that
    # folder, left empty, is the only thing the installer may leave.
    temporary = f"{run.scratch}/tmp"
    os.makedirs(temporary)
    qt_runtime = f"{temporary}/runtime-{pwd.getpwuid(os.geteuid()).pw_name}"
    leaves_no_trace(run, {"XDG_RUNTIME_DIR": None, "TMPDIR": temporary}, allowed=[qt_runtime])
    expect_equal(os.listdir(temporary), [os.path.basename(qt_runtime)],
                 "the temporary folder after an install")
    expect_equal(os.listdir(qt_runtime), [], "Qt's runtime folder after an install")


CASES = {
    "install_succeeds": case_install_succeeds,
    "agent_fails_then_try_again": case_agent_fails_then_try_again,
    "no_agent": case_no_agent,
    "package_missing": case_package_missing,
    "slow_agent": case_slow_agent,
    "controls_keep_their_press": case_controls_keep_their_press,
    "background_drags": case_background_drags,
    "keyboard_installs": case_keyboard_installs,
    "keyboard_tries_again": case_keyboard_tries_again,
    "long_failure_message": case_long_failure_message,
    "close_while_agent_runs": case_close_while_agent_runs,
    "quit_keys_while_agent_runs": case_quit_keys_while_agent_runs,


    "screen_reader": case_screen_reader,
    "started_by_a_launcher": case_started_by_a_launcher,
    "huge_last_line": case_huge_last_line,
    "leaves_no_trace": case_leaves_no_trace,
    "leaves_no_trace_without_runtime_dir": case_leaves_no_trace_without_runtime_dir,
    "demo_installs": case_demo_installs,
    "demo_fails": case_demo_fails,
}


def inside(args):
    """In the namespace and the D-Bus session: runs the case on a fresh desktop."""
    with Desktop(f"{args.scratch}/services") as desktop:
        run = Run(args.app, args.out, args.scratch, desktop)
        try:
            CASES[args.case](run)
            return 0
        except Exception:
            report = traceback.format_exc()
            desktop.screenshot(f"{args.out}/failure.png")
            with open(f"{args.out}/failure.txt", "w") as file:
                file.write(report)
            print(report, f"agent calls: {run.calls()}", f"screenshot: {args.out}/failure.png",
                  f"installer's log: {args.out}/installer.log", sep="\n")
            return 1
        finally:
            if run.window:
                run.window.stop()
                with open(f"{args.out}/installer.log", errors="replace") as log:
                    tail = log.readlines()[-20:]
                if tail:
                    print("the installer's last words:", *tail, sep="\n  ", end="")


def outside(args):
    """Makes the case's scratch folder and runs the case in its sandbox."""
    os.makedirs(args.out, exist_ok=True)
    for stale in ("failure.png", "failure.txt", "installer.log"):
        if os.path.exists(f"{args.out}/{stale}"):
            os.remove(f"{args.out}/{stale}")
    fixtures = ("/Applications", "/Library")
    existed = [os.path.exists(path) for path in fixtures]
    scratch = tempfile.mkdtemp(prefix="korvane-e2e-")
    try:
        status = subprocess.run(
            [f"{HERE}/sandbox.sh", scratch, "dbus-run-session", "--", "/usr/bin/python3", "-B",
             os.path.abspath(__file__), args.case, "--app", args.app, "--out", args.out,
             "--scratch", scratch]).returncode
    finally:
        # The new root was only a mount point out here: an empty folder.
        if os.path.isdir(f"{scratch}/root"):
            os.rmdir(f"{scratch}/root")
        shutil.rmtree(scratch)
    if status == 0 and [os.path.exists(path) for path in fixtures] != existed:
        print("the case changed /Applications or /Library outside its namespace")
        return 1
    return status


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=CASES)
    parser.add_argument("--app", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--scratch")
    args = parser.parse_args()
    args.app, args.out = os.path.abspath(args.app), os.path.abspath(args.out)
    return inside(args) if args.scratch else outside(args)


if __name__ == "__main__":
    sys.exit(main())
