import QtQuick
import InstallKorvane

// Placeholder until the root view is written.
Rectangle {
    width: 700
    height: 440
    color: Theme.ink
}
