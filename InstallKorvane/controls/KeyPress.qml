import QtQuick

// Space on a focused button, as the platform's buttons take it: the button is
// held down while the key is, and clicked when the key is let go. A child of
// the button, which forwards its keys here (Keys.forwardTo); the press ends
// without a click when the button loses the focus.
Item {
    id: keys

    signal clicked

    property bool held: false

    Connections {
        target: keys.parent
        function onActiveFocusChanged() {
            if (!keys.parent.activeFocus)
                keys.held = false;
        }
    }
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Space)
            return;
        event.accepted = true;
        if (!event.isAutoRepeat)
            keys.held = true;
    }
    Keys.onReleased: event => {
        if (event.key !== Qt.Key_Space)
            return;
        event.accepted = true;
        if (event.isAutoRepeat)
            return;
        const click = keys.held;
        keys.held = false;
        if (click)
            keys.clicked();
    }
}
