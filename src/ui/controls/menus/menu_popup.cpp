/*
 * Opens, places, scrolls, animates and closes the menus of a window. A MenuLayer over the window's
 * content keeps the open menus as a stack, where level 0 is the root and each higher level a
 * submenu; each level is a MenuPanel whose MenuSurfaceBox lays out and scrolls the entries.
 * Opening a level first closes that level and those above it, then lays out the new panel, places
 * it by its anchor and settles the focus. Closing takes panels off the stack at once, but they
 * stay on screen until their closing motion ends. Entry boxes are borrowed: they are detached from
 * a surface, not deleted with it.
 */
#include "ui/controls/menus/menu_popup.h"

#include <algorithm>
#include <cmath>

#include <QtCore/QEasingCurve>
#include <QtCore/QVariantAnimation>
#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QPainterPath>
#include <QtQuick/QQuickWindow>

#include "decode/animations.h"
#include "theme/theme.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/accessibility.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

constexpr const char* kMenu = "menu";
// Above the page and its tooltips.
constexpr qreal kMenuLayerZ = 2e6;
// One wheel notch scrolls a menu by about one entry.
constexpr double kWheelNotchPixels = 48;
// A menu's scrollbar as a scrollable view's on the desktop: 8 thick, the thumb always shown
// while the entries scroll (unless the theme's scrollbar says otherwise).
constexpr qreal kScrollBarThickness = 8;

// Every menu layer alive, so that a control going away finds the menu it opened even when its
// box has already left the window.
std::vector<MenuLayer*>& liveLayers()
{
    // Layers add themselves in their constructor and remove themselves in their destructor, so the
    // list holds no dangling pointers.
    static std::vector<MenuLayer*> layers;
    return layers;
}

} // namespace

// An item counts as inside itself. A null item or a null ancestor gives false, so callers can pass
// the window's focus item unchecked.
bool isInside(const QQuickItem* item, const QQuickItem* ancestor)
{
    for (const QQuickItem* it = item; it; it = it->parentItem())
        if (it == ancestor)
            return true;
    return false;
}

// Depth first, returning the first item that takes focus by Tab. A hidden or disabled item rules
// out its whole subtree, which is how disabled entries are skipped by the arrow keys.
QQuickItem* focusItemIn(QQuickItem* item)
{
    if (!item || !item->isVisible() || !item->isEnabled())
        return nullptr;
    if (item->activeFocusOnTab())
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = focusItemIn(child))
            return found;
    return nullptr;
}

// The first menu entry box in `item`'s subtree (itself included).
MenuItemBox* menuItemIn(QQuickItem* item)
{
    // `item` must not be null, as its children are read next; the callers check their entries
    // first.
    if (auto* entry = qobject_cast<MenuItemBox*>(item))
        return entry;
    for (QQuickItem* child : item->childItems())
        if (MenuItemBox* found = menuItemIn(child))
            return found;
    return nullptr;
}

