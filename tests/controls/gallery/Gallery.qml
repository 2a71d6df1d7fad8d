import QtQuick
import InstallKorvane

// The buttons and the wordmark bar as the installer draws them, over the
// window's ink: a resting, a hovered and a keyboard-focused button, a text
// button, the bar half full at its artwork's own size, and two smaller bars.
Rectangle {
    width: 700
    height: 620
    color: Theme.ink

    PrimaryButton {
        objectName: "resting"
        x: 26
        y: 20
        title: "Install"
    }

    PrimaryButton {
        objectName: "hovered"
        x: 200
        y: 20
        title: "Try again"
    }

    PrimaryButton {
        objectName: "focused"
        x: 380
        y: 20
        title: "Done"
    }

    // Given the keyboard's focus after the filled one, for a second picture;
    // placed off the whole points, as a row's centring may place it.
    TextButton {
        objectName: "textFocused"
        x: 510.25
        y: 34.4
        text: "Open with Creative Cloud"
    }

    WordmarkProgress {
        objectName: "half"
        x: 26
        y: 90
        width: 648
        value: 0.5
    }

    WordmarkProgress {
        objectName: "fifth"
        x: 26
        y: 448
        width: 300
        value: 0.2
    }

    WordmarkProgress {
        objectName: "full"
        x: 374
        y: 448
        width: 300
        value: 1
    }
}
