pragma ComponentBehavior: Bound
import QtQuick
import QtQml.Models
import InstallKorvane

// The install under way: the steps done so far, each with a check mark, and
// the step being worked on. Rows are known by their text, so a row stays put
// while later ones are added; every change of the list animates (ease-out
// 0.3 s), a new status line alone shows at once.
PhaseScreen {
    id: screen

    // Brings the rows in line with the model's list, keeping the rows whose
    // text is still there.
    function syncRows() {
        const lines = screen.m.doneLines;
        for (let i = rows.count - 1; i >= 0; --i) {
            if (!lines.includes(rows.get(i).text)) {
                screen.showLeaving(rows.get(i).text, stepRows.itemAt(i));
                rows.remove(i);
            }
        }
        for (let i = 0; i < lines.length; ++i) {
            if (i < rows.count && rows.get(i).text === lines[i])
                continue;
            let found = -1;
            for (let j = i + 1; j < rows.count; ++j) {
                if (rows.get(j).text === lines[i]) {
                    found = j;
                    break;
                }
            }
            if (found >= 0)
                rows.move(found, i, 1);
            else
                rows.insert(i, {
                    "text": lines[i]
                });
        }
    }

    // A row going away leaves the list at once, so the rows below move up;
    // a copy of it fades out where it was, sliding 8 points to the left.
    function showLeaving(text: string, row: Item) {
        if (row)
            leavingRow.createObject(leavingRows, {
                "text": text,
                "maxWidth": screen.width,
                "x": row.x,
                "y": row.y
            });
    }

    // A step done: its check mark and its line, which wraps within the
    // screen; a screen reader hears it described as done.
    component StepRow: Row {
        id: row

        required property string text
        // The screen's width; a row going away is given it.
        property real maxWidth: parent ? parent.width : 0

        spacing: 8

        CheckMark {
            id: mark
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, row.maxWidth - mark.width - row.spacing))
            text: row.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.bodyFont(14)
            color: Theme.bone
            opacity: 0.85
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            // Told apart from the step under way, which has no mark.
            Accessible.description: qsTr("done")
        }
    }

    spacing: 8

    ListModel {
        id: rows
    }
    Connections {
        target: screen.m
        function onDoneLinesChanged() {
            screen.syncRows();
        }
    }
    Component.onCompleted: syncRows()

    add: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: Theme.stepRowDuration
            easing: Theme.easeOut
        }
        NumberAnimation {
            property: "x"
            from: -8
            to: 0
            duration: Theme.stepRowDuration
            easing: Theme.easeOut
        }
    }
    move: Transition {
        NumberAnimation {
            property: "y"
            duration: Theme.stepRowDuration
            easing: Theme.easeOut
        }
    }

    ProductHeader {}

    Repeater {
        id: stepRows

        model: rows

        StepRow {}
    }

    Text {
        objectName: "status"
        width: screen.width
        text: screen.m.line
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.bodyFont(14, true)
        color: Theme.paper
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // Holds the copies of rows going away. Of no size, so the column leaves
    // it out of its layout and it stays at the column's top-left corner.
    Item {
        id: leavingRows
    }
    Component {
        id: leavingRow

        StepRow {
            id: leaving

            objectName: "leavingRow"
            transform: Translate {
                id: slide
            }

            ParallelAnimation {
                running: true
                onFinished: leaving.destroy()

                NumberAnimation {
                    target: leaving
                    property: "opacity"
                    to: 0
                    duration: Theme.stepRowDuration
                    easing: Theme.easeOut
                }
                NumberAnimation {
                    target: slide
                    property: "x"
                    to: -8
                    duration: Theme.stepRowDuration
                    easing: Theme.easeOut
                }
            }
        }
    }
}
