import QtQuick
import QtQuick.Shapes
import InstallKorvane

// A bold check mark the size of an 11-point bold system glyph.
Item {
    implicitWidth: 11
    implicitHeight: 11

    Shape {
        anchors.fill: parent
        // Smooth edges on the GPU path; the software path draws them smooth.
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            strokeColor: Theme.paper
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            startX: 1.5
            startY: 6
            PathLine {
                x: 4.3
                y: 9
            }
            PathLine {
                x: 9.5
                y: 2
            }
        }
    }
}
