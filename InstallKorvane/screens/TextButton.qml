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

    // An accessibility press, guarded like a click: a screen on its way out
    // takes none. Named so rather than an onPressAction handler, which would
    // offer the press a second time beside the button role's own.
    function accessiblePressAction() {
        if (button.enabled)
            button.clicked();
    }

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
