import QtQuick
import InstallKorvane

// The installer's one window: 700 × 440, not resizable, ink behind
// everything, moved by dragging its background. Where the platform draws no
// window buttons over the content, the window draws its own.
Window {
    id: window

    // Cleared by the application where the platform's own buttons show.
    property bool drawsWindowButtons: true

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

        // Reached by every press that no control takes: the dot field and
        // the empty areas. The platform moves the window where it can; where it cannot (an X11
        // desktop without a window manager that moves windows on request),
        // the window follows the pointer itself.
        DragHandler {
            property bool followsPointer: false

            target: null
            onActiveChanged: followsPointer = active && !window.startSystemMove()
            onCentroidChanged: {
                if (!followsPointer)
                    return;
                window.x += centroid.scenePosition.x - centroid.scenePressPosition.x;
                window.y += centroid.scenePosition.y - centroid.scenePressPosition.y;
            }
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
            visible: window.drawsWindowButtons
            onCloseClicked: window.close()
            onMinimizeClicked: window.showMinimized()
        }
    }
}
