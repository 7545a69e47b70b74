/*
 * Tracks one child box, chosen by setChild or picked up from the item tree in itemChange, and
 * forwards layout and baseline to it. Reparenting inside setChild calls back into itemChange, so
 * the two share m_child and depend on the order of the steps.
 */
#include "ui/layout/single_child_box.h"

namespace zarn::layout {

SingleChildBox::SingleChildBox(QQuickItem* parent) : RenderBox(parent) {}

void SingleChildBox::setChild(RenderBox* child)
{
    if (child == m_child)
        return;
    if (m_child && m_child->parentItem() == this)
        m_child->setParentItem(nullptr);
    // Detaching the old child may have made itemChange pick another box, which this overwrites. It
    // must also precede setParentItem, so that itemChange finds the place taken.
    m_child = child;
    if (child && child->parentItem() != this)
        child->setParentItem(this);
    markNeedsLayout();
}

std::optional<qreal> SingleChildBox::baseline() const
{
    if (!m_child)
        return std::nullopt;
    const std::optional<qreal> inner = m_child->baseline();
    if (!inner)
        return std::nullopt;
    // The child's y comes from its last placement, so the result is current only after layout.
    return *inner + m_child->y();
}

QSizeF SingleChildBox::performLayout(const BoxConstraints& constraints)
{
    if (!m_child)
        return constraints.smallest();
    const QSizeF size = m_child->layout(constraints);
    m_child->setPosition({0, 0});
    return size;
}

void SingleChildBox::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemChildAddedChange && !m_child) {
        m_child = fromItem(value.item);
    } else if (change == ItemChildRemovedChange && value.item == m_child) {
        m_child = nullptr;
        for (QQuickItem* item : childItems()) {
            // The leaving item is skipped so that it cannot be picked again.
            if (RenderBox* box = fromItem(item); box && item != value.item) {
                m_child = box;
                break;
            }
        }
    }
    RenderBox::itemChange(change, value);
}

} // namespace zarn::layout
