"""The keyboard: Tab, Space and Return through the screens, the focus that
follows them and the ring, the intro that takes no press, the quit keys
mid-install."""

import os

from cases.accessibility import accessible_press
from harness import (CLOSE, DONE, DONE_INSTRUCTION, FAILED, FAILS_ONCE, FAILURE, FINISH, FOOTER,
                     INSTALL, MINIMIZE, OPEN, PREMIERE_2026, READY, TRY_AGAIN, case,
                     closes_while_agent_runs, expect, expect_equal, keeps, poll, wait_until)


def focus_ring_shown(run, button, expected):
    """Whether the focus ring is drawn around the button, given a moment to
    become what is expected: bone 4 points left of the button, inside the
    2-point outline that lies 3 points outside its shape."""
    def shown():
        red, green, blue = run.desktop.pixels(button.x - 4, button.y + button.height // 2, 1, 1)
        return min(red, green, blue) > 200

    return poll(shown, lambda seen: seen == expected, 2)[0]


def press_keys(run, window, *keys):
    """Presses each key in turn; the name of the element that has the focus
    after each, read once it has moved (or a second later)."""
    focused = []
    for key in keys:
        before = window.focused()
        run.desktop.xdotool("key", key)
        after, _ = poll(window.focused, lambda after: after != before, 1)
        focused.append(after)
    return focused


def focus_lands_on(run, window, name, description=None):
    """Waits for the focus to come to the button `name` on a new screen, with
    its ring, and for a screen reader to hear `description` with it, where
    one is given."""
    import pyatspi
    wait_until(window.focused, lambda focused: focused == name, f"the focus on {name!r}")
    window.wait_still()  # the screen's entrance
    expect(focus_ring_shown(run, window.button(name), True), f"{name!r} shows its focus ring")
    if description is not None:
        heard = next(a.description for a in window.accessibles()
                     if a.getState().contains(pyatspi.STATE_FOCUSED))
        expect_equal(heard, description, f"what a screen reader hears with {name!r}")


@case
def keyboard_installs(run):
    run.applications(PREMIERE_2026)
    run.agent("succeeds.sh")
    window = run.start()
    run.wait_ready()
    install = window.button(INSTALL)
    # The reveal gives no focus; Install is no default button: Return alone
    # presses nothing.
    expect_equal(press_keys(run, window, "Return"), [None], "the focus after Return")
    expect(not focus_ring_shown(run, install, False), "no focus ring before Tab")
    expect_equal(press_keys(run, window, "Tab"), [INSTALL], "the focus after the first Tab")
    # Tab, taken after Return, found Install on a ready screen still in place.
    expect(run.calls() == [] and INSTALL in window.names(), "Return pressed nothing")
    expect(focus_ring_shown(run, install, True), "Install shows its focus ring")
    # Space: the focus waits out the working screen, which has no button,
    # and lands on Done, where the user goes on with Space alone.
    run.desktop.xdotool("key", "space")
    focus_lands_on(run, window, FINISH, f"{DONE}. {DONE_INSTRUCTION}")
    run.desktop.xdotool("key", "Return", "KP_Enter")
    keeps(lambda: window.process.poll(), None, "the window after Return and Enter on Done", 0.5)
    run.desktop.xdotool("key", "space")
    expect_equal(window.wait_exit(5), 0, "exit status after Space on Done")
    expect_equal(run.calls(), [["--install", run.package_path()], ["--list", "all"]],
                 "the agent's invocations")


@case
def keyboard_tries_again(run):
    run.applications(PREMIERE_2026)
    run.agent("fails_once.sh")
    window = run.start()
    run.wait_ready()
    press_keys(run, window, "Tab", "space")
    focus_lands_on(run, window, TRY_AGAIN, f"{FAILED}. {FAILURE}")
    run.desktop.xdotool("key", "Return", "KP_Enter")
    keeps(lambda: window.names().count(FAILED), 1, "the failed screen after Return and Enter", 0.5)
    # From Try again, Tab goes through the other button and the message below
    # them, then the window's, and round again. The greyed zoom button takes
    # no focus.
    expect_equal(press_keys(run, window, *["Tab"] * 5, "shift+Tab", "Tab"),
                 [OPEN, FAILS_ONCE, CLOSE, MINIMIZE, TRY_AGAIN, MINIMIZE, TRY_AGAIN],
                 "the focus after each Tab and Shift+Tab")
    # Space alone tries again, and Space alone installs again.
    run.desktop.xdotool("key", "space")
    focus_lands_on(run, window, INSTALL, "")
    run.desktop.xdotool("key", "space")
    focus_lands_on(run, window, FINISH, f"{DONE}. {DONE_INSTRUCTION}")
    expect_equal(run.calls(), [["--install", run.package_path()], ["--list", "all"]] * 2,
                 "two installs by Space")


@case
def click_gives_no_focus(run):
    """A mouse click on a button that had the keyboard's focus, Install and
    then Try again, leaves the next screen without one, so that a stray Space
    presses nothing; a click on the background takes the focus, ring and all,
    so that Space presses nothing there either."""
    run.applications(PREMIERE_2026)
    run.agent("fails_once.sh")
    window = run.start()
    run.wait_ready()
    one_install = [["--install", run.package_path()], ["--list", "all"]]
    expect_equal(press_keys(run, window, "Tab"), [INSTALL], "the focus after Tab")
    window.click(INSTALL)
    window.wait_for_text(FAILED)
    window.wait_still()
    expect_equal(window.focused(), None, "the focus on the failed screen after the click")
    run.desktop.xdotool("key", "space")
    keeps(lambda: (run.calls(), FAILED in window.names()), (one_install, True),
          "the failed screen after a stray Space", 0.5)
    expect_equal(press_keys(run, window, "Tab"), [TRY_AGAIN], "the focus after Tab")
    try_again = window.button(TRY_AGAIN)
    expect(focus_ring_shown(run, try_again, True), "Try again shows its focus ring")
    heading = window.wait_for_text(FAILED)
    run.desktop.xdotool("mousemove", str(heading.x + 10), str(heading.y + heading.height // 2),
                        "click", "1")
    expect(not focus_ring_shown(run, try_again, False), "no focus ring after a mouse click")
    expect_equal(window.focused(), None, "the focus after the mouse click")
    run.desktop.xdotool("key", "space")
    keeps(lambda: (run.calls(), FAILED in window.names()), (one_install, True),
          "the failed screen after Space, the focus gone at a click", 0.5)
    expect_equal(press_keys(run, window, "Tab"), [TRY_AGAIN], "the focus after Tab again")
    expect(focus_ring_shown(run, try_again, True), "Try again shows its focus ring again")
    window.click(TRY_AGAIN)
    window.wait_for_text(READY)
    window.wait_still()
    expect_equal(window.focused(), None, "the focus on the ready screen after the click")
    run.desktop.xdotool("key", "space")
    keeps(run.calls, one_install, "the agent's invocations after a stray Space", 0.5)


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
    round the window's own buttons, nothing starts, and the bar fills on.
    Whether the presses came during the intro is read from the bar on the
    screen once they have been handled: the intro reveals the screen only
    0.15 s after its full bar has reached the screen, so a bar not yet full
    there then means the presses met the intro. (The bar's accessible value
    tells nothing of the intro.)"""
    run.applications(PREMIERE_2026)
    run.agent("succeeds.sh")

    def bright_letters():
        """How many pixels are bright on a row through the bar's top letters,
        above the caret's reach."""
        row = run.desktop.pixels(frame.x + 28, frame.y + 40, 300, 1)
        return sum(1 for i in range(0, len(row), 3) if min(row[i:i + 3]) > 200)

    def bar_full():
        """Whether the screen shows the bar full: the foot of its last letter,
        right of and below where the caret of the step before can reach."""
        foot = run.desktop.pixels(frame.x + 312, frame.y + 150, 3, 10)
        return any(min(foot[i:i + 3]) > 200 for i in range(0, len(foot), 3))

    # The intro lasts a second and a half: on a busy machine the presses may
    # be handled after it, which proves nothing, and a fresh window plays it
    # again.
    for attempt in range(1, 6):
        if run.window:
            run.window.stop()
        if os.path.exists(run.agent_log):
            os.remove(run.agent_log)
        window = run.start()
        frame = window.frame()
        # Found first, so that the presses follow one another closely.
        install = next(a for a in every_accessible(window) if a.name == INSTALL)
        fills = [wait_until(bright_letters, bool, "the bar's first step on the screen")]
        run.desktop.xdotool("key", "space", "Tab", "Tab", "Tab")
        accessible_press(install)
        # The keys are handled in order, and the press before what is asked
        # of the window after it: once the focus has taken the three Tabs,
        # all of them have been.
        focused = poll(window.focused, lambda name: name == CLOSE, 2)[0]
        met_the_intro = not bar_full()
        if met_the_intro:
            break
        print(f"attempt {attempt}: the presses were handled after the intro")
    expect(met_the_intro, "the bar not yet full on the screen once the presses were handled "
           f"(last, the focus on {focused!r}, the agent called {run.calls()})")
    # Round the window's buttons: Close, Minimize and Close again.
    expect_equal(focused, CLOSE, "the focus after three Tabs during the intro")
    while FOOTER not in window.names():
        fills.append(bright_letters())
    fills.append(bright_letters())
    expect(bar_full(), "the full bar on the screen after the reveal")
    # An install started during the intro would show its working screen now.
    expect(run.calls() == [] and INSTALL in window.names(),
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
