import QtQuick
import InstallKorvane

// What every button of the installer shares; each kind of button draws
// itself inside it. Tab reaches it, Space presses it (KeyPress), a screen
// reader presses it, and the mouse presses it wherever it lies: a press on a
// button is the button's, never the window's to be dragged by.
//
// pressed: from a press of the mouse on the button until the press is
// released or cancelled, dragged off and still held included; or while Space
// is held with the focus on it. Released off the button, a press clicks
// nothing. hovered: while the pointer is over the button, and only then: a
// press dragged off it loses the hover while it holds.
//
// clicked carries nothing; a mouse press never takes the focus, so
// activeFocus, read when clicked comes, says whether the button held the
// keyboard's or a screen reader's focus at the press.
Item {
    id: button

    signal clicked

    readonly property bool pressed: pointer.pressed || spaceKey.held
    readonly property bool hovered: pointer.containsMouse
    // What the focus ring surrounds (the button itself unless the drawing
    // moves apart from it), how far outside it and with what corners.
    property Item ringTarget: button
    property alias ringRoom: ring.room
    property alias ringRadius: ring.shapeRadius

    activeFocusOnTab: true
    Keys.forwardTo: [spaceKey]
    Accessible.role: Accessible.Button

    // An accessibility press, guarded like a click: a screen on its way out
    // takes none. Named so rather than an onPressAction handler, which would
    // offer the press a second time beside the button role's own.
    function accessiblePressAction() {
        if (button.enabled)
            button.clicked();
    }

    FocusRing {
        id: ring
        objectName: "focusRing"

        parent: button.ringTarget
        visible: button.KeyboardFocus.active
    }
    KeyPress {
        id: spaceKey
        onClicked: button.clicked()
    }
    // The hover comes from here too: Qt 6.4 costs memory on every frame for
    // each HoverHandler under a resting pointer, not for a MouseArea.
    MouseArea {
        id: pointer

        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
