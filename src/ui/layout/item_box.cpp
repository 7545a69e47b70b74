/*
 * Wraps a single item as a leaf of the box tree: performLayout turns its implicit size into the
 * box size, and two signal connections mark the box dirty when that size changes later. The
 * m_inLayout flag separates changes the layout causes itself from those that come from outside.
 */
#include "ui/layout/item_box.h"

namespace zarn::layout {

ItemBox::ItemBox(QQuickItem* parent) : RenderBox(parent) {}

void ItemBox::setItem(QQuickItem* item)
{
    if (item == m_item)
        return;
    disconnect(m_widthConnection);
    disconnect(m_heightConnection);
    // An item that has since moved to another parent stays there.
    if (m_item && m_item->parentItem() == this)
        m_item->setParentItem(nullptr);
    m_item = item;
    if (item) {
        item->setParentItem(this);
        m_widthConnection =
            connect(item, &QQuickItem::implicitWidthChanged, this, &ItemBox::implicitSizeChanged);
        m_heightConnection =
            connect(item, &QQuickItem::implicitHeightChanged, this, &ItemBox::implicitSizeChanged);
    }
    markNeedsLayout();
}

void ItemBox::setHeightForWidth(bool enabled)
{
    if (enabled == m_heightForWidth)
        return;
    m_heightForWidth = enabled;
    markNeedsLayout();
}

void ItemBox::implicitSizeChanged()
{
    // Changes caused by the width set during layout are already accounted for.
    if (!m_inLayout)
        markNeedsLayout();
}

std::optional<qreal> ItemBox::baseline() const
{
    // An offset of 0 counts as having no baseline.
    if (!m_item || m_item->baselineOffset() <= 0)
        return std::nullopt;
    return m_item->y() + m_item->baselineOffset();
}

QSizeF ItemBox::performLayout(const BoxConstraints& constraints)
{
    // The QPointer also becomes null when the item is destroyed elsewhere.
    if (!m_item)
        return constraints.smallest();
    m_inLayout = true;
    const qreal width = constraints.constrainWidth(m_item->implicitWidth());
    qreal height;
    if (m_heightForWidth) {
        // A text 300 wide on one line, held to 100, reports its wrapped height only once this
        // width is set.
        m_item->setWidth(width);
        height = constraints.constrainHeight(m_item->implicitHeight());
    } else {
        height = constraints.constrainHeight(m_item->implicitHeight());
    }
    m_item->setPosition({0, 0});
    m_item->setSize({width, height});
    m_inLayout = false;
    return {width, height};
}

} // namespace zarn::layout