// Starts from the Material durations and curves and replaces only what the style sets, so a style
// with just a duration keeps the default easing.
MenuMotion menuMotion(const AnimationStyle* style)
{
    // The returned functions hold their curve by value, because they run long after this call,
    // during the motion.
    const auto eased = [](QEasingCurve curve) {
        return [curve](double t) { return curve.valueForProgress(t); };
    };
    const auto curved = [](Curve curve) {
        return [curve](double t) { return transformCurve(curve, t); };
    };
    // Negative durations become 0, which MenuPanel treats as no motion, and long ones stop at one
    // minute.
    const auto ms = [](Duration d) {
        return static_cast<int>(std::clamp<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(d).count(), 0, 60'000));
    };
    MenuMotion out;
    out.openMs = look::durationMs(look::Duration::medium2);
    out.closeMs = look::durationMs(look::Duration::short3);
    out.openEase = eased(look::easingCurve(look::Easing::emphasizedDecelerate));
    out.closeEase = eased(look::easingCurve(look::Easing::emphasizedAccelerate));
    if (!style)
        return out;
    if (style->duration)
        out.openMs = ms(*style->duration);
    if (style->reverseDuration)
        out.closeMs = ms(*style->reverseDuration);
    if (style->curve)
        out.openEase = curved(*style->curve);
    if (style->reverseCurve)
        out.closeEase = curved(*style->reverseCurve);
    return out;
}

// Each value comes from the style resolved for `states` if it gives one, else from the theme's
// token, else from the struct's default.
MenuSurfaceLook menuSurfaceLook(const Theme& theme, const MenuStyle* style, WidgetStates states)
{
    const ColorScheme& scheme = theme.colorScheme;
    MenuSurfaceLook out;
    out.scrollbarTheme = theme.components.scrollbar;
    out.container = look::tokenColor(scheme, kMenu, "container-color").value_or(out.container);
    out.shadowColor =
        look::tokenColor(scheme, kMenu, "container-shadow-color").value_or(out.shadowColor);
    out.elevation = look::tokenNumber(kMenu, "container-elevation", 3);
    out.radius = look::tokenNumber(kMenu, "container-shape", 4);
    out.padding = EdgeInsets{0, look::tokenNumber(kMenu, "top-space", 8), 0,
                             look::tokenNumber(kMenu, "bottom-space", 8)};
    out.scrollbar = scheme.onSurface.value_or(out.scrollbar);
    out.scrollbarOutline = scheme.outline.value_or(out.scrollbarOutline);
    if (!style)
        return out;
    if (style->backgroundColor)
        out.container = style->backgroundColor->resolve(states).value_or(out.container);
    if (style->shadowColor)
        out.shadowColor = style->shadowColor->resolve(states).value_or(out.shadowColor);
    if (style->elevation)
        out.elevation = style->elevation->resolve(states).value_or(out.elevation);
    if (style->padding)
        out.padding = style->padding->resolve(states).value_or(out.padding);
    if (style->side)
        out.side = resolveBorderSide(*style->side, states);
    // The menu's height is not known yet, so the shape is resolved against a fixed 48.
    // paintSurface later limits the radius to what the shown part of the menu can hold.
    if (style->shape)
        if (auto shape = style->shape->resolve(states))
            out.radius = buttonShapeRadius(*shape, 48);
    // NaN, infinite and negative elevations all become a flat menu.
    if (!std::isfinite(out.elevation) || out.elevation < 0)
        out.elevation = 0;
    return out;
}

// Builds an entry's look in layers whose order matters: base tokens, tokens of the current state,
// the style, then the disabled fade. Later layers override earlier ones.
MenuItemLook menuEntryLook(const ColorScheme& scheme, WidgetStates states,
                           const ButtonStyle* style)
{
    constexpr const char* kList = "list";
    const bool disabled = states.contains(WidgetState::disabled);
    // One state picks the token names: pressed wins over hovered, and hovered over focused. An
    // entry both hovered and focused takes the "hover" tokens.
    const char* state = nullptr;
    if (states.contains(WidgetState::pressed))
        state = "pressed";
    else if (states.contains(WidgetState::hovered))
        state = "hover";
    else if (states.contains(WidgetState::focused))
        state = "focus";
    const auto color = [&](const std::string& name) {
        return look::tokenColor(scheme, kList, "list-item-" + name);
    };
    MenuItemLook out;
    out.content = color("label-text-color").value_or(out.content);
    out.icon = color("leading-icon-color").value_or(out.icon);
    if (state) {
        out.content = color(std::string(state) + "-label-text-color").value_or(out.content);
        out.icon = color(std::string(state) + "-leading-icon-icon-color").value_or(out.icon);
    }
    // With no state the hover colour still serves as the base; how strongly it shows is left to
    // stateLayerColor.
    Color layerBase =
        color(std::string(state ? state : "hover") + "-state-layer-color").value_or(out.content);
    out.stateLayer = look::stateLayerColor(layerBase, states);
    out.iconSize = look::tokenNumber(kList, "list-item-leading-icon-size", 24);
    out.leading = look::tokenNumber(kList, "list-item-leading-space", 16);
    out.trailing = look::tokenNumber(kList, "list-item-trailing-space", 16);
    out.divider = scheme.outlineVariant.value_or(out.divider);
    if (style) {
        if (auto v =
                style->backgroundColor ? style->backgroundColor->resolve(states) : std::nullopt)
            out.container = *v;
        // The foreground sets the icons as well as the label, so the style's own icon colour has
        // to come after it.
        if (auto v =
                style->foregroundColor ? style->foregroundColor->resolve(states) : std::nullopt)
            out.content = out.icon = *v;
        if (auto v = style->iconColor ? style->iconColor->resolve(states) : std::nullopt)
            out.icon = *v;
        // The style's overlay colour is used as it stands, without scaling, so it is dropped when
        // the states give no opacity; otherwise it would cover an entry at rest.
        if (auto v = style->overlayColor ? style->overlayColor->resolve(states) : std::nullopt)
            out.stateLayer = look::stateLayerOpacity(states) > 0 ? *v : 0;
        if (auto v = style->iconSize ? style->iconSize->resolve(states) : std::nullopt)
            out.iconSize = *v;
        // The look has a single vertical padding, so the larger side counts for both: top 4 and
        // bottom 10 give 10 above and below.
        if (auto v = style->padding ? style->padding->resolve(states) : std::nullopt) {
            out.leading = v->left;
            out.trailing = v->right;
            out.vertical = std::max(v->top, v->bottom);
        }
        if (auto v = style->shape ? style->shape->resolve(states) : std::nullopt)
            out.radius = buttonShapeRadius(*v, out.height);
    }
    // Comes after the style so that, where there is no disabled token, the colour faded here is
    // the one the style chose.
    if (disabled) {
        out.content = look::withOpacity(
            color("disabled-label-text-color").value_or(out.content),
            look::tokenNumber(kList, "list-item-disabled-label-text-opacity", 0.38));
        out.icon = look::withOpacity(
            color("disabled-leading-icon-color").value_or(out.icon),
            look::tokenNumber(kList, "list-item-disabled-leading-icon-opacity", 0.38));
        out.stateLayer = 0;
    }
    out.focusRing = look::focusRingColor(scheme, states);
    return out;
}

// ---------------------------------------------------------------------------------------------

MenuSurfaceBox::MenuSurfaceBox(Axis axis, QQuickItem* parent)
    : layout::RenderBox(parent), m_axis(axis), m_viewport(new QQuickItem(this)),
      m_surface(new paint::DecoratedBoxItem(this))
{
    m_surface->setZ(-1);
    // A menu's entries scroll inside its padding; a bar's never move.
    m_viewport->setClip(axis == Axis::vertical);
    if (axis == Axis::vertical) {
        // Inside the viewport, so that it shows only where the entries do while the menu grows.
        m_bar = new ScrollBarItem(*this, m_viewport);
        m_bar->setVisible(false);
    }
    // The painted surface is the solid target, not the box itself. Since paintSurface sizes it to
    // the part shown so far, the pointer meets only what is visible of a growing menu.
    input::setHitMode(this, input::HitMode::transparent);
    input::setHitMode(m_surface, input::HitMode::solid);
    setFlag(ItemIsFocusScope, false);
    look::setAccessible(this, axis == Axis::vertical ? QAccessible::PopupMenu
                                                      : QAccessible::MenuBar,
                         QString());
}

MenuSurfaceBox::~MenuSurfaceBox()
{
    releaseEntries();
}

// Only the padding affects the layout. paintSurface also refits the viewport and restyles the
// scrollbar, so the other fields need no layout pass.
void MenuSurfaceBox::setLook(const MenuSurfaceLook& look)
{
    if (look == m_look)
        return;
    const bool relayout = !(look.padding == m_look.padding);
    m_look = look;
    paintSurface();
    if (relayout)
        markNeedsLayout();
}

// Takes a new list of entries; null ones are dropped. Entries found in both lists keep their
// parent, so they are not taken out of the scene and put back.
void MenuSurfaceBox::setEntries(const std::vector<layout::RenderBox*>& entries)
{
    for (const QPointer<layout::RenderBox>& old : m_entries) {
        // An old entry is detached only if it is still in this viewport, as another menu may have
        // taken it over, and only if the new list does without it.
        if (old && old->parentItem() == m_viewport &&
            std::find(entries.begin(), entries.end(), old.data()) == entries.end())
            old->setParentItem(nullptr);
    }
    m_entries.clear();
    for (layout::RenderBox* entry : entries) {
        if (!entry)
            continue;
        m_entries.emplace_back(entry);
        if (entry->parentItem() != m_viewport)
            entry->setParentItem(m_viewport);
        entry->setVisible(true);
        if (auto* item = menuItemIn(entry)) {
            item->setInMenu(m_axis == Axis::vertical);
            item->setRightToLeft(m_rtl);
        }
    }
    // Children stack in list order, for Tab and for painting.
    QQuickItem* previous = nullptr;
    // Kept entries would otherwise stay in their old order: going from A, B to B, A changes no
    // parent, so only stackAfter swaps them.
    for (const QPointer<layout::RenderBox>& entry : m_entries) {
        if (previous)
            entry->stackAfter(previous);
        previous = entry;
    }
    markNeedsLayout();
}

std::vector<layout::RenderBox*> MenuSurfaceBox::entries() const
{
    // Only those still here: a closing menu's entries may have gone to a menu opened since.
    std::vector<layout::RenderBox*> out;
    for (const QPointer<layout::RenderBox>& entry : m_entries)
        if (entry && entry->parentItem() == m_viewport)
            out.push_back(entry);
    return out;
}

// Makes any input a valid range. A minimum that is not finite or not positive becomes 0, and a
// maximum that is NaN or below the minimum becomes the minimum: 200 and 100 give 200 to 200. An
// infinite maximum is kept.
void MenuSurfaceBox::setSizeLimits(double minWidth, double maxWidth, double minHeight,
                                   double maxHeight)
{
    m_minW = std::isfinite(minWidth) && minWidth > 0 ? minWidth : 0;
    m_maxW = maxWidth >= m_minW ? maxWidth : m_minW;
    m_minH = std::isfinite(minHeight) && minHeight > 0 ? minHeight : 0;
    m_maxH = maxHeight >= m_minH ? maxHeight : m_minH;
    markNeedsLayout();
}

void MenuSurfaceBox::setRightToLeft(bool rtl)
{
    if (rtl == m_rtl)
        return;
    m_rtl = rtl;
    for (const QPointer<layout::RenderBox>& entry : m_entries)
        if (entry)
            if (auto* item = menuItemIn(entry))
                item->setRightToLeft(rtl);
    markNeedsLayout();
}

// Counts the whole surface, not the part revealed so far, so that the scroll range stays the same
// while the menu grows or shrinks.
double MenuSurfaceBox::viewportHeight() const
{
    return std::max(0.0, height() - m_look.padding.top - m_look.padding.bottom);
}

// With entries 480 high in a surface of 316 and a padding of 8 above and below, the viewport is
// 300 and the scroll range 180. A menu bar has no range.
double MenuSurfaceBox::maxScrollOffset() const
{
    if (m_axis != Axis::vertical)
        return 0;
    return std::max(0.0, m_contentExtent - viewportHeight());
}

// Called from placeEntries, so the thumb follows each scroll, layout and refit. A menu bar has no
// scrollbar and returns at once.
void MenuSurfaceBox::updateScrollBar()
{
    if (!m_bar)
        return;
    ScrollBarStyle style;
    style.thumbAlwaysVisible = true;
    style.trackVisible = true;
    style.thickness = kScrollBarThickness;
    style.onSurface = QColor::fromRgba(m_look.scrollbar);
    style.outline = QColor::fromRgba(m_look.scrollbarOutline);
    style.theme = m_look.scrollbarTheme;
    m_bar->setStyle(style);
    m_bar->setOnLeadingEdge(m_rtl);
    m_bar->setMetrics({m_contentExtent, viewportHeight(), m_scroll});
    // A menu whose entries fit shows no bar, and nothing of it takes the pointer.
    m_bar->setVisible(maxScrollOffset() > 0);
}

void MenuSurfaceBox::scrollBarDragTo(qreal offset)
{
    setScrollOffset(offset);
}

void MenuSurfaceBox::scrollBarPage(int direction)
{
    setScrollOffset(m_scroll + direction * viewportHeight() * ScrollBarItem::kPageShare);
}

// Scrolling by wheel, scrollbar and keyboard all passes through here, which keeps the offset
// between 0 and maxScrollOffset and turns NaN or infinity into 0.
void MenuSurfaceBox::setScrollOffset(double offset)
{
    offset = std::clamp(std::isfinite(offset) ? offset : 0.0, 0.0, maxScrollOffset());
    if (offset == m_scroll)
        return;
    m_scroll = offset;
    placeEntries();
    if (m_bar)
        m_bar->showForAWhile(); // a thumb the theme shows only while scrolling
}

// Scrolls by the least amount that brings the item into view; an item outside this viewport is
// ignored.
void MenuSurfaceBox::ensureVisible(QQuickItem* item)
{
    if (!item || m_axis != Axis::vertical || !isInside(item, m_viewport))
        return;
    // placeEntries shifts the entries up by the scroll offset and by m_viewTop, so adding both
    // back turns viewport coordinates into positions within the full list.
    const QRectF rect = item->mapRectToItem(m_viewport, QRectF(0, 0, item->width(), item->height()));
    const double top = rect.top() + m_scroll + m_viewTop;
    const double bottom = rect.bottom() + m_scroll + m_viewTop;
    const double viewportH = viewportHeight();
    // With a viewport of 300 at offset 0, an entry from 336 to 384 gives the target 384 - 300 =
    // 84. An item taller than the viewport is aligned by its top.
    double target = m_scroll;
    if (top < m_scroll || bottom - top > viewportH)
        target = top;
    else if (bottom > m_scroll + viewportH)
        target = bottom - viewportH;
    setScrollOffset(target);
}

void MenuSurfaceBox::setReveal(double fraction)
{
    // A value that is not finite counts as fully open, so a faulty easing cannot leave the menu
    // hidden.
    fraction = std::clamp(std::isfinite(fraction) ? fraction : 1.0, 0.0, 1.0);
    if (fraction == m_reveal)
        return;
    m_reveal = fraction;
    paintSurface();
}

void MenuSurfaceBox::wheelEvent(QWheelEvent* event)
{
    // Pixel deltas, as touchpads send them, are used directly; otherwise 120 angle units make one
    // notch of 48 pixels. The sign is turned because a positive delta moves towards the start of
    // the list.
    double delta = 0;
    if (!event->pixelDelta().isNull())
        delta = -event->pixelDelta().y();
    else
        delta = -event->angleDelta().y() / 120.0 * kWheelNotchPixels;
    const double before = m_scroll;
    setScrollOffset(m_scroll + delta);
    // A menu that cannot scroll keeps the wheel from the page beneath all the same.
    event->setAccepted(m_axis == Axis::vertical || m_scroll != before);
}

// Only sets positions from heights and widths already laid out, so it is cheap enough to run for
// each scroll step.
void MenuSurfaceBox::placeEntries()
{
    const EdgeInsets& p = m_look.padding;
    if (m_axis == Axis::vertical) {
        // m_viewTop is how far the viewport has moved down from the top padding. Taking it off
        // keeps the entries still on the surface while a menu that opens upwards is being
        // revealed.
        double y = -m_scroll - m_viewTop;
        for (layout::RenderBox* box : entries()) {
            box->setPosition({p.left, y});
            y += box->height();
        }
        updateScrollBar();
        return;
    }
    // Mirrored for right to left: in a bar 400 wide with a left padding of 4, a first entry 80
    // wide lands at 400 - 4 - 80 = 316.
    double x = p.left;
    for (layout::RenderBox* box : entries()) {
        box->setPosition({m_rtl ? width() - x - box->width() : x, p.top});
        x += box->width();
    }
}

// Hands the boxes back without deleting them. One already moved to another menu's viewport is left
// where it is.
void MenuSurfaceBox::releaseEntries()
{
    for (const QPointer<layout::RenderBox>& entry : m_entries)
        if (entry && entry->parentItem() == m_viewport)
            entry->setParentItem(nullptr);
    m_entries.clear();
}

void MenuSurfaceBox::keyPressEvent(QKeyEvent* event)
{
    // Left and Right step along a menu bar.
    const int key = event->key();
    if (m_axis != Axis::horizontal || (key != Qt::Key_Left && key != Qt::Key_Right)) {
        event->ignore();
        return;
    }
    // Only entries that can take the focus are counted, so the step passes over disabled and
    // hidden ones.
    std::vector<QQuickItem*> items;
    for (layout::RenderBox* entry : entries())
        if (QQuickItem* item = focusItemIn(entry))
            items.push_back(item);
    QQuickItem* focused = window() ? window()->activeFocusItem() : nullptr;
    const int count = static_cast<int>(items.size());
    int current = -1;
    for (int i = 0; i < count; ++i)
        if (isInside(focused, items[i]))
            current = i;
    if (count == 0 || current < 0) {
        event->ignore();
        return;
    }
    // Right means forward, except in a right-to-left bar, where the comparison turns it round.
    // Adding `count` keeps the remainder from going negative: stepping back from entry 0 of 3
    // gives (0 - 1 + 3) % 3 = 2.
    const int step = (key == Qt::Key_Right) != isRightToLeft() ? 1 : -1;
    items[(current + step + count) % count]->forceActiveFocus(Qt::TabFocusReason);
    event->accept();
}

// Points in the cut-off corners are outside. The layer's barrier uses this test too, so a press
// there closes the menus.
bool MenuSurfaceBox::contains(const QPointF& point) const
{
    QPainterPath path;
    const double r = std::min(m_look.radius, std::min(width(), height()) / 2);
    path.addRoundedRect(QRectF(0, 0, width(), height()), r, r);
    return path.contains(point);
}

QSizeF MenuSurfaceBox::performLayout(const layout::BoxConstraints& outer)
{
    // The surface's own limits, inside what the parent allows.
    layout::BoxConstraints constraints = outer;
    // Each minimum is settled before its maximum, which is then held at or above it. Own limits of
    // 300 to 500 under a parent maximum of 400 give 300 to 400.
    constraints.minW = std::clamp(m_minW, outer.minW, outer.maxW);
    constraints.maxW = std::clamp(m_maxW, constraints.minW, outer.maxW);
    constraints.minH = std::clamp(m_minH, outer.minH, outer.maxH);
    constraints.maxH = std::clamp(m_maxH, constraints.minH, outer.maxH);
    const EdgeInsets& p = m_look.padding;
    const double padH = p.left + p.right;
    const double padV = p.top + p.bottom;
    const double innerMaxW = std::max(0.0, constraints.maxW - padH);
    const double innerMaxH = std::max(0.0, constraints.maxH - padV);
    std::vector<layout::RenderBox*> boxes = entries();
    if (m_axis == Axis::vertical) {
        // Every entry spans the widest one, and the menu is never narrower than the Material
        // minimum unless its own or its parent's limits keep it so.
        const double minW = std::min(std::max(constraints.minW, kMenuMinWidth), constraints.maxW);
        double width = std::max(0.0, minW - padH);
        // First pass: each entry is measured at its natural width to find the widest.
        for (layout::RenderBox* box : boxes)
            width = std::max(width, box->layout({0, innerMaxW, 0, layout::kInfinity}).width());
        width = std::min(width, innerMaxW);
        double extent = 0;
        // Second pass: each entry is laid out again at the common width, since its height may
        // depend on it. Natural widths of 90, 140 and 120 all become 140 if the minimum is
        // smaller.
        for (layout::RenderBox* box : boxes)
            extent += box->layout({width, width, 0, layout::kInfinity}).height();
        m_contentExtent = extent;
        // Taller than allowed: the surface keeps the limit and its entries scroll.
        const QSizeF size = constraints.constrain({width + padH, extent + padV});
        // The list may have become shorter: at offset 180 in a viewport of 300, entries now 350
        // high in total leave an offset of 50.
        m_scroll = std::clamp(m_scroll, 0.0, std::max(0.0, extent - (size.height() - padV)));
        // fitViewport reads the box's size, so that is set first. The explicit call matters when
        // the size stays the same but the entries changed, as geometryChange then repaints
        // nothing.
        setSize(size);
        fitViewport();
        return size;
    }
    // A bar: entries side by side, all as tall as the tallest.
    double height = std::max(0.0, constraints.minH - padV);
    // Like a menu's two passes, but across: the first finds the tallest entry, the second gives
    // each entry that height and adds up the widths.
    for (layout::RenderBox* box : boxes)
        height = std::max(height, box->layout({0, layout::kInfinity, 0, innerMaxH}).height());
    double x = p.left;
    for (layout::RenderBox* box : boxes)
        x += box->layout({0, layout::kInfinity, height, height}).width();
    const QSizeF size = constraints.constrain({x + p.right, height + padV});
    m_viewport->setPosition({0, 0});
    m_viewport->setSize(size);
    // Placed once the bar's width is known (a right-to-left bar lines up from the right edge).
    setSize(size);
    placeEntries();
    return size;
}

void MenuSurfaceBox::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    layout::RenderBox::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        paintSurface();
}

