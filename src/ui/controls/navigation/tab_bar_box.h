#pragma once
// The tab bar: the tabs in a row (equal widths when fixed, their own widths when scrollable,
// then scrolling sideways), the underline indicator that slides between tabs as the tab
// position moves, and the divider under the whole bar.

#include <vector>

#include "core/colors.h"
#include "decode/edge_insets.h"
#include "decode/named_choices.h"
#include "ui/layout/render_box.h"

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn {

class DestinationBox;
class ScrollViewBox;

struct TabIndicatorLook {
    Color color = 0xFF6750A4;
    double thickness = 2;
    // Rounded top corners.
    double radius = 0;
    // The indicator spans the whole tab (true) or its label.
    bool tabSize = true;
    EdgeInsets insets;
    bool operator==(const TabIndicatorLook&) const = default;
};

// The row of tabs with the indicator; laid out inside the bar (and its scroll view).
class TabRowBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit TabRowBox(QQuickItem* parent = nullptr);
    void setTabs(std::vector<DestinationBox*> tabs);
    void setFixed(bool fixed, TabAlignment alignment);
    void setPadding(const EdgeInsets& padding);
    // The width of the scroll view a scrolling row shows in: the row is at least as wide.
    void setViewWidth(double width);
    void setIndicator(const TabIndicatorLook& look);
    // The tab position: an index, or between two while the selection moves.
    void setTabPosition(double position);
    // The indicator's rectangle as painted.
    QRectF indicatorRect() const;
    // A tab's rectangle in this box's coordinates.
    QRectF tabRect(int i) const;

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    QRectF indicatorFor(int i) const;
    void paintIndicator();

    std::vector<DestinationBox*> m_tabs;
    paint::DecoratedBoxItem* m_indicator;
    TabIndicatorLook m_look;
    EdgeInsets m_padding;
    TabAlignment m_alignment = TabAlignment::fill;
    bool m_fixed = true;
    double m_position = 0;
    double m_viewWidth = 0;
};

class TabBarBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit TabBarBox(QQuickItem* parent = nullptr);
    ~TabBarBox() override;

    TabRowBox* row() const { return m_row; }
    ScrollViewBox* scrollView() const { return m_scroll; }
    void setScrollable(bool scrollable);
    void setDivider(Color color, double height);
    void setBackground(std::optional<Color> color);
    // Scrolls a scrollable bar so that tab `i` shows whole.
    void showTab(int i);

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    TabRowBox* m_row;
    ScrollViewBox* m_scroll = nullptr;
    paint::DecoratedBoxItem* m_divider;
    paint::DecoratedBoxItem* m_background;
    double m_dividerHeight = 1;
    bool m_scrollable = false;
};

} // namespace zarn
