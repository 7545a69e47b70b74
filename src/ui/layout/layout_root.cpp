/*
 * Drives layout from the top: changes below arrive in scheduleLayout, which asks Qt Quick for a
 * polish, and updatePolish then runs layoutNow. While m_inPass is set, requests are noted in
 * m_repeat and become one more polish at the end. The content is either given to setContent or
 * picked up from the child items in itemChange.
 */
#include "ui/layout/layout_root.h"

#include "ui/layout/render_box.h"

namespace zarn::layout {

LayoutRoot::LayoutRoot(QQuickItem* parent) : QQuickItem(parent) {}

RenderBox* LayoutRoot::content() const
{
    return m_content;
}

void LayoutRoot::setContent(RenderBox* box)
{
    if (box == m_content)
        return;
    if (m_content && m_content->parentItem() == this)
        m_content->setParentItem(nullptr);
    // Set after the detach, during which itemChange may pick another child box, and before the
    // attach, so that itemChange finds the place taken.
    m_content = box;
    if (box && box->parentItem() != this)
        box->setParentItem(this);
    scheduleLayout();
}

void LayoutRoot::setSizing(Sizing sizing)
{
    if (sizing == m_sizing)
        return;
    m_sizing = sizing;
    scheduleLayout();
}

void LayoutRoot::setMaxContentSize(QSizeF size)
{
    if (size == m_maxContentSize)
        return;
    m_maxContentSize = size;
    scheduleLayout();
}

void LayoutRoot::scheduleLayout()
{
    if (!m_inPass)
        polish();
    else
        // A box marked while the pass runs: lay out again in a further pass of the same frame.
        m_repeat = true;
}

void LayoutRoot::updatePolish()
{
    layoutNow();
}

void LayoutRoot::layoutNow()
{
    beforeLayout();
    // Read after beforeLayout, which may replace the content.
    RenderBox* box = m_content;
    if (!box)
        return;
    m_inPass = true;
    m_repeat = false;
    ++m_passCount;
    if (m_sizing == Sizing::Fill) {
        box->layout(BoxConstraints::tight(size()));
    } else {
        const BoxConstraints loose = BoxConstraints::loose(m_maxContentSize);
        // Content that is naturally 400 x 20 may come out as 200 x 40 under an explicit width of
        // 200: the implicit size becomes 400 x 40 and the last layout is tight at 200 x 40. The
        // reported width thus does not depend on the width set.
        const QSizeF natural = box->layout(loose);
        QSizeF fitted = natural;
        if (widthValid())
            fitted = box->layout(loose.tighten(width(), std::nullopt));
        setImplicitSize(natural.width(), fitted.height());
        if (widthValid() || heightValid()) {
            box->layout(BoxConstraints::tight({widthValid() ? width() : natural.width(),
                                               heightValid() ? height() : fitted.height()}));
        }
    }
    box->setPosition({0, 0});
    // Cleared before the signal, so that a change made by a handler schedules a polish directly.
    m_inPass = false;
    emit laidOut();
    if (m_repeat || box->needsLayout())
        polish();
}

void LayoutRoot::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Size changes made by the pass itself (the implicit size in Content sizing) need no pass.
    if (!m_inPass && newGeometry.size() != oldGeometry.size())
        scheduleLayout();
}

void LayoutRoot::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemChildAddedChange && !m_content) {
        if (RenderBox* box = RenderBox::fromItem(value.item)) {
            m_content = box;
            scheduleLayout();
        }
    } else if (change == ItemChildRemovedChange && value.item == m_content) {
        // The next box in child order takes over; with none left, layoutNow returns before
        // counting a pass.
        m_content = nullptr;
        for (QQuickItem* child : childItems()) {
            if (RenderBox* box = RenderBox::fromItem(child); box && box != value.item) {
                m_content = box;
                break;
            }
        }
        scheduleLayout();
    }
    QQuickItem::itemChange(change, value);
}

} // namespace zarn::layout