void MenuSurfaceBox::setRevealFromBottom(bool fromBottom)
{
    if (fromBottom == m_fromBottom)
        return;
    m_fromBottom = fromBottom;
    paintSurface();
}

// Sets the viewport to the overlap of the padded area and the revealed part, then moves the
// entries and the scrollbar against the shift so that they appear to stand still.
void MenuSurfaceBox::fitViewport()
{
    if (m_axis != Axis::vertical)
        return;
    // The entries show inside the padding and inside the part of the surface shown so far.
    const double shown = height() * m_reveal;
    // Revealed from the bottom at a quarter of 400 with a padding of 8, the shown part is 300 to
    // 400, the viewport 300 to 392 and m_viewTop 292.
    const double shownTop = m_fromBottom ? height() - shown : 0;
    const double top = std::max(m_look.padding.top, shownTop);
    const double bottom = std::min(height() - m_look.padding.bottom, shownTop + shown);
    m_viewport->setPosition({0, top});
    m_viewport->setSize({width(), std::max(0.0, bottom - top)});
    m_viewTop = top - m_look.padding.top;
    // The bar runs beside the entries, and clear of the rounded corners.
    const double radius = std::min(m_look.radius, std::min(width(), height()) / 2);
    const double barTop = std::max(m_look.padding.top, radius);
    const double barBottom = height() - std::max(m_look.padding.bottom, radius);
    if (m_bar) {
        // The bar is a child of the viewport, so its surface position is converted by taking off
        // `top`. It keeps its full length and the viewport clips it.
        m_bar->setPosition({0, barTop - top});
        m_bar->setSize({width(), std::max(0.0, barBottom - barTop)});
    }
    placeEntries();
}

