import QtQuick
import InstallKorvane

// Placeholder until the window is written.
Window {
    width: 700
    height: 440
    visible: true
    title: "Install Korvane"
    color: Theme.ink

    ContentView {
        anchors.fill: parent
    }
}
