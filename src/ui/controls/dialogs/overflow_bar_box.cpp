/*
 * Lays its children out in a row, or stacks them when their natural widths and the spacing don't
 * fit the width available. performLayout() measures the children, chooses the form, records it in
 * m_overflowed and then places them; the setters ask for a new layout only when a value changes.
 */
#include "ui/controls/dialogs/overflow_bar_box.h"

#include <algorithm>
#include <cmath>

namespace zarn {

OverflowBarBox::OverflowBarBox(QQuickItem* parent) : layout::MultiChildBox(parent) {}

void OverflowBarBox::setSpacing(double spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    markNeedsLayout();
}

void OverflowBarBox::setOverflowSpacing(double spacing)
{
    if (spacing == m_overflowSpacing)
        return;
    m_overflowSpacing = spacing;
    markNeedsLayout();
}

void OverflowBarBox::setAlignment(layout::MainAxisAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    markNeedsLayout();
}

QSizeF OverflowBarBox::performLayout(const layout::BoxConstraints& constraints)
{
    const std::vector<layout::RenderBox*>& kids = children();
    const layout::BoxConstraints loose{0, constraints.maxW, 0, constraints.maxH};
    std::vector<QSizeF> sizes;
    double total = 0, tallest = 0;
    for (layout::RenderBox* child : kids) {
        // Unbounded in width, so that each child reports the width it wants; a bound here would
        // hide the overflow.
        sizes.push_back(child->layout({0, layout::kInfinity, 0, constraints.maxH}));
        total += sizes.back().width();
        tallest = std::max(tallest, sizes.back().height());
    }
    if (!kids.empty())
        total += m_spacing * double(kids.size() - 1);
    const double maxW = constraints.maxW;
    // Widths of 100 and 120 with spacing 8 need 228: they stack at 220 and stay in a row at 228.
    // The small tolerance absorbs rounding, and an unbounded width never overflows.
    m_overflowed = std::isfinite(maxW) && total > maxW + 1e-6;
    if (!m_overflowed) {
        const double width = std::isfinite(maxW) ? std::max(maxW, total) : total;
        const double free = width - total;
        const double n = double(kids.size());
        double x = 0, gap = m_spacing;
        // Free space adds to the spacing. With 30 free and two children, SpaceBetween widens the
        // gap by 30, SpaceAround starts at 7.5 and adds 15, SpaceEvenly starts at 10 and adds 10.
        switch (m_alignment) {
        case layout::MainAxisAlignment::Start: break;
        case layout::MainAxisAlignment::End: x = free; break;
        case layout::MainAxisAlignment::Center: x = free / 2; break;
        case layout::MainAxisAlignment::SpaceBetween:
            gap += n > 1 ? free / (n - 1) : 0;
            break;
        case layout::MainAxisAlignment::SpaceAround:
            x = n > 0 ? free / n / 2 : 0;
            gap += n > 0 ? free / n : 0;
            break;
        case layout::MainAxisAlignment::SpaceEvenly:
            x = free / (n + 1);
            gap += free / (n + 1);
            break;
        }
        const double height = std::max(tallest, constraints.minH);
        for (size_t i = 0; i < kids.size(); ++i) {
            kids[i]->setPosition({x, (height - sizes[i].height()) / 2});
            x += sizes[i].width() + gap;
        }
        if (rightToLeft())
            mirrorChildren(width);
        return {width, height};
    }
    // Stacked: each child at most the row's width, at the end of the row.
    double y = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        // Measured again under the width limit, since the first pass let a child be wider than the
        // row.
        const QSizeF size = kids[i]->layout(loose);
        kids[i]->setPosition({rightToLeft() ? 0 : maxW - size.width(), y});
        // No spacing after the last child: two 40 high children with spacing 8 make 88.
        y += size.height() + (i + 1 < kids.size() ? m_overflowSpacing : 0);
    }
    return {maxW, y};
}

} // namespace zarn
