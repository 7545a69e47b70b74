/*
 * Derives one side from the other through the ratio, corrects the pair against each limit in turn,
 * and forces the result on the child.
 */
#include "ui/layout/aspect_ratio_box.h"

#include <cmath>

namespace zarn::layout {

AspectRatioBox::AspectRatioBox(QQuickItem* parent) : SingleChildBox(parent) {}

void AspectRatioBox::setAspectRatio(qreal ratio)
{
    if (ratio == m_ratio)
        return;
    m_ratio = ratio;
    markNeedsLayout();
}

QSizeF AspectRatioBox::sizeFor(const BoxConstraints& c) const
{
    if (c.isTight())
        return c.smallest();
    qreal width = c.maxW;
    qreal height;
    if (std::isfinite(width)) {
        height = width / m_ratio;
    } else {
        height = c.maxH;
        width = height * m_ratio;
    }
    if (width > c.maxW) {
        width = c.maxW;
        height = width / m_ratio;
    }
    // Ratio 2 within 300 by 100: 300 by 150 is too high, so it becomes 200 by 100.
    if (height > c.maxH) {
        height = c.maxH;
        width = height * m_ratio;
    }
    if (width < c.minW) {
        width = c.minW;
        height = width / m_ratio;
    }
    if (height < c.minH) {
        height = c.minH;
        width = height * m_ratio;
    }
    // A minimum may have pushed the other side past its maximum; the limits then win over the
    // ratio.
    return c.constrain({width, height});
}

QSizeF AspectRatioBox::performLayout(const BoxConstraints& constraints)
{
    // Written as a negation so that NaN lands here too.
    if (!(m_ratio > 0) || !std::isfinite(m_ratio))
        return SingleChildBox::performLayout(constraints);
    const QSizeF size = sizeFor(constraints);
    if (RenderBox* box = child()) {
        box->layout(BoxConstraints::tight(size));
        box->setPosition({0, 0});
    }
    return size;
}

} // namespace zarn::layout
