/*
 * Shows a window onto a child laid out with unbounded room along one axis, by placing the child at
 * the negated scroll offset. A layout pass measures the content and viewport extents, and
 * setScrollOffset clamps against those between passes.
 */
#include "ui/layout/scroll_box.h"

#include <cmath>
#include <utility>

namespace zarn::layout {

ScrollBox::ScrollBox(QQuickItem* parent) : SingleChildBox(parent)
{
    setClip(true);
}

void ScrollBox::setAxis(Axis axis)
{
    if (axis == m_axis)
        return;
    m_axis = axis;
    markNeedsLayout();
}

void ScrollBox::setScrollOffset(qreal offset)
{
    // NaN is caught first because clamp would let it through. Before the first layout both extents
    // are 0, so any offset becomes 0.
    offset = std::isnan(offset) ? 0 : std::clamp<qreal>(offset, 0, maxScrollExtent());
    if (offset == m_offset)
        return;
    m_offset = offset;
    placeChild();
    emit scrollMetricsChanged();
}

void ScrollBox::correctScrollOffset(qreal offset)
{
    if (std::isnan(offset) || offset == m_offset)
        return;
    m_offset = std::max<qreal>(0, offset);
    // The pass compares against m_offset, which is already changed here, so without this flag the
    // correction could go unannounced.
    m_corrected = true;
}

void ScrollBox::placeChild()
{
    if (RenderBox* box = child())
        box->setPosition(m_axis == Axis::Vertical ? QPointF(0, -m_offset) : QPointF(-m_offset, 0));
}

QSizeF ScrollBox::performLayout(const BoxConstraints& constraints)
{
    const bool vertical = m_axis == Axis::Vertical;
    RenderBox* box = child();
    QSizeF size = constraints.smallest();
    qreal content = 0;
    if (box) {
        const QSizeF childSize = box->layout(
            vertical ? BoxConstraints{constraints.minW, constraints.maxW, 0, kInfinity}
                     : BoxConstraints{0, kInfinity, constraints.minH, constraints.maxH});
        size = constraints.constrain(childSize);
        content = vertical ? childSize.height() : childSize.width();
    }
    const qreal viewport = vertical ? size.height() : size.width();
    // Read after the child's layout, which may have corrected m_offset. With content 900 and
    // viewport 400, an offset of 700 becomes 500; the inner max keeps the clamp bounds in order
    // when the content is shorter.
    const qreal offset = std::clamp<qreal>(m_offset, 0, std::max<qreal>(0, content - viewport));
    const bool changed =
        content != m_contentExtent || viewport != m_viewportExtent || offset != m_offset ||
        std::exchange(m_corrected, false);
    // Stored before the signal, so that handlers read the new metrics.
    m_contentExtent = content;
    m_viewportExtent = viewport;
    m_offset = offset;
    placeChild();
    if (changed)
        emit scrollMetricsChanged();
    return size;
}

} // namespace zarn::layout
