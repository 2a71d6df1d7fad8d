"""What the installer takes from what starts it and leaves on the machine: a
launcher's settings, closed standard descriptors, a terminal's signals and
input, the agent's and the opener's environment, the files it writes and the
processes it leaves without a session bus."""

import glob
import json
import os
import pty
import pwd
import signal
import socket
import subprocess

from harness import (AGENT_PATH, CLOSE, DONE, FAILED, FINISH, HERE, INSTALL, OPEN, PREMIERE_2026,
                     TITLE, case, expect, expect_equal, install_and_finish, wait_until)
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
    expect_equal(window.frame().name, TITLE, "the window's title")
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


@case
def started_with_output_closed(run):
    # Standard output and error closed by what started it: /dev/null takes
    # their place before anything else opens a descriptor, standard input
    # stays what it was given.
    run.applications(PREMIERE_2026)
    run.agent("succeeds.sh")

    def close_output():
        os.close(1)
        os.close(2)

    window = run.start(preexec_fn=close_output)
    run.wait_ready()
    given = os.readlink("/proc/self/fd/0")
    held = {fd: os.readlink(f"/proc/{window.process.pid}/fd/{fd}") for fd in (0, 1, 2)}
    expect_equal(held, {0: given, 1: "/dev/null", 2: "/dev/null"},
                 "the installer's standard descriptors")
    install_and_finish(run, window)


@case
def terminal_signals_leave_the_install_be(run):
    # Ctrl+C or a hang-up in the terminal reaches the whole process group the
    # installer was started in: the installer goes, the agent's install does not.
    run.applications(PREMIERE_2026)
    run.agent("slow.sh")
    for sent in (signal.SIGINT, signal.SIGHUP):
        if os.path.exists(run.agent_log):
            os.remove(run.agent_log)
        window = run.start(preexec_fn=os.setpgrp)
        run.wait_ready()
        window.click(INSTALL)
        window.wait_for(lambda shown: run.calls(), "the agent's start")
        os.killpg(window.process.pid, sent)
        expect_equal(window.wait_exit(5), -sent, f"the installer's end by {sent.name}")
        expect(not run.agent_ended("--install"), "the agent is still at work when the window is gone")
        wait_until(lambda: run.agent_ended("--install"), bool,
                   f"end of the agent's install after {sent.name} to the group")


@case
def agent_reads_the_terminal(run):
    # Started as a background job of a terminal, its standard input that
    # terminal, and an agent that reads it: the agent is not stopped as a
    # background job reading its terminal would be, and the install ends.
    run.applications(PREMIERE_2026)
    run.agent("reads_its_input.py")
    terminal, terminal_name = pty.openpty()
    terminal_name = os.ttyname(terminal_name)
    window = run.start(tracer=["/usr/bin/python3", "-B", f"{HERE}/background_job.py",
                               terminal_name])
    run.wait_ready()
    window.click(INSTALL)
    window.wait_for_text(DONE, timeout=15)
    expect(run.agent_ended("--install"), "the agent ran to its end")
    window.click(FINISH)
    expect_equal(window.wait_exit(5), 0, "exit status after Done")
    os.close(terminal)


def processes_started_by(run):
    """The processes still running that the installer or anything it started
    began, known by the environment they inherited: its agent log's name is
    in no other process's, and autolaunched bus processes keep it too."""
    marker = f"KORVANE_TEST_AGENT_LOG={run.agent_log}".encode()
    found = {}
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ, \
                    open(f"/proc/{entry}/comm") as comm:
                if marker in environ.read().split(b"\0"):
                    found[int(entry)] = comm.read().strip()
        except (OSError, ValueError):
            continue
    return found


