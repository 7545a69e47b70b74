/*
 * Swaps an unbounded maximum from the parent for a stored limit before laying out the child.
 */
#include "ui/layout/limited_box.h"

#include <cmath>

namespace zarn::layout {

LimitedBox::LimitedBox(QQuickItem* parent) : SingleChildBox(parent) {}

void LimitedBox::setLimits(qreal maxWidth, qreal maxHeight)
{
    // NaN means no limit, and negative limits become 0.
    const auto clean = [](qreal v) { return std::isnan(v) ? kInfinity : std::max<qreal>(0, v); };
    maxWidth = clean(maxWidth);
    maxHeight = clean(maxHeight);
    if (maxWidth == m_maxWidth && maxHeight == m_maxHeight)
        return;
    m_maxWidth = maxWidth;
    m_maxHeight = maxHeight;
    markNeedsLayout();
}

QSizeF LimitedBox::performLayout(const BoxConstraints& constraints)
{
    // With a limit of 200, a parent maximum of 500 stays 500 and an infinite one becomes 200. A
    // parent minimum of 250 raises the limit to 250, which keeps the maximum from falling below
    // the minimum.
    const BoxConstraints limited{
        constraints.minW,
        constraints.hasBoundedWidth() ? constraints.maxW : constraints.constrainWidth(m_maxWidth),
        constraints.minH,
        constraints.hasBoundedHeight() ? constraints.maxH
                                       : constraints.constrainHeight(m_maxHeight)};
    RenderBox* box = child();
    if (!box)
        return limited.constrain({0, 0});
    const QSizeF size = box->layout(limited);
    box->setPosition({0, 0});
    return constraints.constrain(size);
}

} // namespace zarn::layout
