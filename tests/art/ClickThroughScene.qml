import QtQuick
import InstallKorvane

// A field over something that takes clicks, as the installer's window lies
// behind its field.
Item {
    width: 700
    height: 440

    property alias behind: behind

    MouseArea {
        id: behind
        objectName: "behind"
        anchors.fill: parent

        property int clicks: 0
        property point lastPress
        property point lastMove
        onClicked: ++clicks
        onPressed: mouse => lastPress = Qt.point(mouse.x, mouse.y)
        onPositionChanged: mouse => lastMove = Qt.point(mouse.x, mouse.y)
    }

    DotField {
        objectName: "field"
        anchors.fill: parent
    }
}
