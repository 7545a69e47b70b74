#include "ui/controls/navigation/tab_view_box.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <QtQuick/QQuickWindow>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickitemchangelistener_p.h>

#include "ui/input/pointer_routing.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/scroll_box.h"

namespace zarn {

namespace {

// A release faster than this (pixels per second) goes on to the next page whatever the
// distance.
constexpr double kFlingVelocity = 400;

} // namespace

// Hides the rows of a page's columns that lie outside a keep area: the children of its flex
// boxes, reached from the page through flex boxes and single-child boxes (not scroll boxes,
// which move their content without a layout). A hidden row leaves the scene graph and is skipped
// by visibility changes above it. Each is shown again when the area comes near it, when it moves
// to another parent, and when the culling ends. Rows hidden by their owners and the row holding
// the focus are left alone.
class PageCulling final : public QQuickItemChangeListener {
public:
    static constexpr QQuickItemPrivate::ChangeTypes kChanges =
        QQuickItemPrivate::Destroyed | QQuickItemPrivate::Parent;

    ~PageCulling() override { release(); }

    void update(layout::RenderBox* page, const QRectF& keep)
    {
        std::unordered_set<QQuickItem*> hide;
        QQuickItem* focus = page->window() ? page->window()->activeFocusItem() : nullptr;
        walk(page, {}, keep, focus, hide);
        for (auto it = m_hidden.begin(); it != m_hidden.end();) {
            if (hide.count(*it)) {
                ++it;
                continue;
            }
            QQuickItem* item = *it;
            it = m_hidden.erase(it);
            item->setVisible(true);
        }
        for (QQuickItem* item : hide) {
            if (!m_hidden.insert(item).second)
                continue;
            if (m_listened.insert(item).second)
                QQuickItemPrivate::get(item)->addItemChangeListener(this, kChanges);
            item->setVisible(false);
        }
        // Listeners go from the rows shown again (not from inside a notification).
        for (auto it = m_listened.begin(); it != m_listened.end();) {
            if (m_hidden.count(*it)) {
                ++it;
                continue;
            }
            QQuickItemPrivate::get(*it)->removeItemChangeListener(this, kChanges);
            it = m_listened.erase(it);
        }
    }

    void release()
    {
        for (QQuickItem* item : m_listened) {
            QQuickItemPrivate::get(item)->removeItemChangeListener(this, kChanges);
            if (m_hidden.count(item))
                item->setVisible(true);
        }
        m_listened.clear();
        m_hidden.clear();
    }

    int hiddenCount() const { return static_cast<int>(m_hidden.size()); }

    // What the last update saw: the page's layout and the view's size.
    int layoutCount = -1;
    QSizeF size;

private:
    void walk(QQuickItem* item, QPointF at, const QRectF& keep, QQuickItem* focus,
              std::unordered_set<QQuickItem*>& hide) const
    {
        if (auto* flex = qobject_cast<layout::FlexBox*>(item)) {
            for (layout::RenderBox* child : flex->children()) {
                if (child->parentItem() != item)
                    continue;
                if (!m_hidden.count(child) && !QQuickItemPrivate::get(child)->explicitVisible)
                    continue;
                const QPointF childAt = at + child->position();
                const bool holdsFocus = focus && (child == focus || child->isAncestorOf(focus));
                if (!holdsFocus && !keep.intersects(QRectF(childAt, child->size())))
                    hide.insert(child);
                else
                    walk(child, childAt, keep, focus, hide);
            }
            return;
        }
        auto* single = qobject_cast<layout::SingleChildBox*>(item);
        if (!single || qobject_cast<layout::ScrollBox*>(item))
            return;
        if (layout::RenderBox* child = single->child(); child && child->parentItem() == item)
            walk(child, at + child->position(), keep, focus, hide);
    }

    void itemDestroyed(QQuickItem* item) override
    {
        m_hidden.erase(item);
        m_listened.erase(item);
    }
    void itemParentChanged(QQuickItem* item, QQuickItem*) override
    {
        if (m_hidden.erase(item))
            item->setVisible(true);
    }

    std::unordered_set<QQuickItem*> m_hidden;
    std::unordered_set<QQuickItem*> m_listened;
};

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
    // Culling relies on the clip: without it every row may show.
    connect(this, &QQuickItem::clipChanged, this, [this] {
        m_culling.clear();
        markNeedsLayout();
    });
}

TabViewBox::~TabViewBox()
{
    delete m_region;
    for (const QPointer<layout::RenderBox>& page : m_pages)
        releasePage(page.data());
    m_culling.clear();
}

void TabViewBox::setPages(const std::vector<layout::RenderBox*>& pages)
{
    for (const QPointer<layout::RenderBox>& old : m_pages)
        if (std::find(pages.begin(), pages.end(), old.data()) == pages.end())
            releasePage(old.data());
    // A page joins the view when it first shows: until then it has no nodes in the scene graph,
    // and the rows its first layout hides never get any.
    for (layout::RenderBox* page : pages) {
        if (!page || page->parentItem() == this)
            continue;
        if (page->parentItem())
            page->setParentItem(this);
        page->setVisible(false);
    }
    m_pages.assign(pages.begin(), pages.end());
    markNeedsLayout();
}

void TabViewBox::releasePage(layout::RenderBox* page)
{
    m_culling.erase(page);
    if (!page)
        return;
    // The box goes back to its host as it came: shown and without a parent.
    if (page->parentItem() == this)
        page->setParentItem(nullptr);
    if (!page->parentItem())
        page->setVisible(true);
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
        if (shown && page->parentItem() != this)
            page->setParentItem(this);
        if (page->parentItem() == this)
            page->setVisible(shown);
        if (shown) {
            // Pages are laid out when they show: a hidden page costs nothing.
            page->layout(layout::BoxConstraints::tight(m_size));
            page->setPosition({offset * w, 0});
            if (clip())
                cull(page);
        }
    }
}

void TabViewBox::cull(layout::RenderBox* page)
{
    std::unique_ptr<PageCulling>& culling = m_culling[page];
    if (!culling)
        culling = std::make_unique<PageCulling>();
    if (culling->layoutCount == page->layoutCount() && culling->size == m_size)
        return;
    culling->layoutCount = page->layoutCount();
    culling->size = m_size;
    // The view and a margin of a quarter of its size around it, for shadows and small
    // overflows, and sideways the neighbours a swipe brings in.
    const double w = m_size.width(), h = m_size.height();
    culling->update(page, QRectF(-1.25 * w, -0.25 * h, 3.5 * w, 1.5 * h));
}

int TabViewBox::culledItems(const layout::RenderBox* page) const
{
    auto it = m_culling.find(page);
    return it == m_culling.end() ? 0 : it->second->hiddenCount();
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

