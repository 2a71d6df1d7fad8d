"""What a screen reader finds in the window and does with it."""

import os
import subprocess
import threading
import time

from harness import (CLOSE, COPY, DONE, FAILED, FAILURE, FOOTER, HERE, INSTALL, MINIMIZE, OPEN,
                     PREMIERE_2026, READY, SELECT_ALL, TRY_AGAIN, case, expect, expect_equal, keeps,
                     wait_until)


def action_names(accessible):
    actions = accessible.queryAction()
    return [actions.getName(i) for i in range(actions.nActions)]


def accessible_press(accessible):
    """Presses a button as a screen reader does: its one "Press" action."""
    accessible.queryAction().doAction(action_names(accessible).index("Press"))


def on_show(window, name):
    """The button named `name` on show, once a walk of the window's tree
    finds it offering its one press, as a screen reader finds a button it can
    use: a walk that meets the tree changing finds nothing, and a screen still
    on its way in may not offer it yet."""
    from gi.repository import GLib

    def offered():
        try:
            return next((a for a in window.accessibles() if a.name == name
                         and a.getRoleName() == "push button"
                         and action_names(a).count("Press") == 1), None)
        except GLib.GError:
            return None  # gone while it was read

    return wait_until(offered, bool, f"button {name!r} on show, offering its press")


@case
def screen_reader(run):
    """What a screen reader finds in the window and does with it, through the
    accessibility tree alone."""
    import pyatspi
    run.applications(PREMIERE_2026)
    run.agent("fails_once.sh")
    opened = run.opener()
    window = run.start()

    def look():
        """(role, name, value, action names, enabled) of each element on show;
        empty when an element went while it was read, as a screen on its way
        out goes (it is read again next time)."""
        from gi.repository import GLib
        elements = []
        try:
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
        except GLib.GError:
            return []
        return elements

    def bar_value(elements):
        return next((e[2] for e in elements if e[0] == "progress bar"), None)

    # During the intro the bar fills while the screen area is still
    # transparent: nothing of the ready screen is on show, and the bar, whose
    # fill is no install's progress yet, reads empty.
    intro = []

    def look_through_intro():
        elements = look()
        if bar_value(elements) is not None and bar_value(elements) < 1:
            intro.append(elements)
        return elements

    wait_until(look_through_intro, lambda elements: any(e[1] == FOOTER for e in elements),
               "footer", timeout=60)
    expect(intro, "the intro was seen under way")
    for elements in intro:
        shown = [e[1] for e in elements]
        expect(INSTALL not in shown and FOOTER not in shown,
               f"before the reveal only the bar and the window buttons show: {shown}")
    expect(all(bar_value(elements) == 0 for elements in intro),
           f"the bar reads 0 through the intro: {[bar_value(elements) for elements in intro]}")

    window.wait_still()  # the screen and the footer rise and fade in
    on_show(window, INSTALL)
    elements = wait_until(look, bool, "a whole look at the ready screen")
    bar = next(e for e in elements if e[0] == "progress bar")
    expect_equal(bar[2], 1.0, "the full bar's value on the ready screen")
    buttons = [e for e in elements if e[0] == "push button"]
    expect_equal(sorted(e[1] for e in buttons), sorted([CLOSE, INSTALL, MINIMIZE]),
                 "the buttons on offer (the zoom button does nothing and is left out)")
    for role, name, value, actions, enabled in buttons:
        expect(enabled and actions.count("Press") == 1,
               f"{name!r} is an enabled button with one press action: {actions}")

    accessible_press(on_show(window, INSTALL))
    window.wait_for_text(FAILED)
    window.wait_still()  # the failed screen's entrance
    # Looked at once its buttons have come, as a screen reader's user comes to them.
    opener, try_again = on_show(window, OPEN), on_show(window, TRY_AGAIN)
    elements = wait_until(look, bool, "a whole look at the failed screen")
    expect(("heading", FAILED) in [(e[0], e[1]) for e in elements],
           f"the failed screen's heading is a heading: {elements}")
    buttons = {e[1]: e for e in elements if e[0] == "push button"}
    for name in (TRY_AGAIN, OPEN):
        expect(name in buttons and buttons[name][3].count("Press") == 1,
               f"{name!r} is a button with one press action: {buttons.get(name)}")

    accessible_press(opener)
    wait_until(opened, bool, "call of the opener after the first press", timeout=5)
    expect_equal(opened(), ["file://" + run.package_path()], "what the first press opened")
    # "Try again" sends the failed screen on its way out as the ready screen
    # comes in; its buttons, still offering their press to a screen reader
    # while it fades, take no more presses.
    # The press on the opener goes right after the one on "Try again", so that
    # the screen reader's two calls reach the window in that order; on a busy
    # machine the screen may still have gone before the second, its press with
    # it, and nothing is opened either way.
    accessible_press(try_again)
    from gi.repository import GLib
    try:
        if "Press" in action_names(opener):
            accessible_press(opener)
    except GLib.GError:
        pass  # the screen and its button already gone
    wait_until(window.names, lambda names: READY in names, "ready screen coming in")
    keeps(opened, ["file://" + run.package_path()],
          "what was opened after a press on the screen on its way out", seconds=0.5)

    # The second install works: the done screen's heading is a heading too.
    window.wait_still()  # the ready screen's entrance
    accessible_press(on_show(window, INSTALL))
    window.wait_for_text(DONE)
    wait_until(look, lambda elements: ("heading", DONE) in [(e[0], e[1]) for e in elements],
               "the done screen's heading as a heading")


