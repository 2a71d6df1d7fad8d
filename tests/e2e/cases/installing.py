"""Installing: the ready screen, an install that works, one that fails and is
tried again, a missing agent or package, a slow agent's steps, a huge last line."""

import os
import shutil
import signal
import subprocess
import time

from harness import (AGENT_PATH, CLOSE, DONE, FAILED, FAILS_ONCE, FAILURE, INSTALL, NO_AGENT,
                     NO_PACKAGE, OPEN, PREMIERE_2025, PREMIERE_2026, READY, READY_WITHOUT_PREMIERE,
                     STEPS, TRY_AGAIN, WORKING, CaseCannotRun, case, expect, expect_equal,
                     failure_message, install_and_finish, keeps, poll, wait_until)


@case
def install_succeeds(run):
    run.applications(PREMIERE_2025, PREMIERE_2026, "Adobe Photoshop 2026")
    run.agent("succeeds.sh")
    window = run.start()
    expect(READY in run.wait_ready(),
           "the ready screen names the newest Premiere Pro")
    expect(os.path.isabs(run.package_path()) and os.path.isfile(run.package_path()),
           f"the build has its package at {run.package_path()}")
    install_and_finish(run, window)


@case
def agent_fails_then_try_again(run):
    run.applications(PREMIERE_2026)
    run.agent("fails_once.sh")
    window = run.start()
    run.wait_ready()
    window.click(INSTALL)
    window.wait_for_text(FAILED)
    # Only the install's last two lines, never the listing (which names Korvane).
    message = window.wait_for_text(FAILS_ONCE)
    # As plain text the tags stay one short line; read as markup they would
    # break it into seven.
    expect(message.height < 48, f"the message is shown as plain text, one line high: {message}")
    window.wait_for_text(OPEN)
    window.click(TRY_AGAIN)
    window.wait_for_text(READY)
    window.wait_still()  # the ready screen's entrance
    window.click(INSTALL)
    window.wait_for_text(DONE)
    expect_equal(run.calls(), [["--install", run.package_path()], ["--list", "all"]] * 2,
                 "the agent's invocations over two installs")


@case
def no_agent(run):
    window = run.start()
    expect(READY_WITHOUT_PREMIERE in run.wait_ready(),
           "the ready screen without Premiere Pro")
    window.click(INSTALL)
    window.wait_for_text(FAILED)
    window.wait_for_text(NO_AGENT)


@case
def package_missing(run):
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
    window.click(INSTALL)
    window.wait_for_text(NO_PACKAGE)
    window.click(OPEN)

    def failed_screen_stays():
        return window.process.poll() is None and window.wait_for_text(NO_PACKAGE, timeout=2) is not None

    keeps(failed_screen_stays, True, "Open with Creative Cloud leaves the failed screen in place",
          seconds=0.5)
    expect_equal(run.calls(), [], "the agent's invocations")


@case
def slow_agent(run):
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
    window.click(INSTALL)
    steps = list(STEPS)
    looks = []  # the finished steps on show at each look, until the done screen

    def look_until(condition, what, timeout=20):
        def look():
            names = window.names()
            shown = [name for name in names if name in steps]
            # An empty look is a walk the tree changed under; the done screen
            # counts only while the working screen still fades out beside it.
            if names and (DONE not in names or shown):
                looks.append(shown)
            return names

        return wait_until(look, condition, what, timeout, interval=0.02,
                          check=lambda: window.running(what))

    look_until(lambda names: run.calls(), "start of the agent")
    during = window.names()
    before = run.desktop.pixels(*area)
    wait_until(lambda: run.desktop.pixels(*area) != before, bool,
               "change of the dot field while the agent works")
    expect(not run.agent_ended("--install"), "the agent still works while the window is checked")
    expect(steps[0] in during and steps[1] in during and steps[2] not in during
           and WORKING in during,
           f"while the agent works, the two steps before it and the status line show: {during}")
    # A screen reader tells the finished steps from the one under way.
    wanted = {steps[0]: "done", steps[1]: "done", WORKING: ""}
    wait_until(lambda: {a.name: a.description for a in window.accessibles() if a.name in wanted},
               lambda described: described == wanted,
               "description of the finished steps as done, and none of the step under way",
               timeout=3)
    look_until(lambda names: DONE in names, repr(DONE))
    # Each step comes on its own, in order, and stays: every look shows the
    # first few steps, and every number of them is seen on its way to three.
    expect(all(shown == steps[:len(shown)] for shown in looks),
           f"the steps show in their order: {looks}")
    expect_equal(sorted({len(shown) for shown in looks}), [0, 1, 2, 3],
                 "the numbers of finished steps seen along the install")
    counts = [len(shown) for shown in looks]
    expect(counts == sorted(counts), f"no step goes away before the done screen: {looks}")


