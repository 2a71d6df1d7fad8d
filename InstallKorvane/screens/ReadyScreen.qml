import QtQuick
import InstallKorvane

// What will be installed where, and the button that starts the install.
PhaseScreen {
    id: screen

    spacing: 10
    primaryButton: install

    ProductHeader {}

    Text {
        objectName: "sentence"
        width: screen.width
        // The last folder sorts greatest: the newest Premiere Pro found.
        text: screen.m.premiere.length === 0
              ? qsTr("Adds the %1 panel to Adobe Premiere Pro 2027 or newer.").arg(screen.productName)
              : qsTr("Adds the %1 panel to %2.").arg(screen.productName).arg(screen.m.premiere[screen.m.premiere.length - 1])
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.bodyFont(15)
        color: Theme.bone
        opacity: 0.8
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    PrimaryButton {
        id: install
        objectName: "install"
        mouseHeldBack: screen.comingIn
        title: "Install"
        onClicked: screen.m.start()
    }
}
