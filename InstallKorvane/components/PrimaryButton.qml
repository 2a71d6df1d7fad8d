import QtQuick

// Placeholder until the button is written.
Item {
    id: button

    property string title

    signal clicked

    implicitWidth: label.implicitWidth + 64
    implicitHeight: label.implicitHeight + 26

    Text {
        id: label
        anchors.centerIn: parent
        text: button.title
        textFormat: Text.PlainText
    }
    TapHandler {
        onTapped: button.clicked()
    }
}
