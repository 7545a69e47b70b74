#include "ui/controls/navigation/tab_view_box.h"

#include <algorithm>
#include <cmath>

#include "ui/input/pointer_routing.h"

namespace zarn {

namespace {

// A release faster than this (pixels per second) goes on to the next page whatever the
// distance.
constexpr double kFlingVelocity = 400;

} // namespace

TabViewBox::TabViewBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_region(new input::PointerRegion(this))
{
    setClip(true);
    m_region->setBehavior(input::HitBehavior::translucent);
    m_region->setCursor(std::nullopt);
    input::DragRecognizer* drag = m_region->addDrag(input::DragAxis::horizontal);
    drag->onStart = [this](const input::PointerEvent&) { m_dragStart = m_position; };
    drag->onUpdate = [this](const input::PointerEvent& event) {
        if (m_size.width() <= 0 || m_pages.empty())
            return;
        const double last = double(m_pages.size() - 1);
        m_position = std::clamp(m_position - event.delta.x() / m_size.width(), 0.0, last);
        placePages();
        if (onSwipe)
            onSwipe(m_position);
    };
    drag->onEnd = [this](QPointF velocity) {
        if (m_pages.empty())
            return;
        int page = static_cast<int>(std::lround(m_position));
        if (std::abs(velocity.x()) > kFlingVelocity)
            page = static_cast<int>(velocity.x() < 0 ? std::ceil(m_position) : std::floor(m_position));
        page = std::clamp(page, 0, static_cast<int>(m_pages.size()) - 1);
        if (onSwipeEnd)
            onSwipeEnd(page);
    };
    drag->onCancel = [this] {
        if (onSwipeEnd)
            onSwipeEnd(static_cast<int>(std::lround(m_dragStart)));
    };
}

TabViewBox::~TabViewBox()
{
    delete m_region;
    for (const QPointer<layout::RenderBox>& page : m_pages)
        if (page && page->parentItem() == this)
            page->setParentItem(nullptr);
}

void TabViewBox::setPages(const std::vector<layout::RenderBox*>& pages)
{
    for (const QPointer<layout::RenderBox>& old : m_pages)
        if (old && old->parentItem() == this &&
            std::find(pages.begin(), pages.end(), old.data()) == pages.end())
            old->setParentItem(nullptr);
    m_pages.assign(pages.begin(), pages.end());
    for (layout::RenderBox* page : pages)
        if (page && page->parentItem() != this)
            page->setParentItem(this);
    markNeedsLayout();
}

void TabViewBox::setTabPosition(double position)
{
    if (position == m_position)
        return;
    m_position = position;
    placePages();
}

void TabViewBox::placePages()
{
    // Only the pages the position touches show; the others keep their items but leave the
    // scene graph's walk.
    const double w = m_size.width();
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        layout::RenderBox* page = m_pages[i];
        if (!page)
            continue;
        const double offset = double(i) - m_position;
        const bool shown = std::abs(offset) < 1;
        page->setVisible(shown);
        if (shown) {
            // Pages are laid out when they show: a hidden page costs nothing.
            page->layout(layout::BoxConstraints::tight(m_size));
            page->setPosition({offset * w, 0});
        }
    }
}

QSizeF TabViewBox::performLayout(const layout::BoxConstraints& constraints)
{
    const QSizeF size(constraints.hasBoundedWidth() ? constraints.maxW : constraints.minW,
                      constraints.hasBoundedHeight() ? constraints.maxH : constraints.minH);
    m_size = size;
    placePages();
    return size;
}

} // namespace zarn
