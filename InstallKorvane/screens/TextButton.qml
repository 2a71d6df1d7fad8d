import QtQuick
import InstallKorvane

// A quiet button: its label alone, bold and grey, dimmed while held; no
// hover look and no lift. Its focus ring keeps a little more room around the
// label than a filled button's, which has its own edge inside the ring.
ButtonBase {
    id: button

    property alias text: label.text

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    width: implicitWidth
    height: implicitHeight

    Accessible.name: button.text
    ringRoom: 5

    Text {
        id: label
        objectName: "label"

        textFormat: Text.PlainText
        font: Theme.bodyFont(13, true)
        color: Theme.graphite
        opacity: button.pressed ? 0.5 : 1
    }
}
