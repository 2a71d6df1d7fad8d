import QtQuick
import QtTest
import InstallKorvane
import Fixtures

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

    function init() {
        Fixture.reset();
    }

    // The texts shown on a screen, in reading order; a button's is its title.
    function shownTexts(item) {
        let texts = [];
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i];
            if (!child.visible)
                continue;
            if (typeof child.title === "string")
                texts.push(child.title);
            else if (typeof child.text === "string")
                texts.push(child.text);
            else
                texts = texts.concat(shownTexts(child));
        }
        return texts;
    }
    function childWithText(item, text) {
        for (let i = 0; i < item.children.length; ++i) {
            if (item.children[i].text === text)
                return item.children[i];
        }
        return null;
    }

    function screenFor(kind, message) {
        const view = createTemporaryObject(contentView, test);
        const area = findChild(view, "screenArea");
        // Revealed at once, without waiting for the intro.
        view.productIn = true;
        Fixture.setPhase(view.m, kind, message || "");
        tryVerify(() => area.current.kind === kind, 2000);
        return {
            "view": view,
            "screen": area.current
        };
    }

    function test_done() {
        const shown = screenFor(Phase.Done);
        verify(findChild(shown.screen, "productHeader"));
        compare(shownTexts(shown.screen).slice(-3), ["all set", "Restart Premiere Pro, then open Window > UXP Plugins > Korvane.", "Done"]);
    }

    function test_working() {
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
        tryVerify(() => leftmost <= -6 && faintest < 0.3, 2000, "entered from x " + leftmost + ", opacity " + faintest);
        tryCompare(added, "opacity", 1, 2000);
        tryCompare(added, "x", 0, 2000);
        compare(shownTexts(shown.screen).slice(-3), ["Found Adobe Premiere Pro 2025", "Found <b>Adobe's</b> plugin installer", "Checking Adobe's plugin installer…"]);
        const status = findChild(shown.screen, "status");
        tryVerify(() => status.y >= added.y + added.height + 8 - 0.5, 2000);
    }

    function test_row_going_away() {
        const shown = screenFor(Phase.Working);
        const m = shown.view.m;
        m.doneLines = ["Found Adobe Premiere Pro 2025", "Found Adobe's plugin installer"];
        const first = childWithText(shown.screen, "Found Adobe Premiere Pro 2025");
        const second = childWithText(shown.screen, "Found Adobe's plugin installer");
        // Under the 40-point header, 8 points apart.
        tryCompare(first, "y", 48, 2000);
        tryCompare(second, "opacity", 1, 2000);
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
        tryVerify(() => leftmost <= -7 && leaving.opacity < 0.2, 2000, "left to x " + leftmost + ", opacity " + leaving.opacity);
        tryVerify(() => findChild(shown.screen, "leavingRow") === null, 2000);
        tryCompare(second, "y", firstY, 2000);
        compare(shownTexts(shown.screen).slice(-2), ["Found Adobe's plugin installer", m.line]);
    }

    function test_long_row_wraps() {
        const shown = screenFor(Phase.Working);
        const line = "Found Adobe Premiere Pro 2025 " + "(a folder name far longer than the window) ".repeat(8);
        shown.view.m.doneLines = [line];
        const row = childWithText(shown.screen, line);
        verify(row);
        verify(row.width <= shown.screen.width, row.width + " wide in " + shown.screen.width);
        verify(row.height > 40, row.height + " tall");
    }

    function test_failed_message_data() {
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
    function test_failed_message(data) {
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
    function test_long_failed_message_data() {
        const words = "The agent said something rather long about what went wrong. ";
        return [{
                "tag": "1,400 characters",
                "message": ("The install did not finish. " + words.repeat(25)).slice(0, 1400)
            }, {
                "tag": "the longest the engine keeps",
                "message": "The install did not finish. …" + words.repeat(33).slice(0, 2000) + " …" + words.repeat(33).slice(0, 2000)
            }];
    }
    function test_long_failed_message(data) {
        const shown = screenFor(Phase.Failed, data.message);
        // Measured where the intro has put the screen area and the screen's
        // entrance has put the screen.
        tryVerify(() => shown.view.productIn, 4000);
        tryCompare(findChild(shown.view, "screenArea").transform[0], "y", 0, 2000);
        tryCompare(shown.screen, "y", 0, 2000);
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
        // Turns of the wheel, each given time to glide, until the last line shows.
        for (let turn = 0; turn < 100 && area.contentY + area.height < message.height - 0.5; ++turn) {
            mouseWheel(area, area.width / 2, area.height / 2, 0, -120);
            wait(20);
        }
        fuzzyCompare(area.contentY + area.height, message.height, 0.5);
    }

    function test_open_with_creative_cloud() {
        const shown = screenFor(Phase.Failed, "It stopped.");
        tryCompare(shown.screen, "opacity", 1, 2000);
        const button = findChild(shown.screen, "openWithCreativeCloud");
        const opened = Fixture.opened;
        mouseClick(button);
        mouseClick(button);
        compare(Fixture.opened, opened + 2);
        compare(shown.view.m.phase.kind, Phase.Failed);
        wait(50);
        verify(findChild(shown.view, "screenArea").current === shown.screen);
    }
}
