pragma ComponentBehavior: Bound
import QtQuick
import InstallKorvane

// The screen area. Its screen's identity is the model's phase, message
// included: each new phase value gets a freshly made screen that rises and
// fades in over the old one, which fades out in place and is then destroyed.
Item {
    id: host

    required property Model m
    property PhaseScreen current: null
    // Set while the keyboard's or a screen reader's focus waits on a screen
    // without a button (the working screen) for the next screen's button.
    property bool focusWaits: false

    // Sent as a new screen starts to come in.
    signal exchanged(PhaseScreen incoming, PhaseScreen outgoing)

    function screenFor(kind: int): Component {
        switch (kind) {
        case Phase.Working:
            return workingScreen;
        case Phase.Done:
            return doneScreen;
        case Phase.Failed:
            return failedScreen;
        default:
            return readyScreen;
        }
    }

    // Whether the focus is on the screen going out and came from the keys or
    // a screen reader, not moved by the pointer since: the press that ends
    // the screen was theirs. A mouse click on a button gives no focus to the
    // next screen.
    function keyboardFocusOn(screen: Item): bool {
        const focused = host.Window.activeFocusItem;
        if (!focused || !focused.KeyboardFocus.active)
            return false;
        for (let item = focused; item; item = item.parent) {
            if (item === screen)
                return true;
        }
        return false;
    }

    function showPhase() {
        const phase = host.m.phase;
        const outgoing = host.current;
        if (outgoing && outgoing.kind === phase.kind && outgoing.message === phase.message)
            return;
        // Read before the screen going out is disabled, which takes its focus.
        // While it waits, the focus is nowhere: Tab to the window's buttons
        // meanwhile keeps it there.
        const focused = host.Window.activeFocusItem;
        const carried = outgoing !== null && (keyboardFocusOn(outgoing) || (host.focusWaits && (!focused || focused === host.Window.contentItem)));
        const incoming = screenFor(phase.kind).createObject(host, {
            "m": host.m,
            "kind": phase.kind,
            "message": phase.message
        }) as PhaseScreen;
        host.current = incoming;
        host.exchanged(incoming, outgoing);
        host.focusWaits = carried && incoming.primaryButton === null;
        if (carried && incoming.primaryButton)
            incoming.primaryButton.forceActiveFocus(Qt.TabFocusReason);
        if (outgoing)
            outgoing.leave();
        incoming.enter();
    }

    // The exchange waits for the rest of the model's writes of the same turn
    // (start() writes the phase first, then clears the lines), so the new
    // screen is built from the finished state.
    Connections {
        target: host.m
        function onPhaseChanged() {
            // The linter of Qt 6.4 takes Qt's callLater for a property.
            Qt.callLater(host.showPhase); // qmllint disable type
        }
    }
    Component.onCompleted: showPhase()

    Component {
        id: readyScreen
        ReadyScreen {}
    }
    Component {
        id: workingScreen
        WorkingScreen {}
    }
    Component {
        id: doneScreen
        DoneScreen {}
    }
    Component {
        id: failedScreen
        FailedScreen {}
    }
}
