pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import InstallKorvane
import TestSupport

// What the three kinds of button share, each tried the same ways, over the
// window's drag area as in the installer: a press that no button takes moves
// the window, one on a button never does.
Item {
    id: root

    width: 700
    height: 200

    WindowDragArea {
        anchors.fill: parent
    }
    // Holds the button under test; moved by fractions of a point.
    Item {
        id: stage
    }

    Component {
        id: primary

        PrimaryButton {
            x: 100
            y: 80
            title: "Install"
        }
    }
    Component {
        id: text

        TextButton {
            x: 100
            y: 80
            text: "Open with Creative Cloud"
        }
    }
    Component {
        id: windowButtons

        WindowButtons {
            x: 100
            y: 80
        }
    }

    SignalSpy {
        id: clicks

        signalName: "clicked"
    }

    TestCase {
        name: "Buttons"
        when: windowShown

        function kinds(): var {
            return [
                {
                    tag: "primary",
                    component: primary
                },
                {
                    tag: "text",
                    component: text
                },
                {
                    tag: "window's close",
                    component: windowButtons,
                    part: "close"
                }
            ];
        }

        // The button of a kind, placed, with the pointer well away from it.
        function makeButton(data: var): Item {
            const made = createTemporaryObject(data.component, stage);
            const button = data.part ? findChild(made, data.part) : made;
            clicks.clear();
            clicks.target = button;
            mouseMove(root, 5, 5);
            root.forceActiveFocus();
            return button;
        }

        function init(): void {
            stage.x = 0;
            stage.y = 0;
        }

        function windowPlace(): point {
            return Qt.point(root.Window.window.x, root.Window.window.y);
        }

        function test_clicks_data(): var {
            return kinds();
        }
        function test_clicks(data: var): void {
            const button = makeButton(data);
            mouseClick(button);
            compare(clicks.count, 1);
            mouseClick(button, 2, 2);
            compare(clicks.count, 2);
        }

        // Pressed from the press on, dragged off and still held included; the
        // hover goes as the pointer leaves, though the press holds. Released
        // off the button, it clicks nothing; the window never moves.
        function test_pressDraggedOff_data(): var {
            return kinds();
        }
        function test_pressDraggedOff(data: var): void {
            const button = makeButton(data);
            const placed = windowPlace();
            mouseMove(button, button.width / 2, button.height / 2);
            verify(button.hovered);
            verify(!button.pressed);
            mousePress(button, button.width / 2, button.height / 2);
            verify(button.pressed);
            mouseMove(button, button.width / 2 + 30, button.height / 2 + 40);
            mouseMove(button, button.width / 2 + 60, button.height / 2 + 40);
            verify(button.pressed, "still held off the button");
            verify(!button.hovered, "no hover look away from the pointer");
            mouseRelease(button, button.width / 2 + 60, button.height / 2 + 40);
            verify(!button.pressed);
            compare(clicks.count, 0);
            compare(windowPlace(), placed);
        }

        // Held back, a mouse press is taken and dropped: no press shown, no
        // click, not when the hold ends while it is held either, no move of
        // the window; Space and a screen reader press at once. Once the hold
        // is over, a click counts again.
        function test_mouseHeldBack_data(): var {
            return kinds();
        }
        function test_mouseHeldBack(data: var): void {
            const button = makeButton(data);
            const placed = windowPlace();
            button.mouseHeldBack = true;
            mouseClick(button);
            verify(!button.pressed);
            compare(clicks.count, 0);
            mousePress(button, button.width / 2, button.height / 2);
            verify(!button.pressed, "no press shown");
            mouseMove(button, button.width / 2 + 30, button.height / 2 + 40);
            mouseMove(button, button.width / 2 + 60, button.height / 2 + 40);
            button.mouseHeldBack = false;
            mouseMove(button, button.width / 2, button.height / 2);
            verify(!button.pressed);
            mouseRelease(button, button.width / 2, button.height / 2);
            compare(clicks.count, 0);
            compare(windowPlace(), placed);

            button.mouseHeldBack = true;
            keyClick(Qt.Key_Tab);
            keyClick(Qt.Key_Space);
            compare(clicks.count, 1);
            button.accessiblePressAction();
            compare(clicks.count, 2);
            button.mouseHeldBack = false;
            mouseClick(button);
            compare(clicks.count, 3);
        }

        // A mouse press anywhere takes the focus, ring and all: after a click
        // on the background, or on the button itself, Space presses nothing.
        // Tab brings the focus and the ring back.
        function test_pressTakesTheFocus_data(): var {
            return [
                {
                    tag: "primary, the background",
                    component: primary,
                    at: "background"
                },
                {
                    tag: "primary, the button",
                    component: primary,
                    at: "button"
                },
                {
                    tag: "text, the background",
                    component: text,
                    at: "background"
                },
                {
                    tag: "window's close, the background",
                    component: windowButtons,
                    part: "close",
                    at: "background"
                }
            ];
        }
        function test_pressTakesTheFocus(data: var): void {
            const button = makeButton(data);
            const ring = findChild(button, "focusRing");
            keyClick(Qt.Key_Tab);
            verify(button.activeFocus);
            verify(ring.visible);
            if (data.at === "button")
                mouseClick(button);
            else
                mouseClick(root, 600, 20);
            const clicked = clicks.count;
            verify(!button.activeFocus);
            verify(!ring.visible);
            keyClick(Qt.Key_Space);
            compare(clicks.count, clicked, "Space pressed nothing");
            keyClick(Qt.Key_Tab);
            verify(button.activeFocus);
            verify(ring.visible);
        }

        // A screen reader's SetFocus shows the ring, on a button that had
        // the focus already included (Qt focuses it, then asks the button).
        function test_screenReaderFocusShowsTheRing_data(): var {
            return kinds();
        }
        function test_screenReaderFocusShowsTheRing(data: var): void {
            const button = makeButton(data);
            const ring = findChild(button, "focusRing");
            button.forceActiveFocus(Qt.MouseFocusReason);
            verify(!ring.visible);
            button.accessibleSetFocusAction();
            verify(ring.visible);
        }

        // The greyed zoom button takes no click, but a press on it is no
        // press on the background either.
        function test_zoomPressKeepsTheWindow(): void {
            const group = createTemporaryObject(windowButtons, stage);
            const zoom = findChild(group, "zoom");
            const placed = windowPlace();
            mousePress(zoom, 6, 6);
            mouseMove(zoom, 36, 46);
            mouseMove(zoom, 66, 46);
            mouseRelease(zoom, 66, 46);
            compare(windowPlace(), placed);
        }

        // The drag area behind the buttons is live: the same drag on the
        // background moves the window by the pointer's way.
        function test_backgroundDragMovesTheWindow(): void {
            const placed = windowPlace();
            mousePress(root, 600, 20);
            mouseMove(root, 630, 40);
            mouseMove(root, 660, 60);
            mouseRelease(root, 660, 60);
            tryVerify(() => windowPlace().x !== placed.x, TestTime.scaled(1000), "the window moved");
            root.Window.window.x = placed.x;
            root.Window.window.y = placed.y;
        }

        // Space while focused, and a screen reader's press; neither when
        // disabled, as a screen on its way out is.
        function test_keyAndAccessibility_data(): var {
            return kinds();
        }
        function test_keyAndAccessibility(data: var): void {
            const button = makeButton(data);
            compare(button.Accessible.role, Accessible.Button);
            keyClick(Qt.Key_Tab);
            verify(button.activeFocus);
            keyPress(Qt.Key_Space);
            verify(button.pressed);
            keyRelease(Qt.Key_Space);
            compare(clicks.count, 1);
            button.accessiblePressAction();
            compare(clicks.count, 2);
            button.enabled = false;
            button.accessiblePressAction();
            keyClick(Qt.Key_Space);
            mouseClick(button);
            compare(clicks.count, 2);
        }

        // The ring's edges lie on whole device pixels, wherever the button is.
        function test_focusRingOnWholePixels_data(): var {
            return kinds();
        }
        function test_focusRingOnWholePixels(data: var): void {
            const button = makeButton(data);
            stage.x = 0.3;
            stage.y = 0.45;
            const ring = findChild(button, "focusRing");
            verify(!ring.visible);
            keyClick(Qt.Key_Tab);
            verify(ring.visible);
            const ratio = Screen.devicePixelRatio;
            const edges = ring.mapToItem(null, 0, 0, ring.width, ring.height);
            for (const edge of [edges.x, edges.y, edges.x + edges.width, edges.y + edges.height])
                fuzzyCompare(edge * ratio, Math.round(edge * ratio), 1e-6);
        }

        // The label alone: the hover changes nothing, a press dims it until
        // it ends, dragged off included.
        function test_textButtonLook(): void {
            const button = makeButton(kinds()[1]);
            const label = findChild(button, "label");
            const resting = Qt.rect(label.x, label.y, label.width, label.height);
            mouseMove(button, 4, button.height / 2);
            verify(button.hovered);
            compare(label.opacity, 1);
            compare(Qt.rect(label.x, label.y, label.width, label.height), resting);
            mousePress(button, 4, button.height / 2);
            compare(label.opacity, 0.5);
            mouseMove(button, button.width + 50, button.height / 2);
            compare(label.opacity, 0.5);
            mouseRelease(button, button.width + 50, button.height / 2);
            compare(label.opacity, 1);
        }

        // While a press on a window button is held, the signs follow the
        // pointer: dragged off the group they go, back over it they come.
        function test_windowButtonSignsFollowAHeldPress_data(): var {
            return [
                {
                    tag: "close",
                    part: "close"
                },
                {
                    tag: "minimise",
                    part: "minimize"
                },
                {
                    tag: "zoom",
                    part: "zoom"
                }
            ];
        }
        function test_windowButtonSignsFollowAHeldPress(data: var): void {
            const group = createTemporaryObject(windowButtons, stage);
            const sign = findChild(findChild(group, "close"), "sign");
            const button = findChild(group, data.part);
            mouseMove(button, 6, 6);
            verify(sign.visible);
            mousePress(button, 6, 6);
            mouseMove(button, 60, 40);
            mouseMove(button, 200, 80);
            verify(!sign.visible, "no signs with the pointer away");
            mouseMove(group, 16, 6);
            verify(sign.visible, "the signs with the pointer back over the group");
            mouseMove(group, 200, 80);
            verify(!sign.visible, "no signs with the pointer away again");
            mouseRelease(group, 200, 80);
            mouseMove(group, 210, 80);
            verify(!sign.visible);
        }

        // The signs show while the pointer is over the group, between its
        // buttons included, or the keyboard's focus is on one of them; never
        // on the zoom button, which does nothing.
        function test_windowButtonSigns_data(): var {
            return [
                {
                    tag: "pointer away",
                    point: Qt.point(-30, 6),
                    shown: false
                },
                {
                    tag: "pointer on close",
                    point: Qt.point(6, 6),
                    shown: true
                },
                {
                    tag: "pointer between close and minimise",
                    point: Qt.point(16, 6),
                    shown: true
                },
                {
                    tag: "close focused by Tab",
                    tabs: 1,
                    shown: true
                },
                {
                    tag: "minimise focused by Tab",
                    tabs: 2,
                    shown: true
                }
            ];
        }
        function test_windowButtonSigns(data: var): void {
            const group = createTemporaryObject(windowButtons, stage);
            mouseMove(root, 5, 5);
            root.forceActiveFocus();
            if (data.point)
                mouseMove(group, data.point.x, data.point.y);
            for (let tab = 0; tab < (data.tabs || 0); ++tab)
                keyClick(Qt.Key_Tab);
            for (const name of ["close", "minimize"])
                compare(findChild(findChild(group, name), "sign").visible, data.shown, name);
            verify(!findChild(findChild(group, "zoom"), "sign").visible);
        }
    }
}
