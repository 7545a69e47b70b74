/*
 * Lays out its children in two passes. The first measures the children that are not positioned and
 * derives the size of the stack from them; the second places these by the alignment and lays out
 * the positioned ones against that size. Positioned children therefore never influence how large
 * the stack becomes.
 */
#include "ui/layout/stack_box.h"

#include <cmath>

namespace zarn::layout {

StackBox::StackBox(QQuickItem* parent) : MultiChildBox(parent)
{
    setClip(true);
}

void StackBox::setAlignment(Alignment alignment)
{
    // One coordinate that is not finite discards both. A NaN would also defeat the comparison
    // below and request a layout on every call.
    if (!std::isfinite(alignment.x) || !std::isfinite(alignment.y))
        alignment = Alignment::topLeft();
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    markNeedsLayout();
}

void StackBox::setFit(StackFit fit)
{
    if (fit == m_fit)
        return;
    m_fit = fit;
    markNeedsLayout();
}

QSizeF StackBox::performLayout(const BoxConstraints& constraints)
{
    // Any fit other than Loose and Expand passes the constraints on unchanged.
    BoxConstraints nonPositioned = constraints;
    if (m_fit == StackFit::Loose)
        nonPositioned = constraints.loosen();
    else if (m_fit == StackFit::Expand)
        nonPositioned = BoxConstraints::tight(constraints.biggest());

    // The size: the largest child that is not positioned, or all the room there is when every
    // child is positioned.
    bool hasNonPositioned = false;
    // Starting from the minimum keeps the stack at least that large when its children are smaller,
    // as they may be under a loose fit.
    qreal width = constraints.minW;
    qreal height = constraints.minH;
    for (RenderBox* child : children()) {
        if (child->isPositioned())
            continue;
        hasNonPositioned = true;
        const QSizeF size = child->layout(nonPositioned);
        width = std::max(width, size.width());
        height = std::max(height, size.height());
    }
    QSizeF size(width, height);
    // This also covers a stack without children. If either axis is unbounded, both fall back to
    // the smallest size, since an infinite size could not be placed against.
    if (!hasNonPositioned) {
        const QSizeF biggest = constraints.biggest();
        size = std::isfinite(biggest.width()) && std::isfinite(biggest.height())
                   ? biggest
                   : constraints.smallest();
    }

    for (RenderBox* child : children()) {
        if (!child->isPositioned()) {
            child->setPosition(m_alignment.along(size, child->layoutSize()));
            continue;
        }
        const Positioned& p = child->positioned();
        BoxConstraints c;
        // Two opposite edges take precedence over an explicit width: in a stack 200 wide, left 10
        // and right 30 give a width of 160. Edges that overlap give 0 instead of a negative width.
        if (p.left && p.right)
            c.minW = c.maxW = std::max<qreal>(0, size.width() - *p.right - *p.left);
        else if (p.width)
            c.minW = c.maxW = std::max<qreal>(0, *p.width);
        if (p.top && p.bottom)
            c.minH = c.maxH = std::max<qreal>(0, size.height() - *p.bottom - *p.top);
        else if (p.height)
            c.minH = c.maxH = std::max<qreal>(0, *p.height);
        const QSizeF childSize = child->layout(c);
        const QPointF aligned = m_alignment.along(size, childSize);
        // The left edge wins when both are set. With only right 30, a child 50 wide in a stack 200
        // wide lands at x 120.
        const qreal x = p.left    ? *p.left
                        : p.right ? size.width() - *p.right - childSize.width()
                                  : aligned.x();
        const qreal y = p.top      ? *p.top
                        : p.bottom ? size.height() - *p.bottom - childSize.height()
                                   : aligned.y();
        child->setPosition({x, y});
    }
    return size;
}

} // namespace zarn::layout
