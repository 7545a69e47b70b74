#pragma once
// The scrollable wrapper of rows, columns, views and pages: "scroll" turns a finished child into
// a scroll view with a Material 3 scrollbar (in the look of the theme's "scrollbar_theme" where
// the scroll mode leaves it to the theme), "autoScroll" keeps it at the end, the "scroll_to"
// method moves it, and "onScroll" reports its scrolling as "onScroll" events.

#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <optional>
#include <string>

#include <QtCore/QPointer>

#include "core/view_models.h"
#include "decode/curves.h"
#include "decode/named_choices.h"
#include "ui/host/build_context.h"
#include "ui/controls/layout/scroll_bar_item.h"
#include "ui/layout/scroll_box.h"

class QVariantAnimation;

namespace zarn {

class ControlHost;

// What a scroll view reports while it moves: the kinds of the scroll-notification wrapper.
enum class ScrollNotificationKind { start, update, end, overscroll, userScroll };
enum class UserScrollDirection { idle, forward, reverse };

struct ScrollNotification {
    ScrollNotificationKind kind = ScrollNotificationKind::update;
    qreal pixels = 0;
    qreal minScrollExtent = 0;
    qreal maxScrollExtent = 0;
    qreal viewportDimension = 0;
    qreal scrollDelta = 0;         // update
    qreal overscroll = 0;          // overscroll
    qreal velocity = 0;            // overscroll
    UserScrollDirection direction = UserScrollDirection::idle; // userScroll
};

// The event data of a notification: {"p", "minse", "maxse", "vd", "t", ...}.
std::string scrollEventJson(const ScrollNotification& notification);

// A scroll view with its input and scrollbar: the mouse wheel and touchpad scroll it at the
// platform's speed, the keyboard while it (or a control inside it) has focus, and the scrollbar
// thumb can be dragged.
// A control inside that takes the focus (by Tab, a click or the Python side) is scrolled into
// view, with every enclosing scroll view. The entries of the content's rows and columns that lie
// wholly outside the viewport and a margin of half of it are not drawn (they keep their items,
// focus and accessibility), so that a frame costs what is near the viewport.
class ViewportCulling;

class ScrollViewBox : public layout::ScrollBox, private ScrollBarTarget {
    Q_OBJECT
public:
    // The distance of one arrow-key step, and the share of the viewport one page key (or a
    // press on the scrollbar's track) moves.
    static constexpr qreal kLineStep = 50;
    static constexpr qreal kPageShare = ScrollBarItem::kPageShare;
    // Pixels per line of one wheel step.
    static constexpr qreal kWheelLinePixels = 20;

    using BarStyle = ScrollBarStyle;

    explicit ScrollViewBox(QQuickItem* parent = nullptr);
    ~ScrollViewBox() override;

    void setBarStyle(const BarStyle& style);
    const BarStyle& barStyle() const;
    ScrollBarItem* bar() const { return m_bar; }

    // Moves to `offset` (clamped): at once for a duration of 0, else animated along `curve`.
    void scrollTo(qreal offset, int durationMs, Curve curve);
    // Brings `item` (a descendant) into view: the least movement that shows it whole, or its
    // start when it is longer than the viewport.
    void showItem(QQuickItem* item, int durationMs, Curve curve);
    bool isScrollAnimating() const;
    // Runs `action` once after the next layout pass (when the extents are known).
    void runAfterLayout(std::function<void()> action);

    // The scroll views around `item`, innermost first.
    static std::vector<ScrollViewBox*> enclosing(QQuickItem* item);

    // Items of the content left out of the drawing for lying outside the viewport.
    int culledItems() const;

signals:
    void notified(const ScrollNotification& notification);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // The scrollbar moves the view: a press on it is a user's scroll from press to release.
    void scrollBarPressed() override;
    void scrollBarReleased() override;
    void scrollBarDragTo(qreal offset) override;
    void scrollBarPage(int direction) override;
    void updateBar();
    void focusChanged();
    void updateCulling();
    // A scroll the user makes (wheel, keys, thumb): start, direction, update, end.
    void userScrollBy(qreal delta);
    void beginActivity(bool user, UserScrollDirection direction);
    void endActivity();
    void moveTo(qreal offset);
    ScrollNotification metrics(ScrollNotificationKind kind) const;

    ScrollBarItem* m_bar = nullptr;
    QVariantAnimation* m_animation = nullptr;
    bool m_active = false;
    bool m_inLayout = false;
    bool m_userActive = false;
    UserScrollDirection m_direction = UserScrollDirection::idle;
    qreal m_lastOffset = 0;
    std::vector<std::function<void()>> m_afterLayout;
    std::unique_ptr<ViewportCulling> m_culling;
    QMetaObject::Connection m_focusWatch;
    QMetaObject::Connection m_syncWatch;
};

// Owned by an element that can scroll; builds the scroll view around its child.
class ScrollableControl {
public:
    explicit ScrollableControl(ControlHost& host);
    ~ScrollableControl();
    ScrollableControl(const ScrollableControl&) = delete;
    ScrollableControl& operator=(const ScrollableControl&) = delete;

    // The box to show for `child`: `child` itself for the mode "none", else the scroll view
    // around it. Runs "autoScroll" and the "scroll_to" method of `control`.
    layout::RenderBox* apply(layout::RenderBox* child, const Control& control, layout::Axis axis,
                             const BuildContext& context);

    ScrollViewBox* scrollView() const { return m_view; }

private:
    void runMethod(const std::string& text);
    void onNotification(const ScrollNotification& notification);

    ControlHost& m_host;
    ScrollViewBox* m_view = nullptr;
    std::string m_lastMethod;
    // The scroll-notification wrapper: on while the control's "onScroll" is true.
    bool m_notify = false;
    int m_intervalMs = 10;
    std::map<ScrollNotificationKind, long long> m_lastSent;
    std::string m_controlId;
};

} // namespace zarn
