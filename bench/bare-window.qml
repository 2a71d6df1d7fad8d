import QtQuick

// The yardstick for the installer's screens: a bare window of the same size
// animating one rectangle on every frame. Started with the installer's own
// drawing settings (one llvmpipe thread, no depth buffer) it is the lean
// floor, bench/ready-screen-cpu.sh's steadier yardstick.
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