void MenuSurfaceBox::paintSurface()
{
    // While the menu grows or shrinks, only part of it shows: the top part, or the bottom part
    // of a menu that opened upwards.
    const double shown = height() * m_reveal;
    m_surface->setPosition({0, m_fromBottom ? height() - shown : 0});
    m_surface->setSize({width(), shown});
    // The reveal decides the viewport as well as the background, so both are brought up to date
    // together.
    fitViewport();
    BoxDecoration decoration;
    decoration.color = m_look.container;
    decoration.borderRadius =
        BorderRadius::circular(std::min(m_look.radius, std::min(width(), shown) / 2));
    decoration.shadows = look::elevationShadows(m_look.elevation, m_look.shadowColor);
    // The border is drawn wholly inside the surface, and a side without style or width draws none.
    if (m_look.side && m_look.side->style != BorderStyle::none && m_look.side->width > 0) {
        BorderSide side = *m_look.side;
        side.strokeAlignment = -1;
        decoration.border = Border{side, side, side, side};
    }
    m_surface->setDecoration(decoration);
}

// ---------------------------------------------------------------------------------------------

MenuPanel::MenuPanel(MenuRequest request, QQuickItem* parent)
    : layout::LayoutRoot(parent), m_request(std::move(request)),
      m_surface(new MenuSurfaceBox(MenuSurfaceBox::Axis::vertical, this))
{
    // The look, limits and direction are set before the entries, which take over the direction as
    // they are added.
    setSizing(Sizing::Content);
    setContent(m_surface);
    m_surface->setLook(m_request.look);
    m_surface->setSizeLimits(m_request.minWidth, m_request.maxWidth, m_request.minHeight,
                             m_request.maxHeight);
    m_surface->setRightToLeft(m_request.rightToLeft);
    m_surface->setEntries(m_request.entries);

    const MenuMotion& motion = m_request.motion;
    if (motion.openMs > 0) {
        m_motion = new QVariantAnimation(this);
        m_motion->setStartValue(0.0);
        m_motion->setEndValue(1.0);
        m_motion->setDuration(motion.openMs);
        connect(m_motion, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { showProgress(value.toDouble(), true); });
        // Sets the starting state before the animation's first step, so the menu does not flash up
        // at full size.
        showProgress(0, true);
        m_motion->start();
    }
}

