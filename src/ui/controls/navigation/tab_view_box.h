#pragma once
// The tab view: the pages of the tabs side by side, one page wide, showing the page at the tab
// position (and its neighbour while the position moves). A horizontal drag swipes between
// pages: the pages follow the pointer and, on release, settle on the page the swipe reached.

#include <functional>
#include <vector>

#include <QtCore/QPointer>

#include "ui/layout/render_box.h"

namespace zarn::input {
class PointerRegion;
}

namespace zarn {

class TabViewBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit TabViewBox(QQuickItem* parent = nullptr);
    ~TabViewBox() override;

    // One page per tab; null for a tab without one. The boxes belong to their hosts.
    void setPages(const std::vector<layout::RenderBox*>& pages);
    void setTabPosition(double position);
    double tabPosition() const { return m_position; }

    // A swipe moved the position (already clamped to the pages).
    std::function<void(double position)> onSwipe;
    // A swipe ended: the page to settle on.
    std::function<void(int page)> onSwipeEnd;

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    void placePages();

    std::vector<QPointer<layout::RenderBox>> m_pages;
    input::PointerRegion* m_region;
    QSizeF m_size;
    double m_position = 0;
    double m_dragStart = 0;
};

} // namespace zarn
