#!/usr/bin/python3
"""End-to-end cases: the built installer, unchanged, in its real window on a
private desktop, with fixtures at the real "/Applications" and agent paths.
This is their harness and their entry point; the cases are in cases/*.py.

    harness.py CASE --app BINARY --out FOLDER

The case runs in a private mount namespace (sandbox.sh) and a D-Bus session
of its own. A failing case leaves failure.txt and failure.png (what the user
would have seen) beside the installer's own log in FOLDER.

    harness.py --list

A case is a function of one argument, the Run, declared by the decorator
`@case` (`@case(demo=True)` for the demo's cases, run against
InstallKorvaneDemo); `--list` names them for CMake, one a line.

The window's texts and the buttons' names, as a user reads them, are named
once here; the cases wait through waiting.py, which scales every time-out.
"""

import argparse
import glob
import importlib
import os
import shutil
import subprocess
import sys
import tempfile
import traceback

from desktop import Desktop, Window
from traces import traced
# The cases take these from here too.
from waiting import expect, expect_equal, keeps, poll, scaled, wait_unchanged, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
AGENT_PATH = ("/Library/Application Support/Adobe/Adobe Desktop Common/RemoteComponents/UPI/"
              "UnifiedPluginInstallerAgent/UnifiedPluginInstallerAgent.app/Contents/MacOS/"
              "UnifiedPluginInstallerAgent")
PREMIERE_2025, PREMIERE_2026 = "Adobe Premiere Pro 2025", "Adobe Premiere Pro 2026"

# What the window says, screen by screen.
TITLE = "Install Korvane"
FOOTER = "Free, and it stays on your computer."
READY = f"Adds the Korvane panel to {PREMIERE_2026}."
READY_WITHOUT_PREMIERE = "Adds the Korvane panel to Adobe Premiere Pro 2027 or newer."
LOOKING = "Looking for Premiere Pro…"
WORKING = "Installing Korvane…"
STEPS = (f"Found {PREMIERE_2026}", "Found Adobe's plugin installer", "Installed Korvane")
FAILED = "that didn't work"
FAILURE = "The install did not finish."
NO_AGENT = ("Adobe's plugin installer was not found. "
            "Install or open Creative Cloud Desktop once, then try again.")
NO_PACKAGE = "The plugin file is missing from this installer. Download it again."
DONE = "all set"
DONE_INSTRUCTION = "Restart Premiere Pro, then open Window > UXP Plugins > Korvane."

# The buttons, by the names a screen reader reads, and the copy menu's entries.
INSTALL = "Install"
TRY_AGAIN = "Try again"
OPEN = "Open with Creative Cloud"
FINISH = "Done"
CLOSE = "Close"
MINIMIZE = "Minimize"
COPY = "Copy"
SELECT_ALL = "Select All"


def failure_message(said):
    """The failed screen's message for an agent that said `said` last."""
    return f"{FAILURE} {said}"


# What agents/fails_once.sh's failed install shows: markup, to be shown as text.
FAILS_ONCE = failure_message("Error: signature <b>bad</b><br><br><br><br><br><br> Code 42")
SKIPPED = 77
SANITIZER_OPTIONS = ("ASAN_OPTIONS", "UBSAN_OPTIONS")


CASES = {}


def case(function=None, *, demo=False, timeout=120, screen="1280x800x24"):
    """Declares an end-to-end case, named as its function: run against the
    demo when `demo`, given `timeout` seconds (scaled) by CTest, on a private
    screen of `screen` (larger for the window at twice the density)."""
    def declare(function):
        if function.__name__ in CASES:
            raise SyntaxError(f"two cases are named {function.__name__}")
        function.demo, function.timeout, function.screen = demo, timeout, screen
        CASES[function.__name__] = function
        return function
    return declare(function) if function else declare


def load_cases():
    """Imports every case file, which fills CASES."""
    for path in sorted(glob.glob(f"{HERE}/cases/*.py")):
        importlib.import_module(f"cases.{os.path.basename(path)[:-3]}")


def run_mark(scratch):
    """The name of the file that marks a run's fixtures: its scratch folder's,
    which no other run has."""
    return os.path.basename(scratch)


