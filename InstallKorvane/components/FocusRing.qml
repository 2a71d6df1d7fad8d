import QtQuick
import InstallKorvane

// The mark of the keyboard focus: a 2-point bone outline 3 points outside the
// shape it surrounds (its parent), its corners following the shape's.
Rectangle {
    // The corner radius of the shape inside.
    property real shapeRadius: 0

    anchors.fill: parent
    anchors.margins: -5
    radius: shapeRadius + 5
    color: "transparent"
    border.width: 2
    border.color: Theme.bone
    antialiasing: true
}
