"""The window and the pointer: presses dragged off the controls, drags on the
background, the long failure message scrolled, selected and copied, the close
button mid-install."""

from harness import (FOOTER, PREMIERE_2026, case, closes_while_agent_runs, expect, expect_equal,
                     keeps, wait_until)


@case
def controls_keep_their_press(run):
    run.applications(PREMIERE_2026)
    run.agent("slow.sh")
    window = run.start()
    run.wait_ready()
    placed = window.position()
    # Pressed, moved off and released elsewhere: no click, and the window stays.
    for name in ("Close", "Install"):
        button = window.button(name)
        run.desktop.drag(button.x + button.width // 2, button.y + button.height // 2, 0, 30)
        keeps(window.position, placed, f"the window after a press on {name} moved off it",
              seconds=0.3)
    expect(window.process.poll() is None and run.calls() == [] and "Install" in window.names(),
           "neither press dragged off its button clicked it")
    # Pressed, moved 30 points along the button and released on it: a click.
    install = window.button("Install")
    expect(install.width // 2 > 30, f"Install is wide enough to move 30 points on: {install}")
    run.desktop.drag(install.x + install.width // 2, install.y + install.height // 2, 30, 0)
    window.wait_for_text("Looking for Premiere Pro…")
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
    second = body[:length - len("The install did not finish. ") - len(first) - len(last) - 2]
    second += " " + last
    return f"{first}\n{second}\n", f"The install did not finish. {first} {second}"


@case
def long_failure_message(run):
    output, message = long_failure(1400)
    expect_equal(len(message), 1400, "the message's length")
    run.failing_agent(output)
    window = run.start()
    run.wait_ready()
    placed = window.position()
    window.click("Install")
    window.wait_for_text(message)
    window.wait_still()  # the failed screen's entrance
    shown = window.wait_for_text(message)
    try_again = window.button("Try again")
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
    expect_equal(window.button("Try again").y, try_again.y, "where Try again is after scrolling")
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
    closes_while_agent_runs(run, lambda window: window.click("Close"), "the close button")
