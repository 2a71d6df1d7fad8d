pragma ComponentBehavior: Bound
import QtQuick
import InstallKorvane

// Copy and Select All for a text, as a small menu drawn in the window where
// it is opened. Linux's platform menus would bring Qt Widgets in with them;
// this needs nothing beyond Qt Quick. It takes the keyboard while open (Up,
// Down, Return or Space, Escape) and gives it back when it closes; a press
// anywhere outside it closes it and goes no further. The focus is on the
// entry the keys or the pointer point at, so that a screen reader hears each
// as it is reached, and presses it; an entry that can do nothing is left out
// of what screen readers find (Qt 6.4 cannot tell them it is greyed). On
// macOS the platform's own menu stands in its place (macos/CopyMenu.qml).
Item {
    id: menu

    // Whether there is a selection to copy: Copy is greyed without one.
    property bool canCopy
    readonly property bool opened: menu.visible
    // The entry the keys or the pointer point at, -1 for none.
    property int current: -1
    // Who had the focus before the menu took it.
    property Item focusOwner: null
    // Opened from the keys, the menu leaves the entry the keys point at to
    // them until the pointer moves: one resting where the menu opens points
    // at nothing. Where the pointer was first seen over the menu, until then.
    property bool pointerMoved: true
    property var pointerRestingAt: null

    signal copyChosen
    signal selectAllChosen

    // Opens the menu at (x, y) of `item`, kept whole inside the window. From
    // the keys, the first entry the menu can take is pointed at.
    function popup(item: Item, x: real, y: real, fromKeys: bool) {
        const window = item.Window.window;
        if (!window)
            return;
        focusOwner = window.activeFocusItem;
        parent = window.contentItem;
        const at = item.mapToItem(parent, x, y);
        panel.x = Math.max(0, Math.min(at.x, parent.width - panel.width));
        panel.y = Math.max(0, Math.min(at.y, parent.height - panel.height));
        current = fromKeys ? (menu.canCopy ? 0 : 1) : -1;
        pointerMoved = !fromKeys;
        pointerRestingAt = null;
        visible = true;
        focusCurrent();
    }
    // The focus goes with the entry pointed at, or stays on the panel.
    function focusCurrent() {
        const entry = current === 0 ? copy : current === 1 ? selectAll : panel;
        entry.forceActiveFocus(Qt.PopupFocusReason);
    }
    function close() {
        if (!visible)
            return;
        visible = false;
        if (focusOwner)
            focusOwner.forceActiveFocus(Qt.PopupFocusReason);
        focusOwner = null;
    }
    function choose(index: int) {
        if (index === 0 && !menu.canCopy)
            return;
        close();
        if (index === 0)
            copyChosen();
        else if (index === 1)
            selectAllChosen();
    }
    // The pointer over the entry `index`, at `at` in the window.
    function pointed(index: int, available: bool, at: point) {
        if (!pointerMoved) {
            if (pointerRestingAt === null)
                pointerRestingAt = at;
            if (at.x === pointerRestingAt.x && at.y === pointerRestingAt.y)
                return;
            pointerMoved = true;
        }
        if (available)
            current = index;
    }
    function step(by: int) {
        let next = current;
        for (let turn = 0; turn < 2; ++turn) {
            next = next < 0 ? (by > 0 ? 0 : 1) : (next + by + 2) % 2;
            if (next !== 0 || menu.canCopy)
                break;
        }
        current = next;
    }

    visible: false
    anchors.fill: parent
    z: 100
    onCurrentChanged: {
        if (visible)
            focusCurrent();
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: menu.close()
    }

    component Entry: Item {
        id: entry

        required property int index
        required property string label
        required property bool available

        implicitWidth: text.implicitWidth + 40
        width: parent.width
        height: 24
        Accessible.role: Accessible.MenuItem
        Accessible.name: label
        Accessible.selected: menu.current === entry.index
        Accessible.ignored: !entry.available
        // Offered as Press: a menu item's role offers none of its own.
        Accessible.onPressAction: menu.choose(entry.index)

        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            radius: 4
            color: Theme.bone
            opacity: menu.current === entry.index && entry.available ? 0.14 : 0
        }
        Text {
            id: text
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            text: entry.label
            textFormat: Text.PlainText
            font: Theme.bodyFont(13)
            color: Theme.bone
            opacity: entry.available ? 0.9 : 0.35
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onContainsMouseChanged: {
                if (containsMouse)
                    menu.pointed(entry.index, entry.available, mapToItem(null, mouseX, mouseY));
                else if (menu.current === entry.index)
                    menu.current = -1;
            }
            onPositionChanged: mouse => menu.pointed(entry.index, entry.available, mapToItem(null, mouse.x, mouse.y))
            onClicked: menu.choose(entry.index)
        }
    }

    Rectangle {
        id: panel
        objectName: "copyMenu"

        width: Math.max(copy.implicitWidth, selectAll.implicitWidth, 140)
        height: entries.height + 8
        radius: 6
        color: Theme.ink
        border.width: 1
        border.color: Qt.rgba(Theme.bone.r, Theme.bone.g, Theme.bone.b, 0.25)
        // It has the keyboard while open, so that screen readers hear it.
        Accessible.role: Accessible.PopupMenu
        Accessible.name: qsTr("Edit")

        Keys.onPressed: event => {
            switch (event.key) {
            case Qt.Key_Up:
                menu.step(-1);
                break;
            case Qt.Key_Down:
                menu.step(1);
                break;
            case Qt.Key_Return:
            case Qt.Key_Enter:
            case Qt.Key_Space:
                menu.choose(menu.current);
                break;
            case Qt.Key_Escape:
                menu.close();
                break;
            }
            // Nothing else reaches what lies under the menu while it is open.
            event.accepted = true;
        }

        Column {
            id: entries

            y: 4
            width: parent.width

            Entry {
                id: copy
                objectName: "copy"
                index: 0
                label: qsTr("Copy")
                available: menu.canCopy
            }
            Entry {
                id: selectAll
                objectName: "selectAll"
                index: 1
                label: qsTr("Select All")
                available: true
            }
        }
    }
}
