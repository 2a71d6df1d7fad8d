import QtQuick

// The yardstick for the installer's ready screen: a bare window of the same
// size animating one rectangle on every frame.
Window {
    width: 700
    height: 440
    visible: true
    color: "#0a0a0a"

    Rectangle {
        width: 40
        height: 40
        y: 200
        color: "#f3efe8"

        NumberAnimation on x {
            from: 0
            to: 660
            duration: 2000
            loops: Animation.Infinite
        }
    }
}