MenuPanel::~MenuPanel()
{
    m_surface->releaseEntries();
}

bool MenuPanel::isAnimating() const
{
    return m_motion && m_motion->state() == QAbstractAnimation::Running;
}

void MenuPanel::showProgress(double linear, bool opening)
{
    // `linear` runs 0..1 towards open when opening and towards shut when closing.
    const auto& ease = opening ? m_request.motion.openEase : m_request.motion.closeEase;
    // A request without an easing function moves linearly. Curves may overshoot, so the openness
    // is clamped next.
    const double eased = ease ? ease(linear) : linear;
    m_openness = std::clamp(opening ? eased : 1.0 - eased, 0.0, 1.0);
    // The opacity follows the linear time, not the eased one: it is full after a third of the
    // opening and starts to drop halfway through the closing.
    m_surface->setReveal(m_openness);
    // The surface shows up quickly and fades late, while the height carries the motion.
    setOpacity(std::clamp(opening ? linear * 3 : (1.0 - linear) * 2, 0.0, 1.0));
}

// Runs `done` exactly once if the panel lives long enough: at once when there is no closing time
// or the panel is hidden, otherwise when the motion ends. Callers must be ready for it to run
// before this returns.
void MenuPanel::animateClose(std::function<void()> done)
{
    if (m_motion)
        m_motion->stop();
    const int ms = m_request.motion.closeMs;
    if (ms <= 0 || !isVisible()) {
        done();
        return;
    }
    // The menu takes no more input while it goes: presses reach what is beneath it.
    setEnabled(false);
    input::setHitMode(this, input::HitMode::ignoreSubtree);
    // The opening motion is replaced by a new one, because its signal still drives showProgress in
    // the opening direction.
    delete m_motion;
    m_motion = new QVariantAnimation(this);
    m_motion->setStartValue(0.0);
    m_motion->setEndValue(1.0);
    m_motion->setDuration(ms);
    connect(m_motion, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { showProgress(value.toDouble(), false); });
    // The panel is the connection's context, so if it is destroyed before the motion ends, `done`
    // does not run on a dead panel.
    connect(m_motion, &QVariantAnimation::finished, this, std::move(done));
    m_motion->start();
}

