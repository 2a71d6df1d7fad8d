import QtQuick
import InstallKorvane

// A quiet button: its label alone, bold and grey, dimmed while held.
Text {
    id: button

    signal clicked

    textFormat: Text.PlainText
    font: Theme.bodyFont(13, true)
    color: Theme.graphite
    opacity: tap.pressed || spaceKey.held ? 0.5 : 1
    activeFocusOnTab: true
    Keys.forwardTo: [spaceKey]
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()

    FocusRing {
        objectName: "focusRing"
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
}
