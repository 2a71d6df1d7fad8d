pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import InstallKorvane
import TestSupport

Item {
    id: root

    width: 700
    height: 200

    Component {
        id: buttonComponent

        PrimaryButton {
            x: 100
            y: 80
        }
    }

    SignalSpy {
        id: clicks

        signalName: "clicked"
    }

    FontMetrics {
        id: bold

        font: Theme.bodyFont(16, true)
    }

    TestCase {
        name: "PrimaryButton"
        when: windowShown

        function makeButton(title: string): PrimaryButton {
            const button = createTemporaryObject(buttonComponent, root, {
                title: title
            });
            clicks.clear();
            clicks.target = button;
            // Start every case with the pointer well away from the button.
            mouseMove(root, 5, 5);
            return button;
        }

        function part(button: Item, name: string): Item {
            return findChild(button, name);
        }

        // As large as the title set literally in InterTight-Bold 16, plus 32 + 32 and 13 + 13.
        function test_sizeFollowsTitle_data(): var {
            return [
                {
                    tag: "short",
                    title: "Done"
                },
                {
                    tag: "long",
                    title: "Install Korvane in every Premiere Pro"
                },
                {
                    tag: "marks and markup shown literally",
                    title: "*Try* _again_ 100% <b>now</b> &amp;"
                }
            ];
        }

        function test_sizeFollowsTitle(data: var): void {
            const button = makeButton(data.title);
            const label = part(button, "label");
            compare(label.lineCount, 1);
            fuzzyCompare(button.width, bold.advanceWidth(data.title) + 64, 1);
            fuzzyCompare(button.height, bold.height + 26, 1);
            fuzzyCompare(label.x, 32, 1);
            fuzzyCompare(label.y, 13, 1);
        }

        function test_clickRunsOncePerRelease(): void {
            const button = makeButton("Install");
            mouseClick(button);
            compare(clicks.count, 1);
            mouseClick(button, 3, 3);
            compare(clicks.count, 2);
        }

        // Assistive tools see a button named by its title, and can press it:
        // Qt's accessibility calls accessiblePressAction() for its "Press".
        // A disabled button takes no press, as it takes no click.
        function test_accessibleAsAButton(): void {
            const button = makeButton("Try again");
            compare(button.Accessible.role, Accessible.Button);
            compare(button.Accessible.name, "Try again");
            button.accessiblePressAction();
            compare(clicks.count, 1);
            button.enabled = false;
            button.accessiblePressAction();
            compare(clicks.count, 1);
        }

        function test_pressScalesAboutTheCentre(): void {
            const button = makeButton("Install");
            const effect = part(button, "pressEffect");
            mousePress(button);
            compare(effect.scale, 1); // animated, not jumped
            tryCompare(effect, "scale", 0.96, TestTime.scaled(1000));
            const centre = effect.mapToItem(root, effect.width / 2, effect.height / 2);
            const expected = button.mapToItem(root, button.width / 2, button.height / 2);
            fuzzyCompare(centre.x, expected.x, 0.01);
            fuzzyCompare(centre.y, expected.y, 0.01);
            mouseRelease(button);
            tryCompare(effect, "scale", 1, TestTime.scaled(1000));
            compare(clicks.count, 1);
        }

        function test_pressDraggedOffDoesNotClick(): void {
            const button = makeButton("Install");
            const effect = part(button, "pressEffect");
            mousePress(button);
            tryCompare(effect, "scale", 0.96, TestTime.scaled(1000));
            mouseMove(button, button.width + 40, button.height / 2);
            mouseRelease(button, button.width + 40, button.height / 2);
            tryCompare(effect, "scale", 1, TestTime.scaled(1000));
            compare(clicks.count, 0);
        }

        // Space presses the button that has the focus, with the mouse's feedback,
        // and clicks on release; Return and Enter do nothing: it is no default button.
        function test_keys_data(): var {
            return [
                {
                    tag: "Space",
                    key: Qt.Key_Space,
                    clicks: 1
                },
                {
                    tag: "Return",
                    key: Qt.Key_Return,
                    clicks: 0
                },
                {
                    tag: "Enter",
                    key: Qt.Key_Enter,
                    clicks: 0
                }
            ];
        }
        function test_keys(data: var): void {
            const button = makeButton("Install");
            const effect = part(button, "pressEffect");
            keyClick(Qt.Key_Tab);
            verify(button.activeFocus);
            keyPress(data.key);
            compare(button.pressed, data.clicks > 0);
            if (data.clicks > 0)
                tryCompare(effect, "scale", 0.96, TestTime.scaled(1000));
            keyRelease(data.key);
            compare(clicks.count, data.clicks);
            tryCompare(effect, "scale", 1, TestTime.scaled(1000));
        }

        function test_focusLostWhileSpaceHeldDoesNotClick(): void {
            const button = makeButton("Install");
            keyClick(Qt.Key_Tab);
            keyPress(Qt.Key_Space);
            verify(button.pressed);
            root.forceActiveFocus();
            verify(!button.pressed);
            keyRelease(Qt.Key_Space);
            compare(clicks.count, 0);
            button.forceActiveFocus();
            verify(!button.pressed);
        }

        // Shown for the keyboard's focus only, and gone at the next mouse
        // press, which takes the focus with it.
        function test_focusRing(): void {
            const button = makeButton("Install");
            const ring = part(button, "focusRing");
            verify(!ring.visible);
            keyClick(Qt.Key_Tab);
            verify(ring.visible);
            // Within half a pixel of 3 points outside the shape: its edges
            // lie on whole pixels.
            const shape = ring.mapToItem(button, 0, 0, ring.width, ring.height);
            fuzzyCompare(shape.x, -5, 0.5);
            fuzzyCompare(shape.y, -5, 0.5);
            fuzzyCompare(shape.width, button.width + 10, 0.5);
            fuzzyCompare(shape.height, button.height + 10, 0.5);
            compare(ring.border.width, 2);
            verify(Qt.colorEqual(ring.border.color, Theme.bone));
            mouseClick(root, 5, 5);
            verify(!button.activeFocus);
            verify(!ring.visible);
            keyClick(Qt.Key_Tab);
            verify(ring.visible);
            mouseClick(button);
            verify(!ring.visible);
        }

        function test_hoverLiftsAndWarms(): void {
            const button = makeButton("Install");
            const face = part(button, "face");
            const fill = part(button, "fill");
            const layout = Qt.rect(button.x, button.y, button.width, button.height);
            verify(Qt.colorEqual(fill.color, Theme.paper));

            mouseMove(button, 10, button.height / 2);
            verify(button.hovered);
            compare(face.y, 0); // animated, not jumped
            tryCompare(face, "y", -1, TestTime.scaled(1000));
            tryVerify(() => Qt.colorEqual(fill.color, Theme.bone), TestTime.scaled(1000));
            compare(Qt.rect(button.x, button.y, button.width, button.height), layout);

            // The hover area stays where the layout put it: its last row of points
            // lies below the lifted drawing and still counts.
            mouseMove(root, button.x + 10, Math.ceil(button.y + button.height) - 1);
            verify(button.hovered);

            mouseMove(root, 5, 5);
            verify(!button.hovered);
            tryCompare(face, "y", 0, TestTime.scaled(1000));
            tryVerify(() => Qt.colorEqual(fill.color, Theme.paper), TestTime.scaled(1000));
        }

        // Polls every few milliseconds, finer than tryVerify, to catch a 0.12 s glide mid-way.
        function waitUntil(condition: var, timeout: int): bool {
            for (let waited = 0; waited < timeout; waited += 4) {
                if (condition())
                    return true;
                wait(TestTime.scaled(4));
            }
            return condition();
        }

        function test_quickExitReversesFromWhereItIs(): void {
            const button = makeButton("Install");
            const face = part(button, "face");
            mouseMove(button, 10, 10);
            verify(waitUntil(() => face.y < -0.1 && face.y > -0.9, TestTime.scaled(1000)), "part way up");
            const partWay = face.y;
            mouseMove(root, 5, 5);
            // Its next move, once it has made one, is back down from where it was.
            tryVerify(() => Math.abs(face.y - partWay) > 0.02, TestTime.scaled(1000), "the face moves on from " + partWay);
            verify(face.y > partWay, "turned back from " + partWay + ", no further up: " + face.y);
            tryCompare(face, "y", 0, TestTime.scaled(1000));
        }
    }
}
