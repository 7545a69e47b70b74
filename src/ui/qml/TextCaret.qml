import QtQuick

// The caret of a text field's editor: the editor places this item at the cursor and gives it the
// line's height; the bar inside takes the field's caret colour, width, radius and height, and
// blinks while the editor has focus.
Item {
    id: caret
    property Item editor: parent
    property bool lit: true
    width: editor ? editor.caretWidth : 2
    visible: editor && editor.activeFocus && editor.caretShown && lit && !editor.readOnly

    Rectangle {
        width: parent.width
        height: caret.editor && caret.editor.caretHeight > 0 ? caret.editor.caretHeight : parent.height
        anchors.verticalCenter: parent.verticalCenter
        radius: caret.editor ? caret.editor.caretRadius : 0
        color: caret.editor ? caret.editor.caretColor : "black"
    }

    Timer {
        interval: 500
        repeat: true
        running: caret.editor && caret.editor.activeFocus && caret.editor.caretBlinks
        onTriggered: caret.lit = !caret.lit
        onRunningChanged: caret.lit = true
    }

    Connections {
        target: caret.editor
        function onCursorPositionChanged() { caret.lit = true }
    }
}
