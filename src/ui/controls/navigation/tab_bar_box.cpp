/*
 * Lays out tabs in a row, draws the indicator under them and wraps the row in a bar with a
 * background and a divider. The row works out the indicator from the tabs' rectangles, so it
 * redraws it after each layout as well as when the look or the position changes. The bar holds the
 * row directly, or inside a scroll view when scrollable. In that case the row is laid out with
 * unbounded width, so the bar must tell it the view's width first.
 */
#include "ui/controls/navigation/tab_bar_box.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QAccessible>

#include "decode/curves.h"
#include "ui/controls/layout/scrollable_control.h"
#include "ui/controls/navigation/destination_box.h"
#include "ui/look/accessibility.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

// The room before the first tab of a scrollable bar aligned "startOffset".
constexpr double kStartOffset = 52;

} // namespace

TabRowBox::TabRowBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_indicator(new paint::DecoratedBoxItem(this))
{
    // Drawn above the tabs, which are its siblings in this box.
    m_indicator->setZ(5);
    look::setAccessibleIgnored(m_indicator, true);
    look::setAccessible(this, QAccessible::PageTabList, {});
}

void TabRowBox::setTabs(std::vector<DestinationBox*> tabs)
{
    // Compares pointers and order, so passing the same tabs again costs no layout. Tabs missing
    // from the new list are not unparented here.
    if (tabs == m_tabs)
        return;
    m_tabs = std::move(tabs);
    for (DestinationBox* tab : m_tabs)
        if (tab->parentItem() != this)
            tab->setParentItem(this);
    markNeedsLayout();
}

void TabRowBox::setFixed(bool fixed, TabAlignment alignment)
{
    if (fixed == m_fixed && alignment == m_alignment)
        return;
    m_fixed = fixed;
    m_alignment = alignment;
    markNeedsLayout();
}

void TabRowBox::setViewWidth(double width)
{
    if (width == m_viewWidth)
        return;
    m_viewWidth = width;
    markNeedsLayout();
}

void TabRowBox::setPadding(const EdgeInsets& padding)
{
    if (padding == m_padding)
        return;
    m_padding = padding;
    markNeedsLayout();
}

void TabRowBox::setIndicator(const TabIndicatorLook& look)
{
    // The look doesn't affect the size of the row, so a change redraws the indicator without a
    // layout.
    if (look == m_look)
        return;
    m_look = look;
    paintIndicator();
}

void TabRowBox::setTabPosition(double position)
{
    if (position == m_position)
        return;
    // Stored as given and clamped only when painting, so a position set before the tabs arrive
    // still takes effect.
    m_position = position;
    paintIndicator();
}

QRectF TabRowBox::tabRect(int i) const
{
    // An index out of range gives a null rectangle, which the callers test for.
    if (i < 0 || i >= static_cast<int>(m_tabs.size()))
        return {};
    const DestinationBox* tab = m_tabs[i];
    return QRectF(tab->position(), tab->size());
}

// Gives the strip along the bottom of a tab after the insets. A tab 48 high at y 0 with thickness
// 2 and no insets gives a strip from 46 to 48; a bottom inset of 4 moves it to 42.
QRectF TabRowBox::indicatorFor(int i) const
{
    QRectF r = tabRect(i);
    if (r.isNull())
        return {};
    // Narrows the strip to the face sideways but keeps the tab's full height. While the face is
    // empty, the whole tab is used.
    if (!m_look.tabSize) {
        const QRectF face = m_tabs[i]->faceRect();
        if (!face.isEmpty())
            r = QRectF(r.left() + face.left(), r.top(), face.width(), r.height());
    }
    r = r.adjusted(m_look.insets.left, m_look.insets.top, -m_look.insets.right, -m_look.insets.bottom);
    // Insets wider than the tab would make the width negative, so it stops at 0.
    return QRectF(r.left(), r.bottom() - m_look.thickness, std::max(0.0, r.width()), m_look.thickness);
}

