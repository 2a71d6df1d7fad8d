pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import InstallKorvane
import Fixtures
import TestSupport

TestCase {
    name: "Intro"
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

    function test_twelve_steps_then_the_reveal(): void {
        const view = createTemporaryObject(contentView, this);
        const bar = findChild(view, "bar");
        const area = findChild(view, "screenArea");
        const footer = findChild(view, "footer");
        compare(view.introStep, 0);
        verify(!view.productIn);
        compare(bar.value, 0);
        // Drawn outside the window, all but transparent, until the reveal.
        verify(area.opacity < 0.01);
        compare(area.transform[0].x, view.width);
        compare(area.transform[0].y, 12);
        compare(footer.opacity, 0);

        const started = Date.now();
        const steps = [];
        let reveal = null;
        view.introStepChanged.connect(() => steps.push({
                    "step": view.introStep,
                    "bar": bar.value,
                    "productIn": view.productIn,
                    "at": Date.now() - started
                }));
        view.productInChanged.connect(() => reveal = {
                "at": Date.now() - started,
                "area": area.opacity,
                "footer": footer.opacity
            });
        tryVerify(() => reveal !== null, TestTime.scaled(4000));

        compare(steps.map(s => s.step), [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);
        // Each step shows at once, one twelfth more of the bar.
        for (const s of steps)
            fuzzyCompare(s.bar, s.step / 12, 1e-9);
        verify(steps.every(s => !s.productIn));
        verify(steps[0].at >= 300, "first step at " + steps[0].at + " ms");
        verify(reveal.at - steps[11].at >= 100, "reveal " + (reveal.at - steps[11].at) + " ms after the last step");
        verify(view.introDone);

        // The reveal fades the screen and the footer in and lifts the screen.
        verify(reveal.area < 0.01);
        compare(reveal.footer, 0);
        compare(area.transform[0].x, 0);
        tryCompare(area, "opacity", 1, TestTime.scaled(2000));
        tryCompare(footer, "opacity", 1, TestTime.scaled(2000));
        tryCompare(area.transform[0], "y", 0, TestTime.scaled(2000));
        compare(view.introStep, 12);
    }

    // Until the reveal, Tab, Space and a screen reader's press reach no
    // button of the screen area; after it, they do.
    function test_nothing_pressable_before_the_reveal(): void {
        const view = createTemporaryObject(contentView, this);
        const area = findChild(view, "screenArea");
        tryVerify(() => view.introStep >= 1, TestTime.scaled(2000));
        const install = findChild(area.current, "install");
        keyClick(Qt.Key_Tab);
        verify(!install.activeFocus, "Install takes no Tab during the intro");
        keyClick(Qt.Key_Space);
        install.accessiblePressAction();
        verify(!view.productIn, "still in the intro");
        compare(view.m.phase.kind, Phase.Ready);
        tryVerify(() => view.productIn, TestTime.scaled(4000));
        tryCompare(view, "value", 1.0, TestTime.scaled(1000));
        compare(view.m.phase.kind, Phase.Ready);

        keyClick(Qt.Key_Tab);
        verify(install.activeFocus, "Install takes Tab after the reveal");
        keyClick(Qt.Key_Space);
        compare(view.m.phase.kind, Phase.Working);
    }
}
