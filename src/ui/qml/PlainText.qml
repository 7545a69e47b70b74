import QtQuick

// One run of plain text in one style; the style is set from C++.
Text {
    textFormat: Text.PlainText
}
