import QtQuick
import InstallKorvane

// The screen area. Its screen's identity is the model's phase, message
// included: each new phase value gets a freshly made screen that rises and
// fades in over the old one, which fades out in place and is then destroyed.
Item {
    id: host

    required property Model m
    property PhaseScreen current: null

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

    function showPhase() {
        const phase = host.m.phase;
        const outgoing = host.current;
        if (outgoing && outgoing.kind === phase.kind && outgoing.message === phase.message)
            return;
        const incoming = screenFor(phase.kind).createObject(host, {
            "m": host.m,
            "kind": phase.kind,
            "message": phase.message
        }) as PhaseScreen;
        host.current = incoming;
        host.exchanged(incoming, outgoing);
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
