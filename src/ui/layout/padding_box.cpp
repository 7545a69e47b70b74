/*
 * Lays the child out in the space left inside the padding and reports the child's size plus the
 * padding.
 */
#include "ui/layout/padding_box.h"

#include <cmath>

namespace zarn::layout {

PaddingBox::PaddingBox(QQuickItem* parent) : SingleChildBox(parent) {}

void PaddingBox::setPadding(const QMarginsF& padding)
{
    // NaN and infinite sides become 0; negative ones are kept and let the child reach past the
    // box.
    const auto finite = [](qreal v) { return std::isfinite(v) ? v : 0; };
    const QMarginsF clean(finite(padding.left()), finite(padding.top()), finite(padding.right()),
                          finite(padding.bottom()));
    if (clean == m_padding)
        return;
    m_padding = clean;
    markNeedsLayout();
}

QSizeF PaddingBox::performLayout(const BoxConstraints& constraints)
{
    const qreal horizontal = m_padding.left() + m_padding.right();
    const qreal vertical = m_padding.top() + m_padding.bottom();
    RenderBox* box = child();
    if (!box)
        return constraints.constrain({horizontal, vertical});
    const QSizeF size = box->layout(constraints.deflate(m_padding));
    box->setPosition({m_padding.left(), m_padding.top()});
    // A child 50 wide with 8 on either side makes 66, before the parent's limits apply.
    return constraints.constrain({size.width() + horizontal, size.height() + vertical});
}

} // namespace zarn::layout
