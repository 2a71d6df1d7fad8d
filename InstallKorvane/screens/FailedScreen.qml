import QtQuick

// Placeholder until the screen is written.
Item {
}
