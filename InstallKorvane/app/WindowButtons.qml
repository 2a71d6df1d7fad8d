import QtQuick
import InstallKorvane

// Close, minimise and a greyed zoom button, drawn like the platform's title
// bar buttons: 12-point circles 8 points apart, their signs shown while the
// pointer is over the group or the keyboard's focus is on one of them.
// The group's hover comes from a MouseArea that takes no presses: a press
// between the buttons drags the window, as one on the background does.
// While a press on one of them is held, no hover reaches the group: where
// the pointer is then comes from the press.
MouseArea {
    id: buttons

    signal closeClicked
    signal minimizeClicked

    readonly property bool signsShown: pointerOver || close.KeyboardFocus.active || minimize.KeyboardFocus.active
    readonly property bool pointerOver: {
        for (const button of [close, minimize]) {
            if (button.heldByMouse)
                return contains(button.mapToItem(buttons, button.pointerAt));
        }
        if (zoomPress.pressed)
            return contains(zoomPress.mapToItem(buttons, zoomPress.mouseX, zoomPress.mouseY));
        return containsMouse;
    }

    width: row.width
    height: row.height
    hoverEnabled: true
    acceptedButtons: Qt.NoButton

    Row {
        id: row

        spacing: 8

        WindowButton {
            id: close
            objectName: "close"
            name: qsTr("Close")
            sign: "×"
            signShown: buttons.signsShown
            fill: "#ff5f57"
            onClicked: buttons.closeClicked()
        }
        WindowButton {
            id: minimize
            objectName: "minimize"
            name: qsTr("Minimize")
            sign: "−"
            signShown: buttons.signsShown
            fill: "#febc2e"
            onClicked: buttons.minimizeClicked()
        }
        // Zoom is shown, greyed, and does nothing: the window has one size.
        WindowButton {
            id: zoom
            objectName: "zoom"
            name: qsTr("Zoom")
            sign: "+"
            signShown: buttons.signsShown
            enabled: false
            fill: Qt.rgba(1, 1, 1, 0.16)
        }
    }
    // Being disabled, the zoom button takes no press itself; a press on it
    // is still a press on a button, not on the background to drag by.
    MouseArea {
        id: zoomPress

        x: zoom.x
        y: zoom.y
        width: zoom.width
        height: zoom.height
    }
}
