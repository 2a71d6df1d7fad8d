import QtQuick
import InstallKorvane

// One of the window's title bar buttons: a 12-point circle in its colour with
// its sign, darkened while held, as the platform draws them.
ButtonBase {
    id: button

    required property string name
    required property string sign
    required property bool signShown
    property color fill

    width: 12
    height: 12
    Accessible.name: name
    // Qt 6.4 cannot tell screen readers a button is disabled: one that
    // does nothing is left out rather than offered as pressable.
    Accessible.ignored: !button.enabled
    ringRadius: 6

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: button.fill
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.2)
    }
    Text {
        objectName: "sign"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -0.5
        visible: button.signShown && button.enabled
        text: button.sign
        textFormat: Text.PlainText
        color: Qt.rgba(0, 0, 0, 0.55)
        font.pixelSize: 10
        font.bold: true
        Accessible.ignored: true
    }
    // Darkened while held, as the platform's buttons are.
    Rectangle {
        objectName: "shade"
        anchors.fill: parent
        radius: 6
        color: "black"
        opacity: button.pressed ? 0.2 : 0
    }
}
