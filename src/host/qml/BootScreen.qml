import QtQuick

// "Preparing the app" page: a circular progress indicator over a short message, centred.
Rectangle {
    id: root
    color: "#fef7ff"

    Column {
        anchors.centerIn: parent
        spacing: 10

        Canvas {
            id: spinner
            width: 30
            height: 30
            anchors.horizontalCenter: parent.horizontalCenter
            property real turn: 0
            onTurnChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.lineWidth = 3
                ctx.lineCap = "round"
                ctx.strokeStyle = "#6750a4"
                ctx.beginPath()
                const start = turn * 2 * Math.PI
                ctx.arc(15, 15, 13.5, start, start + 1.5 * Math.PI)
                ctx.stroke()
            }
            NumberAnimation on turn {
                from: 0
                to: 1
                duration: 1333
                loops: Animation.Infinite
                running: root.visible
            }
            Accessible.role: Accessible.ProgressBar
            Accessible.name: message.text
        }

        Text {
            id: message
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Preparing the app for its first launch\u2026"
            color: "#1d1b20"
            font.family: "Roboto"
            font.pixelSize: 12
            font.letterSpacing: 0.4
        }
    }
}
