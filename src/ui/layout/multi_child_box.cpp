/*
 * Keeps an ordered list of child boxes in step with the item tree. The item tree leads: attaching
 * or detaching a box makes Qt call itemChange, which appends to or erases from m_children, and the
 * editing methods rely on that having happened by the time setParentItem returns. Reordering
 * changes the list and the sibling stacking together, since layouts read the one and painting
 * follows the other.
 */
#include "ui/layout/multi_child_box.h"

#include <algorithm>

namespace zarn::layout {

MultiChildBox::MultiChildBox(QQuickItem* parent) : RenderBox(parent) {}

void MultiChildBox::insertChild(RenderBox* child, int index)
{
    if (!child)
        return;
    if (child->parentItem() != this)
        child->setParentItem(this);
    // A newly attached child was already appended by itemChange, so new and moved boxes alike are
    // found here, a new one at once from the back.
    const auto found = std::find(m_children.rbegin(), m_children.rend(), child);
    if (found == m_children.rend())
        return;
    m_children.erase(std::next(found).base());
    // Counted without the child, so the index refers to the list after its removal: with A, B, C,
    // moving A to 1 gives B, A, C, and moving it to 2 appends it.
    const int count = static_cast<int>(m_children.size());
    if (index < 0 || index >= count) {
        m_children.push_back(child);
        if (count > 0)
            child->stackAfter(m_children[count - 1]);
    } else {
        m_children.insert(m_children.begin() + index, child);
        child->stackBefore(m_children[index + 1]);
    }
    markNeedsLayout();
}

void MultiChildBox::setRightToLeft(bool rightToLeft)
{
    if (rightToLeft == m_rightToLeft)
        return;
    m_rightToLeft = rightToLeft;
    markNeedsLayout();
}

void MultiChildBox::mirrorChildren(qreal width)
{
    // Reflects places already set, so it must run once, after the children are positioned: in a
    // width of 100, a child 30 wide at x 10 goes to 60, and a second call would take it back.
    for (RenderBox* child : m_children)
        child->setX(width - child->x() - child->layoutSize().width());
}

void MultiChildBox::removeChild(RenderBox* child)
{
    if (child && child->parentItem() == this)
        child->setParentItem(nullptr);
}

void MultiChildBox::setChildren(const std::vector<RenderBox*>& children)
{
    for (RenderBox* child : children) {
        if (child)
            child->m_listed = true;
    }
    // Detach the boxes left out; iterate over a copy, as each detach edits the list, from the
    // last, where each detach finds its box at once (clearing many children stays linear).
    const std::vector<RenderBox*> current = m_children;
    for (auto child = current.rbegin(); child != current.rend(); ++child) {
        if (!(*child)->m_listed)
            (*child)->setParentItem(nullptr);
    }
    for (RenderBox* child : children) {
        if (!child)
            continue;
        child->m_listed = false;
        if (child->parentItem() != this)
            child->setParentItem(this);
    }
    // Plain appends and removals already match here, and itemChange has marked them dirty. A null
    // or repeated entry never matches and takes the rebuild, which keeps first occurrences: A, B
    // set to B, C, B ends as B, C.
    const bool sameOrder =
        std::equal(m_children.begin(), m_children.end(), children.begin(), children.end());
    if (!sameOrder) {
        m_children.clear();
        for (RenderBox* child : children) {
            if (child && !child->m_listed) {
                child->m_listed = true;
                m_children.push_back(child);
            }
        }
        for (RenderBox* child : m_children)
            child->m_listed = false;
        restack();
        markNeedsLayout();
    }
}

void MultiChildBox::restack()
{
    for (std::size_t i = 1; i < m_children.size(); ++i)
        m_children[i]->stackAfter(m_children[i - 1]);
}

std::optional<qreal> MultiChildBox::baseline() const
{
    for (RenderBox* child : m_children) {
        // The inner baseline counts from the child's own top, so the child must already be placed
        // for the sum to hold.
        if (const std::optional<qreal> inner = child->baseline())
            return *inner + child->y();
    }
    return std::nullopt;
}

void MultiChildBox::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemChildAddedChange) {
        if (RenderBox* box = fromItem(value.item))
            m_children.push_back(box);
    } else if (change == ItemChildRemovedChange) {
        // Compared by address without a cast: a box removed by its own destruction is by then only
        // a plain QQuickItem, and fromItem would return null for it.
        const auto found = std::find(m_children.rbegin(), m_children.rend(), value.item);
        if (found != m_children.rend())
            m_children.erase(std::next(found).base());
    }
    RenderBox::itemChange(change, value);
}

} // namespace zarn::layout
