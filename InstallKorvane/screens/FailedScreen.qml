import QtQuick
import InstallKorvane

// The install stopped: why, in full, then "Try again" (back to the ready
// screen) and a way to hand the package to Creative Cloud instead.
PhaseScreen {
    id: screen

    // The height the screen area offers: the most this screen may take.
    readonly property real room: parent ? parent.height : 0

    spacing: 12

    Text {
        id: heading
        objectName: "heading"
        text: qsTr("that didn't work")
        textFormat: Text.PlainText
        font: Theme.displayFont(30)
        color: Theme.paper
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    // The message may carry the agent's output: shown as it is, never as
    // markup, and never cut. It grows with its text until the button row below
    // it reaches the bottom of the screen area; past that it scrolls, by the
    // wheel or, once clicked into, by the keyboard. It can be selected and
    // copied, to ask for help with.
    Flickable {
        id: messageArea
        objectName: "messageArea"

        width: screen.width
        height: Math.min(message.height, Math.max(0, screen.room - heading.height - buttons.height - 2 * screen.spacing))
        contentWidth: width
        contentHeight: message.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        function scrollBy(distance: real) {
            contentY = Math.max(0, Math.min(contentHeight - height, contentY + distance));
        }

        TextEdit {
            id: message
            objectName: "message"

            width: messageArea.width
            text: screen.message
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            readOnly: true
            selectByMouse: true
            font: Theme.bodyFont(13)
            color: Theme.bone
            selectionColor: Theme.bone
            selectedTextColor: Theme.ink
            opacity: 0.8
            Accessible.role: Accessible.StaticText
            Accessible.name: text

            Keys.onPressed: event => {
                const line = message.contentHeight / Math.max(1, message.lineCount);
                const page = messageArea.height - line;
                switch (event.key) {
                case Qt.Key_Up:
                    messageArea.scrollBy(-line);
                    break;
                case Qt.Key_Down:
                    messageArea.scrollBy(line);
                    break;
                case Qt.Key_PageUp:
                    messageArea.scrollBy(-page);
                    break;
                case Qt.Key_PageDown:
                    messageArea.scrollBy(page);
                    break;
                case Qt.Key_Home:
                    messageArea.scrollBy(-messageArea.contentHeight);
                    break;
                case Qt.Key_End:
                    messageArea.scrollBy(messageArea.contentHeight);
                    break;
                default:
                    return;
                }
                event.accepted = true;
            }
        }
    }

    Row {
        id: buttons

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