// Worked out afresh on each call, so entries hidden or disabled while the menu is open are taken
// into account.
std::vector<QQuickItem*> MenuPanel::focusableEntries() const
{
    std::vector<QQuickItem*> out;
    for (layout::RenderBox* entry : m_surface->entries())
        if (QQuickItem* item = focusItemIn(entry))
            out.push_back(item);
    return out;
}

// ---------------------------------------------------------------------------------------------

MenuLayer::MenuLayer(QQuickItem* parent)
    : QQuickItem(parent), m_barrier(new input::PointerRegion(this))
{
    setObjectName(QStringLiteral("zarnMenuLayer"));
    // Starts hidden and covers its parent, which must not be null, following each change of its
    // size. open shows the layer for the first menu.
    setZ(kMenuLayerZ);
    setVisible(false);
    input::setHitMode(this, input::HitMode::solid);
    m_barrier->setBehavior(input::HitBehavior::opaque);
    // A press outside every menu closes them; it reaches nothing beneath.
    // Presses inside a menu reach the layer too, after the menu's own regions: those stay.
    m_barrier->onPress = [this](const input::PointerEvent& event) {
        for (MenuPanel* panel : m_panels)
            if (panel->surface()->contains(panel->surface()->mapFromScene(event.scene)))
                return;
        closeFrom(0, true);
    };
    setSize(parent->size());
    connect(parent, &QQuickItem::widthChanged, this, [this, parent] { setSize(parent->size()); });
    connect(parent, &QQuickItem::heightChanged, this, [this, parent] { setSize(parent->size()); });
    liveLayers().push_back(this);
}

MenuLayer::~MenuLayer()
{
    // Leaves the list first, then drops the callbacks of the open menus, so that tearing down a
    // window calls back into no control. Panels still fading are no longer in m_panels and go as
    // children of the layer.
    std::erase(liveLayers(), this);
    for (MenuPanel* panel : m_panels) {
        panel->request().onDismiss = nullptr;
        panel->request().onClosed = nullptr;
        delete panel;
    }
    m_panels.clear();
}

// Looks only at the direct children of the content item, which is where `of` creates the layer,
// and creates nothing itself.
MenuLayer* MenuLayer::existing(QQuickWindow* window)
{
    if (!window || !window->contentItem())
        return nullptr;
    for (QQuickItem* child : window->contentItem()->childItems())
        if (auto* layer = qobject_cast<MenuLayer*>(child))
            return layer;
    return nullptr;
}

// Creates the layer on first use; the window's content item owns it, so each window gets one of
// its own.
MenuLayer* MenuLayer::of(QQuickWindow* window)
{
    if (!window)
        return nullptr;
    if (MenuLayer* layer = existing(window))
        return layer;
    return new MenuLayer(window->contentItem());
}

bool MenuLayer::isAnimating() const
{
    // Goes through the child items rather than m_panels, so that menus already off the stack but
    // still closing count as well.
    for (QQuickItem* child : childItems())
        if (auto* panel = qobject_cast<MenuPanel*>(child); panel && panel->isAnimating())
            return true;
    return false;
}

MenuPanel* MenuLayer::panel(int level) const
{
    return level >= 0 && level < depth() ? m_panels[level] : nullptr;
}

int MenuLayer::levelOfAnchor(const QQuickItem* anchor) const
{
    for (int i = 0; i < depth(); ++i)
        if (m_panels[i]->request().anchor == anchor)
            return i;
    return -1;
}

// Searches from the deepest submenu down and gives -1 for an item in no open menu.
int MenuLayer::levelContaining(const QQuickItem* item) const
{
    for (int i = depth() - 1; i >= 0; --i)
        if (isInside(item, m_panels[i]))
            return i;
    return -1;
}

