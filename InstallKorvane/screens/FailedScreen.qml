import QtQuick
import InstallKorvane

// The install stopped: why, in full, then "Try again" (back to the ready
// screen) and a way to hand the package to Creative Cloud instead.
PhaseScreen {
    id: screen

    spacing: 12

    Text {
        objectName: "heading"
        text: qsTr("that didn't work")
        textFormat: Text.PlainText
        font: Theme.displayFont(30)
        color: Theme.paper
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    // The message may carry the agent's output: shown as it is, never as
    // markup, and always in full.
    Text {
        objectName: "message"
        width: screen.width
        text: screen.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.bodyFont(13)
        color: Theme.bone
        opacity: 0.8
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Row {
        spacing: 14

        PrimaryButton {
            objectName: "tryAgain"
            anchors.verticalCenter: parent.verticalCenter
            title: "Try again"
            onClicked: {
                screen.m.phase = Phase.Ready;
                screen.m.progress = 0;
            }
        }
        TextButton {
            objectName: "openWithCreativeCloud"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Open with Creative Cloud")
            onClicked: screen.m.openWithCreativeCloud()
        }
    }
}