@case
def screen_reader_focus_follows(run):
    """A screen reader that focuses Install and presses it finds the focus,
    after the install, on the failed screen's Try again, and hears how the
    install ended with it; a button pressed while the focus is elsewhere
    leaves the focus there."""
    import pyatspi
    run.applications(PREMIERE_2026)
    run.agent("fails_once.sh")
    window = run.start()
    run.wait_ready()

    def focused():
        return next((a for a in window.accessibles()
                     if a.getState().contains(pyatspi.STATE_FOCUSED)), None)

    # As a screen reader's user finds it: the window active.
    wait_until(lambda: window.accessibles()[0].getState().contains(pyatspi.STATE_ACTIVE), bool,
               "the window active")
    install = on_show(window, INSTALL)
    install.queryComponent().grabFocus()
    wait_until(lambda: focused() and focused().name, lambda name: name == INSTALL,
               "the focus on Install")
    accessible_press(install)
    # One look at the focused element: the focus may move between two.
    landed = wait_until(lambda: (lambda on: on and (on.name, on.description))(focused()),
                        lambda seen: seen and seen[0] == TRY_AGAIN, "the focus on Try again")
    expect_equal(landed, (TRY_AGAIN, f"{FAILED}. {FAILURE}"),
                 "the focused button and what a screen reader hears with it")
    # Try again pressed with the focus on the window's Close button.
    close = on_show(window, CLOSE)
    close.queryComponent().grabFocus()
    wait_until(window.focused, lambda name: name == CLOSE, "the focus on Close")
    accessible_press(on_show(window, TRY_AGAIN))
    window.wait_for_text(READY)
    window.wait_still()
    expect_equal(window.focused(), CLOSE, "the focus on the ready screen")


@case
def bar_speaks_its_progress(run):
    """What a screen reader hears of the bar: nothing of the intro's fill, the
    full bar once at the reveal, then over one install its progress about
    twice a second while it moves and where it ended; never the same value
    twice in a row. Heard where a listener hears it, each event a little
    after it was told (a busy machine may deliver two together), so the pace
    is judged over the whole install; the half second itself is pinned by the
    announcer's unit test."""
    run.applications(PREMIERE_2026)
    run.agent("slow.sh")
    # Listening before the installer starts, as a screen reader already running is.
    listener = subprocess.Popen(
        ["/usr/bin/python3", "-B", f"{HERE}/listen.py", "object:property-change:accessible-value"],
        stdout=subprocess.PIPE, text=True, env=dict(os.environ, DISPLAY=run.desktop.display))
    heard = []
    reader = threading.Thread(target=lambda: heard.extend(iter(listener.stdout.readline, "")))

    def bar_events(since=0.0):
        """(time, value) of each value event of the bar heard from `since` on."""
        events = [line.rstrip("\n").split("\t") for line in list(heard)]
        return [(float(at), float(value)) for at, _, role, _, value in events
                if role == "progress bar" and float(at) >= since]

    try:
        expect_equal(listener.stdout.readline().strip(), "listening", "the listener's first word")
        reader.start()
        window = run.start()
        run.wait_ready()
        # The full bar, told as the screen comes in.
        wait_until(bar_events, bool, "the value event of the reveal")
        pressed = time.monotonic()
        window.click(INSTALL)
        window.wait_for_text(DONE, timeout=20)
        done = time.monotonic()
        bar = wait_until(lambda: bar_events(pressed), lambda bar: bar and bar[-1][1] == 1.0,
                         "value event of the full bar")
        # Nothing more is said of the bar at rest.
        keeps(lambda: len(bar_events(pressed)), len(bar), "the number of value events at rest", 1)
        before = [event for event in bar_events() if event[0] < pressed]
    finally:
        listener.terminate()
        listener.wait(5)
        if reader.is_alive():
            reader.join(5)
    expect_equal([value for _, value in before], [1.0],
                 "the values heard before Install was pressed (none of the intro's fill)")
    print(f"{len(bar)} value events over {done - pressed:.1f} s: {bar}")
    expect(all(a != b for (_, a), (_, b) in zip(bar, bar[1:])),
           f"no value heard twice in a row: {bar}")
    # About two a second while the bar moves, from the first to the last.
    span = bar[-1][0] - bar[0][0]
    expect(len(bar) >= 3 and span / (len(bar) - 1) >= 0.45,
           f"no more than two events a second, on average: {bar}")
    expect(len(bar) - 1 >= span, f"at least one event a second: {bar}")


