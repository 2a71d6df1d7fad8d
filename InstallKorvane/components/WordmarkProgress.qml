import QtQuick

// Placeholder until the bar is written. Its width is set by the caller.
Item {
    property real value

    implicitWidth: 300
    height: width * 338 / 648
}
