import QtQuick
import Qt.labs.platform as Platform

// Copy and Select All for a text, in the platform's own context menu, opened
// at the pointer: on macOS Qt's platform menus are native menus, and need no
// Qt Widgets. The same interface as the drawn menu used elsewhere
// (../CopyMenu.qml).
Item {
    id: menu

    // Whether there is a selection to copy: Copy is greyed without one.
    property bool canCopy
    readonly property bool opened: platformMenu.visible

    signal copyChosen
    signal selectAllChosen

    // The native menu opens at the pointer, where the right-click was.
    function popup(item: Item, x: real, y: real, fromKeys: bool) {
        if (fromKeys)
            platformMenu.open(item);
        else
            platformMenu.open();
    }
    function close() {
        platformMenu.close();
    }

    Platform.Menu {
        id: platformMenu

        Platform.MenuItem {
            text: qsTr("Copy")
            enabled: menu.canCopy
            onTriggered: menu.copyChosen()
        }
        Platform.MenuItem {
            text: qsTr("Select All")
            onTriggered: menu.selectAllChosen()
        }
    }
}
