"""The window on Wayland: under a real compositor (weston, nested in the
private X desktop so that it has a keyboard to take keys from), and where
Qt's Wayland plugin is missing."""

import glob
import os
import re
import shutil
import socket
import subprocess

from harness import DONE, PREMIERE_2026, TITLE, case, expect, expect_equal, scaled, wait_until

# Where the compositor shows nothing, a colour of its own that nothing of the
# window's has.
BACKGROUND = (0x33, 0x66, 0x99)
INK = (0x0a, 0x0a, 0x0a)
WIDTH, HEIGHT = 700, 440


def start_weston(run):
    """Weston with its X11 output on the private desktop, its socket
    wayland-korvane in the installer's runtime folder, a plain background and
    no panel; returns its process."""
    config = f"{run.scratch}/weston.ini"
    with open(config, "w") as ini:
        # No fade from black at the start and no zoom as a window opens:
        # every picture is final.
        ini.write("[core]\nidle-time=0\n[shell]\npanel-position=none\n"
                  "background-image=/nonexistent\nbackground-color=0xff336699\n"
                  "startup-animation=none\nanimation=none\nclose-animation=none\n")
    with open(f"{run.out}/weston.log", "w") as log:
        weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--width=1000", "--height=700",
             "--socket=wayland-korvane", f"--config={config}"],
            env=dict(run.desktop.env, XDG_RUNTIME_DIR=run.runtime), stdout=log, stderr=log)
    wait_until(lambda: os.path.exists(f"{run.runtime}/wayland-korvane") or weston.poll(),
               bool, "weston's socket")
    expect(weston.poll() is None, f"weston ended with {weston.returncode}")
    return weston


def stop(process):
    process.terminate()
    try:
        process.wait(scaled(5))
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def aligned(row, pixel, reverse=False):
    """The first (or last) x at which `pixel` (3 bytes) starts a pixel of the
    row of RGB bytes, or None."""
    at = row.rfind(pixel) if reverse else row.find(pixel)
    while at >= 0 and at % 3:
        at = row.rfind(pixel, 0, at + 2) if reverse else row.find(pixel, at + 1)
    return None if at < 0 else at // 3


def screen_rows(run):
    """The private screen's rows of RGB bytes."""
    data = run.desktop.pixels(0, 0, 1280, 800)
    return [data[y * 1280 * 3:(y + 1) * 1280 * 3] for y in range(800)]


def compositor_output(rows):
    """Where the compositor's output is on the screen, (left, top, right,
    bottom), inside the frame the desktop's window manager puts around it;
    None until it shows."""
    background = bytes(BACKGROUND)
    showing = [y for y, row in enumerate(rows) if aligned(row, background) is not None]
    if not showing:
        return None
    return (min(aligned(rows[y], background) for y in showing), showing[0],
            max(aligned(rows[y], background, reverse=True) for y in showing), showing[-1])


