import QtQuick
import InstallKorvane

// A quiet button: its label alone, bold and grey, dimmed while held; no
// hover look and no lift. Having no edge of its own, it keeps its focus ring
// 5 points from its letters: from the line's ends at either side, and above
// and below from the letters' own height rather than the line's, which
// reaches well above the tallest letter.
ButtonBase {
    id: button

    property alias text: label.text

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    width: implicitWidth
    height: implicitHeight

    Accessible.name: button.text
    ringTarget: letters
    ringRoom: 5

    Text {
        id: label
        objectName: "label"

        textFormat: Text.PlainText
        font: Theme.bodyFont(13, true)
        color: Theme.graphite
        opacity: button.pressed ? 0.5 : 1
    }
    FontMetrics {
        id: metrics

        font: label.font
    }
    // The line as wide as it is laid out, as high as its letters are drawn.
    Item {
        id: letters

        readonly property rect ink: metrics.tightBoundingRect(label.text)

        width: label.width
        y: label.baselineOffset + ink.y
        height: ink.height
    }
}
