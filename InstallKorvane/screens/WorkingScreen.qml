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
            if (!lines.includes(rows.get(i).text))
                rows.remove(i);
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
            duration: 300
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
        NumberAnimation {
            property: "x"
            from: -8
            to: 0
            duration: 300
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
    }
    move: Transition {
        NumberAnimation {
            property: "y"
            duration: 300
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
    }

    ProductHeader {}

    Repeater {
        model: rows

        Row {
            id: row

            required property string text

            spacing: 8

            CheckMark {
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: row.text
                textFormat: Text.PlainText
                font: Theme.bodyFont(14)
                color: Theme.bone
                opacity: 0.85
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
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
}
