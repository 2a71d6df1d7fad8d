import QtQuick
import InstallKorvane

// The installer's one filled button: dark bold text on a light rounded
// rectangle that warms and lifts a point while hovered and shrinks while held.
// As large as its title plus its insets; it never stretches.
ButtonBase {
    id: button

    property string title

    implicitWidth: label.implicitWidth + 64
    implicitHeight: label.implicitHeight + 26
    width: implicitWidth
    height: implicitHeight

    Accessible.name: button.title
    ringTarget: face
    ringRadius: 10

    // The press effect scales the whole label, lift included, about its centre.
    Item {
        id: pressEffect
        objectName: "pressEffect"

        anchors.fill: parent
        scale: button.pressed ? 0.96 : 1

        Behavior on scale {
            NumberAnimation {
                duration: Theme.pressDuration
                easing: Theme.easeOut
            }
        }

        // The lift moves only the drawing; the button's own rectangle, its
        // hover area and its neighbours stay put.
        Item {
            id: face
            objectName: "face"

            width: parent.width
            height: parent.height
            y: button.hovered ? -1 : 0

            Behavior on y {
                NumberAnimation {
                    duration: Theme.hoverDuration
                    easing: Theme.easeOut
                }
            }

            ContinuousRectangle {
                id: fill
                objectName: "fill"

                anchors.fill: parent
                radius: 10
                color: button.hovered ? Theme.bone : Theme.paper

                Behavior on color {
                    ColorAnimation {
                        duration: Theme.hoverDuration
                        easing: Theme.easeOut
                    }
                }
            }

            Text {
                id: label
                objectName: "label"

                anchors.centerIn: parent
                text: button.title
                textFormat: Text.PlainText
                font: Theme.bodyFont(16, true)
                color: Theme.ink
            }
        }
    }
}
