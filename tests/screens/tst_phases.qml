pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import InstallKorvane
import Fixtures
import TestSupport

TestCase {
    id: test
    name: "Phases"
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

    function revealedView(): Item {
        const view = createTemporaryObject(contentView, test);
        tryVerify(() => view.productIn, TestTime.scaled(4000));
        return view;
    }

    function test_bar_and_speed_data(): var {
        return [{
                "tag": "working",
                "kind": Phase.Working,
                "progress": 0.3,
                "value": 0.3,
                "speed": 1.98
            }, {
                "tag": "working, verifying",
                "kind": Phase.Working,
                "progress": 0.92,
                "value": 0.92,
                "speed": 3.592
            }, {
                "tag": "done",
                "kind": Phase.Done,
                "progress": 0.92,
                "value": 1.0,
                "speed": 0.8
            }, {
                "tag": "failed keeps the progress",
                "kind": Phase.Failed,
                "progress": 0.5,
                "value": 0.5,
                "speed": 0.8
            }];
    }
    function test_bar_and_speed(data: var): void {
        const view = revealedView();
        const bar = findChild(view, "bar");
        const dots = findChild(view, "dotField");
        compare(bar.value, 1.0);
        compare(dots.speed, 0.8);

        view.m.progress = data.progress;
        Fixture.setPhase(view.m, data.kind, "stopped");
        fuzzyCompare(view.value, data.value, 1e-9);
        // The dot field follows at once; the bar glides there.
        fuzzyCompare(dots.speed, data.speed, 1e-9);
        if (data.value !== 1.0)
            compare(bar.value, 1.0);
        tryVerify(() => Math.abs(bar.value - data.value) < 1e-9, TestTime.scaled(2000));
    }

    function test_install_to_failure_and_back(): void {
        const view = revealedView();
        const bar = findChild(view, "bar");
        const dots = findChild(view, "dotField");
        const area = findChild(view, "screenArea");

        // What start() writes: the bar glides from full down to 4 %.
        Fixture.setPhase(view.m, Phase.Working);
        view.m.progress = 0.04;
        fuzzyCompare(dots.speed, 1.304, 1e-9);
        compare(bar.value, 1.0);
        tryVerify(() => Math.abs(bar.value - 0.04) < 1e-9, TestTime.scaled(2000));

        view.m.progress = 0.5;
        compare(bar.value, 0.04);
        tryVerify(() => Math.abs(bar.value - 0.5) < 1e-9, TestTime.scaled(2000));

        Fixture.setPhase(view.m, Phase.Failed, "It stopped.");
        tryVerify(() => area.current.kind === Phase.Failed, TestTime.scaled(2000));
        compare(dots.speed, 0.8);
        compare(bar.value, 0.5);
        tryCompare(area.current, "opacity", 1, TestTime.scaled(2000));

        // "Try again": ready, then progress 0, the bar filling back over
        // 0.4 s, and no second intro.
        const failed = area.current;
        const writes = [];
        view.m.phaseChanged.connect(() => writes.push("phase " + view.m.phase.kind));
        view.m.progressChanged.connect(() => writes.push("progress " + view.m.progress));
        mouseClick(findChild(failed, "tryAgain"));
        compare(writes, ["phase " + Phase.Ready, "progress 0"]);
        verify(bar.value < 1.0);
        tryVerify(() => area.current.kind === Phase.Ready, TestTime.scaled(2000));
        // The failed screen, still fading out, takes no more clicks.
        verify(failed.opacity > 0);
        const opened = Fixture.opened;
        mouseClick(findChild(failed, "openWithCreativeCloud"));
        compare(Fixture.opened, opened);
        tryCompare(bar, "value", 1.0, TestTime.scaled(2000));
        compare(view.introStep, 12);
        verify(view.productIn);
        compare(findChild(area.current, "sentence").text, "Adds the Korvane panel to Adobe Premiere Pro 2027 or newer.");
    }

    function test_screen_identity_data(): var {
        return [{
                "tag": "a new failure message",
                "message": "The install did not finish. Disk full.",
                "fresh": true
            }, {
                "tag": "the same failure message",
                "message": "The install did not finish. Out of time.",
                "fresh": false
            }];
    }
    function test_screen_identity(data: var): void {
        const view = createTemporaryObject(contentView, test);
        const area = findChild(view, "screenArea");
        Fixture.setPhase(view.m, Phase.Failed, "The install did not finish. Out of time.");
        tryVerify(() => area.current.kind === Phase.Failed, TestTime.scaled(2000));
        const before = area.current;
        tryCompare(before, "opacity", 1, TestTime.scaled(2000));

        const exchanges = [];
        area.exchanged.connect((incoming, outgoing) => exchanges.push({
                    "incoming": incoming,
                    "inY": incoming.y,
                    "inOpacity": incoming.opacity,
                    "outgoing": outgoing,
                    "outY": outgoing.y,
                    "outOpacity": outgoing.opacity
                }));
        Fixture.setPhase(view.m, Phase.Failed, data.message);
        if (!data.fresh) {
            // Nothing comes, given the time an exchange takes to begin.
            wait(TestTime.scaled(100));
            compare(exchanges.length, 0);
            verify(area.current === before);
            return;
        }
        tryVerify(() => exchanges.length > 0, TestTime.scaled(2000), "no exchange began");
        compare(exchanges.length, 1);
        const exchange = exchanges[0];
        verify(exchange.outgoing === before);
        verify(exchange.incoming === area.current);
        compare(findChild(area.current, "message").text, data.message);
        // The new one comes in 10 points low and transparent; the old one
        // fades out where it is, then goes.
        compare(exchange.inY, 10);
        compare(exchange.inOpacity, 0);
        compare(exchange.outY, 0);
        compare(exchange.outOpacity, 1);
        tryCompare(area.current, "y", 0, TestTime.scaled(2000));
        tryCompare(area.current, "opacity", 1, TestTime.scaled(2000));
        tryCompare(area.children, "length", 1, TestTime.scaled(2000));
    }

    // A press from the keys hands the focus, with its ring, across the
    // working screen to the done screen's button; a mouse click on the same
    // focused button hands on nothing.
    function test_focus_follows_the_screens_data(): var {
        return [{
                "tag": "Tab and Space",
                "byKeys": true
            }, {
                "tag": "Tab, then a mouse click",
                "byKeys": false
            }];
    }
    function test_focus_follows_the_screens(data: var): void {
        const view = revealedView();
        const area = findChild(view, "screenArea");
        const install = findChild(area.current, "install");
        keyClick(Qt.Key_Tab);
        verify(install.activeFocus);
        if (data.byKeys)
            keyClick(Qt.Key_Space);
        else
            mouseClick(install);
        tryVerify(() => area.current.kind === Phase.Working, TestTime.scaled(2000));
        verify(!area.current.primaryButton);
        tryVerify(() => area.current.kind === Phase.Done, TestTime.scaled(5000));
        const done = findChild(area.current, "done");
        compare(done.activeFocus, data.byKeys);
        compare(findChild(done, "focusRing").visible, data.byKeys);
    }

    // Two clicks on "Try again", as quick as a hurried hand's: the first
    // brings back the ready screen, whose "Install" comes in under the
    // pointer and drops the second; no install starts. Once it has come in,
    // a click on "Install" counts.
    function test_second_click_is_no_install_data(): var {
        return [{
                "tag": "90 ms apart",
                "apart": 90
            }, {
                "tag": "50 ms apart",
                "apart": 50
            }, {
                "tag": "a double click",
                "apart": 0
            }];
    }
    function test_second_click_is_no_install(data: var): void {
        const view = revealedView();
        const area = findChild(view, "screenArea");
        Fixture.setPhase(view.m, Phase.Failed, "It stopped.");
        tryVerify(() => area.current.kind === Phase.Failed, TestTime.scaled(2000));
        tryVerify(() => !area.current.comingIn, TestTime.scaled(2000));
        const tryAgain = findChild(area.current, "tryAgain");
        const at = tryAgain.mapToItem(test, tryAgain.width / 2, tryAgain.height / 2);
        if (data.apart === 0) {
            mouseDoubleClickSequence(test, at.x, at.y);
        } else {
            // The wait before the second click lets the first one's screen come.
            mouseClick(test, at.x, at.y);
            mouseClick(test, at.x, at.y, Qt.LeftButton, Qt.NoModifier, data.apart);
        }
        tryVerify(() => area.current.kind === Phase.Ready, TestTime.scaled(1000));
        const install = findChild(area.current, "install");
        verify(install.contains(install.mapFromItem(test, at.x, at.y)), "Install came in under the pointer");
        compare(view.m.phase.kind, Phase.Ready);
        tryVerify(() => !area.current.comingIn, TestTime.scaled(2000));
        compare(view.m.phase.kind, Phase.Ready);
        mouseClick(install);
        compare(view.m.phase.kind, Phase.Working);
    }

    // From the keys, the next screen's button has the focus and Space
    // presses it at once, while the mouse is still held back.
    function test_keys_act_while_a_screen_comes_in(): void {
        const view = revealedView();
        const area = findChild(view, "screenArea");
        Fixture.setPhase(view.m, Phase.Failed, "It stopped.");
        tryVerify(() => area.current.kind === Phase.Failed, TestTime.scaled(2000));
        tryVerify(() => !area.current.comingIn, TestTime.scaled(2000));
        keyClick(Qt.Key_Tab);
        verify(findChild(area.current, "tryAgain").activeFocus);
        keyClick(Qt.Key_Space);
        tryVerify(() => area.current.kind === Phase.Ready, TestTime.scaled(1000));
        const install = findChild(area.current, "install");
        verify(area.current.comingIn);
        verify(install.activeFocus);
        verify(findChild(install, "focusRing").visible);
        keyClick(Qt.Key_Space);
        compare(view.m.phase.kind, Phase.Working);
    }

    // Tab to "Install", a click on the background: nothing has the focus
    // and Space starts nothing. Tab again brings back the focus and its ring.
    function test_click_on_the_background_disarms_space(): void {
        const view = revealedView();
        const area = findChild(view, "screenArea");
        const install = findChild(area.current, "install");
        keyClick(Qt.Key_Tab);
        verify(install.activeFocus);
        mouseClick(test, 600, 30);
        verify(!install.activeFocus);
        keyClick(Qt.Key_Space);
        keyClick(Qt.Key_Return);
        compare(view.m.phase.kind, Phase.Ready);
        keyClick(Qt.Key_Tab);
        verify(install.activeFocus);
        verify(findChild(install, "focusRing").visible);
    }
}
