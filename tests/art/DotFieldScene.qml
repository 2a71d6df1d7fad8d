import QtQuick
import InstallKorvane

// The field over the window's ink, as the installer shows it, with the wave
// held still so that every frame, on any renderer, is the same picture.
Rectangle {
    width: 700
    height: 440
    color: Theme.ink

    DotField {
        objectName: "field"
        anchors.fill: parent
        speed: 0
    }
}
