import QtQuick
import InstallKorvane

// What every phase screen is: a column that enters 10 points low and
// transparent, rising and fading in, and leaves by fading out in place, both
// with the column's ease-out 0.4 s. A screen shows one phase for its whole
// life; the next phase gets a new screen.
Column {
    id: screen

    required property Model m
    // The phase this screen shows, its identity.
    required property int kind
    required property string message
    readonly property string productName: Product.name
    // The button a keyboard or screen-reader user goes on with: it takes the
    // focus when the screen comes after a press of theirs (ScreenHost).
    property Item primaryButton: null
    // While it comes in, the mouse presses none of its buttons (each binds
    // its mouseHeldBack to this): a click lands on what the user saw, and
    // the second click of two meant for a button that has just gone is no
    // press of the one that took its place. Space and screen readers act at
    // once.
    readonly property bool comingIn: entering.running

    // Called by the screen host.
    function enter() {
        entering.start();
    }
    // A screen on its way out takes no more clicks: its buttons act on a
    // phase that is over.
    function leave() {
        enabled = false;
        entering.stop();
        leaving.start();
    }

    width: parent ? parent.width : 0
    y: 10
    opacity: 0

    ParallelAnimation {
        id: entering

        NumberAnimation {
            target: screen
            property: "y"
            to: 0
            duration: Theme.screenChangeDuration
            easing: Theme.easeOut
        }
        NumberAnimation {
            target: screen
            property: "opacity"
            to: 1
            duration: Theme.screenChangeDuration
            easing: Theme.easeOut
        }
    }
    SequentialAnimation {
        id: leaving

        NumberAnimation {
            target: screen
            property: "opacity"
            to: 0
            duration: Theme.screenChangeDuration
            easing: Theme.easeOut
        }
        ScriptAction {
            script: screen.destroy()
        }
    }
}