// Opens a menu at `level` and replaces what was open there and above. With two menus open, level 1
// replaces the submenu, while 5 is cut to 2 and opens on top of both.
MenuPanel* MenuLayer::open(int level, MenuRequest request)
{
    level = std::clamp(level, 0, depth());
    closeFrom(level, false);
    // These flags, and the anchor below, are read before the request is moved into the panel.
    const bool focusFirst = request.focusFirst;
    const bool keepFocus = request.keepFocus;
    setVisible(true);
    // The filter goes in with the first menu and comes out in closeFrom with the last, so it is
    // installed once per stack.
    if (window() && m_panels.empty())
        window()->installEventFilter(this);
    QQuickItem* anchor = request.anchor;
    auto* panel = new MenuPanel(std::move(request), this);
    m_panels.push_back(panel);
    // The anchor's control may go without closing its menu first.
    if (anchor)
        connect(anchor, &QObject::destroyed, panel, [this, panel] {
            // The panel's level is looked up when the anchor dies, as the stack may have changed
            // by then; a panel already closing is no longer found and is left to finish.
            const auto it = std::find(m_panels.begin(), m_panels.end(), panel);
            if (it != m_panels.end())
                forgetLevel(static_cast<int>(it - m_panels.begin()));
        });
    // The panel is laid out right away because place needs its size. Later layouts, such as after
    // entries change, place it again through laidOut.
    panel->setMaxContentSize(size());
    panel->layoutNow();
    place(panel, level);
    connect(panel, &layout::LayoutRoot::laidOut, this, [this, panel] {
        const auto it = std::find(m_panels.begin(), m_panels.end(), panel);
        if (it != m_panels.end())
            place(panel, static_cast<int>(it - m_panels.begin()));
    });
    // Remembered once, before the focus moves, and kept for the whole stack, so a submenu does not
    // overwrite where the focus came from.
    if (!m_restoreFocus && window())
        m_restoreFocus = window()->activeFocusItem();
    const std::vector<QQuickItem*> focusable = panel->focusableEntries();
    // Without an entry to focus, a root menu gives the focus to the layer itself so that arrow
    // keys and Escape arrive here. A submenu leaves the focus on the entry that opened it.
    if (focusFirst && !focusable.empty())
        focusEntry(focusable.front());
    else if (level == 0 && !keepFocus)
        forceActiveFocus(Qt::PopupFocusReason);
    return panel;
}

// Closes `level` and all menus above it, the deepest first. `dismissed` tells a cancelled menu
// from one closed for another reason and decides whether onDismiss runs.
void MenuLayer::closeFrom(int level, bool dismissed)
{
    // The callbacks below may try to close menus themselves; m_closing turns such nested calls
    // into no-ops while the stack is being taken down.
    if (m_closing || level < 0 || level >= depth())
        return;
    m_closing = true;
    // The focus is checked before any panel closes, since a closing panel is disabled and can lose
    // it. The anchor is held by a QPointer because a callback may delete it.
    QQuickItem* focused = window() ? window()->activeFocusItem() : nullptr;
    bool hadFocus = focused == this;
    QPointer<QQuickItem> anchor = m_panels[level]->request().anchor;
    for (int i = level; i < depth(); ++i)
        hadFocus = hadFocus || isInside(focused, m_panels[i]);
    while (depth() > level) {
        MenuPanel* panel = m_panels.back();
        m_panels.pop_back();
        // The callbacks are moved out of the request, so each can run only once per menu.
        const std::function<void()> onDismiss = std::move(panel->request().onDismiss);
        const std::function<void()> onClosed = std::move(panel->request().onClosed);
        panel->request().onBarStep = nullptr;
        // Out of the stack at once; shown until its closing motion ends.
        ++m_fading;
        panel->animateClose([this, panel] {
            // The entries are let go before the deferred delete, so their controls can put them
            // into another menu. The layer hides only when the last fading panel is gone and no
            // new menu has opened meanwhile.
            panel->surface()->releaseEntries();
            panel->setVisible(false);
            panel->deleteLater();
            if (--m_fading == 0 && m_panels.empty())
                setVisible(false);
        });
        if (dismissed && onDismiss)
            onDismiss();
        if (onClosed)
            onClosed();
    }
    if (m_panels.empty()) {
        // Covers menus that closed without motion; otherwise the layer stays visible until the
        // last fade ends.
        if (m_fading == 0)
            setVisible(false);
        if (window())
            window()->removeEventFilter(this);
    }
    // The focus is returned only if a closing menu or the layer held it, so a control focused in
    // the meantime keeps it. The anchor of the lowest closed level comes first, then the item
    // remembered by open.
    if (hadFocus) {
        if (anchor && anchor->window() && anchor->isVisible())
            anchor->forceActiveFocus(Qt::PopupFocusReason);
        else if (m_panels.empty() && m_restoreFocus && m_restoreFocus->window())
            m_restoreFocus->forceActiveFocus(Qt::PopupFocusReason);
    }
    if (m_panels.empty())
        m_restoreFocus = nullptr;
    m_closing = false;
}

void MenuLayer::forgetAnchor(const QQuickItem* anchor)
{
    if (!anchor)
        return;
    // A copy: closing may end a layer's life only by its window going, never a layer's list.
    const std::vector<MenuLayer*> layers = liveLayers();
    for (MenuLayer* layer : layers)
        if (const int level = layer->levelOfAnchor(anchor); level >= 0)
            layer->forgetLevel(level);
}

// Closes a level whose anchor is going away. Its callbacks are cleared so that they do not run,
// while menus above it still get theirs.
void MenuLayer::forgetLevel(int level)
{
    MenuPanel* panel = this->panel(level);
    if (!panel)
        return;
    MenuRequest& request = panel->request();
    // This test needs the anchor, so it comes before the anchor is cleared. Clearing both keeps
    // closeFrom from giving the focus back to a control that is on its way out.
    if (isInside(m_restoreFocus, request.anchor))
        m_restoreFocus = nullptr;
    request.onDismiss = nullptr;
    request.onClosed = nullptr;
    request.onBarStep = nullptr;
    request.anchor = nullptr;
    closeFrom(level, false);
}

void MenuLayer::placePanels()
{
    // From the root upwards, because a submenu placed beside its parent reads the parent panel's
    // position.
    for (int i = 0; i < depth(); ++i)
        place(m_panels[i], i);
}

