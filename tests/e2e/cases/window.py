"""The window and the pointer: presses dragged off the controls, drags on the
background, the long failure message scrolled, selected and copied, measured
on the picture and used from the keys, the close button mid-install."""

import os
import shutil

from harness import (AGENT_PATH, CLOSE, COPY, FAILURE, FOOTER, INSTALL, PREMIERE_2026,
                     SELECT_ALL, TRY_AGAIN, case, closes_while_agent_runs, expect, expect_equal,
                     failure_message, keeps, wait_until)


@case
def controls_keep_their_press(run):
    run.applications(PREMIERE_2026)
    run.agent("slow.sh")
    window = run.start()
    run.wait_ready()
    placed = window.position()
    # Pressed, moved off and released elsewhere: no click, and the window stays.
    for name in (CLOSE, INSTALL):
        button = window.button(name)
        run.desktop.drag(button.x + button.width // 2, button.y + button.height // 2, 0, 30)
        keeps(window.position, placed, f"the window after a press on {name} moved off it",
              seconds=0.3)
    expect(window.process.poll() is None and run.calls() == [] and INSTALL in window.names(),
           "neither press dragged off its button clicked it")
    # Pressed, moved 30 points along the button and released on it: a click.
    install = window.button(INSTALL)
    expect(install.width // 2 > 30, f"Install is wide enough to move 30 points on: {install}")
    run.desktop.drag(install.x + install.width // 2, install.y + install.height // 2, 30, 0)
    # The install it started, seen by its call of the agent: on a busy machine
    # the working screen may have come and gone before a look could find it.
    wait_until(run.calls, lambda calls: ["--install", run.package_path()] in calls,
               "the agent called to install after the press on Install")
    expect_equal(window.position(), placed, "the window after a press on Install moved 30 points")


@case
def background_drags(run):
    window = run.start()
    run.wait_ready()
    x, y = window.position()
    # On the dot field right of the column, where nothing takes the press.
    start = window.position()
    x, y = start[0] + 600, start[1] + 250
    for drags in range(1, 4):
        run.desktop.drag(x, y, 60, 0)
        x += 60
        to = (start[0] + 60 * drags, start[1])
        wait_until(window.position, lambda at: abs(at[0] - to[0]) <= 3 and abs(at[1] - to[1]) <= 3,
                   f"move of the window to {to}, 60 points a drag, after {drags} drags from {start}")


def long_failure(length):
    """The output of an agent whose failure message is `length` characters
    long, and that message, which ends with the words "the agent's last words"."""
    first = "Checking the package"
    last = "and these are the agent's last words."
    body = " ".join(f"Check {n} of the panel's manifest found a problem." for n in range(1, 100))
    second = body[:length - len(failure_message("")) - len(first) - len(last) - 2]
    second += " " + last
    return f"{first}\n{second}\n", failure_message(f"{first} {second}")


@case
def long_failure_message(run):
    output, message = long_failure(1400)
    expect_equal(len(message), 1400, "the message's length")
    run.failing_agent(output)
    window = run.start()
    run.wait_ready()
    placed = window.position()
    window.click(INSTALL)
    window.wait_for_text(message)
    window.wait_still()  # the failed screen's entrance
    shown = window.wait_for_text(message)
    try_again = window.button(TRY_AGAIN)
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
    window.wait_still()  # the wheel's glide
    scrolled = window.wait_for_text(message)
    expect(try_again.y - 14 <= scrolled.y + scrolled.height <= try_again.y - 10,
           f"the message scrolled to its end, just above the buttons: {scrolled}, {try_again}")
    expect_equal(window.button(TRY_AGAIN).y, try_again.y, "where Try again is after scrolling")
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


@case
def close_while_agent_runs(run):
    run.applications(PREMIERE_2026)
    run.agent("slow.sh")
    # The window's own close button, drawn at its top left.
    closes_while_agent_runs(run, lambda window: window.click(CLOSE), "the close button")


def text_rows(run, x, top, width, height):
    """For each row of the screen from `top` down, whether text is drawn on
    it between x and x + width: a pixel brighter than the dot field's dots."""
    pixels = run.desktop.pixels(x, top, width, height)
    row = 3 * width
    return [any(min(pixels[i:i + 3]) > 140 for i in range(start, start + row, 3))
            for start in range(0, len(pixels), row)]


def bands(rows):
    """The runs of rows with text, as (first, last) indices."""
    found, start = [], None
    for index, drawn in enumerate(rows + [False]):
        if drawn and start is None:
            start = index
        elif not drawn and start is not None:
            found.append((start, index - 1))
            start = None
    return found


def sign_drawn(run, x, top, height, scale):
    """Whether the sign of more is drawn: a thin upright run, at least ten
    points long, of bone at low opacity 8 points right of the message, which
    no round dot of the dot field makes."""
    pixels = run.desktop.pixels(x, top, 1, height)
    longest = length = 0
    for i in range(0, len(pixels), 3):
        length = length + 1 if 40 < min(pixels[i:i + 3]) < 160 else 0
        longest = max(longest, length)
    return longest >= 10 * scale


def luminance(pixel):
    """The relative luminance of an sRGB pixel, as WCAG reckons contrast."""
    def linear(level):
        c = level / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(level) for level in pixel)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def sign_contrast(run, x, top, height):
    """The contrast of the sign of more against the ink beside it, measured
    on the picture: the middle pixel of the sign's longest run in its column,
    against the darkest pixel of the column two pixels to its right (ink
    where no dot lies)."""
    column = run.desktop.pixels(x, top, 1, height)
    pixels = [tuple(column[i:i + 3]) for i in range(0, len(column), 3)]
    runs, start = [], None
    for index, pixel in enumerate(pixels + [(0, 0, 0)]):
        lit = 40 < min(pixel) < 160
        if lit and start is None:
            start = index
        elif not lit and start is not None:
            runs.append((start, index))
            start = None
    first, end = max(runs, key=lambda run: run[1] - run[0])
    sign = pixels[(first + end) // 2]
    beside = run.desktop.pixels(x + 2, top, 1, height)
    ink = min((tuple(beside[i:i + 3]) for i in range(0, len(beside), 3)), key=luminance)
    return (luminance(sign) + 0.05) / (luminance(ink) + 0.05), sign, ink


@case(screen="1600x1000x24")
def failure_message_lines(run):
    """A long failure message shows whole lines, at its top and scrolled to
    its end by the keys, at either density, with the sign that there is more;
    a one-line message shows without it. Measured on the picture: no row of
    text is cut at the visible area's top or bottom edge, and the sign stands
    out from the ink at 3:1 or more."""
    for scale, length in ((1, 3000), (2, 3000), (1, 0)):
        shutil.rmtree(os.path.dirname(AGENT_PATH), ignore_errors=True)
        output = long_failure(length)[0] if length else "It stopped.\n"
        run.failing_agent(output)
        window = run.start(env_changes={"QT_SCALE_FACTOR": str(scale)})
        run.wait_ready()
        # The accessibility tree speaks in points; the screen is in pixels.
        install = window.button(INSTALL)
        run.desktop.xdotool("mousemove", str((install.x + install.width // 2) * scale),
                            str((install.y + install.height // 2) * scale), "click", "1")
        shown = window.wait_for(lambda elements: next(
            (e for e in elements if e.name.startswith(FAILURE)), None),
            "the failure message")
        window.wait_still()
        message = window.wait_for_text(shown.name)
        # The visible area: from the message's top at rest to 12 points above the buttons.
        top, bottom = message.y, window.button(TRY_AGAIN).y - 12
        what = f"the {length or 'one-line'} message at {scale}x"

        def measure(where):
            """The lines of text wholly shown, each (first, last) pixel row
            from the visible area's top; fails where a line is cut."""
            rows = text_rows(run, message.x * scale, top * scale, 600 * scale,
                             (bottom - top) * scale)
            expect(not rows[0] and not rows[-1],
                   f"{what}, {where}: no text on the visible area's top or bottom row of "
                   f"pixels: {bands(rows)} in {len(rows)} rows")
            return bands(rows)

        sign_column = (message.x + 620 + 8) * scale + scale // 2
        sign = sign_drawn(run, sign_column, top * scale, (bottom - top) * scale, scale)
        lines = measure("at its top")
        if not length:
            expect_equal(len(lines), 1, f"the lines of {what}")
            expect(not sign, f"{what} shows no sign of more")
            window.stop()
            continue
        expect(sign, f"{what} shows the sign of more")
        contrast, sign_pixel, ink_pixel = sign_contrast(run, sign_column, top * scale,
                                                        (bottom - top) * scale)
        print(f"{what}: the sign of more {sign_pixel} against ink {ink_pixel}: "
              f"{contrast:.2f}:1")
        expect(contrast >= 3, f"{what}: the sign of more at {contrast:.2f}:1 against ink, "
               "3:1 or more")
        pitch = (lines[-1][0] - lines[0][0]) / (len(lines) - 1)
        expect(abs((bottom - top) * scale / pitch - len(lines)) < 0.1,
               f"{what}: {len(lines)} whole lines {pitch} pixels apart fill the "
               f"{(bottom - top) * scale} pixels of the visible area: {lines}")
        # Tab to the message (after Try again and Open with Creative Cloud), then End.
        run.desktop.xdotool("key", "Tab", "Tab", "Tab")
        wait_until(window.focused, lambda name: name == shown.name, "focus on the message")
        run.desktop.xdotool("key", "End")
        window.wait_for(lambda elements: next((e for e in elements if e.name == shown.name
                                               and e.y + e.height == bottom), None),
                        f"{what} scrolled to its end")
        ended = measure("scrolled to its end")
        expect_equal(len(ended), len(lines), f"the lines of {what} scrolled to its end")
        print(f"{what}: {len(lines)} lines of {pitch:.1f} pixels in an area of "
              f"{(bottom - top) * scale} pixels, at its top {lines}, at its end {ended}")
        window.stop()


@case
def failure_message_by_keys(run):
    """A keyboard user reaches the long message with Tab, sees its ring,
    scrolls it by lines and pages, selects and copies it with the keys and
    with its menu, opened from the keys and by a right-click; what is copied
    is read back from the clipboard."""
    output, _ = long_failure(3000)
    run.failing_agent(output)
    window = run.start()
    run.wait_ready()
    window.click(INSTALL)
    shown = window.wait_for(lambda elements: next(
        (e for e in elements if e.name.startswith(FAILURE)), None),
        "the failure message")
    text = shown.name
    window.wait_still()
    top = window.wait_for_text(text).y

    def message_at(y, what):
        return window.wait_for(
            lambda elements: next((e for e in elements if e.name == text and e.y == y), None),
            what)

    run.desktop.xdotool("key", "Tab", "Tab", "Tab")
    wait_until(window.focused, lambda name: name == text, "focus on the message after three Tabs")
    ring = wait_until(lambda: run.desktop.pixels(shown.x - 4, top + 8, 1, 1),
                      lambda pixel: min(pixel) > 200, "the ring left of the message")
    expect(min(ring) > 200, "the message shows its ring")
    # Five lines show: a page is four.
    for key, lines in (("Down", 1), ("Down", 2), ("Next", 6), ("Up", 5), ("Prior", 1), ("Home", 0)):
        run.desktop.xdotool("key", key)
        message_at(top - 16 * lines, f"the message {lines} lines up after {key}")
    run.desktop.xdotool("key", "ctrl+a", "ctrl+c")
    expect_equal(run.desktop.selection("clipboard", lambda copied: copied == text), text,
                 "the clipboard after Ctrl+A and Ctrl+C")

    def choose(entry):
        item = window.wait_for(lambda elements: next(
            (e for e in elements if e.role == "menu item" and e.name == entry), None),
            f"the menu's {entry}")
        run.desktop.xdotool("mousemove", str(item.x + item.width // 2),
                            str(item.y + item.height // 2), "click", "1")
        wait_until(window.names, lambda names: entry not in names, "the menu closed")

    # Part of the first line selected with the pointer, copied from the menu.
    run.desktop.drag(shown.x + 20, top + 8, 200, 0)
    part = run.desktop.selection("primary", lambda selected: 10 < len(selected) < 100)
    expect(10 < len(part) < 100 and part in text, f"part of the message selected: {part!r}")
    run.desktop.xdotool("mousemove", str(shown.x + 100), str(top + 8), "click", "3")
    choose(COPY)
    expect_equal(run.desktop.selection("clipboard", lambda copied: copied == part), part,
                 "the clipboard after the menu's Copy")
    # The menu from the keys points at Copy; Down and Return choose Select All.
    run.desktop.xdotool("key", "Menu")
    window.wait_for(lambda elements: any(e.role == "menu item" for e in elements), "the menu")
    run.desktop.xdotool("key", "Down", "Return")
    wait_until(window.names, lambda names: SELECT_ALL not in names, "the menu closed")
    run.desktop.xdotool("mousemove", str(shown.x + 100), str(top + 8), "click", "3")
    choose(COPY)
    expect_equal(run.desktop.selection("clipboard", lambda copied: copied == text), text,
                 "the clipboard after Select All and Copy from the menu")
