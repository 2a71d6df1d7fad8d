"""The buttons, whatever hand uses them: "Open with Creative Cloud" by the
mouse, and every button of every screen by the mouse, the keyboard and a
screen reader alike, and by a hurried hand: a double click, and Space after a
click on the background."""

import os
import subprocess
import time

from cases.accessibility import accessible_press, on_show
from cases.keyboard import press_keys
from harness import (DONE, FAILED, INSTALL, OPEN, PREMIERE_2026, READY, TRY_AGAIN, WORKING, case,
                     expect, expect_equal, keeps, poll, scaled, wait_unchanged, wait_until)


def screen_of(names):
    """Which screen the window shows, by the texts on show."""
    for screen, text in (("failed", FAILED), ("done", DONE), ("ready", READY),
                         ("working", WORKING)):
        if text in names:
            return screen
    return None


def names_on_show(window, timeout=2):
    """The names on show, read again while a walk finds the tree changing
    under it."""
    return poll(window.names, bool, timeout)[0]


def minimised(run, window):
    """Whether the window manager holds the installer's window iconified."""
    found = subprocess.run(["xdotool", "search", "--pid", str(window.process.pid)],
                           env=run.desktop.env, capture_output=True, text=True).stdout.split()
    for wid in found:
        state = subprocess.run(["xprop", "-id", wid, "WM_STATE"], env=run.desktop.env,
                               capture_output=True, text=True).stdout
        if "Iconic" in state:
            return True
    return False


def effect_seen(run, window, opened):
    """What a user can tell of the window now: whether the process ended and
    how, whether the window is minimised, how often the package was handed to
    the opener and which screen shows; None while the window cannot be read
    (its tree changing under every walk, on a busy machine)."""
    status = window.process.poll()
    if status is not None:
        return {"exit status": status, "opened": len(opened())}
    if minimised(run, window):
        return {"minimised": True, "opened": len(opened())}
    screen = screen_of(names_on_show(window))
    if screen is None:
        return None
    return {"minimised": False, "opened": len(opened()), "screen": screen}


def settled_effect(run, window, opened, before, timeout=10):
    """The effect once it has stopped changing for a second, or what is seen
    when the time is up."""
    seen = [effect_seen(run, window, opened), time.monotonic(), False]

    def look():
        now = effect_seen(run, window, opened)
        if now is not None and now != seen[0]:
            seen[:2] = now, time.monotonic()
        seen[2] = now is not None
        return seen[0]

    def settled(effect):
        return seen[2] and effect != before and time.monotonic() - seen[1] >= scaled(1)

    return poll(look, settled, timeout, interval=0.1)[0]


def buttons_at_rest(window):
    """The buttons on show once they stand still: a new screen rises into
    place as it fades in, and takes no click of the mouse until it is in (the
    rise's last point is 0.33 s in; two looks alike 0.15 s apart come after
    0.4 s)."""
    return wait_unchanged(
        lambda: [(e.name, e.x, e.y) for e in window.shown() if e.role == "push button"],
        "buttons at rest")


