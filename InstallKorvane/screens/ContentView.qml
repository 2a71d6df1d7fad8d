import QtQuick
import QtQuick.Layouts
import InstallKorvane

// The window's whole content: ink, the dot field, and one column of the
// wordmark bar, the screen for the install's phase and the footer line. Owns
// the install model. Plays the intro once: the bar fills in twelve steps,
// then the screen and the footer fade in.
Item {
    id: root

    readonly property Model m: Model {}
    // How many of the intro's twelve steps have been shown.
    property int introStep: 0
    // Set once the intro has revealed the screen and the footer.
    property bool productIn: false
    readonly property bool introDone: introStep > 11
    readonly property real value: valueFor(m.phase.kind, m.progress, introStep)
    readonly property real speed: m.phase.kind === Phase.Working ? m.progress * 2.6 + 1.2 : 0.8

    function valueFor(kind: int, progress: real, step: int): real {
        switch (kind) {
        case Phase.Ready:
            return step > 11 ? 1.0 : step / 12;
        case Phase.Done:
            return 1.0;
        default:
            return progress;
        }
    }
    // The bar animates when this changes: never while ready (so the intro's
    // steps show one by one), on every change of the fill otherwise. Read
    // from the model itself, which is already written when the bar hears of
    // a change.
    function barKey(): real {
        return m.phase.kind === Phase.Ready ? 1.0 : valueFor(m.phase.kind, m.progress, introStep);
    }

    width: 700
    height: 440

    // The background is the window's own clear colour rather than a rectangle
    // over it: the same ink, without filling every pixel twice a frame, which
    // renderers without a GPU pay for on every frame the dot field draws.
    Binding {
        target: root.Window.window
        property: "color"
        value: Theme.ink
        when: root.Window.window !== null
    }

    DotField {
        objectName: "dotField"
        anchors.fill: parent
        speed: root.speed
        rippleAt: root.m.doneAt
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 40
        anchors.rightMargin: 40
        anchors.topMargin: 20
        anchors.bottomMargin: 26
        spacing: 0

        // The bar is drawn 12 points left of its place in the column.
        Item {
            Layout.preferredWidth: bar.width
            Layout.preferredHeight: bar.height

            WordmarkProgress {
                id: bar
                objectName: "bar"
                x: -12
                width: 300
                value: root.value
                settledValue: root.value

                Behavior on value {
                    id: barMotion

                    property real shownKey: 1.0

                    enabled: false
                    onTargetValueChanged: {
                        const key = root.barKey();
                        enabled = key !== shownKey;
                        shownKey = key;
                    }

                    NumberAnimation {
                        duration: 400
                        easing: Theme.easeOut
                    }
                }
            }
        }

        Item {
            Layout.preferredHeight: 8
        }

        // The screen area takes all the height the column leaves: a screen
        // lays out from its top and may take as much as this (the failed
        // screen's message scrolls beyond it).
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ScreenHost {
                id: screenArea
                objectName: "screenArea"
                anchors.fill: parent
                m: root.m
                // Until the reveal it is drawn outside the window, where
                // screen readers do not find it either, just opaque enough for
                // the renderer to draw it: so the reveal finds the screen's
                // glyphs, images and shaders made, instead of stalling for half
                // a second on renderers without a GPU.
                opacity: root.productIn ? 1 : 0.002
                // Nor do Tab, the keys, the pointer or screen readers reach
                // its buttons before then.
                enabled: root.productIn
                transform: Translate {
                    x: root.productIn ? 0 : root.width
                    y: root.productIn ? 0 : 12

                    Behavior on y {
                        NumberAnimation {
                            duration: 550
                            easing: Theme.easeOut
                        }
                    }
                }

                Behavior on opacity {
                    NumberAnimation {
                        duration: 550
                        easing: Theme.easeOut
                    }
                }
            }
        }

        Item {
            Layout.preferredHeight: 10
        }

        Text {
            objectName: "footer"
            text: qsTr("Free, and it stays on your computer.")
            textFormat: Text.PlainText
            font: Theme.bodyFont(12)
            color: Theme.graphite
            opacity: root.productIn ? 1 : 0
            Accessible.role: Accessible.StaticText
            Accessible.name: text

            Behavior on opacity {
                NumberAnimation {
                    duration: 550
                    easing: Theme.easeOut
                }
            }
        }
    }

    // The intro, on the window's own clock: its frames. It starts when the
    // first frame is on screen: 0.35 s, then twelve steps 0.085 s apart
    // shown without animation, 0.15 s, then the reveal. Each change is due a
    // fixed time after the one before it was on screen, and goes into the
    // first frame expected on screen by then, so a slow frame delays what
    // follows instead of bunching it up. A change may come up to 2 ms early,
    // so that a 60 Hz display shows a step every five frames (83.3 ms), not
    // every six.
    QtObject {
        id: intro

        // Frames prepared and frames on screen so far; they reach the screen
        // in the order they were prepared.
        property int prepared: 0
        property int shown: 0
        // When each frame on its way was asked for, oldest first (ms).
        property var askedAt: []
        // When the next frame was asked for (ms), until it is prepared; 0
        // when it was not.
        property real asking: 0
        // How long the last frame took from being asked for to the screen
        // (ms), taken as at most a 50 Hz frame: a frame that stalled says
        // nothing of how long the next one will take.
        property real lag: 0
        // When the next change is due on screen (ms); 0 until the first frame is.
        property real due: 0
        // The frame carrying the last change until it is on screen, then 0.
        property int changeFrame: 0

        // Once a display frame, on the animation driver's tick: makes the
        // change that is due by the time the next frame reaches the screen,
        // and asks for that frame. A change made here goes into the next
        // frame with the frame asked for, where one made while a frame is
        // prepared would ask for one more.
        function frameDue() {
            const now = SteadyClock.milliseconds();
            if (asking === 0)
                asking = now;
            if (due > 0 && changeFrame === 0 && now + lag >= due - 2) {
                if (root.introStep < 12)
                    root.introStep += 1;
                else
                    root.productIn = true;
                changeFrame = prepared + 1;
            }
            root.Window.window.update();
        }
        function framePrepared() {
            prepared += 1;
            askedAt.push(asking > 0 ? asking : SteadyClock.milliseconds());
            asking = 0;
        }
        function frameShown() {
            // A frame prepared before the view was made is not the intro's.
            if (askedAt.length === 0)
                return;
            const now = SteadyClock.milliseconds();
            shown += 1;
            lag = Math.min(now - askedAt.shift(), 20);
            if (due === 0) {
                due = now + 350 + 85;
            } else if (changeFrame !== 0 && shown >= changeFrame) {
                changeFrame = 0;
                due = now + (root.introStep < 12 ? 85 : 150);
            }
        }
    }
    // The intro is an animation: it wants a frame on every display frame until
    // it ends, and no more. Its frames are asked for on the animation driver's
    // ticks, which keep to the display's refresh even where buffer swaps do
    // not wait for it; asked for while a frame is prepared, they would be
    // drawn as fast as the renderer can there.
    FrameAnimation {
        running: !root.productIn && root.Window.window !== null
        onTriggered: intro.frameDue()
    }
    Connections {
        target: root.Window.window
        enabled: !root.productIn
        function onAfterAnimating() {
            intro.framePrepared();
        }
        function onFrameSwapped() {
            intro.frameShown();
        }
    }
}
