pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import InstallKorvane
import TestSupport

Item {
    id: root

    width: 800
    height: 500

    Component {
        id: barComponent

        WordmarkProgress {
            x: 20
            y: 20
        }
    }

    TestCase {
        name: "WordmarkProgress"
        when: windowShown

        function makeBar(properties: var): WordmarkProgress {
            return createTemporaryObject(barComponent, root, properties);
        }

        function part(bar: Item, name: string): QtObject {
            return findChild(bar, name);
        }

        function test_geometryAndCaret_data(): var {
            return [
                {
                    tag: "empty",
                    value: 0,
                    width: 648,
                    height: 338,
                    revealed: 0,
                    caret: false
                },
                {
                    tag: "at the lower bound",
                    value: 0.001,
                    width: 648,
                    height: 338,
                    revealed: 0.648,
                    caret: false
                },
                {
                    tag: "just above the lower bound",
                    value: 0.0011,
                    width: 648,
                    height: 338,
                    revealed: 0.7128,
                    caret: true
                },
                {
                    tag: "half",
                    value: 0.5,
                    width: 648,
                    height: 338,
                    revealed: 324,
                    caret: true
                },
                {
                    tag: "just below the upper bound",
                    value: 0.9989,
                    width: 648,
                    height: 338,
                    revealed: 647.2872,
                    caret: true
                },
                {
                    tag: "at the upper bound",
                    value: 0.999,
                    width: 648,
                    height: 338,
                    revealed: 647.352,
                    caret: false
                },
                {
                    tag: "full",
                    value: 1,
                    width: 648,
                    height: 338,
                    revealed: 648,
                    caret: false
                },
                {
                    tag: "beyond full",
                    value: 1.5,
                    width: 648,
                    height: 338,
                    revealed: 648,
                    caret: false
                },
                {
                    tag: "negative",
                    value: -0.25,
                    width: 648,
                    height: 338,
                    revealed: 0,
                    caret: false
                },
                {
                    tag: "not a number",
                    value: NaN,
                    width: 648,
                    height: 338,
                    revealed: 0,
                    caret: false
                },
                {
                    tag: "300 wide",
                    value: 0.25,
                    width: 300,
                    height: 156.4815,
                    revealed: 75,
                    caret: true
                },
                {
                    tag: "no width",
                    value: 0.5,
                    width: 0,
                    height: 0,
                    revealed: 0,
                    caret: true
                }
            ];
        }

        function test_geometryAndCaret(data: var): void {
            const bar = makeBar({
                value: data.value,
                width: data.width
            });
            fuzzyCompare(bar.height, data.height, 1e-4);
            for (const name of ["dim", "bright"]) {
                compare(part(bar, name).width, data.width, name);
                fuzzyCompare(part(bar, name).height, data.height, 1e-4);
            }
            fuzzyCompare(part(bar, "reveal").width, data.revealed, 1e-9);
            compare(part(bar, "reveal").clip, true);

            const caret = part(bar, "caret");
            const blink = part(bar, "blink");
            blink.stop();
            blink.lit = true;
            compare(caret.opacity, data.caret ? 1 : 0);
            blink.lit = false;
            compare(caret.opacity, 0);
            if (data.caret) {
                fuzzyCompare(caret.x, data.value * data.width + 2, 1e-9);
                fuzzyCompare(caret.y, data.height * 0.2, 1e-4);
                compare(caret.width, 6);
                fuzzyCompare(caret.height, data.height * 0.52, 1e-4);
            }
        }

        // The worked example: a 648-wide bar at 0.5.
        function test_caretAtHalf(): void {
            const bar = makeBar({
                value: 0.5,
                width: 648
            });
            const caret = part(bar, "caret");
            fuzzyCompare(caret.x, 326, 1e-9);
            fuzzyCompare(caret.y, 67.6, 1e-9);
            fuzzyCompare(caret.height, 175.76, 1e-9);
        }

        function test_litOnEvenSteps_data(): var {
            return [
                {
                    tag: "the epoch",
                    seconds: 0,
                    lit: true
                },
                {
                    tag: "end of step 0",
                    seconds: 0.449,
                    lit: true
                },
                {
                    tag: "start of step 1",
                    seconds: 0.451,
                    lit: false
                },
                {
                    tag: "step 2",
                    seconds: 0.95,
                    lit: true
                },
                {
                    tag: "step 3",
                    seconds: 1.36,
                    lit: false
                },
                {
                    tag: "odd step today",
                    seconds: 8e8,
                    lit: false
                },
                {
                    tag: "the step after it",
                    seconds: 8e8 + 0.45,
                    lit: true
                },
                {
                    tag: "before the epoch, truncated toward zero",
                    seconds: -0.3,
                    lit: true
                },
                {
                    tag: "step -1",
                    seconds: -0.5,
                    lit: false
                }
            ];
        }

        function test_litOnEvenSteps(data: var): void {
            compare(makeBar({}).litAt(data.seconds), data.lit);
        }

        // Seconds since 2001-01-01 00:00:00 UTC, as the caret's clock reads them.
        function clock(): real {
            return Date.now() / 1000 - 978307200;
        }

        // Lit or dark by the clock's 0.45 s step from the start, each tick on
        // the next step's boundary, never faded, always the other of the last.
        function test_caretBlinks(): void {
            const before = clock();
            const bar = makeBar({
                value: 0.5,
                width: 300
            });
            const after = clock();
            const blink = part(bar, "blink");
            const caret = part(bar, "caret");
            verify(blink.running);
            verify(caret.opacity === (bar.litAt(before) ? 1 : 0) || caret.opacity === (bar.litAt(after) ? 1 : 0));

            const seen = [];
            blink.triggered.connect(() => seen.push({
                    opacity: caret.opacity,
                    step: clock() / 0.45
                }));
            tryVerify(() => seen.length >= 4, TestTime.scaled(4000));
            for (let i = 0; i < seen.length; ++i) {
                verify(seen[i].opacity === 0 || seen[i].opacity === 1, "never faded");
                // A tick is never early by more than the timer's rounding,
                // and late by at most what a busy machine makes it.
                const intoStep = seen[i].step - Math.round(seen[i].step);
                verify(intoStep > -0.02 && intoStep < 0.4, "on a boundary at entry " + i + ": " + intoStep);
                compare(seen[i].opacity, bar.litAt((Math.round(seen[i].step) + 0.5) * 0.45) ? 1 : 0);
                if (i > 0)
                    verify(seen[i].opacity !== seen[i - 1].opacity, "alternates at entry " + i);
            }
        }

        // Where no caret can show the blink stands still; when one can again,
        // it shows the clock's step at once.
        function test_caretRestsWhileItCannotShow(): void {
            const bar = makeBar({
                value: 1,
                width: 300
            });
            const blink = part(bar, "blink");
            verify(!blink.running);
            blink.lit = !bar.litAt(clock());
            const before = clock();
            bar.value = 0.5;
            const after = clock();
            verify(blink.running);
            verify(blink.lit === bar.litAt(before) || blink.lit === bar.litAt(after));
            bar.value = 0;
            verify(!blink.running);
        }

        function test_bothImagesOrNothing_data(): var {
            const missing = "file:///nonexistent/velsor.png";
            return [
                {
                    tag: "both found",
                    properties: {},
                    shown: true
                },
                {
                    tag: "bright missing",
                    properties: {
                        brightImage: missing
                    },
                    shown: false
                },
                {
                    tag: "dim missing",
                    properties: {
                        dimImage: missing
                    },
                    shown: false
                },
                {
                    tag: "dim not among the resources",
                    properties: {
                        dimImage: Images.url("no-such-wordmark")
                    },
                    shown: false
                }
            ];
        }

        function test_bothImagesOrNothing(data: var): void {
            const properties = Object.assign({
                value: 0.5,
                width: 648
            }, data.properties);
            const bar = makeBar(properties);
            compare(part(bar, "artwork").visible, data.shown);
            compare(bar.width, 648);
            compare(bar.height, 338);
            part(bar, "blink").stop();
            part(bar, "blink").lit = true;
            compare(part(bar, "caret").opacity, 1);
        }
    }
}
