#pragma once
// The semantics debugger: drawn over the page, it outlines every element screen readers see in
// the window (buttons, texts, images, menus) and writes its name, or its role where it has none,
// at its top left. It reads the window's accessibility tree again on every frame and repaints
// only when that changed; it takes no input.

#include <vector>

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include "ui/layout/render_box.h"

class QQuickWindow;

namespace zarn {

class SemanticsDebuggerItem;

class SemanticsDebugger : public layout::RenderBox {
    Q_OBJECT
public:
    struct Node {
        QRectF rect;   // in the debugger's coordinates
        QString label; // the name, else the role
        bool operator==(const Node&) const = default;
    };

    explicit SemanticsDebugger(QQuickItem* parent = nullptr);
    ~SemanticsDebugger() override;

    // What the last reading found, in tree order.
    const std::vector<Node>& nodes() const { return m_nodes; }
    // Reads the window's accessibility tree again.
    void refresh();

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    std::vector<Node> m_nodes;
    SemanticsDebuggerItem* m_item;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frames;
};

} // namespace zarn
