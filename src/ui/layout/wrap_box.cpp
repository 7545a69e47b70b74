/*
 * Breaks the children into runs and then positions them run by run. The first loop of
 * performLayout measures each child and records only extents and a count per run; the box size
 * follows from those totals, and the second loop walks the children again in the same order to
 * place them. Main means along the direction and cross means across it, which lets one algorithm
 * serve rows and columns. The setters request a new layout only when a value really changes.
 */
#include "ui/layout/wrap_box.h"

#include <cmath>

namespace zarn::layout {

namespace {

// Tolerance for children that fill a run exactly up to rounding.
constexpr qreal kEpsilon = 1e-9;

// Keeps NaN and infinity out of the position sums. Negative values pass, so children or runs may
// overlap. Without this a NaN spacing would also look changed on every call.
qreal finiteOrZero(qreal value)
{
    return std::isfinite(value) ? value : 0;
}

} // namespace

WrapBox::WrapBox(QQuickItem* parent) : MultiChildBox(parent) {}

void WrapBox::setDirection(Axis direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    markNeedsLayout();
}

void WrapBox::setSpacing(qreal spacing)
{
    spacing = finiteOrZero(spacing);
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    markNeedsLayout();
}

void WrapBox::setRunSpacing(qreal spacing)
{
    spacing = finiteOrZero(spacing);
    if (spacing == m_runSpacing)
        return;
    m_runSpacing = spacing;
    markNeedsLayout();
}

void WrapBox::setAlignment(WrapAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    markNeedsLayout();
}

void WrapBox::setRunAlignment(WrapAlignment alignment)
{
    if (alignment == m_runAlignment)
        return;
    m_runAlignment = alignment;
    markNeedsLayout();
}

void WrapBox::setCrossAlignment(WrapCrossAlignment alignment)
{
    if (alignment == m_crossAlignment)
        return;
    m_crossAlignment = alignment;
    markNeedsLayout();
}

QSizeF WrapBox::performLayout(const BoxConstraints& constraints)
{
    const bool horizontal = m_direction == Axis::Horizontal;
    const auto mainOf = [horizontal](QSizeF s) { return horizontal ? s.width() : s.height(); };
    const auto crossOf = [horizontal](QSizeF s) { return horizontal ? s.height() : s.width(); };
    const qreal mainLimit = horizontal ? constraints.maxW : constraints.maxH;
    // A child may be as long as a whole run but has no limit across it, because the height of a
    // row is known only once its children are measured.
    const BoxConstraints childConstraints = horizontal
                                                ? BoxConstraints{0, constraints.maxW, 0, kInfinity}
                                                : BoxConstraints{0, kInfinity, 0, constraints.maxH};

    m_runs.clear();
    Run run;
    for (RenderBox* child : children()) {
        const QSizeF size = child->layout(childConstraints);
        const qreal childMain = mainOf(size);
        // The count check lets the first child of a run in even when it alone exceeds the limit,
        // so no empty run is recorded. With limit 100, spacing 10 and children of 40, 40 and 30,
        // the first two fill 90; the third would need 130 and opens a new run.
        if (run.count > 0 && run.mainExtent + m_spacing + childMain > mainLimit + kEpsilon) {
            m_runs.push_back(run);
            run = Run{};
        }
        run.mainExtent += (run.count > 0 ? m_spacing : 0) + childMain;
        run.crossExtent = std::max(run.crossExtent, crossOf(size));
        ++run.count;
    }
    // The loop stores a run only when the next one opens, so the last is added here.
    if (run.count > 0)
        m_runs.push_back(run);

    qreal mainExtent = 0;
    qreal crossExtent = 0;
    for (const Run& r : m_runs) {
        mainExtent = std::max(mainExtent, r.mainExtent);
        crossExtent += r.crossExtent;
    }
    const int runs = static_cast<int>(m_runs.size());
    if (runs > 1)
        crossExtent += m_runSpacing * (runs - 1);

    const QSizeF size = constraints.constrain(horizontal ? QSizeF(mainExtent, crossExtent)
                                                         : QSizeF(crossExtent, mainExtent));
    const qreal boxMain = mainOf(size);
    const qreal boxCross = crossOf(size);

    // The constraints may have made the box smaller than its runs; the free space is then 0, not
    // negative, and the runs extend past the box.
    const SpaceDistribution runSpace =
        distributeSpace(m_runAlignment, std::max<qreal>(0, boxCross - crossExtent), runs);
    qreal crossPosition = runSpace.leading;
    const auto& kids = children();
    // Runs hold no child pointers. This index continues across them, so the counts must add up to
    // the number of children, in unchanged order.
    std::size_t index = 0;
    for (const Run& r : m_runs) {
        const SpaceDistribution space =
            distributeSpace(m_alignment, std::max<qreal>(0, boxMain - r.mainExtent), r.count);
        qreal mainPosition = space.leading;
        for (int i = 0; i < r.count; ++i, ++index) {
            RenderBox* child = kids[index];
            const QSizeF childSize = child->layoutSize();
            // Start keeps 0. For a child 30 high in a run 50 high, End gives 20 and Center 10.
            qreal inRun = 0;
            if (m_crossAlignment == WrapCrossAlignment::End)
                inRun = r.crossExtent - crossOf(childSize);
            else if (m_crossAlignment == WrapCrossAlignment::Center)
                inRun = (r.crossExtent - crossOf(childSize)) / 2;
            const qreal cross = crossPosition + inRun;
            child->setPosition(horizontal ? QPointF(mainPosition, cross)
                                          : QPointF(cross, mainPosition));
            // The distributed space comes on top of the fixed spacing, which mainExtent already
            // includes.
            mainPosition += mainOf(childSize) + space.between + m_spacing;
        }
        crossPosition += r.crossExtent + runSpace.between + m_runSpacing;
    }
    // Positions above are computed left to right, so mirroring has to wait until all of them and
    // the final width are known.
    if (rightToLeft())
        mirrorChildren(size.width());
    return size;
}

} // namespace zarn::layout
