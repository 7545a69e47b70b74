import QtQuick

// An empty page.
Rectangle {
    color: "#fef7ff"
}
