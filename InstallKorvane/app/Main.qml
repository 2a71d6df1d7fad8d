import QtQuick
import InstallKorvane

// The installer's one window: 700 × 440, not resizable, ink behind
// everything, moved by dragging its background. Where the platform draws no
// window buttons over the content, the window draws its own.
Window {
    id: window

    width: 700
    height: 440
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    flags: Qt.Window | Qt.FramelessWindowHint
    title: qsTr("Install %1").arg(Product.name)
    color: Theme.ink

    Item {
        anchors.fill: parent

        // Behind everything: reached by every press that no control takes,
        // on the dot field and the empty areas.
        WindowDragArea {
            anchors.fill: parent
        }

        ContentView {
            objectName: "contentView"
            anchors.fill: parent
        }

        // Centred 20 points from the left and the top, where the platform
        // puts its own.
        WindowButtons {
            x: 14
            y: 14
            visible: WindowFrame.drawsWindowButtons
            onCloseClicked: window.close()
            onMinimizeClicked: window.showMinimized()
        }
    }

    // The platform's own ways to end an application, Ctrl+Q and Ctrl+W on
    // Linux: the same as the close button, mid-install included. (The lint
    // does not know the key sequences' enumeration, which QtQuick provides.)
    Shortcut {
        sequences: [StandardKey.Quit, StandardKey.Close] // qmllint disable unqualified
        onActivated: window.close()
    }
}
