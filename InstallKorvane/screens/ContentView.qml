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
    // The intro, on the window's frames from the first one on screen: the bar
    // fills in twelve steps, then the screen and the footer come in.
    readonly property int introStep: IntroClock.introStep
    readonly property bool productIn: IntroClock.productIn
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
                // The intro's fill is no install's progress: screen readers
                // hear none of it, and find the bar empty until the reveal.
                settledValue: root.productIn ? root.value : 0
                // Out of its layer until the intro has ended on the screen:
                // leaving it at the first step, and coming back just before
                // the reveal, would each make a slow frame where the intro
                // is timed.
                stepping: screenArea.opacity < 1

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
                        duration: Theme.screenChangeDuration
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
                            duration: Theme.revealDuration
                            easing: Theme.easeOut
                        }
                    }
                }

                Behavior on opacity {
                    NumberAnimation {
                        duration: Theme.revealDuration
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
                    duration: Theme.revealDuration
                    easing: Theme.easeOut
                }
            }
        }
    }
}
