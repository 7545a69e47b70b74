#pragma once
// The tab view: the pages of the tabs side by side, one page wide, showing the page at the tab
// position (and its neighbour while the position moves). A horizontal drag swipes between
// pages: the pages follow the pointer and, on release, settle on the page the swipe reached.
//
// A page keeps its items while another shows, and a page shown again is neither built nor laid
// out again when its constraints did not change. While the view clips, the rows of a page's
// columns that lie more than a view's size outside it are hidden (and shown again when the
// page's layout brings them near), so that showing a page costs what is near the view, not the
// length of its columns.

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <QtCore/QPointer>

#include "ui/layout/render_box.h"

namespace zarn::input {
class PointerRegion;
}

namespace zarn {

class PageCulling;

class TabViewBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit TabViewBox(QQuickItem* parent = nullptr);
    ~TabViewBox() override;

    // One page per tab; null for a tab without one. The boxes belong to their hosts.
    void setPages(const std::vector<layout::RenderBox*>& pages);
    void setTabPosition(double position);
    double tabPosition() const { return m_position; }
    // Items of `page` hidden for lying far outside the view.
    int culledItems(const layout::RenderBox* page) const;

    // A swipe moved the position (already clamped to the pages).
    std::function<void(double position)> onSwipe;
    // A swipe ended: the page to settle on.
    std::function<void(int page)> onSwipeEnd;

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    void placePages();
    void cull(layout::RenderBox* page);
    void releasePage(layout::RenderBox* page);

    std::vector<QPointer<layout::RenderBox>> m_pages;
    std::unordered_map<const layout::RenderBox*, std::unique_ptr<PageCulling>> m_culling;
    input::PointerRegion* m_region;
    QSizeF m_size;
    double m_position = 0;
    double m_dragStart = 0;
};

} // namespace zarn