@case
def copy_menu_heard(run):
    """The drawn copy menu as a screen reader has it: the menu named, the
    focus on each entry as the arrows reach it (heard as focus events), back
    on the message at Escape or a choice; an entry that can do nothing not
    offered; each entry that can pressed through the accessibility tree,
    what it copies read back from the clipboard."""
    run.applications(PREMIERE_2026)
    run.failing_agent("Error: Premiere Pro is running.\n")
    message = "The install did not finish. Error: Premiere Pro is running."
    window = run.start()
    run.wait_ready()
    window.click(INSTALL)
    window.wait_for_text(message)
    window.wait_still()
    listener = subprocess.Popen(["/usr/bin/python3", "-B", f"{HERE}/listen.py", "focus:"],
                                stdout=subprocess.PIPE, text=True,
                                env=dict(os.environ, DISPLAY=run.desktop.display))
    heard = []
    reader = threading.Thread(target=lambda: heard.extend(iter(listener.stdout.readline, "")))
    try:
        expect_equal(listener.stdout.readline().strip(), "listening", "the listener's first word")
        reader.start()

        def focus_heard():
            """(role, name) of each focus event heard so far."""
            return [tuple(line.split("\t")[2:4]) for line in list(heard)]

        def keys_heard(keys, expected):
            """Presses the keys; what is heard of them is `expected`, in full."""
            before = len(focus_heard())
            for key in keys:
                run.desktop.xdotool("key", key)
            wait_until(lambda: focus_heard()[before:], lambda new: len(new) >= len(expected),
                       f"{len(expected)} focus events after {keys}", timeout=5)
            keeps(lambda: focus_heard()[before:], expected, f"what is heard after {keys}", 0.3)

        def entry(name):
            return wait_until(lambda: next((a for a in window.accessibles()
                                            if a.name == name and a.getRoleName() == item), None),
                              bool, f"the menu's {name!r}")

        item, text = "menu item", "label"
        from cases.keyboard import focus_ring_shown  # keyboard's cases import these
        # A click on the message gives it the focus without a ring; a screen
        # reader's SetFocus on it then shows the ring, the focus being there
        # already.
        shown = window.wait_for_text(message)
        run.desktop.xdotool("mousemove", str(shown.x + 40), str(shown.y + shown.height // 2),
                            "click", "1")
        wait_until(window.focused, lambda name: name == message, "the focus on the message")
        expect(not focus_ring_shown(run, shown, False), "no ring after a click on the message")
        next(a for a in window.accessibles() if a.name == message).queryComponent().grabFocus()
        expect(focus_ring_shown(run, shown, True), "the ring at a screen reader's SetFocus")
        # Nothing selected: Copy is left out, the keys point at Select All,
        # and Down finds nothing else.
        keys_heard(["Menu"], [(item, SELECT_ALL)])
        menu = wait_until(lambda: next((a for a in window.accessibles()
                                        if a.getRoleName() == "popup menu"), None),
                          bool, "the menu on show")
        expect_equal(menu.name, "Edit", "the menu's name")
        entries = [(a.getRoleName(), a.name) for a in window.accessibles()
                   if a.getRoleName() == item]
        expect_equal(entries, [(item, SELECT_ALL)], "the entries offered without a selection")
        expect_equal(action_names(entry(SELECT_ALL)).count("Press"), 1, "Select All's Press")
        before = len(focus_heard())
        accessible_press(entry(SELECT_ALL))
        wait_until(lambda: focus_heard()[before:], lambda new: new == [(text, message)],
                   "the focus back on the message after Select All", timeout=5)
        # With the whole message selected, the arrows go through both.
        keys_heard(["Menu"], [(item, COPY)])
        keys_heard(["Down"], [(item, SELECT_ALL)])
        keys_heard(["Down"], [(item, COPY)])
        keys_heard(["Up"], [(item, SELECT_ALL)])
        keys_heard(["Escape"], [(text, message)])
        keys_heard(["Menu"], [(item, COPY)])
        before = len(focus_heard())
        accessible_press(entry(COPY))
        wait_until(lambda: focus_heard()[before:], lambda new: new == [(text, message)],
                   "the focus back on the message after Copy", timeout=5)
        expect_equal(run.desktop.selection("clipboard", lambda copied: copied == message),
                     message, "the clipboard after the menu's Select All and Copy")
    finally:
        listener.terminate()
        listener.wait(5)
        if reader.is_alive():
            reader.join(5)
