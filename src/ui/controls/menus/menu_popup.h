#pragma once
// Material 3 menus as a popup layer above the page.
//
// MenuSurfaceBox: the menu's surface (container colour, corner radius, elevation shadow, border)
// with its entries stacked in a column, or in a row for a menu bar.
//
// MenuLayer: one per window, above everything the page shows. It holds the stack of open menus
// (level 0 is the menu of a button or of a menu bar entry, each submenu one level deeper), places
// each menu under its anchor (or beside it for a submenu) and keeps it inside the window. While a
// menu is open the layer covers the window: a press outside every menu closes them all and goes
// no further (nor does the wheel), except over the menu bar that opened them, whose entries keep their own input so
// that hovering or clicking another entry switches menus. Escape closes one level; Up and Down
// move the keyboard focus between the entries of the deepest menu, skipping entries that take no
// focus (dividers, disabled entries); Left and Right close a submenu or step along the menu bar.
// A menu grows open and fades in, and shrinks and fades out when it closes (MenuMotion). A menu
// taller than the window scrolls its entries: with the mouse wheel, and to keep the entry with
// the keyboard focus in view, and with the scrollbar the scrollable views show (the thumb
// dragged, the track pressed to page), which shows only while the entries do not fit. A vertical
// menu is at least kMenuMinWidth wide.
//
//   MenuRequest request;
//   request.anchor = buttonBox;
//   request.entries = {itemBox1, itemBox2};   // boxes owned elsewhere; given back when closed
//   request.look = menuSurfaceLook(theme, style, states);
//   request.onDismiss = [] { send "cancel" };  // closed without a choice
//   MenuLayer::of(window)->open(0, request);

#include <functional>
#include <optional>
#include <vector>

#include <QtCore/QPointer>

#include "core/colors.h"
#include "decode/borders.h"
#include "decode/button_style.h"
#include "decode/edge_insets.h"
#include "ui/controls/layout/scroll_bar_item.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/layout/layout_root.h"
#include "ui/layout/render_box.h"

class QQuickWindow;
class QVariantAnimation;
class QWheelEvent;

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn::input {
class PointerRegion;
}

namespace zarn {

struct AnimationStyle;
struct Theme;

// The narrowest a menu gets (Material 3 menus: 112 pixels), unless its own limits say less.
inline constexpr double kMenuMinWidth = 112;

// How a menu opens and closes: durations in milliseconds (0: at once) and the easing of each way.
struct MenuMotion {
    int openMs = 0;
    int closeMs = 0;
    std::function<double(double)> openEase;  // maps 0..1 to 0..1; none is linear
    std::function<double(double)> closeEase;
};

// The Material 3 menu motion from the look kit (emphasized decelerate in, emphasized accelerate
// out) with what an animation `style` sets on top: its duration and curve for opening, its
// reverse duration and reverse curve for closing.
MenuMotion menuMotion(const AnimationStyle* style = nullptr);

// The painted surface of a menu or menu bar.
struct MenuSurfaceLook {
    Color container = 0xFFF3EDF7;
    Color shadowColor = 0xFF000000;
    double elevation = 3; // dp
    double radius = 4;
    EdgeInsets padding;
    std::optional<BorderSide> side;
    // The scrollbar of a menu whose entries do not fit: thumb and track in the on-surface
    // colour, the hovered track's border in the outline colour, and the theme's
    // "scrollbar_theme" over them.
    Color scrollbar = 0xFF1D1B20;
    Color scrollbarOutline = 0xFF79747E;
    ScrollbarTheme scrollbarTheme;
    bool operator==(const MenuSurfaceLook&) const = default;
};

// The Material 3 menu surface of `theme` (container colour, level-2 shadow, extra-small corners,
// 8 pixels above and below the entries, the scrollbar's colours and scrollbar theme) with the
// values of `style` resolved for `states` on top.
MenuSurfaceLook menuSurfaceLook(const Theme& theme, const MenuStyle* style,
                                WidgetStates states = {});

// The look of a menu entry in `states` (the visual states: focus only while it is keyboard focus)
// from the list-item tokens (label, icons, state layers, disabled opacities), the focus ring, and
// the values of a button `style` resolved for `states` on top.
MenuItemLook menuEntryLook(const ColorScheme& scheme, WidgetStates states,
                           const ButtonStyle* style);

// The first item in `item`'s subtree (itself included) that takes keyboard focus from Tab.
QQuickItem* focusItemIn(QQuickItem* item);

// Whether `item` is `ancestor` or lies in its subtree (false for no item).
bool isInside(const QQuickItem* item, const QQuickItem* ancestor);

class MenuSurfaceBox : public layout::RenderBox, private ScrollBarTarget {
    Q_OBJECT
public:
    enum class Axis { vertical, horizontal };
    explicit MenuSurfaceBox(Axis axis, QQuickItem* parent = nullptr);
    ~MenuSurfaceBox() override;

