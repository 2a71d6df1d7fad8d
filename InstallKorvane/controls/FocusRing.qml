import QtQuick
import InstallKorvane

// The mark of the keyboard focus: a 2-point bone outline `room` points
// outside the shape it surrounds (its parent), its corners following the
// shape's. Its edges lie on whole device pixels wherever the shape is, so
// that the outline stays sharp at any scale; while it shows, it follows the
// shape on every frame in which something moved.
Rectangle {
    id: ring

    // The corner radius of the shape inside.
    property real shapeRadius: 0
    // The empty space between the shape and the outline.
    property real room: 3
    readonly property real outset: room + border.width

    // Puts the outline's edges on the device pixels nearest to where they
    // would lie around the shape.
    function align() {
        const shape = ring.parent;
        if (!shape || !ring.visible)
            return;
        const ratio = Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1;
        const topLeft = shape.mapToItem(null, -ring.outset, -ring.outset);
        const bottomRight = shape.mapToItem(null, shape.width + ring.outset, shape.height + ring.outset);
        const snap = value => Math.round(value * ratio) / ratio;
        const left = snap(topLeft.x), top = snap(topLeft.y);
        const right = snap(bottomRight.x), bottom = snap(bottomRight.y);
        const from = shape.mapFromItem(null, left, top);
        const to = shape.mapFromItem(null, right, bottom);
        ring.x = from.x;
        ring.y = from.y;
        ring.width = to.x - from.x;
        ring.height = to.y - from.y;
    }

    radius: shapeRadius + outset
    color: "transparent"
    border.width: 2
    border.color: Theme.bone
    antialiasing: true

    onVisibleChanged: align()
    onOutsetChanged: align()
    Component.onCompleted: align()
    Connections {
        target: ring.parent
        function onWidthChanged() {
            ring.align();
        }
        function onHeightChanged() {
            ring.align();
        }
    }
    Connections {
        target: ring.visible ? ring.Window.window : null
        function onAfterAnimating() {
            ring.align();
        }
    }
}
