pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import InstallKorvane
import Fixtures
import TestSupport

TestCase {
    id: test
    name: "Texts"
    when: windowShown
    visible: true
    width: 700
    height: 440

    Component {
        id: contentView
        ContentView {}
    }

    function init(): void {
        Fixture.reset();
    }

    // The texts shown on a screen, in reading order (top to bottom, then
    // left to right, wherever they are in the item tree); a button's is its title.
    function shownTexts(screen: Item): var {
        const found = [];
        function collect(item) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i];
                if (!child.visible)
                    continue;
                const text = typeof child.title === "string" ? child.title : child.text;
                if (typeof text === "string") {
                    const at = child.mapToItem(screen, 0, 0);
                    found.push({
                            "text": text,
                            "x": at.x,
                            "y": at.y + child.height / 2
                        });
                } else {
                    collect(child);
                }
            }
        }
        collect(screen);
        // Centres in one row are level within a point.
        found.sort((a, b) => Math.abs(a.y - b.y) > 1 ? a.y - b.y : a.x - b.x);
        return found.map(entry => entry.text);
    }
    function childWithText(item: Item, text: string): Item {
        for (let i = 0; i < item.children.length; ++i) {
            if (item.children[i].text === text)
                return item.children[i];
        }
        return null;
    }

    function screenFor(kind: int, message: var): var {
        const view = createTemporaryObject(contentView, test);
        const area = findChild(view, "screenArea");
        tryVerify(() => view.productIn, TestTime.scaled(4000));
        Fixture.setPhase(view.m, kind, message || "");
        tryVerify(() => area.current.kind === kind, TestTime.scaled(2000));
        return {
            "view": view,
            "screen": area.current
        };
    }

    function test_done(): void {
        const shown = screenFor(Phase.Done);
        verify(findChild(shown.screen, "productHeader"));
        compare(shownTexts(shown.screen).slice(-3), ["all set", "Restart Premiere Pro, then open Window > UXP Plugins > Korvane.", "Done"]);
    }

    function test_working(): void {
        const shown = screenFor(Phase.Working);
        const m = shown.view.m;
        m.line = "Looking for Premiere Pro…";
        verify(findChild(shown.screen, "productHeader"));
        compare(shownTexts(shown.screen).slice(-1), ["Looking for Premiere Pro…"]);

        m.doneLines = ["Found Adobe Premiere Pro 2025"];
        m.line = "Checking Adobe's plugin installer…";
        compare(shownTexts(shown.screen).slice(-2), ["Found Adobe Premiere Pro 2025", "Checking Adobe's plugin installer…"]);
        const firstRow = childWithText(shown.screen, "Found Adobe Premiere Pro 2025");
        verify(firstRow);

        // A line added keeps the rows before it and slides in from the left.
        m.doneLines = ["Found Adobe Premiere Pro 2025", "Found <b>Adobe's</b> plugin installer"];
        const added = childWithText(shown.screen, "Found <b>Adobe's</b> plugin installer");
        verify(added);
        verify(childWithText(shown.screen, "Found Adobe Premiere Pro 2025") === firstRow);
        let leftmost = 0;
        let faintest = 1;
        added.xChanged.connect(() => leftmost = Math.min(leftmost, added.x));
        added.opacityChanged.connect(() => faintest = Math.min(faintest, added.opacity));
        tryVerify(() => leftmost <= -6 && faintest < 0.3, TestTime.scaled(2000), "entered from x " + leftmost + ", opacity " + faintest);
        tryCompare(added, "opacity", 1, TestTime.scaled(2000));
        tryCompare(added, "x", 0, TestTime.scaled(2000));
        compare(shownTexts(shown.screen).slice(-3), ["Found Adobe Premiere Pro 2025", "Found <b>Adobe's</b> plugin installer", "Checking Adobe's plugin installer…"]);
        const status = findChild(shown.screen, "status");
        tryVerify(() => status.y >= added.y + added.height + 8 - 0.5, TestTime.scaled(2000));
    }

    function test_row_going_away(): void {
        const shown = screenFor(Phase.Working);
        const m = shown.view.m;
        m.doneLines = ["Found Adobe Premiere Pro 2025", "Found Adobe's plugin installer"];
        const first = childWithText(shown.screen, "Found Adobe Premiere Pro 2025");
        const second = childWithText(shown.screen, "Found Adobe's plugin installer");
        // Under the 40-point header, 8 points apart.
        tryCompare(first, "y", 48, TestTime.scaled(2000));
        tryCompare(second, "opacity", 1, TestTime.scaled(2000));
        const firstY = first.y;

        // The row leaves the list at once, the one below moves up into its
        // place, and a copy fades out where it was, sliding to the left.
        m.doneLines = ["Found Adobe's plugin installer"];
        const leaving = findChild(shown.screen, "leavingRow");
        verify(leaving);
        compare(leaving.text, "Found Adobe Premiere Pro 2025");
        compare(leaving.y, firstY);
        let leftmost = 0;
        leaving.transform[0].xChanged.connect(() => leftmost = Math.min(leftmost, leaving.transform[0].x));
        tryVerify(() => leftmost <= -7 && leaving.opacity < 0.2, TestTime.scaled(2000), "left to x " + leftmost + ", opacity " + leaving.opacity);
        tryVerify(() => findChild(shown.screen, "leavingRow") === null, TestTime.scaled(2000));
        tryCompare(second, "y", firstY, TestTime.scaled(2000));
        compare(shownTexts(shown.screen).slice(-2), ["Found Adobe's plugin installer", m.line]);
    }

    function test_long_row_wraps(): void {
        const shown = screenFor(Phase.Working);
        const line = "Found Adobe Premiere Pro 2025 " + "(a folder name far longer than the window) ".repeat(8);
        shown.view.m.doneLines = [line];
        const row = childWithText(shown.screen, line);
        verify(row);
        verify(row.width <= shown.screen.width, row.width + " wide in " + shown.screen.width);
        verify(row.height > 40, row.height + " tall");
    }

    function test_failed_message_data(): var {
        return [{
                "tag": "a sentence",
                "message": "Adobe's plugin installer was not found. Install or open Creative Cloud Desktop once, then try again.",
                "lines": 2
            }, {
                "tag": "markup",
                "message": "The install did not finish. <b>Error</b> &amp; <a href=\"x\">details</a> <br/>",
                "lines": 1
            }, {
                "tag": "CRLF pairs and line feeds",
                "message": "The install did not finish. first\r\nsecond\r\nthird line\nfourth line",
                "lines": 4
            }, {
                "tag": "long",
                "message": "The install did not finish. " + "The agent said something rather long about what went wrong. ".repeat(6),
                "lines": 4
            }];
    }
    function test_failed_message(data: var): void {
        const shown = screenFor(Phase.Failed, data.message);
        verify(!findChild(shown.screen, "productHeader"));
        const message = findChild(shown.screen, "message");
        // The text as the message holds it; a carriage return before a line
        // feed is part of its line break.
        const text = data.message.replace(/\r\n/g, "\n");
        compare(message.text, text);
        compare(message.textFormat, TextEdit.PlainText);
        verify(message.lineCount >= data.lines, message.lineCount + " lines");
        verify(message.height >= message.contentHeight);
        // Short enough to show whole, without scrolling.
        const area = findChild(shown.screen, "messageArea");
        compare(area.height, message.height);
        const tryAgain = findChild(shown.screen, "tryAgain");
        verify(tryAgain.mapToItem(shown.screen, 0, 0).y >= area.y + area.height + 12 - 0.5);
        compare(shownTexts(shown.screen), ["that didn't work", text, "Try again", "Open with Creative Cloud"]);
    }

    // Past a few lines the message stops growing above the button row, which
    // stays whole above the footer, and scrolls to its last words.
    function test_long_failed_message_data(): var {
        const words = "The agent said something rather long about what went wrong. ";
        return [{
                "tag": "1,400 characters",
                "message": ("The install did not finish. " + words.repeat(25)).slice(0, 1400)
            }, {
                "tag": "the longest the engine keeps",
                "message": "The install did not finish. …" + words.repeat(33).slice(0, 2000) + " …" + words.repeat(33).slice(0, 2000)
            }, {
                "tag": "3,000 characters",
                "message": ("The install did not finish. " + words.repeat(50)).slice(0, 3000)
            }];
    }
    function test_long_failed_message(data: var): void {
        const shown = screenFor(Phase.Failed, data.message);
        // Measured where the intro has put the screen area and the screen's
        // entrance has put the screen.
        tryVerify(() => shown.view.productIn, TestTime.scaled(4000));
        tryCompare(findChild(shown.view, "screenArea").transform[0], "y", 0, TestTime.scaled(2000));
        tryCompare(shown.screen, "y", 0, TestTime.scaled(2000));
        const area = findChild(shown.screen, "messageArea");
        const message = findChild(shown.screen, "message");
        const footer = findChild(shown.view, "footer");
        const tryAgain = findChild(shown.screen, "tryAgain");
        compare(message.text, data.message);
        compare(footer.mapToItem(shown.view, 0, footer.height).y, 414);
        const buttonBottom = tryAgain.mapToItem(shown.view, 0, tryAgain.height).y;
        verify(buttonBottom <= footer.mapToItem(shown.view, 0, 0).y - 10 + 0.5, "Try again ends at " + buttonBottom);
        verify(area.height < message.height, area.height + " of " + message.height + " shown");
        verify(area.height > 40, area.height + " tall");
        compare(area.contentY, 0);
        // Whole lines show, a sign says there are more, and each step of the
        // wheel scrolls the platform's number of lines, down to the last line.
        const pitch = message.contentHeight / message.lineCount;
        const shownLines = area.height / pitch;
        fuzzyCompare(shownLines, Math.round(shownLines), 1e-6);
        const sign = findChild(shown.screen, "moreSign");
        verify(sign.visible, "the sign of more");
        compare(sign.y, 0);
        const step = Qt.styleHints.wheelScrollLines * pitch;
        for (let turn = 1; area.contentY + area.height < message.height - 0.5; ++turn) {
            verify(turn < 100, "the wheel reaches the end");
            mouseWheel(area, area.width / 2, area.height / 2, 0, -120);
            fuzzyCompare(area.contentY, Math.min(turn * step, message.height - area.height), 1e-6);
        }
        fuzzyCompare(area.contentY + area.height, message.height, 1e-6);
        // The sign has come down to the area's bottom.
        fuzzyCompare(sign.y + sign.height, area.height, 1e-6);
        const lines = area.contentY / pitch;
        fuzzyCompare(lines, Math.round(lines), 1e-6);
        // A finer wheel's eighths of a step scroll a line once they add up to one.
        for (let turn = 1; turn <= 8; ++turn) {
            mouseWheel(area, area.width / 2, area.height / 2, 0, 15);
            const scrolled = Math.floor(turn / 8 * Qt.styleHints.wheelScrollLines);
            fuzzyCompare(area.contentY, message.height - area.height - scrolled * pitch, 1e-6);
        }
    }

    // A short message shows whole, without the sign of more.
    function test_short_message_has_no_sign(): void {
        const shown = screenFor(Phase.Failed, "It stopped.");
        const area = findChild(shown.screen, "messageArea");
        const message = findChild(shown.screen, "message");
        compare(message.lineCount, 1);
        compare(area.height, message.height);
        verify(!findChild(shown.screen, "moreSign").visible);
    }

    // What a screen reader says with "Try again": the heading and the
    // message's first sentence, at most 200 characters.
    function test_try_again_description_data(): var {
        const sentence = "x".repeat(300);
        return [{
                "tag": "a first full stop followed by a space",
                "message": "The install did not finish. Error: Premiere Pro is running.",
                "heard": "that didn't work. The install did not finish."
            }, {
                "tag": "no full stop followed by a space",
                "message": "It stopped.",
                "heard": "that didn't work. It stopped."
            }, {
                "tag": "a full stop inside a word",
                "message": "Version 2.0 is too old. Update it.",
                "heard": "that didn't work. Version 2.0 is too old."
            }, {
                "tag": "a first sentence past 200 characters",
                "message": sentence + ". More.",
                "heard": "that didn't work. " + sentence.slice(0, 200 - 19) + "…"
            }, {
                "tag": "a character of two code units at the cut",
                "message": "x".repeat(180) + "😀😀 and on. More.",
                "heard": "that didn't work. " + "x".repeat(180) + "…"
            }];
    }
    function test_try_again_description(data: var): void {
        const shown = screenFor(Phase.Failed, data.message);
        const told = findChild(shown.screen, "tryAgain").Accessible.description;
        compare(told, data.heard);
        verify(told.length <= 200, told.length + " characters");
        compare(findChild(shown.screen, "message").Accessible.name, data.message);
    }

    // Held past the bottom or the top of the message, a drag that selects
    // scrolls a whole line at a time while the pointer stays outside, and
    // selects no line the view does not show; let go, it stops.
    function test_drag_selection_scrolls_by_lines_data(): var {
        return [{
                "tag": "past the bottom",
                "outside": 1
            }, {
                "tag": "past the top",
                "outside": -1
            }];
    }
    function test_drag_selection_scrolls_by_lines(data: var): void {
        const words = "The agent said something rather long about what went wrong. ";
        const shown = screenFor(Phase.Failed, ("The install did not finish. " + words.repeat(50)).slice(0, 3000));
        tryCompare(shown.screen, "opacity", 1, TestTime.scaled(2000));
        const area = findChild(shown.screen, "messageArea");
        const message = findChild(shown.screen, "message");
        const pitch = message.contentHeight / message.lineCount;
        const shownLines = Math.round(area.height / pitch);
        if (data.outside < 0)
            area.contentY = 10 * pitch;
        const start = area.contentY;
        const firstY = data.outside > 0 ? 4 : area.height - 4;
        mousePress(area, 40, firstY);
        mouseMove(area, 80, firstY);
        const outsideY = data.outside > 0 ? area.height + 30 : -30;
        mouseMove(area, 80, outsideY);
        tryVerify(() => Math.abs(area.contentY - start) >= 3 * pitch, TestTime.scaled(3000), "scrolled three lines");
        const lines = area.contentY / pitch;
        fuzzyCompare(lines, Math.round(lines), 1e-6);
        // The selection ends on the line at the edge the pointer is past.
        const edge = data.outside > 0 ? area.contentY + area.height - pitch / 2 : area.contentY + pitch / 2;
        const edgeLine = message.positionAt(0, edge);
        const end = message.cursorPosition;
        verify(end >= edgeLine && end <= message.positionAt(message.width, edge), "the selection's end " + end + " on the edge's line, from " + edgeLine);
        mouseRelease(area, 80, outsideY);
        const stopped = area.contentY;
        // Three of the scroll's beats, for what must not happen.
        wait(TestTime.scaled(300));
        compare(area.contentY, stopped, "no scrolling once let go");
        verify(message.selectedText.length > 0);
    }

    // Through the keys alone: Tab reaches the message after the buttons,
    // with its ring; the keys scroll it by lines and pages; it is selected
    // and copied by the keys and by its menu, opened by the keys or by the
    // pointer.
    function test_message_from_the_keys(): void {
        const words = "The agent said something rather long about what went wrong. ";
        const text = ("The install did not finish. " + words.repeat(50)).slice(0, 3000);
        const shown = screenFor(Phase.Failed, text);
        tryCompare(shown.screen, "opacity", 1, TestTime.scaled(2000));
        const area = findChild(shown.screen, "messageArea");
        const message = findChild(shown.screen, "message");
        const pitch = message.contentHeight / message.lineCount;
        const shownLines = Math.round(area.height / pitch);
        const ring = findChild(shown.screen, "messageRing");
        const tryAgain = findChild(shown.screen, "tryAgain");
        const cloud = findChild(shown.screen, "openWithCreativeCloud");

        keyClick(Qt.Key_Tab);
        verify(tryAgain.activeFocus, "Try again has the first Tab");
        keyClick(Qt.Key_Tab);
        verify(cloud.activeFocus, "Open with Creative Cloud has the second Tab");
        keyClick(Qt.Key_Tab);
        verify(message.activeFocus, "the message has the third Tab");
        verify(ring.visible, "the message's ring");
        // The sign of more lies inside the ring's outline.
        const sign = findChild(shown.screen, "moreSign");
        verify(sign.visible);
        const within = sign.mapToItem(ring, 0, 0, sign.width, sign.height);
        const inner = ring.border.width;
        verify(within.x >= inner && within.x + within.width <= ring.width - inner && within.y >= inner && within.y + within.height <= ring.height - inner, "the sign at " + within + " inside the ring of " + ring.width + " by " + ring.height);
        keyClick(Qt.Key_Backtab);
        verify(cloud.activeFocus, "Shift+Tab goes back to Open with Creative Cloud");
        keyClick(Qt.Key_Tab);

        const moves = [[Qt.Key_Down, 1], [Qt.Key_Down, 2], [Qt.Key_Up, 1], [Qt.Key_PageDown, shownLines], [Qt.Key_PageUp, 1], [Qt.Key_End, message.lineCount - shownLines], [Qt.Key_Down, message.lineCount - shownLines], [Qt.Key_Home, 0], [Qt.Key_Up, 0]];
        for (const [key, line] of moves) {
            keyClick(key);
            fuzzyCompare(area.contentY, line * pitch, 1e-6);
        }
        // From part of a line, as a touchpad may leave it, to whole lines.
        area.contentY = 2.5 * pitch;
        keyClick(Qt.Key_Down);
        fuzzyCompare(area.contentY, 3 * pitch, 1e-6);
        area.contentY = 2.5 * pitch;
        keyClick(Qt.Key_Up);
        fuzzyCompare(area.contentY, 2 * pitch, 1e-6);
        keyClick(Qt.Key_Home);

        const pasted = createTemporaryQmlObject("import QtQuick; TextEdit {}", test);
        keySequence(StandardKey.SelectAll);
        compare(message.selectedText, text);
        keySequence(StandardKey.Copy);
        pasted.paste();
        compare(pasted.text, text);
        message.deselect();

        // The menu from the keys: the focus on Select All, Copy being greyed
        // without a selection and left out of the accessible entries; Return
        // chooses it; the focus and the ring come back.
        const menu = findChild(shown.screen, "copyMenu");
        const copy = findChild(menu, "copy");
        const selectAll = findChild(menu, "selectAll");
        keyClick(Qt.Key_Menu);
        verify(menu.visible && selectAll.activeFocus, "the menu open with the keyboard, on Select All");
        verify(copy.Accessible.ignored && !selectAll.Accessible.ignored);
        compare(menu.Accessible.name, "Edit");
        keyClick(Qt.Key_Down);
        verify(selectAll.activeFocus, "Copy, greyed, is passed over");
        verify(!ring.visible, "no ring on the message while the menu has the keys");
        keyClick(Qt.Key_Return);
        verify(!menu.visible, "the menu closed");
        compare(message.selectedText, text);
        verify(message.activeFocus && ring.visible, "the focus and the ring back on the message");
        // With a selection, the focus goes with the arrows through both.
        keyClick(Qt.Key_F10, Qt.ShiftModifier);
        verify(menu.visible && copy.activeFocus, "the menu open on Copy");
        verify(!copy.Accessible.ignored);
        for (const entry of [selectAll, copy, selectAll]) {
            keyClick(Qt.Key_Down);
            verify(entry.activeFocus, entry.objectName + " after Down");
        }
        keyClick(Qt.Key_Up);
        verify(copy.activeFocus, "Copy after Up");
        keyClick(Qt.Key_Escape);
        verify(!menu.visible && message.activeFocus && ring.visible);

        // The menu from the pointer, at the pointer: Copy copies the selection.
        pasted.text = "";
        message.select(0, 28);
        mouseClick(message, 100, 10, Qt.RightButton);
        verify(menu.visible, "the menu open at a right-click");
        const at = message.mapToItem(menu.parent, 100, 10);
        // The pointer's position is in whole points.
        verify(Math.abs(menu.x - at.x) < 1 && Math.abs(menu.y - at.y) < 1, "the menu at " + menu.x + ", " + menu.y + ", the click at " + at);
        mouseClick(menu, menu.width / 2, 4 + 12);
        verify(!menu.visible);
        pasted.paste();
        compare(pasted.text, "The install did not finish. ");
        // A press outside closes it and selects nothing.
        mouseClick(message, 100, 10, Qt.RightButton);
        mouseClick(shown.view, 680, 20);
        verify(!menu.visible);
        compare(message.selectedText, "The install did not finish. ");
    }

    function test_open_with_creative_cloud(): void {
        const shown = screenFor(Phase.Failed, "It stopped.");
        tryCompare(shown.screen, "opacity", 1, TestTime.scaled(2000));
        const button = findChild(shown.screen, "openWithCreativeCloud");
        const opened = Fixture.opened;
        mouseClick(button);
        mouseClick(button);
        compare(Fixture.opened, opened + 2);
        compare(shown.view.m.phase.kind, Phase.Failed);
        wait(TestTime.scaled(50));
        verify(findChild(shown.view, "screenArea").current === shown.screen);
    }
}
