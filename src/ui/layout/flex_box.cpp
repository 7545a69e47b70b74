/*
 * Lays children out in a row or column: those without flex are measured first, the space they
 * leave is divided among the flexible ones, then the box settles its own size and places every
 * child. The setters store a value and mark the box dirty when it changed; the work happens in
 * performLayout. FlexAxes lets that code speak of main and cross instead of width and height, so
 * one path serves both directions.
 */
#include "ui/layout/flex_box.h"

#include <cmath>

#include <QtCore/QMetaObject>

namespace zarn::layout {

namespace {

// Sizes and constraints seen along the main and cross axes of a row or column.
struct FlexAxes {
    bool horizontal;

    qreal main(QSizeF s) const { return horizontal ? s.width() : s.height(); }
    qreal cross(QSizeF s) const { return horizontal ? s.height() : s.width(); }
    QSizeF size(qreal main, qreal cross) const
    {
        return horizontal ? QSizeF(main, cross) : QSizeF(cross, main);
    }
    QPointF point(qreal main, qreal cross) const
    {
        return horizontal ? QPointF(main, cross) : QPointF(cross, main);
    }
    BoxConstraints constraints(qreal minMain, qreal maxMain, qreal minCross, qreal maxCross) const
    {
        return horizontal ? BoxConstraints{minMain, maxMain, minCross, maxCross}
                          : BoxConstraints{minCross, maxCross, minMain, maxMain};
    }
};

} // namespace

FlexBox::FlexBox(QQuickItem* parent) : MultiChildBox(parent) {}

void FlexBox::setDirection(Axis direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    markNeedsLayout();
}

void FlexBox::setSpacing(qreal spacing)
{
    // NaN never equals itself, so letting it in would defeat the check below and request a layout
    // on each call. Negative spacing is kept and draws children closer together.
    if (std::isnan(spacing) || std::isinf(spacing))
        spacing = 0;
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    markNeedsLayout();
}

void FlexBox::setMainAxisAlignment(MainAxisAlignment alignment)
{
    if (alignment == m_mainAlignment)
        return;
    m_mainAlignment = alignment;
    markNeedsLayout();
}

void FlexBox::setCrossAxisAlignment(CrossAxisAlignment alignment)
{
    if (alignment == m_crossAlignment)
        return;
    m_crossAlignment = alignment;
    markNeedsLayout();
}

void FlexBox::setMainAxisSize(MainAxisSize size)
{
    if (size == m_mainSize)
        return;
    m_mainSize = size;
    markNeedsLayout();
}

void FlexBox::setLayoutError(const QString& error)
{
    // Each pass reports its outcome here, so this check keeps the signal to real changes, and a
    // pass without the problem clears an earlier error.
    if (error == m_error)
        return;
    m_error = error;
    // Queued: the pass that found the error is still running.
    QMetaObject::invokeMethod(this, &FlexBox::layoutErrorChanged, Qt::QueuedConnection);
}

QSizeF FlexBox::performLayout(const BoxConstraints& constraints)
{
    const FlexAxes axes{m_direction == Axis::Horizontal};
    const auto& children = this->children();
    const qreal maxMain = axes.main({constraints.maxW, constraints.maxH});
    const qreal maxCross = axes.cross({constraints.maxW, constraints.maxH});
    // An infinite extent cannot be divided, so flexible children are then treated as fixed and Max
    // falls back to the content size.
    const bool canFlex = maxMain < kInfinity;
    // Stretching to an unbounded cross axis is impossible: such children keep their own size.
    const bool stretch = m_crossAlignment == CrossAxisAlignment::Stretch && maxCross < kInfinity;
    const qreal minChildCross = stretch ? maxCross : 0;

    // Fixed children first, at their own main size.
    int totalFlex = 0;
    bool flexUnbounded = false;
    RenderBox* lastFlexChild = nullptr;
    qreal allocated = 0;
    qreal crossSize = 0;
    for (RenderBox* child : children) {
        if (child->flex() > 0) {
            if (canFlex) {
                totalFlex += child->flex();
                lastFlexChild = child;
                continue;
            }
            flexUnbounded = true;
        }
        // The main axis is unbounded here even when the box is not, so a fixed child can take more
        // than there is; that shows up as overflow.
        const QSizeF size = child->layout(axes.constraints(0, kInfinity, minChildCross, maxCross));
        allocated += axes.main(size);
        crossSize = std::max(crossSize, axes.cross(size));
    }
    const int count = static_cast<int>(children.size());
    const qreal totalSpacing = count > 1 ? m_spacing * (count - 1) : 0;

    // Flexible children share the space left, the last one taking what rounding leaves over.
    if (totalFlex > 0) {
        // In a width of 300 with spacing 10, a fixed child of 40 and flex factors 1 and 2, 300 -
        // 40 - 20 leaves 240: perFlex is 80 and the shares are 80 and 160. When fixed children use
        // up everything, the shares are 0.
        const qreal freeSpace = std::max<qreal>(0, maxMain - allocated - totalSpacing);
        const qreal perFlex = freeSpace / totalFlex;
        qreal allocatedFlex = 0;
        for (RenderBox* child : children) {
            if (child->flex() <= 0)
                continue;
            const qreal extent =
                child == lastFlexChild ? freeSpace - allocatedFlex : perFlex * child->flex();
            const qreal minMain = child->fit() == FlexFit::Tight ? extent : 0;
            const QSizeF size =
                child->layout(axes.constraints(minMain, extent, minChildCross, maxCross));
            allocated += axes.main(size);
            // The whole share counts as used even if a loose child took less, so its siblings do
            // not grow; the difference is left to the main axis alignment or, with Min, to a
            // smaller box.
            allocatedFlex += extent;
            crossSize = std::max(crossSize, axes.cross(size));
        }
    }

    // Baselines line up in a row: the cross size must hold the highest ascent and the deepest
    // descent together.
    const bool byBaseline = m_crossAlignment == CrossAxisAlignment::Baseline && axes.horizontal;
    qreal maxAscent = 0;
    if (byBaseline) {
        qreal maxDescent = 0;
        for (RenderBox* child : children) {
            // Ascents 20 and 12 with heights 25 and 30 give descents 5 and 18: the row needs 20 +
            // 18 = 38, more than its tallest child, and the second child is placed 8 down.
            if (const std::optional<qreal> ascent = child->baseline()) {
                maxAscent = std::max(maxAscent, *ascent);
                maxDescent = std::max(maxDescent, child->layoutSize().height() - *ascent);
            }
        }
        crossSize = std::max(crossSize, maxAscent + maxDescent);
    }

    const qreal contentMain = allocated + totalSpacing;
    const qreal idealMain = m_mainSize == MainAxisSize::Max && canFlex ? maxMain : contentMain;
    const QSizeF size = constraints.constrain(axes.size(idealMain, crossSize));
    const qreal actualMain = axes.main(size);
    const qreal actualCross = axes.cross(size);
    // Negative when the children do not fit: content of 320 in 300 gives -20 and an overflow of
    // 20. The distribution then gets 0, so no gap turns negative.
    const qreal delta = actualMain - contentMain;
    m_overflow = std::max<qreal>(0, -delta);

    const SpaceDistribution space =
        distributeSpace(m_mainAlignment, std::max<qreal>(0, delta), count);
    qreal position = space.leading;
    for (RenderBox* child : children) {
        const QSizeF childSize = child->layoutSize();
        qreal crossPosition = 0;
        switch (m_crossAlignment) {
        case CrossAxisAlignment::Start:
        case CrossAxisAlignment::Stretch:
            break;
        case CrossAxisAlignment::End:
            crossPosition = actualCross - axes.cross(childSize);
            break;
        case CrossAxisAlignment::Center:
            crossPosition = (actualCross - axes.cross(childSize)) / 2;
            break;
        case CrossAxisAlignment::Baseline:
            if (byBaseline) {
                if (const std::optional<qreal> ascent = child->baseline())
                    crossPosition = maxAscent - *ascent;
            }
            break;
        }
        child->setPosition(axes.point(position, crossPosition));
        // Distributed gaps come on top of the spacing: 60 left over among three children with
        // SpaceEvenly puts 15 before the first and 15 plus the spacing between them.
        position += axes.main(childSize) + space.between + m_spacing;
    }

    setLayoutError(
        flexUnbounded
            ? (axes.horizontal
                   ? QStringLiteral("Row has expanded children but its width is unbounded.")
                   : QStringLiteral("Column has expanded children but its height is unbounded."))
            : QString());
    // Has to come last, as it reads back the positions set above.
    if (rightToLeft())
        mirrorChildren(size.width());
    return size;
}

} // namespace zarn::layout
