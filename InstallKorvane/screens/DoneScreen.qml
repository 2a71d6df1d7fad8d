import QtQuick
import InstallKorvane

// The install worked: how to open the panel, and "Done", which quits.
PhaseScreen {
    id: screen

    spacing: 12

    ProductHeader {}

    Text {
        objectName: "heading"
        text: qsTr("all set")
        textFormat: Text.PlainText
        font: Theme.displayFont(30)
        color: Theme.paper
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Text {
        objectName: "instruction"
        width: screen.width
        text: qsTr("Restart Premiere Pro, then open Window > UXP Plugins > %1.").arg(screen.productName)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.bodyFont(15)
        color: Theme.bone
        opacity: 0.85
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    PrimaryButton {
        objectName: "done"
        title: "Done"
        onClicked: Qt.quit()
    }
}
