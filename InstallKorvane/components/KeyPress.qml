import QtQuick

// Space on a focused button, as the platform's buttons take it: the button is
// held down while the key is, and clicked when the key is let go. A child of
// the button, which forwards its keys here (Keys.forwardTo); the press ends
// without a click when the button loses the focus.
Item {
    id: keys

    signal clicked

    property bool down: false
    readonly property bool held: down && parent.activeFocus

    onHeldChanged: {
        if (!held)
            down = false;
    }
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Space)
            return;
        event.accepted = true;
        if (!event.isAutoRepeat)
            down = true;
    }
    Keys.onReleased: event => {
        if (event.key !== Qt.Key_Space)
            return;
        event.accepted = true;
        if (event.isAutoRepeat)
            return;
        const click = held;
        down = false;
        if (click)
            keys.clicked();
    }
}