def marks_on_host(scratch):
    """The run's marks where the host shows them: its fixtures made outside
    the namespace. Other programs' /Applications and /Library are theirs."""
    mark = run_mark(scratch)
    return glob.glob(f"/Applications/*/{mark}") + glob.glob(f"{os.path.dirname(AGENT_PATH)}/{mark}")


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

    def fixture_folder(self, path):
        """Makes a folder of the fixtures under /Applications or /Library,
        with the run's mark in it, which the host must never show."""
        os.makedirs(path)
        with open(f"{path}/{run_mark(self.scratch)}", "w"):
            pass

    def applications(self, *names):
        for name in names:
            self.fixture_folder(f"/Applications/{name}")

    def agent(self, script):
        self.fixture_folder(os.path.dirname(AGENT_PATH))
        shutil.copy(f"{HERE}/agents/{script}", AGENT_PATH)
        os.chmod(AGENT_PATH, 0o755)

    def failing_agent(self, output):
        """An agent whose install prints `output` and fails; its calls are
        noted as the scripted agents' are."""
        self.fixture_folder(os.path.dirname(AGENT_PATH))
        with open(AGENT_PATH, "w") as agent:
            agent.write("#!/bin/sh\nprintf 'call%s\\n' \"$(printf '\\t%s' \"$@\")\" "
                        ">>\"$KORVANE_TEST_AGENT_LOG\"\n"
                        f"[ \"$1\" = --install ] || exit 0\ncat <<'END'\n{output}END\nexit 3\n")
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
            command = traced(command, trace)
        self.window = Window(self.desktop, command, env, f"{self.out}/installer.log", preexec_fn)
        return self.window

    def wait_ready(self):
        """Waits for the intro to reveal the ready screen, as a user waits before clicking.
        Generous: on a machine busy with four times its cores of other work the
        first look at a new window has taken over 20 s, and only a window that
        never comes waits it out."""
        self.window.wait_for_text(FOOTER, timeout=60)
        self.window.wait_still()  # the screen and the footer rise and fade in over 0.55 s
        return self.window.names()


def install_and_finish(run, window):
    """Presses Install and Done on a working agent; the installer quits cleanly."""
    window.click(INSTALL)
    window.wait_for_text(DONE)
    window.wait_for_text(DONE_INSTRUCTION)
    window.click(FINISH)
    expect_equal(window.wait_exit(5), 0, "exit status after Done")
    expect_equal(run.calls(), [["--install", run.package_path()], ["--list", "all"]],
                 "the agent's invocations")


def closes_while_agent_runs(run, close, how):
    """Starts an install on the slow agent and closes the window with
    close(window); the agent runs on to its end."""
    if os.path.exists(run.agent_log):
        os.remove(run.agent_log)
    window = run.start()
    run.wait_ready()
    window.click(INSTALL)
    window.wait_for(lambda shown: run.calls(), "the agent's start")
    close(window)
    expect_equal(window.wait_exit(3), 0, f"exit status after {how}")
    expect(not run.agent_ended("--install"), "the agent is still at work when the window is gone")
    wait_until(lambda: run.agent_ended("--install"), bool,
               "end of the agent's install, written after the window is gone")


class CaseCannotRun(Exception):
    """Raised by a case that cannot mean anything with the installer as built:
    the case is skipped, saying why."""


def inside(args):
    """In the namespace and the D-Bus session: runs the case on a fresh desktop."""
    screen = CASES[args.case].screen
    with Desktop(f"{args.scratch}/services", screen) as desktop:
        run = Run(args.app, args.out, args.scratch, desktop)
        try:
            CASES[args.case](run)
            return 0
        except CaseCannotRun as reason:
            print(f"SKIP: e2e.{args.case}: {reason}")
            return SKIPPED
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
    if status == SKIPPED and os.environ.get("CI") == "true":
        print("FAIL: under CI (CI=true) an end-to-end case that cannot run fails the run "
              "rather than skip; see the line above")
        return 1
    leaked = marks_on_host(scratch)
    if status == 0 and leaked:
        print("the case made fixtures outside its namespace:", *leaked, sep="\n  ")
        return 1
    return status


def main():
    load_cases()
    if sys.argv[1:] == ["--list"]:
        # For CMake: each case's name, the program it runs against and its time-out.
        for name, function in CASES.items():
            print(name, "InstallKorvaneDemo" if function.demo else "InstallKorvane",
                  function.timeout)
        return 0
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=CASES)
    parser.add_argument("--app", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--scratch")
    args = parser.parse_args()
    args.app, args.out = os.path.abspath(args.app), os.path.abspath(args.out)
    return inside(args) if args.scratch else outside(args)


if __name__ == "__main__":
    # The cases import this file as the module `harness`: run that one copy,
    # whose CASES they fill, rather than this one under the name __main__.
    import harness
    sys.exit(harness.main())
