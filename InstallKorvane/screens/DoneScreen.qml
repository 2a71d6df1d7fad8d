import QtQuick
import InstallKorvane

// The install worked: how to open the panel, and "Done", which quits.
PhaseScreen {
    id: screen

    spacing: 12
    primaryButton: done

    ProductHeader {}

    Text {
        id: heading
        objectName: "heading"
        text: qsTr("all set")
        textFormat: Text.PlainText
        font: Theme.displayFont(30)
        color: Theme.paper
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Text {
        id: instruction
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
        id: done
        objectName: "done"
        mouseHeldBack: screen.comingIn
        title: "Done"
        // What a screen reader says with the button it lands on: how the
        // install ended.
        Accessible.description: heading.text + ". " + instruction.text
        onClicked: Qt.quit()
    }
}
