#include "ui/layout/render_box.h"

#include <cmath>

#include "core/debug_log.h"
#include "ui/layout/layout_root.h"

namespace zarn::layout {

namespace {

// A size that a box returned for its constraints, made finite: a box that wants infinite room
// in an unbounded axis gets its minimum there instead (or nothing).
qreal finiteExtent(qreal value, qreal minimum)
{
    if (std::isfinite(value))
        return value;
    return std::isfinite(minimum) ? minimum : 0;
}

} // namespace

RenderBox::RenderBox(QQuickItem* parent) : QQuickItem(nullptr)
{
    // The item parent is set here rather than through the base constructor, so that the parent
    // already sees a box in its child-added notification.
    if (parent) {
        setParent(parent);
        setParentItem(parent);
    }
}

RenderBox::~RenderBox() = default;

RenderBox* RenderBox::fromItem(QQuickItem* item)
{
    return qobject_cast<RenderBox*>(item);
}

RenderBox* RenderBox::layoutParent() const
{
    for (QQuickItem* p = parentItem(); p; p = p->parentItem()) {
        if (RenderBox* box = fromItem(p))
            return box;
        if (qobject_cast<LayoutRoot*>(p))
            return nullptr;
    }
    return nullptr;
}

QSizeF RenderBox::layout(const BoxConstraints& constraints)
{
    if (!m_needsLayout && m_hasLayout && constraints == m_constraints)
        return m_size;
    // Cleared first: a change that marks this box again while it lays out reaches the root and
    // is laid out in a further pass.
    m_needsLayout = false;
    m_constraints = constraints;
    ++m_layoutCount;
    QSizeF size = constraints.constrain(performLayout(constraints));
    if (!std::isfinite(size.width()) || !std::isfinite(size.height())) {
        debugLog("Layout: ", metaObject()->className(), " wants an infinite size");
        size = {finiteExtent(size.width(), constraints.minW),
                finiteExtent(size.height(), constraints.minH)};
    }
    m_size = size;
    m_hasLayout = true;
    setSize(size);
    return size;
}

void RenderBox::markNeedsLayout()
{
    propagateNeedsLayout();
}

void RenderBox::propagateNeedsLayout()
{
    // The walk always goes up to the root, so that a box left dirty by a parent that did not lay
    // it out can never block later changes below it.
    m_needsLayout = true;
    for (QQuickItem* p = parentItem(); p; p = p->parentItem()) {
        if (RenderBox* box = fromItem(p)) {
            box->m_needsLayout = true;
        } else if (auto* root = qobject_cast<LayoutRoot*>(p)) {
            root->scheduleLayout();
            return;
        }
    }
}

void RenderBox::setFlex(int flex, FlexFit fit)
{
    flex = std::max(0, flex);
    if (flex == m_flex && fit == m_fit)
        return;
    m_flex = flex;
    m_fit = fit;
    if (RenderBox* parent = layoutParent())
        parent->markNeedsLayout();
}

void RenderBox::setPositioned(const Positioned& positioned)
{
    Positioned clean = positioned;
    for (std::optional<qreal>* edge :
         {&clean.left, &clean.top, &clean.right, &clean.bottom, &clean.width, &clean.height}) {
        if (*edge && !std::isfinite(**edge))
            edge->reset();
    }
    if (clean == m_positioned)
        return;
    m_positioned = clean;
    m_isPositioned = clean.isPositioned();
    if (RenderBox* parent = layoutParent())
        parent->markNeedsLayout();
}

void RenderBox::itemChange(ItemChange change, const ItemChangeData& value)
{
    switch (change) {
    case ItemParentHasChanged:
        if (value.item)
            propagateNeedsLayout();
        break;
    case ItemChildAddedChange:
    case ItemChildRemovedChange:
        markNeedsLayout();
        break;
    default:
        break;
    }
    QQuickItem::itemChange(change, value);
}

} // namespace zarn::layout
