/*
 * Outlines and labels what the window's accessibility tree holds, through two items: the debugger
 * gathers the nodes, and a child painted item draws them. Entering a window connects refresh() to
 * that window's frames; refresh() walks the tree into a new list, in the debugger's own
 * coordinates. Only a list that differs from the last one is stored and makes the child repaint,
 * which reads it back through nodes().
 */
#include "ui/page/semantics_debugger.h"

#include <cmath>

#include <QtGui/QAccessible>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtQuick/QQuickPaintedItem>
#include <QtQuick/QQuickWindow>

#include "ui/input/pointer_routing.h"

namespace zarn {

namespace {

constexpr QRgb kOutline = 0xC02962FF; // a strong blue, translucent
constexpr QRgb kLabelBackground = 0xE0FFFFFF;
constexpr QRgb kLabelText = 0xFF102A70;
constexpr qreal kLabelPadding = 2;
// A tree deeper than this is not walked further (the window's own tree never is).
constexpr int kMaxDepth = 256;

QString roleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button: return QStringLiteral("button");
    case QAccessible::ButtonMenu: return QStringLiteral("menu button");
    case QAccessible::MenuItem: return QStringLiteral("menu item");
    case QAccessible::PopupMenu: return QStringLiteral("menu");
    case QAccessible::MenuBar: return QStringLiteral("menu bar");
    case QAccessible::StaticText: return QStringLiteral("text");
    case QAccessible::Graphic: return QStringLiteral("image");
    case QAccessible::CheckBox: return QStringLiteral("check box");
    case QAccessible::Separator: return QStringLiteral("separator");
    default: return {};
    }
}

} // namespace

class SemanticsDebuggerItem : public QQuickPaintedItem {
public:
    explicit SemanticsDebuggerItem(SemanticsDebugger* debugger)
        : QQuickPaintedItem(debugger), m_debugger(debugger)
    {
        setAntialiasing(true);
    }

    void paint(QPainter* painter) override
    {
        QFont font = painter->font();
        font.setPixelSize(11);
        painter->setFont(font);
        const QFontMetricsF metrics(font);
        for (const SemanticsDebugger::Node& node : m_debugger->nodes()) {
            // fromRgba() keeps the alpha byte; the QColor constructor that takes a QRgb would
            // ignore it and draw opaque.
            painter->setPen(QPen(QColor::fromRgba(kOutline), 1));
            painter->setBrush(Qt::NoBrush);
            // The one-pixel pen is centred on the line, so half a pixel inwards keeps it within
            // the element: a 10 wide box at 0 gets lines at 0.5 and 9.5, filling the pixels 0 and
            // 9.
            painter->drawRect(node.rect.adjusted(0.5, 0.5, -0.5, -0.5));
            if (node.label.isEmpty())
                continue;
            // Narrow elements still get room for a few letters: one 10 wide elides its text at 40
            // - 4 = 36, so the label may stick out of its box.
            const QString text = metrics.elidedText(
                node.label, Qt::ElideRight, std::max(node.rect.width(), 40.0) - 2 * kLabelPadding);
            const QRectF label(node.rect.topLeft(),
                               QSizeF(metrics.horizontalAdvance(text) + 2 * kLabelPadding,
                                      metrics.height() + 2 * kLabelPadding));
            painter->fillRect(label, QColor::fromRgba(kLabelBackground));
            painter->setPen(QColor::fromRgba(kLabelText));
            painter->drawText(label.adjusted(kLabelPadding, kLabelPadding, 0, 0),
                              Qt::AlignLeft | Qt::AlignTop, text);
        }
    }

private:
    SemanticsDebugger* m_debugger;
};

SemanticsDebugger::SemanticsDebugger(QQuickItem* parent)
    : layout::RenderBox(parent), m_item(new SemanticsDebuggerItem(this))
{
    input::setHitMode(this, input::HitMode::ignoreSubtree);
    setZ(1000);
}

SemanticsDebugger::~SemanticsDebugger()
{
    // The frame callback uses members that are destroyed before QObject's destructor would drop
    // the connection.
    QObject::disconnect(m_frames);
}

QSizeF SemanticsDebugger::performLayout(const layout::BoxConstraints& constraints)
{
    // An unbounded axis has no finite biggest size and falls back to its minimum.
    const QSizeF size = constraints.biggest();
    const QSizeF finite(std::isfinite(size.width()) ? size.width() : constraints.minW,
                        std::isfinite(size.height()) ? size.height() : constraints.minH);
    m_item->setSize(finite);
    return finite;
}

void SemanticsDebugger::itemChange(ItemChange change, const ItemChangeData& value)
{
    layout::RenderBox::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    // Dropped before connecting again, so a move between windows leaves a single callback; on
    // leaving the scene value.window is null and none is made.
    QObject::disconnect(m_frames);
    m_window = value.window;
    if (m_window)
        m_frames = connect(m_window, &QQuickWindow::afterAnimating, this, [this] { refresh(); });
}

void SemanticsDebugger::refresh()
{
    std::vector<Node> nodes;
    QAccessibleInterface* root = m_window ? QAccessible::queryAccessibleInterface(m_window) : nullptr;
    const QRectF bounds(0, 0, width(), height());
    // `spoken` is the name of the nearest named element above: the parts of a control that
    // carry its name (a button's label and icon) are not drawn again.
    const auto walk = [&](auto& self, QAccessibleInterface* node, const QString& spoken,
                          int depth) -> void {
        if (!node || depth > kMaxDepth)
            return;
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            if (!child || child->state().invisible)
                continue;
            const QRect global = child->rect();
            const QString name = child->text(QAccessible::Name);
            const QString label = name.isEmpty() ? roleName(child->role()) : name;
            // A button "Save" holding a text "Save" gives one node, since the text's name equals
            // spoken; a text "Ctrl+S" inside it gives a second. Unnamed elements with a known role
            // pass too.
            if (!global.isEmpty() && !label.isEmpty() && (name.isEmpty() || name != spoken)) {
                const QRectF local(mapFromGlobal(global.topLeft()), QSizeF(global.size()));
                if (local.intersects(bounds))
                    nodes.push_back({local, label});
            }
            self(self, child, name.isEmpty() ? spoken : name, depth + 1);
        }
    };
    walk(walk, root, QString(), 0);
    // Without this check each frame would ask for the next: update() schedules a frame, and that
    // frame calls refresh() again.
    if (nodes == m_nodes)
        return;
    m_nodes = std::move(nodes);
    m_item->update();
}

} // namespace zarn