// Works out the position in the layer's coordinates from the anchor, the placement and the offset,
// then pulls it inside the layer. Without an anchor an empty rectangle at the origin is used.
void MenuLayer::place(MenuPanel* panel, int level)
{
    const MenuRequest& request = panel->request();
    const QSizeF size(panel->width(), panel->height());
    QRectF anchor;
    if (request.anchor)
        anchor = request.anchor->mapRectToItem(
            this, QRectF(0, 0, request.anchor->width(), request.anchor->height()));
    QPointF pos;
    const bool rtl = request.rightToLeft;
    switch (request.placement) {
    case MenuPlacement::below:
        pos = {rtl ? anchor.right() - size.width() : anchor.left(), anchor.bottom()};
        // Above the anchor when it does not fit below but does above.
        if (pos.y() + size.height() > height() && anchor.top() - size.height() >= 0)
            pos.setY(anchor.top() - size.height());
        break;
    case MenuPlacement::over:
        pos = {rtl ? anchor.right() - size.width() : anchor.left(), anchor.top()};
        break;
    case MenuPlacement::beside: {
        // On the reading side of the parent menu, on the other side when it does not fit.
        double left = anchor.left();
        double right = anchor.right();
        if (MenuPanel* parentPanel = this->panel(level - 1)) {
            left = parentPanel->x();
            right = parentPanel->x() + parentPanel->width();
        }
        // With a parent menu from 300 to 500 in a layer 640 wide, a submenu of 200 would end at
        // 700, so it goes left to 100. If neither side fits, the reading side is kept. Raising it
        // by its top padding puts its first entry level with the anchor.
        const double after = right;
        const double before = left - size.width();
        const bool fitsAfter = after + size.width() <= width();
        const bool fitsBefore = before >= 0;
        pos = {rtl ? (fitsBefore || !fitsAfter ? before : after)
                   : (fitsAfter || !fitsBefore ? after : before),
               anchor.top() - request.look.padding.top};
        break;
    }
    }
    pos += request.offset;
    // The clamp comes after the offset, so an offset cannot push a menu out of the layer. A menu
    // larger than the layer starts at 0.
    pos.setX(std::clamp(pos.x(), 0.0, std::max(0.0, width() - size.width())));
    pos.setY(std::clamp(pos.y(), 0.0, std::max(0.0, height() - size.height())));
    panel->setPosition(pos);
    // A menu that ended up above its anchor grows upwards from it.
    panel->surface()->setRevealFromBottom(request.placement != MenuPlacement::beside &&
                                          pos.y() + size.height() <= anchor.top() + 0.5);
}

void MenuLayer::wheelEvent(QWheelEvent* event)
{
    // Over the layer but outside every menu: the page beneath stays where it is.
    event->accept();
}

// With no open menu the layer takes no pointer input, even while closing menus are still fading on
// it.
bool MenuLayer::contains(const QPointF& point) const
{
    if (m_panels.empty())
        return false;
    // The menu bar that opened the menus keeps its input.
    if (QQuickItem* bar = m_panels.front()->request().passThrough) {
        const QRectF rect = bar->mapRectToItem(this, QRectF(0, 0, bar->width(), bar->height()));
        if (rect.contains(point))
            return false;
    }
    return QQuickItem::contains(point);
}

// Moves within the deepest open menu and wraps round at its ends. With no entry focused, Down
// starts at the first and Up at the last.
void MenuLayer::moveFocus(int step)
{
    MenuPanel* top = panel(depth() - 1);
    if (!top)
        return;
    const std::vector<QQuickItem*> entries = top->focusableEntries();
    if (entries.empty())
        return;
    QQuickItem* focused = window() ? window()->activeFocusItem() : nullptr;
    int current = -1;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
        if (isInside(focused, entries[i]))
            current = i;
    const int count = static_cast<int>(entries.size());
    // With 3 entries, a step of 1 from entry 2 gives (2 + 1 + 3) % 3 = 0.
    const int next = current < 0 ? (step > 0 ? 0 : count - 1) : (current + step + count) % count;
    focusEntry(entries[next]);
}

// Also scrolls the menu that holds the item, so that keyboard focus does not end up on an entry
// out of view.
void MenuLayer::focusEntry(QQuickItem* item)
{
    item->forceActiveFocus(Qt::TabFocusReason);
    const int level = levelContaining(item);
    if (level >= 0)
        m_panels[level]->surface()->ensureVisible(item);
}

// Gets the keys the focused entry did not take, or all keys while the layer itself has the focus.
// Escape dismisses one level at a time, while Tab dismisses the whole stack.
void MenuLayer::keyPressEvent(QKeyEvent* event)
{
    if (m_panels.empty()) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        closeFrom(depth() - 1, true);
        break;
    case Qt::Key_Down:
        moveFocus(1);
        break;
    case Qt::Key_Up:
        moveFocus(-1);
        break;
    case Qt::Key_Home:
    case Qt::Key_End: {
        const std::vector<QQuickItem*> entries = m_panels.back()->focusableEntries();
        if (!entries.empty())
            focusEntry(event->key() == Qt::Key_Home ? entries.front() : entries.back());
        break;
    }
    case Qt::Key_Left:
        // Left first backs out of a submenu, which is not a dismissal; only in the root menu does
        // it step to the previous menu of the bar.
        if (depth() > 1) {
            closeFrom(depth() - 1, false);
        } else if (auto step = m_panels.front()->request().onBarStep) {
            step(-1);
        }
        break;
    case Qt::Key_Right:
        // The function is copied before it is called, because stepping along the bar may close
        // this menu, and closeFrom clears the stored one.
        if (auto step = m_panels.front()->request().onBarStep)
            step(1);
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        closeFrom(0, true);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

bool MenuLayer::eventFilter(QObject* watched, QEvent* event)
{
    // Tab would move the focus from entry to entry through the window's chain: it closes the
    // menus instead, as a dismissal.
    if (watched == window() && event->type() == QEvent::KeyPress && !m_panels.empty()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            closeFrom(0, true);
            // The event stops here, so the window does not move the focus on from where closeFrom
            // has just put it.
            return true;
        }
    }
    return QQuickItem::eventFilter(watched, event);
}

void MenuLayer::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A new size changes how large a menu may grow, so each panel is laid out again before all of
    // them are placed.
    if (newGeometry.size() != oldGeometry.size())
        for (MenuPanel* panel : m_panels) {
            panel->setMaxContentSize(newGeometry.size());
            panel->layoutNow();
        }
    placePanels();
}

} // namespace zarn