QRectF TabRowBox::indicatorRect() const
{
    return QRectF(m_indicator->position(), m_indicator->size());
}

// Blends left edge and width between the two tabs around the position. With tabs at 0, 100 and 180
// of widths 100, 80 and 120, position 1.25 lies a quarter of the way from tab 1 to tab 2: left is
// 120 and width 90. At the last tab both ends are the same tab and t is 0.
void TabRowBox::paintIndicator()
{
    const int count = static_cast<int>(m_tabs.size());
    if (count == 0 || colorAlpha(m_look.color) == 0) {
        m_indicator->setVisible(false);
        return;
    }
    const double position = std::clamp(m_position, 0.0, double(count - 1));
    const int from = static_cast<int>(std::floor(position));
    const int to = std::min(count - 1, from + 1);
    const double t = position - from;
    const QRectF a = indicatorFor(from), b = indicatorFor(to);
    const QRectF r(a.left() + (b.left() - a.left()) * t, a.top(),
                   a.width() + (b.width() - a.width()) * t, a.height());
    m_indicator->setPosition(r.topLeft());
    m_indicator->setSize(r.size());
    BoxDecoration d;
    d.color = m_look.color;
    if (m_look.radius > 0)
        d.borderRadius = BorderRadius{m_look.radius, m_look.radius, 0, 0};
    m_indicator->setDecoration(d);
    m_indicator->setVisible(true);
}

// Measures the tabs twice: first freely, to find their widths and the greatest height, then
// tightly, so that they share that height.
QSizeF TabRowBox::performLayout(const layout::BoxConstraints& constraints)
{
    const int count = static_cast<int>(m_tabs.size());
    double height = 0;
    std::vector<QSizeF> natural;
    for (DestinationBox* tab : m_tabs) {
        natural.push_back(tab->layout({0, layout::kInfinity, 0, constraints.maxH}));
        height = std::max(height, natural.back().height());
    }
    // A scrolling bar's row is unbounded but at least as wide as the bar.
    const double room = constraints.hasBoundedWidth() ? constraints.maxW
                                                      : std::max(constraints.minW, m_viewWidth);
    const double inner = std::max(0.0, room - m_padding.left - m_padding.right);
    double x = m_padding.left;
    // Equal widths need a bounded width to divide and at least one tab. With 400 of room and
    // padding of 8 on both sides, three tabs get 384 / 3 = 128 each and start at 8, 136 and 264.
    if (m_fixed && constraints.hasBoundedWidth() && count > 0 && m_alignment == TabAlignment::fill) {
        const double each = inner / count;
        for (int i = 0; i < count; ++i) {
            m_tabs[i]->layout(layout::BoxConstraints::tight({each, height}));
            m_tabs[i]->setPosition({x + each * i, m_padding.top});
        }
        x += inner;
    } else {
        // Tabs keep their own widths here. The total must be known before the first tab is placed,
        // hence the two loops.
        double total = 0;
        for (int i = 0; i < count; ++i) {
            m_tabs[i]->layout(layout::BoxConstraints::tight({natural[i].width(), height}));
            total += natural[i].width();
        }
        // With 384 of inner room and 300 of tabs the row starts 42 further in. Tabs wider than the
        // room start at the left padding.
        if (m_alignment == TabAlignment::center)
            x += std::max(0.0, (inner - total) / 2);
        else if (m_alignment == TabAlignment::startOffset)
            x += kStartOffset;
        for (int i = 0; i < count; ++i) {
            m_tabs[i]->setPosition({x, m_padding.top});
            x += natural[i].width();
        }
    }
    // Tabs that need more than the room widen the row: tabs ending at 500 in a view of 400 give a
    // row of 500 to scroll through. Under a bounded width the constraints cut it back.
    const double width = std::max(constraints.hasBoundedWidth() && m_fixed ? constraints.maxW : room,
                                  x + m_padding.right);
    const QSizeF size = constraints.constrain({width, height + m_padding.top + m_padding.bottom});
    // Placed against the tabs' new places.
    paintIndicator();
    return size;
}

