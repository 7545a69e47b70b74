import QtQuick

// The editor of a single-line text field; everything but the look is set and read from C++.
TextInput {
    property color caretColor: "#6750A4"
    property real caretWidth: 2
    property real caretRadius: 0
    property real caretHeight: -1
    property bool caretShown: true
    property bool caretBlinks: true

    selectByMouse: true
    clip: true
    verticalAlignment: TextInput.AlignVCenter
    cursorDelegate: TextCaret {}
}
