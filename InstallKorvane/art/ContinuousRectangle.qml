import QtQuick
import QtQuick.Shapes

// A filled rounded rectangle whose corners blend into the straight edges
// instead of meeting them as circular arcs: each corner is one cubic Bézier
// that starts about half a radius further along the edge than a circle would
// and reaches the same point at 45°, so the curvature rises gently from the edge.
Shape {
    id: shape

    property color color: "white"
    property real radius: 10

    // Where a corner's curve leaves the edge, and its handle along that edge.
    readonly property real reach: Math.min(shape.radius * 1.528, shape.width / 2, shape.height / 2)
    readonly property real handle: shape.reach * 0.822

    // Shape's geometry renderer is smoothed only by multisampling; the software
    // scene graph draws it with an antialiased painter instead. The layer is
    // filtered when drawn, so that it stays smooth when scaled (the press) or
    // moved by part of a pixel (the lift).
    layer.enabled: true
    layer.samples: 4
    layer.smooth: true
    antialiasing: true

    ShapePath {
        fillColor: shape.color
        strokeWidth: -1
        startX: shape.reach
        startY: 0

        PathLine {
            x: shape.width - shape.reach
            y: 0
        }
        PathCubic {
            x: shape.width
            y: shape.reach
            control1X: shape.width - shape.reach + shape.handle
            control1Y: 0
            control2X: shape.width
            control2Y: shape.reach - shape.handle
        }
        PathLine {
            x: shape.width
            y: shape.height - shape.reach
        }
        PathCubic {
            x: shape.width - shape.reach
            y: shape.height
            control1X: shape.width
            control1Y: shape.height - shape.reach + shape.handle
            control2X: shape.width - shape.reach + shape.handle
            control2Y: shape.height
        }
        PathLine {
            x: shape.reach
            y: shape.height
        }
        PathCubic {
            x: 0
            y: shape.height - shape.reach
            control1X: shape.reach - shape.handle
            control1Y: shape.height
            control2X: 0
            control2Y: shape.height - shape.reach + shape.handle
        }
        PathLine {
            x: 0
            y: shape.reach
        }
        PathCubic {
            x: shape.reach
            y: 0
            control1X: 0
            control1Y: shape.reach - shape.handle
            control2X: shape.reach - shape.handle
            control2Y: 0
        }
    }
}