TabBarBox::TabBarBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_row(new TabRowBox(this)),
      m_divider(new paint::DecoratedBoxItem(this)), m_background(new paint::DecoratedBoxItem(this))
{
    // The background goes behind the row or scroll view and the divider in front.
    m_background->setZ(-10);
    m_divider->setZ(4);
    look::setAccessibleIgnored(m_divider, true);
    look::setAccessibleIgnored(m_background, true);
}

// The scroll view lets go of the row first, so that it holds no pointer to a deleted box.
TabBarBox::~TabBarBox()
{
    if (m_scroll)
        m_scroll->setChild(nullptr);
    delete m_row;
}

// Moves the same row in or out of a scroll view, so tabs and indicator survive the switch, while
// the scroll offset goes with the view.
void TabBarBox::setScrollable(bool scrollable)
{
    if (scrollable == m_scrollable)
        return;
    m_scrollable = scrollable;
    if (scrollable) {
        m_scroll = new ScrollViewBox(this);
        m_scroll->setAxis(layout::Axis::Horizontal);
        m_scroll->setClip(true);
        m_scroll->setChild(m_row);
    } else {
        // The row must leave the scroll view before the view is deleted. m_scroll is set here,
        // because this branch runs only after an earlier switch to scrollable.
        m_scroll->setChild(nullptr);
        m_row->setParentItem(this);
        delete m_scroll;
        m_scroll = nullptr;
    }
    markNeedsLayout();
}

void TabBarBox::setDivider(Color color, double height)
{
    BoxDecoration d;
    d.color = color;
    m_divider->setDecoration(d);
    m_divider->setVisible(colorAlpha(color) > 0 && height > 0);
    // A new colour needs no layout, but the height decides where layout puts the divider.
    if (height != m_dividerHeight) {
        m_dividerHeight = height;
        markNeedsLayout();
    }
}

void TabBarBox::setBackground(std::optional<Color> color)
{
    BoxDecoration d;
    d.color = color;
    m_background->setDecoration(color ? std::optional(d) : std::nullopt);
}

// Scrolls no further than needed. With offset 100 and a view of 300, a tab from 380 to 460 scrolls
// to 160 and one from 60 to 140 scrolls to 60; a tab already in full view moves nothing.
void TabBarBox::showTab(int i)
{
    if (!m_scroll)
        return;
    const QRectF r = m_row->tabRect(i);
    if (r.isNull())
        return;
    const double view = m_scroll->width();
    const double offset = m_scroll->scrollOffset();
    if (r.left() < offset)
        m_scroll->scrollTo(r.left(), 200, Curve::ease);
    else if (r.right() > offset + view)
        m_scroll->scrollTo(r.right() - view, 200, Curve::ease);
}

QSizeF TabBarBox::performLayout(const layout::BoxConstraints& constraints)
{
    const double w = constraints.hasBoundedWidth() ? constraints.maxW : constraints.minW;
    QSizeF size;
    if (m_scroll) {
        // Must come before the row's layout, which falls back on this width because its maximum is
        // infinite.
        m_row->setViewWidth(w);
        const QSizeF row = m_row->layout({w, layout::kInfinity, 0, constraints.maxH});
        // The scroll view takes the bar's width and the row's height, while the row itself may be
        // wider.
        size = constraints.constrain({w, row.height()});
        m_scroll->layout(layout::BoxConstraints::tight(size));
        m_scroll->setPosition({0, 0});
    } else {
        size = m_row->layout({w, w, 0, constraints.maxH});
        m_row->setPosition({0, 0});
    }
    // The divider lies over the bottom edge and adds no height: in a bar 48 high, a divider of 1
    // sits at 47.
    m_divider->setPosition({0, size.height() - m_dividerHeight});
    m_divider->setSize({size.width(), m_dividerHeight});
    m_background->setPosition({0, 0});
    m_background->setSize(size);
    return size;
}

} // namespace zarn
