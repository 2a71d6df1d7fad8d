"""What the installer takes from what starts it and leaves on the machine: a
launcher's settings, the agent's environment, the files it writes."""

import glob
import os
import pwd
import signal

from harness import AGENT_PATH, PREMIERE_2026, case, expect, expect_equal, install_and_finish
from traces import files_written


@case
def started_by_a_launcher(run):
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


def install_leaves_no_trace(run, env_changes=None, allowed=()):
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
    written = [line for line in files_written(trace, AGENT_PATH)
               if not any(f'"{path}"' in line for path in allowed)]
    expect(not written, "files opened for writing:\n" + "\n".join(written))


@case
def leaves_no_trace(run):
    install_leaves_no_trace(run)


@case
def leaves_no_trace_without_runtime_dir(run):
    # Without XDG_RUNTIME_DIR, Qt 6.4 makes a runtime folder of its own in the
    # temporary folder while the application starts (see the README): that
    # folder, left empty, is the only thing the installer may leave.
    temporary = f"{run.scratch}/tmp"
    os.makedirs(temporary)
    qt_runtime = f"{temporary}/runtime-{pwd.getpwuid(os.geteuid()).pw_name}"
    install_leaves_no_trace(run, {"XDG_RUNTIME_DIR": None, "TMPDIR": temporary}, allowed=[qt_runtime])
    expect_equal(os.listdir(temporary), [os.path.basename(qt_runtime)],
                 "the temporary folder after an install")
    expect_equal(os.listdir(qt_runtime), [], "Qt's runtime folder after an install")
