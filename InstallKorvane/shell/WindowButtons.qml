import QtQuick
import InstallKorvane

// Close, minimise and a greyed zoom button, drawn like the platform's title
// bar buttons: 12-point circles 8 points apart, their signs shown while the
// pointer is over the group.
Row {
    id: buttons

    signal closeClicked
    signal minimizeClicked

    spacing: 8

    HoverHandler {
        id: hover
    }

    component WindowButton: Rectangle {
        id: button

        required property string name
        required property string sign
        required property bool signShown

        signal clicked

        width: 12
        height: 12
        radius: 6
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.2)
        activeFocusOnTab: true
        Keys.forwardTo: [spaceKey]
        Accessible.role: Accessible.Button
        Accessible.name: name
        // Qt 6.4 cannot tell screen readers a button is disabled: one that
        // does nothing is left out rather than offered as pressable.
        Accessible.ignored: !button.enabled

        // Named so rather than an onPressAction handler, which would offer
        // the press a second time beside the button role's own.
        function accessiblePressAction() {
            if (button.enabled)
                button.clicked();
        }

        Text {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -0.5
            visible: button.signShown && button.enabled
            text: button.sign
            textFormat: Text.PlainText
            color: Qt.rgba(0, 0, 0, 0.55)
            font.pixelSize: 10
            font.bold: true
            Accessible.ignored: true
        }
        FocusRing {
            shapeRadius: button.radius
            visible: button.KeyboardFocus.active
        }
        KeyPress {
            id: spaceKey
            onClicked: button.clicked()
        }
        TapHandler {
            id: tap
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: button.clicked()
        }
        // Darkened while held, as the platform's buttons are.
        Rectangle {
            anchors.fill: parent
            radius: button.radius
            color: "black"
            opacity: tap.pressed || spaceKey.held ? 0.2 : 0
        }
    }

    WindowButton {
        name: qsTr("Close")
        sign: "×"
        signShown: hover.hovered
        color: "#ff5f57"
        onClicked: buttons.closeClicked()
    }
    WindowButton {
        name: qsTr("Minimize")
        sign: "−"
        signShown: hover.hovered
        color: "#febc2e"
        onClicked: buttons.minimizeClicked()
    }
    // Zoom is shown, greyed, and does nothing: the window has one size.
    WindowButton {
        name: qsTr("Zoom")
        sign: "+"
        signShown: hover.hovered
        enabled: false
        color: Qt.rgba(1, 1, 1, 0.16)
    }
}
