import QtQuick
import QtQuick.Templates as T

// A failure page: the title with a Copy button, and below it the error text, selectable and
// scrolling. The host puts the text on the clipboard when `copyRequested` fires and shows the
// confirmation by setting `copiedMessageVisible`.
Rectangle {
    id: root
    property string title
    property string text
    property bool copiedMessageVisible: false
    signal copyRequested()

    color: "#fef7ff"

    Item {
        id: content
        anchors.fill: parent
        anchors.margins: 8

        Item {
            id: header
            width: parent.width
            height: Math.max(titleText.implicitHeight, copyButton.height)

            Text {
                id: titleText
                anchors.left: parent.left
                anchors.right: copyButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                color: "#1d1b20"
                font.family: "Roboto"
                font.pixelSize: 16
                font.weight: Font.Medium
                font.letterSpacing: 0.15
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            T.Button {
                id: copyButton
                objectName: "copyButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: 40
                implicitWidth: copyRow.implicitWidth + 12 + 16
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                text: "Copy"
                onClicked: root.copyRequested()
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: root.copyRequested()

                background: Rectangle {
                    radius: height / 2
                    color: copyButton.pressed ? Qt.rgba(0.404, 0.314, 0.643, 0.10)
                         : (copyButton.hovered || copyButton.visualFocus) ? Qt.rgba(0.404, 0.314, 0.643, 0.08)
                         : "transparent"
                    border.width: copyButton.visualFocus ? 3 : 0
                    border.color: "#625b71"
                }
                contentItem: Item {
                    implicitWidth: copyRow.implicitWidth
                    implicitHeight: copyRow.implicitHeight
                    Row {
                        id: copyRow
                        x: 12 - copyButton.leftPadding
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        // Copy icon: a sheet with a second one behind it, 16 by 16.
                        Item {
                            width: 16
                            height: 16
                            anchors.verticalCenter: parent.verticalCenter
                            Rectangle {
                                x: 1; y: 0; width: 10; height: 12
                                color: "transparent"
                                border.color: "#6750a4"
                                border.width: 1.5
                                radius: 1.5
                            }
                            Rectangle {
                                x: 5; y: 3.5; width: 10; height: 12.5
                                color: "#fef7ff"
                                border.color: "#6750a4"
                                border.width: 1.5
                                radius: 1.5
                            }
                        }
                        Text {
                            text: copyButton.text
                            color: "#6750a4"
                            font.family: "Roboto"
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            font.letterSpacing: 0.1
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                leftPadding: 0
                rightPadding: 0

                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
        }

        Flickable {
            id: scroller
            objectName: "errorTextScroller"
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            contentWidth: width
            contentHeight: bodyText.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick

            TextEdit {
                id: bodyText
                objectName: "errorText"
                width: scroller.width
                text: root.text
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: "#1d1b20"
                selectionColor: Qt.rgba(0.404, 0.314, 0.643, 0.4)
                selectedTextColor: "#1d1b20"
                font.family: "Roboto"
                font.pixelSize: 12
                font.letterSpacing: 0.4
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    // The transient "Copied to clipboard" message, at the bottom.
    Rectangle {
        id: snackbar
        objectName: "copiedMessage"
        visible: opacity > 0
        opacity: root.copiedMessageVisible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: Math.min(parent.width - 32, copiedText.implicitWidth + 32)
        height: 48
        radius: 4
        color: "#322f35"
        Text {
            id: copiedText
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            text: "Copied to clipboard"
            color: "#f5eff7"
            font.family: "Roboto"
            font.pixelSize: 14
            font.letterSpacing: 0.25
        }
        Accessible.role: Accessible.AlertMessage
        Accessible.name: copiedText.text
    }
}