@case
def open_with_creative_cloud_by_mouse(run):
    """With the package present: a click opens it once, two clicks twice, a
    press dragged off opens nothing; the label dims while held; the window
    never moves."""
    run.applications(PREMIERE_2026)
    run.failing_agent("Error: Premiere Pro is running.\n")
    opened = run.opener()
    window = run.start()
    run.wait_ready()
    window.click(INSTALL)
    window.wait_for_text(FAILED)
    buttons_at_rest(window)
    placed = window.position()
    button = window.button(OPEN)
    expect(os.path.isfile(run.package_path()), f"the build has its package at {run.package_path()}")
    url = "file://" + run.package_path()

    def opened_after(count, what):
        wait_until(opened, lambda calls: len(calls) >= count,
                   f"{count} calls of the opener after {what}", timeout=5)
        keeps(opened, [url] * count, f"what was opened after {what}", 0.5)

    centre = (button.x + button.width // 2, button.y + button.height // 2)
    run.desktop.xdotool("mousemove", *map(str, centre), "click", "1")
    opened_after(1, "one click")
    # Two more, quick enough to make a double click.
    run.desktop.xdotool("mousemove", str(button.x + 3), str(centre[1]), "click", "--repeat", "2",
                        "--delay", "120", "1")
    opened_after(3, "a double click")
    # Held: the label dims; dragged 60 by 40 points off and let go elsewhere:
    # nothing is opened and the window stays.
    label = (button.x, button.y, button.width, button.height)

    def brightest(pixels):
        return max(sum(pixels[i:i + 3]) for i in range(0, len(pixels), 3))

    resting = brightest(run.desktop.pixels(*label))
    run.desktop.xdotool("mousemove", *map(str, centre), "mousedown", "1")
    held, _ = poll(lambda: brightest(run.desktop.pixels(*label)),
                   lambda held: held < resting * 0.7, 2, interval=0)
    expect(held < resting * 0.7, f"the label dims while held: brightest {held}, resting {resting}")
    moves = []
    for step in range(1, 7):
        moves += ["sleep", "0.03", "mousemove", str(centre[0] + 60 * step // 6),
                  str(centre[1] + 40 * step // 6)]
    run.desktop.xdotool(*moves, "sleep", "0.05", "mouseup", "1")
    keeps(opened, [url] * 3, "what was opened after a press dragged off", 0.5)
    expect_equal(window.position(), placed, "the window after the clicks and the drag")
    expect_equal(screen_of(window.names()), "failed", "the screen after it all")


def arrive(run, screen):
    """A fresh window on `screen`, reached by the mouse, with nothing yet
    asked of the agent or the opener."""
    if run.window:
        run.window.stop()
    for log in (run.agent_log, f"{run.scratch}/opened.log"):
        if os.path.exists(log):
            os.remove(log)
    window = run.start()
    run.wait_ready()
    if screen != "ready":
        window.click(INSTALL)
        window.wait_for(lambda shown: screen_of([e.name for e in shown]) == screen,
                        f"the {screen} screen")
        buttons_at_rest(window)
    return window


def furnish(run, screen):
    """The fixtures that lead to `screen`, where every button is tried: a
    Premiere Pro, and an agent that gets there and stays long enough."""
    run.applications(PREMIERE_2026)
    if screen == "failed":
        run.failing_agent("Error: Premiere Pro is running.\n")
    else:
        run.agent("stays.sh" if screen == "working" else "succeeds.sh")


def by_mouse(run, window, name):
    window.click(name)


def tab_to(run, window, name):
    """Tab until the button has the focus."""
    for _ in range(8):
        if window.focused() == name:
            break
        press_keys(run, window, "Tab")
    expect_equal(window.focused(), name, "the focus after Tabs")


def by_keyboard(run, window, name):
    """Tab until the button has the focus, then Space."""
    tab_to(run, window, name)
    run.desktop.xdotool("key", "space")


def by_screen_reader(run, window, name):
    accessible_press(on_show(window, name))


WAYS = {"a mouse click": by_mouse, "Tab and Space": by_keyboard,
        "the accessibility Press": by_screen_reader}


def every_button_three_ways(run, screen):
    """Every button found in the accessibility tree of `screen`, used each
    way in a fresh window: each way has the same effect, and has one."""
    furnish(run, screen)
    opened = run.opener()
    window = arrive(run, screen)
    names = wait_until(lambda: [e.name for e in window.shown() if e.role == "push button"], bool,
                       f"buttons on the {screen} screen")
    differ = []
    for name in names:
        effects = {}
        for way, use in WAYS.items():
            window = arrive(run, screen)
            before = wait_until(lambda: effect_seen(run, window, opened), bool,
                                "a look at the window")
            use(run, window, name)
            effects[way] = settled_effect(run, window, opened, before)
            expect(effects[way] != before, f"{name!r} by {way} did something: still {before}")
        print(f"{screen}: {name!r}: {effects}")
        if len({repr(effect) for effect in effects.values()}) != 1:
            differ.append(f"{name!r}: {effects}")
    expect(not differ, "the three ways differ:\n" + "\n".join(differ))


# A fresh window for each way of using each button.
@case(timeout=300)
def ready_buttons_three_ways(run):
    every_button_three_ways(run, "ready")


# A fresh window for each way of using each button.
@case(timeout=300)
def working_buttons_three_ways(run):
    every_button_three_ways(run, "working")


# A fresh window for each way of using each button.
@case(timeout=300)
def failed_buttons_three_ways(run):
    every_button_three_ways(run, "failed")


# A fresh window for each way of using each button.
@case(timeout=300)
def done_buttons_three_ways(run):
    every_button_three_ways(run, "done")


def pressed_twice(clicked, before):
    """What a double click must do, given what a click does: press the button
    twice where it stays on screen, once where its press changes the screen
    (the next screen takes no click while it comes in)."""
    stays = "screen" in clicked and clicked.get("screen") == before.get("screen")
    return dict(clicked, opened=2 * clicked["opened"]) if stays else clicked


def pressed_nothing(clicked, before):
    return before


def by_double_click(run, window, name):
    """Two clicks 90 ms apart where the button stands, as a hurried hand's."""
    button = window.button_at_rest(name)
    run.desktop.xdotool("mousemove", str(button.x + button.width // 2),
                        str(button.y + button.height // 2), "click", "--repeat", "2",
                        "--delay", "90", "1")


def by_keyboard_after_a_click_away(run, window, name):
    """Tab until the button has the focus, a click on the background (the
    dot field at the window's top right), then Space."""
    tab_to(run, window, name)
    x, y = window.position()
    run.desktop.xdotool("mousemove", str(x + 650), str(y + 30), "click", "1")
    wait_until(window.focused, lambda focused: focused is None, "the focus gone after the click")
    run.desktop.xdotool("key", "space")


HURRIED_WAYS = {"a double click": (by_double_click, pressed_twice),
                "Tab, a click on the background, then Space":
                    (by_keyboard_after_a_click_away, pressed_nothing)}


def installs(run):
    return sum(call[0] == "--install" for call in run.calls())


def every_button_hurried(run, screen):
    """Every button found in the accessibility tree of `screen`, clicked once
    and then used each hurried way, each in a fresh window: each way has the
    effect it must have beside the click's (HURRIED_WAYS), and starts as many
    installs as it must."""
    furnish(run, screen)
    opened = run.opener()
    window = arrive(run, screen)
    names = wait_until(lambda: [e.name for e in window.shown() if e.role == "push button"], bool,
                       f"buttons on the {screen} screen")
    wrong = []
    for name in names:
        window = arrive(run, screen)
        before = wait_until(lambda: effect_seen(run, window, opened), bool, "a look at the window")
        installed = installs(run)
        by_mouse(run, window, name)
        clicked = settled_effect(run, window, opened, before), installs(run) - installed
        effects = {"a mouse click": clicked}
        for way, (use, expected) in HURRIED_WAYS.items():
            window = arrive(run, screen)
            before = wait_until(lambda: effect_seen(run, window, opened), bool,
                                "a look at the window")
            installed = installs(run)
            use(run, window, name)
            wanted = expected(clicked[0], before), clicked[1] if expected is pressed_twice else 0
            if wanted[0] == before:
                # Nothing must happen: what is seen for a while, unless it changes.
                seen, changed = poll(lambda: effect_seen(run, window, opened),
                                     lambda now: now is not None and now != before, 1.5,
                                     interval=0.1)
                effects[way] = seen if changed else before, installs(run) - installed
            else:
                effects[way] = (settled_effect(run, window, opened, before),
                                installs(run) - installed)
            if effects[way] != wanted:
                wrong.append(f"{name!r} by {way}: {effects[way]}, where it must be {wanted}")
        print(f"{screen}: {name!r}: {effects}")
    expect(not wrong, "the hurried ways do what they must not:\n" + "\n".join(wrong))


# A fresh window for each way of using each button.
@case(timeout=300)
def ready_buttons_hurried(run):
    every_button_hurried(run, "ready")


# A fresh window for each way of using each button.
@case(timeout=300)
def working_buttons_hurried(run):
    every_button_hurried(run, "working")


# A fresh window for each way of using each button.
@case(timeout=300)
def failed_buttons_hurried(run):
    every_button_hurried(run, "failed")


# A fresh window for each way of using each button.
@case(timeout=300)
def done_buttons_hurried(run):
    every_button_hurried(run, "done")


@case
def try_again_clicked_twice(run):
    """The failed screen with a one-line message: two clicks on Try again,
    90 ms apart and then 50 ms apart, where Install comes in under the
    pointer: the ready screen each time, and no install."""
    run.applications(PREMIERE_2026)
    run.failing_agent("Error: Premiere Pro is running.\n")
    window = run.start()
    run.wait_ready()
    for apart in (90, 50):
        window.click(INSTALL)
        window.wait_for_text(FAILED)
        tried = installs(run)
        button = window.button_at_rest(TRY_AGAIN)
        at = (button.x + button.width // 2, button.y + button.height // 2)
        run.desktop.xdotool("mousemove", *map(str, at), "click", "--repeat", "2", "--delay",
                            str(apart), "1")
        window.wait_for_text(READY)
        install = window.button_at_rest(INSTALL)
        expect(install.x <= at[0] < install.x + install.width and
               install.y <= at[1] < install.y + install.height,
               f"Install {install} came in under the clicks at {at}")
        keeps(lambda: (installs(run), screen_of(window.names())), (tried, "ready"),
              f"the installs and the screen after two clicks {apart} ms apart", 1)