def window_on_compositor(run):
    """Where the window is on the screen, (x, y, width, height): the
    rectangle its ink reaches, provided nothing but the compositor's
    background lies around it where the output goes on (no frame, title bar
    or shadow); None until it is there."""
    rows = screen_rows(run)
    output = compositor_output(rows)
    if output is None:
        return None
    output_left, output_top, output_right, output_bottom = output
    rows = [row[output_left * 3:(output_right + 1) * 3]
            for row in rows[output_top:output_bottom + 1]]
    width, height = output_right - output_left + 1, len(rows)
    ink = bytes(INK)
    # Rows the window spans; the compositor's pointer sprite has only a few
    # ink pixels a row.
    spans = {y: (aligned(row, ink), aligned(row, ink, reverse=True)) for y, row in enumerate(rows)
             if aligned(row, ink) is not None}
    spans = {y: (first, last) for y, (first, last) in spans.items() if last - first >= 100}
    if not spans:
        return None
    top, bottom = min(spans), max(spans)
    left, right = min(a for a, _ in spans.values()), max(b for _, b in spans.values())
    # The window may be placed against an edge of the output.
    columns = slice(max(left - 1, 0) * 3, (min(right + 1, width - 1) + 1) * 3)
    around = [rows[y][columns] for y in (top - 1, bottom + 1) if 0 <= y < height]
    around += [rows[y][x * 3:x * 3 + 3] for y in range(top, bottom + 1)
               for x in (left - 1, right + 1) if 0 <= x < width]
    background = bytes(BACKGROUND)
    if any(strip != background * (len(strip) // 3) for strip in around):
        return None
    return output_left + left, output_top + top, right - left + 1, bottom - top + 1


@case
def weston_window(run):
    # With only a Wayland display, the window opens on it through Qt's
    # Wayland plugin: 700 × 440 with nothing of Qt's own around it, installs
    # from the keyboard and quits with Ctrl+Q.
    installs_on_weston(run, {"DISPLAY": None, "QT_QPA_PLATFORM": None,
                             "WAYLAND_DISPLAY": "wayland-korvane"})


@case
def wayland_session_keeps_wayland_beside_x(run):
    # In a Wayland session that also has a working X display (Xwayland's),
    # the window still opens on the compositor, not on X.
    installs_on_weston(run, {"QT_QPA_PLATFORM": None, "WAYLAND_DISPLAY": "wayland-korvane",
                             "XDG_SESSION_TYPE": "wayland"})


def installs_on_weston(run, env_changes):
    """Starts the installer with env_changes beside weston: its window on the
    compositor, an install from the keyboard, Ctrl+Q."""
    run.applications(PREMIERE_2026)
    run.agent("succeeds.sh")
    weston = start_weston(run)
    try:
        # The pointer, and with it the compositor's sprite, in the output's
        # last corner, where the sprite is drawn outside it.
        def output_shown():
            expect(weston.poll() is None, f"weston ended with {weston.returncode}")
            return compositor_output(screen_rows(run))

        # Weston's first frame can take a while on a busy machine.
        output = wait_until(output_shown, bool, "the compositor's output", timeout=60)
        run.desktop.xdotool("mousemove", "--sync", str(output[2]), str(output[3]))
        window = run.start(env_changes=env_changes)

        def install_shown():
            shown = window_on_compositor(run)
            expect(window.process.poll() is None,
                   f"the installer ended with {window.process.returncode}")
            if not shown or shown[2:] != (WIDTH, HEIGHT):
                return None
            x, y = shown[:2]
            # Ink in the corners, Install's white face at its place.
            pixels = run.desktop.pixels
            corners = [tuple(pixels(x + dx, y + dy, 1, 1)) for dx, dy in
                       ((0, 0), (WIDTH - 1, 0), (0, HEIGHT - 1), (WIDTH - 1, HEIGHT - 1))]
            return shown if corners == [INK] * 4 and min(pixels(x + 94, y + 287, 1, 1)) > 240 \
                else None

        wait_until(install_shown, bool, "the ready screen, 700 × 440 and undecorated, on weston",
                   timeout=30)
        # The keys to the compositor's window on the X desktop, which hands
        # them to the window it made active.
        # weston names that window in its log.
        with open(f"{run.out}/weston.log") as log:
            compositor = re.search(r"x11 output .* window id (\d+)", log.read()).group(1)
        run.desktop.xdotool("windowfocus", "--sync", compositor)
        run.desktop.xdotool("key", "Tab", "key", "space")
        # Read where a screen reader reads it, which Wayland does not change.
        window.wait_for_text(DONE, timeout=15)
        run.desktop.xdotool("key", "ctrl+q")
        expect_equal(window.wait_exit(5), 0, "exit status after Ctrl+Q")
        expect_equal(run.calls(), [["--install", run.package_path()], ["--list", "all"]],
                     "the agent's invocations")
    finally:
        # What weston showed last, for a failure: it is gone before the
        # harness takes its own picture.
        run.desktop.screenshot(f"{run.out}/weston.png")
        stop(weston)


@case
def wayland_plugin_missing(run):
    # Qt's Wayland plugins hidden (a copy of the platform plugins without
    # them over their folder), in a Wayland session with a compositor's
    # socket: with an X display the window opens there; without one the
    # installer says what is missing in one line.
    plugins = subprocess.run(["/usr/lib/qt6/bin/qtpaths6", "--query", "QT_INSTALL_PLUGINS"],
                             capture_output=True, text=True, check=True).stdout.strip()
    platforms = f"{plugins}/platforms"
    kept = f"{run.scratch}/platforms"
    shutil.copytree(platforms, kept, ignore=shutil.ignore_patterns("libqwayland-*"))
    subprocess.run(["mount", "--bind", kept, platforms], check=True)
    try:
        expect(not glob.glob(f"{platforms}/libqwayland-*"), "the Wayland plugins are hidden")
        compositor = socket.socket(socket.AF_UNIX)
        compositor.bind(f"{run.runtime}/wayland-live")
        compositor.listen()
        wayland = {"QT_QPA_PLATFORM": None, "WAYLAND_DISPLAY": "wayland-live",
                   "XDG_SESSION_TYPE": "wayland"}
        window = run.start(env_changes=wayland)
        run.wait_ready()
        expect_equal(window.frame().name, TITLE, "the window on the X display")
        run.desktop.xdotool("key", "ctrl+q")
        expect_equal(window.wait_exit(5), 0, "exit status after Ctrl+Q")
        window.stop()

        alone = subprocess.run([run.app], env={**{k: v for k, v in run.env.items()
                                                   if k != "DISPLAY"}},
                               capture_output=True, text=True, timeout=scaled(30))
        expect_equal((alone.returncode, alone.stdout), (1, ""), "status and output without X")
        expect_equal(alone.stderr,
                     "Install Korvane needs a graphical display, and Qt's Wayland plugin is not "
                     "installed (Debian's qt6-wayland), and DISPLAY is not set.\n",
                     "the one line without X")
        compositor.close()
    finally:
        subprocess.run(["umount", platforms], check=True)
