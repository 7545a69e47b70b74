/*
 * Arranges child boxes in a row of equal widths or in a stacked column, with a separator line
 * between neighbours. Setters record children, direction, line and minimum height and request a
 * layout, where all the geometry is worked out. The children are held through QPointers and are
 * detached, not deleted, when they are dropped or the box goes away.
 */
#include "ui/controls/cupertino/cupertino_separated_box.h"

#include <algorithm>

#include "decode/box_decoration.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

CupertinoSeparatedBox::CupertinoSeparatedBox(QQuickItem* parent) : layout::RenderBox(parent) {}

CupertinoSeparatedBox::~CupertinoSeparatedBox() { releaseChildren(); }

// A child that was destroyed or has moved to another parent is skipped; the others are detached
// and stay alive.
void CupertinoSeparatedBox::releaseChildren()
{
    for (const QPointer<layout::RenderBox>& child : m_children)
        if (child && child->parentItem() == this)
            child->setParentItem(nullptr);
    m_children.clear();
}

void CupertinoSeparatedBox::setChildren(const std::vector<layout::RenderBox*>& children)
{
    // Old children missing from the new list are detached before it replaces m_children. Those in
    // both lists keep their parent throughout.
    for (const QPointer<layout::RenderBox>& old : m_children)
        if (old && old->parentItem() == this &&
            std::find(children.begin(), children.end(), old.data()) == children.end())
            old->setParentItem(nullptr);
    m_children.assign(children.begin(), children.end());
    for (layout::RenderBox* child : children)
        if (child && child->parentItem() != this)
            child->setParentItem(this);
    markNeedsLayout();
}

void CupertinoSeparatedBox::setSideBySide(bool sideBySide)
{
    if (sideBySide == m_sideBySide)
        return;
    m_sideBySide = sideBySide;
    markNeedsLayout();
}

void CupertinoSeparatedBox::setSeparator(Color color, double thickness)
{
    m_color = color;
    // A negative thickness counts as 0, which keeps the offsets in performLayout from running
    // backwards.
    m_thickness = std::max(0.0, thickness);
    markNeedsLayout();
}

void CupertinoSeparatedBox::setMinExtent(double height)
{
    m_minExtent = std::max(0.0, height);
    markNeedsLayout();
}

QSizeF CupertinoSeparatedBox::performLayout(const layout::BoxConstraints& constraints)
{
    std::vector<layout::RenderBox*> shown;
    for (const QPointer<layout::RenderBox>& child : m_children)
        if (child)
            shown.push_back(child);
    // One line fewer than the children shown, and the empty case is handled apart because 0 - 1
    // would wrap around in an unsigned type.
    const std::size_t lines = shown.empty() ? 0 : shown.size() - 1;
    while (m_lines.size() < lines)
        m_lines.push_back(new paint::DecoratedBoxItem(this));
    BoxDecoration line;
    line.color = m_color;
    // Line items are reused between layouts: the list grows when needed, and surplus ones are
    // hidden rather than removed. Their z of 1 puts them above children at the default z.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        m_lines[i]->setVisible(i < lines);
        m_lines[i]->setZ(1);
        if (i < lines)
            m_lines[i]->setDecoration(line);
    }

    // A bounded width is taken in full; otherwise the widest child sets it.
    double width = constraints.hasBoundedWidth() ? constraints.maxW : 0;
    if (!constraints.hasBoundedWidth())
        for (layout::RenderBox* child : shown)
            width = std::max(width, child->layout(layout::BoxConstraints{0, layout::kInfinity,
                                                                         m_minExtent,
                                                                         layout::kInfinity})
                                        .width());
    width = std::max(width, constraints.minW);
    double height = 0;
    if (m_sideBySide && !shown.empty()) {
        // The lines' thickness comes off before the width is shared: 302 with three children and
        // lines of 1 gives 100 each, children at 0, 101 and 202, and lines at 100 and 201.
        const double each = std::max(0.0, (width - double(lines) * m_thickness) / double(shown.size()));
        double tallest = m_minExtent;
        // The first pass finds the tallest child at that width; the second gives every child that
        // same height.
        for (layout::RenderBox* child : shown)
            tallest = std::max(tallest, child->layout(layout::BoxConstraints{each, each, m_minExtent,
                                                                             layout::kInfinity})
                                            .height());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            shown[i]->layout(layout::BoxConstraints::tight({each, tallest}));
            shown[i]->setPosition({double(i) * (each + m_thickness), 0});
            if (i < lines) {
                m_lines[i]->setPosition({double(i) * (each + m_thickness) + each, 0});
                m_lines[i]->setSize({m_thickness, tallest});
            }
        }
        height = tallest;
    } else {
        // Heights of 44 and 50 with a line of 1 put the children at 0 and 45, the line at 44, and
        // the total at 95.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const QSizeF size = shown[i]->layout(
                layout::BoxConstraints{width, width, m_minExtent, layout::kInfinity});
            shown[i]->setPosition({0, height});
            height += size.height();
            if (i < lines) {
                m_lines[i]->setPosition({0, height});
                m_lines[i]->setSize({width, m_thickness});
                height += m_thickness;
            }
        }
    }
    // If the maximum height is smaller than the content, the reported size is cut but the children
    // keep the positions and sizes set above.
    return constraints.constrain({width, height});
}

} // namespace zarn
