"""The keyboard: Tab, Space and Return through the screens, the focus ring, the
quit keys mid-install."""

import time

from cases.accessibility import accessible_press
from harness import (DONE, FAILED, FOOTER, PREMIERE_2026, case, closes_while_agent_runs, expect,
                     expect_equal)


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


@case
def keyboard_installs(run):
    run.applications(PREMIERE_2026)
    run.agent("succeeds.sh")
    window = run.start()
    run.wait_ready()
    install = window.button("Install")
    # Install is no default button: Return alone presses nothing.
    expect_equal(press_keys(run, window, "Return"), [None], "the focus after Return")
    expect(not focus_ring_shown(run, install, False), "no focus ring before Tab")
    expect_equal(press_keys(run, window, "Tab"), ["Install"], "the focus after the first Tab")
    # Tab, taken after Return, found Install on a ready screen still in place.
    expect(run.calls() == [] and "Install" in window.names(), "Return pressed nothing")
    expect(focus_ring_shown(run, install, True), "Install shows its focus ring")
    run.desktop.xdotool("key", "space")
    window.wait_for_text(DONE)
    expect_equal(run.calls(), [["--install", run.package_path()], ["--list", "all"]],
                 "the agent's invocations")


@case
def keyboard_tries_again(run):
    run.applications(PREMIERE_2026)
    run.agent("fails_once.sh")
    window = run.start()
    run.wait_ready()
    press_keys(run, window, "Tab", "space")
    window.wait_for_text(FAILED)
    try_again = window.button("Try again")
    window.wait_still()  # the failed screen's entrance
    # A new screen puts the focus nowhere; Tab goes through its buttons and
    # the message below them, then the window's, and round again. The greyed
    # zoom button takes no focus.
    expect_equal(window.focused(), None, "the focus on the new screen")
    message = ("The install did not finish. "
               "Error: signature <b>bad</b><br><br><br><br><br><br> Code 42")
    expect_equal(press_keys(run, window, *["Tab"] * 6, "shift+Tab", "Tab"),
                 ["Try again", "Open with Creative Cloud", message, "Close", "Minimize",
                  "Try again", "Minimize", "Try again"], "the focus after each Tab and Shift+Tab")
    expect(focus_ring_shown(run, try_again, True), "Try again shows its focus ring")
    # A mouse click leaves no ring behind, though Try again keeps the focus.
    heading = window.wait_for_text(FAILED)
    run.desktop.xdotool("mousemove", str(heading.x + 10), str(heading.y + heading.height // 2),
                        "click", "1")
    expect(not focus_ring_shown(run, try_again, False), "no focus ring after a mouse click")
    expect_equal(window.focused(), "Try again", "the focus after the mouse click")
    expect_equal(press_keys(run, window, "space"), [None], "the focus after Space")
    window.wait_for_text("Adds the Korvane panel to Adobe Premiere Pro 2026.")
    expect_equal(run.calls(), [["--install", run.package_path()], ["--list", "all"]],
                 "Space on Try again tried again and started nothing")


def every_accessible(window):
    """Every accessible of the window, on show or not, as a screen reader may
    walk the tree."""
    found = []

    def walk(accessible):
        found.append(accessible)
        for child in accessible:
            walk(child)

    walk(next(a for a in window.accessibles() if a.getRoleName() == "frame"))
    return found


@case
def intro_takes_no_press(run):
    """Space, Tab and a screen reader's press while the intro plays: Tab goes
    round the window's own buttons, nothing starts, and the bar fills on."""
    run.applications(PREMIERE_2026)
    run.agent("succeeds.sh")
    window = run.start()
    frame = window.frame()

    def bar_value():
        bar = next((a for a in window.accessibles() if a.getRoleName() == "progress bar"), None)
        return bar.queryValue().currentValue if bar else None

    def bright_letters():
        """How many pixels are bright on a row through the bar's top letters,
        above the caret's reach."""
        row = run.desktop.pixels(frame.x + 28, frame.y + 40, 300, 1)
        return sum(1 for i in range(0, len(row), 3) if min(row[i:i + 3]) > 200)

    window.wait_for(lambda shown: 0 < (bar_value() or 0) < 1, "the intro under way")
    fills = [bright_letters()]
    run.desktop.xdotool("key", "space", "Tab", "Tab", "Tab")
    focused = window.focused()
    install = next(a for a in every_accessible(window) if a.name == "Install")
    accessible_press(install)
    value = bar_value()
    expect(value < 1, f"the presses came while the intro played (the bar's value {value})")
    # Round the window's buttons: Close, Minimize and Close again.
    expect_equal(focused, "Close", "the focus after three Tabs during the intro")
    while FOOTER not in window.names():
        fills.append(bright_letters())
    fills.append(bright_letters())
    # An install started during the intro would show its working screen now.
    expect(run.calls() == [] and "Install" in window.names(),
           f"nothing started; the ready screen shows {window.names()}")
    expect(fills == sorted(fills) and fills[-1] > fills[0],
           f"the bar's letters only grow brighter over the intro: {fills}")


@case
def quit_keys_while_agent_runs(run):
    run.applications(PREMIERE_2026)
    run.agent("slow.sh")
    # The platform's standard keys for quitting and for closing, on Linux.
    for key in ("ctrl+q", "ctrl+w"):
        closes_while_agent_runs(run, lambda window: run.desktop.xdotool("key", key), key)
