import QtQuick
import InstallKorvane

// The install stopped: why, in full, then "Try again" (back to the ready
// screen) and a way to hand the package to Creative Cloud instead.
PhaseScreen {
    id: screen

    // The height the screen area offers: the most this screen may take.
    readonly property real room: parent ? parent.height : 0

    spacing: 12
    primaryButton: tryAgain

    // What a screen reader says with "Try again": how the install ended and
    // the first sentence of why, the message up to its first full stop that a
    // space follows (all of it without one), in at most 200 characters. The
    // whole message comes next in the Tab order.
    function outcome(): string {
        const stop = screen.message.indexOf(". ");
        const told = heading.text + ". " + (stop < 0 ? screen.message : screen.message.slice(0, stop + 1));
        if (told.length <= 200)
            return told;
        // Cut between characters, not inside one that takes two code units.
        const high = told.charCodeAt(198);
        const cut = high >= 0xD800 && high <= 0xDBFF ? 198 : 199;
        return told.slice(0, cut) + "…";
    }
    // A menu left open closes with its screen.
    onEnabledChanged: {
        if (!enabled)
            menu.close();
    }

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
    // it reaches the bottom of the screen area; past that it shows as many
    // whole lines as fit and scrolls by whole lines, by the wheel or by the
    // keys, with a thin sign at its right of how much more there is. It can be
    // selected and copied, to ask for help with. This is its place in the
    // column; the message itself comes after the buttons (below), so that Tab
    // reaches it after them.
    Item {
        id: messagePlace

        width: screen.width
        height: messageBox.height
    }

    Row {
        id: buttons

        spacing: 14

        PrimaryButton {
            id: tryAgain
            objectName: "tryAgain"
            mouseHeldBack: screen.comingIn
            anchors.verticalCenter: parent.verticalCenter
            title: "Try again"
            Accessible.description: screen.outcome()
            onClicked: {
                screen.m.phase = Phases.ready;
                screen.m.progress = 0;
            }
        }
        TextButton {
            objectName: "openWithCreativeCloud"
            mouseHeldBack: screen.comingIn
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Open with Creative Cloud")
            onClicked: screen.m.openWithCreativeCloud()
        }
    }

    // Of no size, so the column leaves it out; the message lies over its place.
    Item {
        Item {
            id: messageBox
            objectName: "messageBox"

            // The distance from one line's top to the next one's; every line
            // has the message's one font.
            readonly property real linePitch: message.contentHeight / Math.max(1, message.lineCount)
            // As many whole lines as fit above the buttons, at least one.
            readonly property int shownLines: Math.max(1, Math.floor((screen.room - heading.height - buttons.height - 2 * screen.spacing) / linePitch + 1e-6))

            y: messagePlace.y
            width: screen.width
            height: Math.min(message.height, shownLines * linePitch)

            Flickable {
                id: messageArea
                objectName: "messageArea"

                // Puts the line numbered `line` (from 0) at the top.
                function scrollToLine(line: real) {
                    contentY = Math.max(0, Math.min(contentHeight - height, line * messageBox.linePitch));
                }
                // From part of a line, where a touchpad's scroll may stop, to
                // the next whole line that way.
                function scrollLines(count: int) {
                    const at = contentY / messageBox.linePitch;
                    scrollToLine((count > 0 ? Math.floor(at + 1e-3) : Math.ceil(at - 1e-3)) + count);
                }

                // Eighths of a degree turned by the wheel and not yet scrolled.
                property real turned: 0

                anchors.fill: parent
                contentWidth: width
                contentHeight: message.height
                clip: true
                // The wheel and the keys scroll it (below); a drag selects.
                interactive: false

                WheelHandler {
                    acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                    onWheel: event => {
                        if (event.pixelDelta.y !== 0) {
                            messageArea.contentY = Math.max(0, Math.min(messageArea.contentHeight - messageArea.height, messageArea.contentY - event.pixelDelta.y));
                            return;
                        }
                        // A step of the wheel (120) scrolls the platform's lines a step.
                        messageArea.turned += event.angleDelta.y;
                        const lines = Math.trunc(messageArea.turned / 120 * Qt.styleHints.wheelScrollLines);
                        if (lines === 0)
                            return;
                        messageArea.turned -= lines * 120 / Qt.styleHints.wheelScrollLines;
                        messageArea.scrollLines(-lines);
                    }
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
                    // Kept while the menu has the keyboard.
                    persistentSelection: true
                    activeFocusOnTab: true
                    font: Theme.bodyFont(13)
                    color: Theme.bone
                    selectionColor: Theme.bone
                    selectedTextColor: Theme.ink
                    opacity: 0.8
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text

                    // As a button's: the ring shows even when the message had
                    // the focus already, from a click.
                    function accessibleSetFocusAction() {
                        message.KeyboardFocus.setByScreenReader();
                    }
                    // Where a drag that selects has gone above or below the
                    // lines on show, its end stays on the nearest line shown:
                    // nothing is selected that the view does not show.
                    function keepSelectionShown() {
                        if (selecting.outside === 0)
                            return;
                        const pointer = selecting.inView;
                        const y = messageArea.contentY + (selecting.outside < 0 ? 0 : messageArea.height - 1);
                        const end = message.positionAt(Math.max(0, Math.min(message.width, pointer.x)), y);
                        if (end !== message.cursorPosition)
                            message.moveCursorSelection(end, TextEdit.SelectCharacters);
                    }
                    onCursorPositionChanged: keepSelectionShown()

                    // Watches the left button's drag, which the text itself
                    // turns into a selection.
                    PointHandler {
                        id: selecting

                        // Where the pointer is over the view, which stays
                        // put while the text scrolls under it; above the
                        // lines on show (-1), below them (1), or neither.
                        readonly property point inView: messageArea.mapFromItem(null, point.scenePosition)
                        readonly property int outside: !active ? 0 : inView.y < 0 ? -1 : inView.y > messageArea.height - 1 ? 1 : 0

                        acceptedButtons: Qt.LeftButton
                    }
                    // Held outside, the drag scrolls a line at a time toward
                    // the pointer, the selection following.
                    Timer {
                        interval: 100
                        repeat: true
                        triggeredOnStart: true
                        running: selecting.outside !== 0
                        onTriggered: {
                            messageArea.scrollLines(selecting.outside);
                            message.keepSelectionShown();
                        }
                    }

                    Keys.onPressed: event => {
                        const page = Math.max(1, messageBox.shownLines - 1);
                        switch (event.key) {
                        case Qt.Key_Up:
                            messageArea.scrollLines(-1);
                            break;
                        case Qt.Key_Down:
                            messageArea.scrollLines(1);
                            break;
                        case Qt.Key_PageUp:
                            messageArea.scrollLines(-page);
                            break;
                        case Qt.Key_PageDown:
                            messageArea.scrollLines(page);
                            break;
                        case Qt.Key_Home:
                            messageArea.scrollToLine(0);
                            break;
                        case Qt.Key_End:
                            messageArea.scrollToLine(message.lineCount);
                            break;
                        case Qt.Key_Menu:
                            menu.popup(messageBox, 0, messageBox.height, true);
                            break;
                        case Qt.Key_F10:
                            if (event.modifiers !== Qt.ShiftModifier)
                                return;
                            menu.popup(messageBox, 0, messageBox.height, true);
                            break;
                        default:
                            return;
                        }
                        event.accepted = true;
                    }

                    // The pointer's way to the menu; the left button selects.
                    // The message takes the focus first, as a click on it
                    // does: the menu gives it back there.
                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.RightButton
                        onPressed: mouse => {
                            message.forceActiveFocus(Qt.MouseFocusReason);
                            menu.popup(message, mouse.x, mouse.y, false);
                        }
                    }
                }
            }

            // How much of the message shows, and where: there only when it
            // does not all show. Bright enough to be seen against ink (over
            // 3:1), and inside the message's ring.
            Rectangle {
                id: moreSign
                objectName: "moreSign"

                // Long enough to be seen however long the message.
                readonly property real shown: messageArea.visibleArea.heightRatio
                readonly property real travel: Math.max(0, messageArea.height - height)

                x: parent.width + 8
                y: shown < 1 ? messageArea.visibleArea.yPosition / (1 - shown) * travel : 0
                width: 2
                height: Math.max(12, shown * messageArea.height)
                radius: 1
                color: Theme.bone
                opacity: 0.45
                visible: messageArea.contentHeight > messageArea.height + 0.5
            }

            // What the ring surrounds: the message, and its sign when shown.
            Item {
                width: moreSign.visible ? moreSign.x + moreSign.width : parent.width
                height: parent.height

                FocusRing {
                    objectName: "messageRing"
                    visible: message.KeyboardFocus.active
                }
            }

            CopyMenu {
                id: menu
                canCopy: message.selectedText.length > 0
                onCopyChosen: message.copy()
                onSelectAllChosen: message.selectAll()
            }
        }
    }
}