@case
def huge_last_line(run):
    run.agent("fails_with_a_long_line.sh")
    window = run.start()
    run.wait_ready()
    window.click(INSTALL)
    # The last two lines, the second cut to its last 2,000 characters.
    window.wait_for_text(failure_message("Preparing Korvane.ccx …" + "x" * 1997 + "END"), timeout=30)
    seen = time.time()
    print(f"the failed screen was seen {seen - run.agent_ended_at('--list'):.2f} s after "
          "the agent's listing ended")
    # The window answers a click at once: Try again brings back the ready screen.
    window.click(TRY_AGAIN)
    window.wait_for_text(READY_WITHOUT_PREMIERE, timeout=3)


def mapped_bytes(pid):
    """How much address space the process has mapped."""
    with open(f"/proc/{pid}/status") as status:
        line = next(line for line in status if line.startswith("VmSize:"))
    return int(line.split()[1]) * 1024


@case
def memory_runs_out_right_after_install(run):
    # For a second right after Install the installer may map no more than it
    # already has, as on a machine whose memory has run out: whatever of the
    # install then fails ends on the failed screen with a sentence, or the
    # install completes; the installer never aborts.
    run.applications(PREMIERE_2026)
    run.agent("succeeds.sh")
    for attempt in range(1, 4):
        window = run.start()
        run.wait_ready()
        pid = window.process.pid
        with open(f"/proc/{pid}/maps") as maps:
            if "libasan" in maps.read():
                raise CaseCannotRun("built with AddressSanitizer, whose allocator aborts when no "
                                    "memory can be mapped instead of failing the allocation as "
                                    "the C++ library's does")
        window.click(INSTALL)
        subprocess.run(["prlimit", f"--pid={pid}", f"--as={mapped_bytes(pid)}:"], check=True)
        # The fault's own length, not a wait for anything.
        time.sleep(1)
        subprocess.run(["prlimit", f"--pid={pid}", "--as=unlimited:"], check=True)
        ended = poll(lambda: [name for name in window.names() if name in (DONE, FAILED)]
                     if window.process.poll() is None else None,
                     lambda seen: seen is None or seen, 20, interval=0.1)[0]
        if window.process.poll() is None:
            break
        # Mesa's software OpenGL compiles a shader when a frame first needs
        # it, and its compiler ends the process when it can map no memory for
        # the code: an end no program it runs in can catch, and no end of the
        # installer's own. That run proves nothing either way; another does.
        window.wait_exit(5)
        with open(f"{run.out}/installer.log", errors="replace") as log:
            said = log.read()
        expect(window.process.returncode == -signal.SIGABRT
               and "LLVM ERROR: Unable to allocate section memory" in said,
               f"the installer ended with {window.process.returncode}: {said[-500:]}")
        print(f"attempt {attempt}: Mesa's shader compiler found no memory and aborted the "
              "process; again in a fresh window")
    else:
        raise AssertionError("Mesa's shader compiler aborted every attempt")
    expect(ended, f"the done or the failed screen after the second without memory: {ended}")
    if FAILED in ended:
        said = [name for name in window.names() if name.startswith(FAILURE)]
        expect(said and len(said[0]) > len(FAILURE) + 1, f"the failure says what happened: {said}")
        print(f"after a second without memory to spare, the failed screen: {said[0]}")
    else:
        print("after a second without memory to spare, the done screen")
    window.click(CLOSE)
    expect_equal(window.wait_exit(5), 0, "exit status after the close button")