def window_geometry(run):
    """Where the installer's window is on the screen, found by its title;
    None until it is mapped."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$",
                            "getwindowgeometry", "--shell"],
                           env=run.desktop.env, capture_output=True, text=True)
    values = dict(line.split("=", 1) for line in found.stdout.split() if "=" in line)
    return (int(values["X"]), int(values["Y"])) if "X" in values else None


def install_by_keyboard_and_pixels(run, window, window_within=20):
    """Where no accessibility tree can be read: waits for the window (for at
    most `window_within` seconds from now, scaled) and its ready screen by their
    pixels, installs from the keyboard and quits with Ctrl+Q."""
    origin = wait_until(lambda: window_geometry(run), bool, "the installer's window",
                        timeout=window_within)

    def install_button_shown():
        # The middle of Install's white face, 40 to 148 points right of the
        # window's left edge and 264 to 310 below its top.
        return min(run.desktop.pixels(origin[0] + 94, origin[1] + 287, 1, 1)) > 240

    wait_until(install_button_shown, bool, "the ready screen's Install button", timeout=60)
    run.desktop.xdotool("key", "Tab", "key", "space")
    wait_until(run.calls, lambda calls: len(calls) == 2, "the install's two calls of the agent")
    wait_until(lambda: not install_button_shown() and window_geometry(run), bool,
               "the done screen")
    run.desktop.xdotool("key", "ctrl+q")
    expect_equal(window.wait_exit(5), 0, "exit status after Ctrl+Q")
    expect_equal(run.calls(), [["--install", run.package_path()], ["--list", "all"]],
                 "the agent's invocations")


@case
def silent_buses_are_no_buses(run):
    # A session bus, or an accessibility bus, that takes the connection and
    # never says a word: Qt would wait for it for ever before the first
    # screen. The installer starts without it, as without a bus, within
    # about a second; the agent still gets the environment as it was given.
    run.applications(PREMIERE_2026)
    run.agent("notes_environment.sh")
    silent = socket.socket(socket.AF_UNIX)
    silent.bind(f"{run.scratch}/silent-bus")
    silent.listen(16)  # connections wait in the backlog, never read
    for variable in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"):
        if os.path.exists(run.agent_log):
            os.remove(run.agent_log)
        window = run.start(env_changes={variable: f"unix:path={run.scratch}/silent-bus"})
        install_by_keyboard_and_pixels(run, window, window_within=3)
        expect_equal(run.agent_environment(), run.env, f"the agent's environment ({variable})")
    silent.close()


@case
def leaves_no_trace_without_a_session_bus(run):
    # Without a session bus to talk to, Qt would start one: dbus-launch and
    # dbus-daemon would outlive the installer, beside their files in the home
    # and runtime folders (Qt's own bus is told it is disabled instead). Without a bus there is no accessibility tree
    # either, so the window is read by its pixels and driven by the keyboard.
    run.applications(PREMIERE_2026)
    run.agent("succeeds.sh")
    trace = f"{run.scratch}/trace"
    window = run.start(trace=trace, env_changes={"DBUS_SESSION_BUS_ADDRESS": None})
    install_by_keyboard_and_pixels(run, window)
    expect_equal(processes_started_by(run), {}, "processes left after the installer")
    expect_equal(os.listdir(run.home), [], "the home folder after an install")
    expect_equal(os.listdir(run.runtime), [], "the runtime folder after an install")
    written = files_written(trace, AGENT_PATH)
    expect(not written, "files opened for writing:\n" + "\n".join(written))


@case
def opener_gets_the_starting_environment(run):
    # A stand-in for the desktop's opener that notes its arguments and its
    # environment as it was handed over: what the installer sets for its own
    # drawing must not reach it.
    os.makedirs(f"{run.scratch}/bin")
    noted = f"{run.scratch}/opener.json"
    with open(f"{run.scratch}/bin/xdg-open", "w") as script:
        script.write("#!/usr/bin/python3 -S\nimport json, os, sys\n"
                     f"with open({noted!r}, 'w') as out:\n"
                     "    json.dump({'arguments': sys.argv[1:], 'environment': dict(os.environ), "
                     "'session': os.getsid(0), 'pid': os.getpid()}, out)\n")
    os.chmod(f"{run.scratch}/bin/xdg-open", 0o755)
    run.path = f"{run.scratch}/bin:{run.path}"
    run.failing_agent("Error: Premiere Pro is running.\n")
    window = run.start()
    run.wait_ready()
    window.click(INSTALL)
    window.wait_for_text(FAILED)
    window.click(OPEN)
    wait_until(lambda: os.path.exists(noted) and os.path.getsize(noted) > 0, bool,
               "the opener's note", timeout=10)
    with open(noted) as file:
        opened = json.load(file)
    expect_equal(opened["arguments"], ["file://" + run.package_path()], "what the opener opens")
    expect_equal(opened["environment"], run.env, "the opener's environment")
    expect_equal(opened["session"], opened["pid"], "the opener leads a session of its own")


def ignored_signals(status_line):
    """The signal numbers a SigIgn line of /proc/PID/status names, but for
    the C library's own two below SIGRTMIN, which its posix_spawn() leaves
    ignored in every program it starts and which no program may use."""
    mask = int(status_line.split()[1], 16)
    return {number for number in range(1, 65)
            if mask >> (number - 1) & 1 and not 32 <= number < signal.SIGRTMIN}


@case
def opener_starts_with_the_starting_signals(run):
    # The installer ignores SIGPIPE for its agent's sake; the opener, and the
    # program it starts, get the dispositions the installer was started with
    # (SIGPIPE ignored only where it was), while the agent keeps SIGPIPE
    # ignored. A shell changes none of its own, so the stand-ins read theirs.
    os.makedirs(f"{run.scratch}/bin")
    noted = f"{run.scratch}/opener-signals"
    with open(f"{run.scratch}/bin/xdg-open", "w") as script:
        script.write(f"#!/bin/sh\ngrep SigIgn /proc/$$/status >'{noted}.part'\n"
                     f"mv '{noted}.part' '{noted}'\n")
    os.chmod(f"{run.scratch}/bin/xdg-open", 0o755)
    run.path = f"{run.scratch}/bin:{run.path}"
    run.fixture_folder(os.path.dirname(AGENT_PATH))
    with open(AGENT_PATH, "w") as agent:
        agent.write(f"#!/bin/sh\ngrep SigIgn /proc/$$/status >'{run.scratch}/agent-signals'\n"
                    "echo 'Error: Premiere Pro is running.'\nexit 3\n")
    os.chmod(AGENT_PATH, 0o755)
    for pipe in (signal.SIG_DFL, signal.SIG_IGN):
        def starting_signals():
            signal.signal(signal.SIGPIPE, pipe)
        for stale in (noted, f"{run.scratch}/agent-signals"):
            if os.path.exists(stale):
                os.remove(stale)
        # What a program started just as the installer is starts with.
        reference = subprocess.run(["sh", "-c", "grep SigIgn /proc/$$/status"],
                                   preexec_fn=starting_signals, capture_output=True, text=True,
                                   check=True).stdout
        starting = ignored_signals(reference)
        expect_equal(signal.SIGPIPE in starting, pipe == signal.SIG_IGN, "the starting SIGPIPE")
        window = run.start(preexec_fn=starting_signals)
        run.wait_ready()
        window.click(INSTALL)
        window.wait_for_text(FAILED)
        window.click(OPEN)
        wait_until(lambda: os.path.exists(noted), bool, "the opener's note", timeout=10)
        with open(noted) as file:
            expect_equal(ignored_signals(file.read()), starting,
                         f"the opener's ignored signals (SIGPIPE {pipe.name} at start)")
        with open(f"{run.scratch}/agent-signals") as file:
            expect_equal(ignored_signals(file.read()), starting | {signal.SIGPIPE},
                         f"the agent's ignored signals (SIGPIPE {pipe.name} at start)")
        window.click(CLOSE)
        expect_equal(window.wait_exit(5), 0, "exit status after the close button")
        window.stop()


@case
def agent_writes_on_after_the_installer_goes(run):
    # The window closed, or SIGTERM, while the agent still writes: its
    # writes go on succeeding until it exits, the installer ends at once, and
    # once the agent has ended nothing of the installer is left, though a
    # process the agent left behind still holds its output.
    run.applications(PREMIERE_2026)
    run.agent("writes_on.py")

    def writes():
        with open(run.agent_log) as log:
            return [line.split("\t")[2].strip() for line in log if line.startswith("write\t")]

    for how, status in (("the close button", 0), ("SIGTERM", -signal.SIGTERM)):
        if os.path.exists(run.agent_log):
            os.remove(run.agent_log)
        window = run.start()
        run.wait_ready()
        window.click(INSTALL)
        wait_until(lambda: os.path.exists(run.agent_log) and writes(), bool,
                   "the agent's first write")
        if how == "SIGTERM":
            window.process.send_signal(signal.SIGTERM)
        else:
            window.click(CLOSE)
        expect_equal(window.wait_exit(3), status, f"the installer's end after {how}")
        expect(not run.agent_ended("--install"), f"the agent still writes after {how}")
        wait_until(lambda: run.agent_ended("--install"), bool, f"the agent's end after {how}")
        expect_equal(writes(), ["ok"] * 6, f"the agent's writes after {how}")

        def left():
            return {pid: name for pid, name in processes_started_by(run).items() if name != "sleep"}

        wait_until(left, lambda found: found == {}, f"nothing of the installer left after {how}",
                   timeout=2)
        window.stop()
