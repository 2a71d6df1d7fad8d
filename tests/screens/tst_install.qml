pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import InstallKorvane
import Fixtures
import TestSupport

// Whole installs through the screens, with fake agents.
TestCase {
    id: test
    name: "Install"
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
        Fixture.useApplications(["Adobe Premiere Pro 2025"]);
    }

    function rowTexts(screen: Item): var {
        const texts = [];
        for (let i = 0; i < screen.children.length; ++i) {
            const child = screen.children[i];
            if (typeof child.text === "string" && child.objectName !== "status")
                texts.push(child.text);
        }
        return texts;
    }

    function test_install_ends_done(): void {
        const view = createTemporaryObject(contentView, test);
        const area = findChild(view, "screenArea");
        tryVerify(() => view.productIn, TestTime.scaled(4000));
        mouseClick(findChild(area.current, "install"));
        tryVerify(() => area.current.kind === Phase.Working, TestTime.scaled(2000));
        const working = area.current;
        compare(findChild(working, "status").text, "Looking for Premiere Pro…");
        compare(rowTexts(working), []);
        tryVerify(() => area.current.kind === Phase.Done, TestTime.scaled(10000));
        compare(rowTexts(working), ["Found Adobe Premiere Pro 2025", "Found Adobe's plugin installer", "Installed Korvane"]);
        tryCompare(findChild(view, "bar"), "value", 1.0, TestTime.scaled(2000));
        verify(view.m.doneAt.getTime() > 0);
    }

    function test_failed_agent_output_shown_as_text(): void {
        Fixture.useAgent(1, "alpha\n<b>beta</b>\r\n&amp;\ngamma <i>x</i>\n", "");
        const view = createTemporaryObject(contentView, test);
        const area = findChild(view, "screenArea");
        tryVerify(() => view.productIn, TestTime.scaled(4000));
        mouseClick(findChild(area.current, "install"));
        tryVerify(() => area.current.kind === Phase.Failed, TestTime.scaled(10000));
        // Its carriage return and line feed are one line break.
        compare(findChild(area.current, "message").text, "The install did not finish. <b>beta</b>\n&amp; gamma <i>x</i>");
    }
}