    void setLook(const MenuSurfaceLook& look);
    const MenuSurfaceLook& look() const { return m_look; }
    // The entries in order. The boxes belong to their controls: the surface parents them while
    // it shows them and lets go of those it no longer lists.
    void setEntries(const std::vector<layout::RenderBox*>& entries);
    std::vector<layout::RenderBox*> entries() const;
    // Width and height limits of the whole surface (a menu's "sizeConstraints").
    void setSizeLimits(double minWidth, double maxWidth, double minHeight, double maxHeight);
    // Lets go of every entry (the menu closes).
    void releaseEntries();
    Axis axis() const { return m_axis; }
    // Right to left: the entries' rows are mirrored, a bar lists its entries from the right, and
    // Left and Right step the other way along a bar.
    void setRightToLeft(bool rtl);
    bool isRightToLeft() const { return m_rtl; }

    // Scrolling of a vertical menu whose entries do not fit: how far the entries are moved up,
    // and the most they can be.
    double scrollOffset() const { return m_scroll; }
    double maxScrollOffset() const;
    void setScrollOffset(double offset);
    // Scrolls the least needed to show `item` (inside one of the entries) whole.
    void ensureVisible(QQuickItem* item);
    // The scrollbar of a vertical menu (shown only while the entries scroll); none for a bar.
    ScrollBarItem* scrollBar() const { return m_bar; }
    // Shows the top `fraction` (0..1) of the surface: the menu growing open or shrinking shut.
    void setReveal(double fraction);
    double reveal() const { return m_reveal; }
    // Shows the bottom part instead (a menu that opens upwards from its anchor).
    void setRevealFromBottom(bool fromBottom);

    paint::DecoratedBoxItem* surfaceItem() const { return m_surface; }
    // The item the entries sit in (clipped to the surface inside its padding).
    QQuickItem* viewport() const { return m_viewport; }
    bool contains(const QPointF& point) const override;

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void paintSurface();
    void placeEntries();
    void fitViewport();
    double viewportHeight() const;
    void updateScrollBar();
    void scrollBarDragTo(qreal offset) override;
    void scrollBarPage(int direction) override;

    Axis m_axis;
    bool m_rtl = false;
    double m_scroll = 0;
    double m_contentExtent = 0; // entries' total height (vertical menus)
    double m_reveal = 1;
    bool m_fromBottom = false;
    double m_viewTop = 0; // how far the viewport's top sits below the top padding
    QQuickItem* m_viewport;
    double m_minW = 0, m_maxW = layout::kInfinity, m_minH = 0, m_maxH = layout::kInfinity;
    MenuSurfaceLook m_look;
    paint::DecoratedBoxItem* m_surface;
    ScrollBarItem* m_bar = nullptr;
    std::vector<QPointer<layout::RenderBox>> m_entries;
};

// Where a menu goes relative to its anchor.
enum class MenuPlacement {
    below,  // under the anchor, left edges aligned (a menu bar entry, a button's menu)
    over,   // over the anchor, top-left corners aligned (a pop-up menu "over" its button)
    beside, // right of the anchor, tops aligned (a submenu inside a menu)
};

struct MenuRequest {
    QPointer<QQuickItem> anchor;
    std::vector<layout::RenderBox*> entries;
    MenuSurfaceLook look;
    MenuPlacement placement = MenuPlacement::below;
    QPointF offset; // added to the placed position
    // Right to left: aligned with the anchor's right edge, submenus open to the left.
    bool rightToLeft = false;
    // Input over this item goes to it, not to the layer (the menu bar of a level-0 menu).
    QPointer<QQuickItem> passThrough;
    // The menu closed without a choice (Escape, a press outside, Tab).
    std::function<void()> onDismiss;
    // The menu closed, for whatever reason (after onDismiss).
    std::function<void()> onClosed;
    // Limits of the menu's size: min width, max width, min height, max height.
    double minWidth = 0, maxWidth = layout::kInfinity, minHeight = 0, maxHeight = layout::kInfinity;
    // The focus goes to the first entry that takes it (the menu was opened from the keyboard).
    bool focusFirst = false;
    // The focus stays where it is (a text field whose suggestions the menu shows while the user
    // types on).
    bool keepFocus = false;
    // Left and Right at the menu bar level: step to the previous (-1) or next (+1) bar entry.
    std::function<void(int step)> onBarStep;
    MenuMotion motion = menuMotion();
};

// One open menu.
class MenuPanel : public layout::LayoutRoot {
    Q_OBJECT
public:
    MenuPanel(MenuRequest request, QQuickItem* parent);
    ~MenuPanel() override;

