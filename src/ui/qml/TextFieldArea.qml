import QtQuick

// The editor of a multiline text field; everything but the look is set and read from C++.
TextEdit {
    property color caretColor: "#6750A4"
    property real caretWidth: 2
    property real caretRadius: 0
    property real caretHeight: -1
    property bool caretShown: true
    property bool caretBlinks: true

    selectByMouse: true
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.PlainText
    cursorDelegate: TextCaret {}
}
