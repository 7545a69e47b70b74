import QtQuick

// The error element: what a control shows when it cannot be displayed.
Rectangle {
    id: root
    property string message
    property string details

    color: "#f44336"
    radius: 3
    // The natural (unwrapped) widths come from plain texts: a wrapping TextEdit's implicit width
    // follows its own width, which follows ours.
    implicitWidth: Math.max(messageMeasure.implicitWidth, details.length > 0 ? detailsMeasure.implicitWidth : 0) + 10
    implicitHeight: messageText.implicitHeight + (details.length > 0 ? detailsText.implicitHeight + 5 : 0) + 10

    Text {
        id: messageMeasure
        visible: false
        text: root.message
        font: messageText.font
    }
    Text {
        id: detailsMeasure
        visible: false
        text: root.details
        font: detailsText.font
    }
    TextEdit {
        id: messageText
        x: 5
        y: 5
        width: Math.max(0, root.width - 10)
        text: root.message
        color: "white"
        font.pixelSize: 12
        wrapMode: TextEdit.Wrap
        readOnly: true
        selectByMouse: true
    }
    TextEdit {
        id: detailsText
        visible: root.details.length > 0
        x: 5
        y: messageText.y + messageText.implicitHeight + 5
        width: Math.max(0, root.width - 10)
        text: root.details
        color: Qt.rgba(1, 1, 1, 0.7)
        font.pixelSize: 11
        wrapMode: TextEdit.Wrap
        readOnly: true
        selectByMouse: true
    }
}