    MenuSurfaceBox* surface() const { return m_surface; }
    const MenuRequest& request() const { return m_request; }
    MenuRequest& request() { return m_request; }
    // Entries that take keyboard focus now, in order.
    std::vector<QQuickItem*> focusableEntries() const;

    // Runs the closing motion, then `done`; the entries stay shown until then unless their
    // controls take them back first.
    void animateClose(std::function<void()> done);
    bool isAnimating() const;
    // How far open the menu is shown, 0..1 (1 once the opening motion ended).
    double openness() const { return m_openness; }

private:
    void showProgress(double linear, bool opening);

    MenuRequest m_request;
    MenuSurfaceBox* m_surface;
    QVariantAnimation* m_motion = nullptr;
    double m_openness = 1;
};

class MenuLayer : public QQuickItem {
    Q_OBJECT
public:
    // The layer of `window`, made on first use.
    static MenuLayer* of(QQuickWindow* window);
    // The layer of `window` if it has one.
    static MenuLayer* existing(QQuickWindow* window);
    ~MenuLayer() override;

    // Opens a menu at `level`, closing what is open at that level and deeper first (those close
    // without a dismissal: another menu replaces them).
    MenuPanel* open(int level, MenuRequest request);
    // Closes the menus at `level` and deeper; `dismissed` tells them no choice was made.
    void closeFrom(int level, bool dismissed);
    // Closes every menu after a choice.
    void closeAll() { closeFrom(0, false); }
    // Closes the menus opened from `anchor` and deeper, in whichever window they are, without
    // calling the callbacks of the menu `anchor` opened: its control is going away. Works
    // whether or not the anchor is still in a window (a removed control's box no longer is).
    // A destroyed anchor is forgotten the same way.
    static void forgetAnchor(const QQuickItem* anchor);

    int depth() const { return static_cast<int>(m_panels.size()); }
    // Whether a menu is still opening or closing.
    bool isAnimating() const;
    MenuPanel* panel(int level) const;
    // The level of the open menu whose anchor is `anchor`, or -1.
    int levelOfAnchor(const QQuickItem* anchor) const;
    // The level of the open menu that contains `item` among its entries' items, or -1.
    int levelContaining(const QQuickItem* item) const;

    // Places every open menu again (the window or an anchor moved).
    void placePanels();

    bool contains(const QPointF& point) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit MenuLayer(QQuickItem* parent);
    void place(MenuPanel* panel, int level);
    // Closes the menus from `level` on without calling the callbacks of the menu at `level`.
    void forgetLevel(int level);
    void moveFocus(int step);
    // Focuses an entry's item and scrolls its menu to show it.
    void focusEntry(QQuickItem* item);

    std::vector<MenuPanel*> m_panels;
    input::PointerRegion* m_barrier;
    QPointer<QQuickItem> m_restoreFocus;
    bool m_closing = false;
    int m_fading = 0; // closed menus still running their closing motion
};

} // namespace zarn
