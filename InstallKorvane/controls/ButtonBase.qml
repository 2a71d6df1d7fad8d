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
// mouseHeldBack: while set, a press of the mouse on the button is taken and
// dropped: it clicks nothing, shows no press, moves no window and reaches
// nothing behind, even once the hold is over and the press goes on. Space and
// a screen reader press it as ever. A screen sets it on its buttons while it
// comes in, so that a second click meant for the button that has just gone
// does not press the one that has come in its place.
//
// clicked carries nothing; a mouse press leaves nothing focused (see
// KeyboardFocus), so activeFocus, read when clicked comes, says whether the
// button held the keyboard's or a screen reader's focus at the press.
Item {
    id: button

    signal clicked

    property bool mouseHeldBack: false
    readonly property bool pressed: (pointer.pressed && pointer.pressTaken) || spaceKey.held
    readonly property bool hovered: pointer.containsMouse
    // While the mouse holds a press on the button, taken or dropped, and
    // where the pointer is meanwhile, in the button's coordinates: on it or
    // off it.
    readonly property bool heldByMouse: pointer.pressed
    readonly property point pointerAt: Qt.point(pointer.mouseX, pointer.mouseY)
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
    // Qt focuses the button before this, and sends no focus event when it
    // had the focus already: the ring shows either way.
    function accessibleSetFocusAction() {
        button.KeyboardFocus.setByScreenReader();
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

        // Whether the press now held, or the last one, counts.
        property bool pressTaken: false

        anchors.fill: parent
        hoverEnabled: true
        onPressed: pressTaken = !button.mouseHeldBack
        onClicked: {
            if (pressTaken)
                button.clicked();
        }
    }
}
