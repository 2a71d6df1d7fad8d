import QtQuick
import InstallKorvane

// Copy and Select All for a text, in the platform's own context menu:
// AppKit's menu (native_copy_menu.mm), opened at the pointer for a
// right-click, and from the keys (the Menu key, Shift+F10) at the top-left
// corner of the item given, the text's box. The same interface as the drawn
// menu used elsewhere (../CopyMenu.qml).
Item {
    id: menu

    // Whether there is a selection to copy: Copy is greyed without one.
    property bool canCopy
    readonly property bool opened: nativeMenu.opened

    signal copyChosen
    signal selectAllChosen

    function popup(item: Item, x: real, y: real, fromKeys: bool) {
        nativeMenu.popup(item, fromKeys ? Qt.point(0, 0) : Qt.point(x, y), menu.canCopy);
    }
    function close() {
        nativeMenu.close();
    }

    NativeCopyMenu {
        id: nativeMenu

        copyTitle: qsTr("Copy")
        selectAllTitle: qsTr("Select All")
        onCopyChosen: menu.copyChosen()
        onSelectAllChosen: menu.selectAllChosen()
    }
}
