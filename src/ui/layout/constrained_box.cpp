/*
 * Lays its child out under the parent's constraints combined with a stored set of its own, and
 * takes the size the child returns.
 */
#include "ui/layout/constrained_box.h"

namespace zarn::layout {

ConstrainedBox::ConstrainedBox(QQuickItem* parent) : SingleChildBox(parent) {}

void ConstrainedBox::setAdditionalConstraints(const BoxConstraints& constraints)
{
    // Normalized before the comparison, so that inputs that clean up to the same values cost no
    // new layout.
    const BoxConstraints clean = constraints.normalized();
    if (clean == m_additional)
        return;
    m_additional = clean;
    markNeedsLayout();
}

QSizeF ConstrainedBox::performLayout(const BoxConstraints& constraints)
{
    const BoxConstraints enforced = m_additional.enforce(constraints);
    RenderBox* box = child();
    if (!box)
        return enforced.constrain({0, 0});
    const QSizeF size = box->layout(enforced);
    box->setPosition({0, 0});
    return size;
}

} // namespace zarn::layout
