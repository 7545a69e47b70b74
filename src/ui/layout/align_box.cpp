/*
 * Sizes the box per axis from its child or the room offered, then places the child, which needs
 * both sizes first.
 */
#include "ui/layout/align_box.h"

#include <cmath>

namespace zarn::layout {

namespace {

// A NaN or infinite factor counts as none, a negative one as 0.
std::optional<qreal> cleanFactor(std::optional<qreal> factor)
{
    if (!factor || !std::isfinite(*factor))
        return std::nullopt;
    return std::max<qreal>(0, *factor);
}

} // namespace

AlignBox::AlignBox(QQuickItem* parent) : SingleChildBox(parent) {}

void AlignBox::setAlignment(Alignment alignment)
{
    if (!std::isfinite(alignment.x) || !std::isfinite(alignment.y))
        alignment = Alignment::center();
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    markNeedsLayout();
}

void AlignBox::setFactors(std::optional<qreal> widthFactor, std::optional<qreal> heightFactor)
{
    // Cleaned first: a NaN never equals itself, so comparing it raw would force a layout each
    // time.
    widthFactor = cleanFactor(widthFactor);
    heightFactor = cleanFactor(heightFactor);
    if (widthFactor == m_widthFactor && heightFactor == m_heightFactor)
        return;
    m_widthFactor = widthFactor;
    m_heightFactor = heightFactor;
    markNeedsLayout();
}

QSizeF AlignBox::performLayout(const BoxConstraints& constraints)
{
    const bool shrinkWidth = m_widthFactor || !constraints.hasBoundedWidth();
    const bool shrinkHeight = m_heightFactor || !constraints.hasBoundedHeight();
    RenderBox* box = child();
    if (!box) {
        return constraints.constrain({shrinkWidth ? 0 : kInfinity, shrinkHeight ? 0 : kInfinity});
    }
    // Loosened, so the child may stay below the minimum and leave room to align.
    const QSizeF childSize = box->layout(constraints.loosen());
    // Infinity becomes the maximum in constrain(). With at most 300, a child 100 wide gives 150 at
    // factor 1.5 and 300 at factor 4.
    const QSizeF size = constraints.constrain(
        {shrinkWidth ? childSize.width() * m_widthFactor.value_or(1) : kInfinity,
         shrinkHeight ? childSize.height() * m_heightFactor.value_or(1) : kInfinity});
    box->setPosition(m_alignment.along(size, childSize));
    return size;
}

} // namespace zarn::layout
