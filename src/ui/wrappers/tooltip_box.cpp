/*
 * Shows a message popup over the window for a child item, after hovering, a long press or a tap.
 * Details are resolved to plain values first; a pointer region on the child then feeds hover and
 * press handlers, which drive two timers and end in show() or hide(). The popup is created on
 * first show, lives in the window's content item and is measured and placed again whenever layout
 * or details change while it is visible. m_longPressShown marks a popup opened by a press or tap,
 * which hover changes must not close.
 */
#include "ui/wrappers/tooltip_box.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QtQuick/QQuickWindow>

#include "ui/app/zarn_app_services.h"
#include "ui/input/pointer_routing.h"
#include "ui/paint/decorated_box_item.h"
#include "ui/qml/plain_text_style.h"

namespace zarn {

namespace {

// Values of QQuickText::HAlignment and QQuickText::WrapMode.
constexpr int kAlignLeft = Qt::AlignLeft;
constexpr int kAlignRight = Qt::AlignRight;
constexpr int kAlignHCenter = Qt::AlignHCenter;
constexpr int kAlignJustify = Qt::AlignJustify;
constexpr int kWordWrap = 1;

// The popup stacks above everything else in the window's content item.
constexpr qreal kPopupZ = 1e6;
// Room the popup keeps from the left and right edges of the window.
constexpr double kEdgeMargin = 10;

// Divides the tick count by 1000, so 2,000,000 ticks give 2000 ms. Negative durations become 0,
// and the cap of one day keeps the result within int.
int toMilliseconds(const std::optional<Duration>& duration, int fallback)
{
    if (!duration)
        return fallback;
    return int(std::clamp<long long>(duration->count() / 1000, 0, 24LL * 3600 * 1000));
}

double finiteNonNegative(const std::optional<double>& value, double fallback)
{
    return value && std::isfinite(*value) ? std::max(0.0, *value) : fallback;
}

// Infinite, NaN and negative sides become 0, because a single one would spoil every size and
// position summed from them.
EdgeInsets finiteInsets(const EdgeInsets& insets)
{
    const auto side = [](double v) { return std::isfinite(v) ? std::max(0.0, v) : 0.0; };
    return {side(insets.left), side(insets.top), side(insets.right), side(insets.bottom)};
}

// Start and end map to fixed left and right; the direction of the text is not consulted.
int textAlignment(TextAlign align)
{
    switch (align) {
    case TextAlign::right:
    case TextAlign::end:
        return kAlignRight;
    case TextAlign::center:
        return kAlignHCenter;
    case TextAlign::justify:
        return kAlignJustify;
    case TextAlign::left:
    case TextAlign::start:
        break;
    }
    return kAlignLeft;
}

} // namespace

// The tooltip itself: a decorated box with the message, in the window's overlay. A press on it
// dismisses it when the tooltip allows that; otherwise the pointer goes through it. The pointer
// resting on it keeps it shown.
class TooltipPopup : public QQuickItem {
public:
    TooltipPopup(QQuickItem* text, std::function<void()> dismiss,
                 std::function<void(bool)> hovered)
        : m_background(new paint::DecoratedBoxItem(this)), m_text(text),
          m_region(new input::PointerRegion(this))
    {
        setZ(kPopupZ);
        if (m_text) {
            // The QObject parent gives ownership, the parent item gives drawing and coordinates;
            // the text needs both.
            m_text->setParent(this);
            m_text->setParentItem(this);
        }
        m_region->setBehavior(input::HitBehavior::opaque);
        m_region->onPress = [dismiss = std::move(dismiss)](const input::PointerEvent&) {
            if (dismiss)
                dismiss();
        };
        m_region->onEnter = [hovered](const input::PointerEvent&) { hovered(true); };
        m_region->onExit = [hovered](const input::PointerEvent&) { hovered(false); };
    }

    // Lays the tooltip out for an overlay of `overlaySize` and places it for a child centred at
    // `target` (both in the overlay's coordinates).
    void present(const ResolvedTooltip& tooltip, QSizeF overlaySize, QPointF target)
    {
        input::setHitMode(this, tooltip.tapToDismiss ? input::HitMode::automatic
                                                     : input::HitMode::ignoreSubtree);
        m_background->setDecoration(tooltip.decoration);
        const EdgeInsets padding = finiteInsets(tooltip.padding);
        const EdgeInsets margin = finiteInsets(tooltip.margin);
        // Everything beside the text that takes up width. In an overlay 300 wide with padding 8 on
        // both sides and no margin this is 36, which leaves 264 for the text.
        const double chrome =
            2 * kEdgeMargin + margin.left + margin.right + padding.left + padding.right;
        const double maxTextWidth = std::max(1.0, overlaySize.width() - chrome);

        QSizeF textSize;
        if (m_text) {
            m_text->setProperty("text", tooltip.message);
            applyTextStyle(m_text, tooltip.textStyle);
            m_text->setProperty("horizontalAlignment", textAlignment(tooltip.textAlign));
            m_text->setProperty("wrapMode", kWordWrap);
            // The natural width first, then the wrapped height at the width it gets.
            m_text->resetWidth();
            // Rounding up keeps a fractional natural width from wrapping the last word: 50.3 gets
            // 51. The implicit height is read only after the width is set, since wrapping decides
            // it.
            const double width = std::min(std::ceil(m_text->implicitWidth()), maxTextWidth);
            m_text->setWidth(width);
            textSize = QSizeF(width, std::ceil(m_text->implicitHeight()));
            m_text->setHeight(textSize.height());
        }
        const double boxWidth = textSize.width() + padding.left + padding.right;
        const double boxHeight =
            std::max(tooltip.minHeight, textSize.height() + padding.top + padding.bottom);
        // The popup item spans the margin too, so the visible background starts inside it.
        m_background->setPosition(QPointF(margin.left, margin.top));
        m_background->setSize(QSizeF(boxWidth, boxHeight));
        if (m_text) {
            // Centred vertically in a box taller than the text.
            const double inner = boxHeight - padding.top - padding.bottom;
            // With a minimum height of 24, no vertical padding and text 15 high, the text moves
            // down by 4.5.
            m_text->setPosition(
                QPointF(margin.left + padding.left,
                        margin.top + padding.top + std::max(0.0, (inner - textSize.height()) / 2)));
        }
        const QSizeF size(boxWidth + margin.left + margin.right,
                          boxHeight + margin.top + margin.bottom);
        setSize(size);
        setPosition(tooltipPosition(overlaySize, size, target, tooltip.verticalOffset,
                                    tooltip.preferBelow, kEdgeMargin));
    }

    QQuickItem* textItem() const { return m_text; }

private:
    paint::DecoratedBoxItem* m_background;
    QQuickItem* m_text;
    input::PointerRegion* m_region;
};

// Fallbacks are the member initialisers of ResolvedTooltip, so an unset height keeps 24 and an
// unset show duration 1500 ms. Padding and margin are taken as given here; present() cleans them
// up with finiteInsets().
ResolvedTooltip resolveTooltip(const TooltipDetails& details, bool lightScheme)
{
    ResolvedTooltip r;
    r.message = QString::fromStdString(details.message);
    r.minHeight = finiteNonNegative(details.height, r.minHeight);
    if (details.padding)
        r.padding = *details.padding;
    if (details.margin)
        r.margin = *details.margin;
    if (details.verticalOffset && std::isfinite(*details.verticalOffset))
        r.verticalOffset = *details.verticalOffset;
    r.preferBelow = details.preferBelow.value_or(true);
    // A given decoration replaces the default as a whole, while a given text style is merged over
    // the default one further down.
    if (details.decoration) {
        r.decoration = *details.decoration;
    } else {
        r.decoration.color = lightScheme ? 0xE6616161 : 0xE6FFFFFF;
        r.decoration.borderRadius = BorderRadius::circular(4);
    }
    TextStyle base;
    base.fontSize = 12;
    base.color = lightScheme ? 0xFFFFFFFF : 0xFF000000;
    r.textStyle = details.textStyle ? base.merge(*details.textStyle) : base;
    r.textAlign = details.textAlign.value_or(TextAlign::start);
    r.waitMs = toMilliseconds(details.waitDuration, r.waitMs);
    r.showMs = toMilliseconds(details.showDuration, r.showMs);
    r.exitMs = toMilliseconds(details.exitDuration, r.exitMs);
    r.tapToDismiss = details.enableTapToDismiss.value_or(true);
    r.triggerMode = details.triggerMode.value_or(TooltipTriggerMode::longPress);
    r.excludeFromSemantics = details.excludeFromSemantics.value_or(false);
    return r;
}

// Works on its own copy and fills only empty values, so the control's details win over the theme.
// What both leave unset stays empty for resolveTooltip() to default.
TooltipDetails withTooltipTheme(TooltipDetails details, const TooltipTheme& theme)
{
    const auto fill = [](auto& value, const auto& fallback) {
        if (!value)
            value = fallback;
    };
    fill(details.enableFeedback, theme.enableFeedback);
    fill(details.excludeFromSemantics, theme.excludeFromSemantics);
    fill(details.preferBelow, theme.preferBelow);
    fill(details.height, theme.height);
    fill(details.verticalOffset, theme.verticalOffset);
    fill(details.textStyle, theme.textStyle);
    fill(details.padding, theme.padding);
    fill(details.margin, theme.margin);
    fill(details.waitDuration, theme.waitDuration);
    fill(details.exitDuration, theme.exitDuration);
    fill(details.showDuration, theme.showDuration);
    fill(details.triggerMode, theme.triggerMode);
    fill(details.decoration, theme.decoration);
    return details;
}

QPointF tooltipPosition(QSizeF overlaySize, QSizeF tooltipSize, QPointF target,
                        double verticalOffset, bool preferBelow, double edgeMargin)
{
    const double width = overlaySize.width();
    const double height = overlaySize.height();
    // In an overlay 600 high, a target at y 560 with offset 24 and a tooltip 24 high would end at
    // 608, past 590, so it does not fit below. Above it would start at 512, which fits.
    const bool fitsBelow =
        target.y() + verticalOffset + tooltipSize.height() <= height - edgeMargin;
    const bool fitsAbove = target.y() - verticalOffset - tooltipSize.height() >= edgeMargin;
    // The preferred side wins when both sides fit or neither does; the other is used only when it
    // alone fits.
    const bool below = preferBelow ? (fitsBelow || !fitsAbove) : !(fitsAbove || !fitsBelow);
    // The clamp that follows works against the overlay's edge, not the margin, and its upper bound
    // is at least 0, so a tooltip taller than the overlay starts at the top.
    double y =
        below ? target.y() + verticalOffset : target.y() - verticalOffset - tooltipSize.height();
    // Whatever the room, the tooltip stays inside the window.
    y = std::clamp(y, 0.0, std::max(0.0, height - tooltipSize.height()));

    double x;
    // Too wide for both margins: centre it, or start at 0 if it is wider than the overlay.
    // Handling this first also guarantees that the clamp in the other branch has its bounds in
    // order.
    if (width - 2 * edgeMargin < tooltipSize.width()) {
        x = std::max(0.0, (width - tooltipSize.width()) / 2);
    } else {
        const double targetX = std::clamp(target.x(), edgeMargin, width - edgeMargin);
        // Nearest distance from a side at which a centred tooltip still keeps the margin. For
        // width 800 and a tooltip 100 wide it is 60: a target at 30 gives x 10, one at 400 gives
        // 350 and one at 780 gives 690.
        const double edge = edgeMargin + tooltipSize.width() / 2;
        if (targetX < edge)
            x = edgeMargin;
        else if (targetX > width - edge)
            x = width - edgeMargin - tooltipSize.width();
        else
            x = targetX - tooltipSize.width() / 2;
    }
    return {x, y};
}

TooltipBox::TooltipBox(ZarnAppServices& services, QQuickItem* parent)
    : layout::SingleChildBox(parent), m_services(services)
{
    m_waitTimer.setSingleShot(true);
    m_hideTimer.setSingleShot(true);
    connect(&m_waitTimer, &QTimer::timeout, this, &TooltipBox::show);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] {
        m_longPressShown = false;
        hide();
    });
}

// The region belongs to the child item and the popup sits in the overlay, yet both have callbacks
// that capture this box, so they must go first. The QPointers are null if either was already
// destroyed.
TooltipBox::~TooltipBox()
{
    delete m_region.data();
    delete m_popup.data();
}

void TooltipBox::setTooltip(const TooltipDetails& details, bool lightScheme)
{
    // m_details is empty before the first call, so that call always counts as a change.
    const bool changed = !(m_details == details && m_lightScheme == lightScheme);
    if (changed) {
        m_details = details;
        m_lightScheme = lightScheme;
        m_tooltip = resolveTooltip(details, lightScheme);
    }
    // Runs even without a change, because the child may have been replaced, and after m_tooltip is
    // updated, because it reads the trigger mode from there.
    attachRegion();
    if (!changed)
        return;
    if (m_tooltip.message.isEmpty())
        hide();
    else if (isShowing())
        placePopup();
}

QQuickItem* TooltipBox::shownPopup() const
{
    return isShowing() ? m_popup.data() : nullptr;
}

bool TooltipBox::isShowing() const
{
    // A hidden popup is kept for reuse, so its existence alone does not mean it is showing.
    return m_popup && m_popup->isVisible();
}

input::PointerRegion* TooltipBox::pointerRegion() const
{
    return m_region;
}

QSizeF TooltipBox::performLayout(const layout::BoxConstraints& constraints)
{
    const QSizeF size = layout::SingleChildBox::performLayout(constraints);
    // The child may be new since the last layout, and its new size can move the point the popup is
    // placed by.
    attachRegion();
    if (isShowing())
        placePopup();
    return size;
}

void TooltipBox::itemChange(ItemChange change, const ItemChangeData& value)
{
    // The popup is not a descendant of this box, so it would stay on screen when the box is hidden
    // or leaves its window. Stopping the wait timer keeps a pending hover from opening it
    // afterwards.
    if ((change == ItemVisibleHasChanged && !value.boolValue) ||
        (change == ItemSceneChange && !value.window)) {
        m_waitTimer.stop();
        m_hideTimer.stop();
        m_longPressShown = false;
        setHovered(false);
        hide();
    }
    layout::SingleChildBox::itemChange(change, value);
}

void TooltipBox::attachRegion()
{
    QQuickItem* target = child();
    // Empty until setTooltip() has run, and without a mode no region is attached.
    const std::optional<TooltipTriggerMode> mode =
        m_details ? std::optional(m_tooltip.triggerMode) : std::nullopt;
    // Also rebuilds when the region was destroyed together with its child, since m_region is then
    // null. A new trigger mode needs a new region because the long press recogniser is added only
    // at creation.
    if (target == m_regionItem && m_region && mode == m_regionMode)
        return;
    delete m_region.data();
    m_regionItem = target;
    m_regionMode = mode;
    if (!target || !mode)
        return;
    // Solid across the child, as a tooltip's own pointer listener is.
    auto* region = new input::PointerRegion(target);
    region->setBehavior(input::HitBehavior::opaque);
    region->onEnter = [this](const input::PointerEvent&) { setHovered(true); };
    region->onExit = [this](const input::PointerEvent&) { setHovered(false); };
    region->onPress = [this](const input::PointerEvent& event) {
        m_pressScene = event.scene;
        m_pressIsTap = true;
        pressed();
    };
    // Leaving the slop radius ends the tap for good; moving back does not restore it. The distance
    // is straight-line, so 3 across and 4 down count as 5.
    region->onMove = [this](const input::PointerEvent& event) {
        const QPointF moved = event.scene - m_pressScene;
        if (std::hypot(moved.x(), moved.y()) > input::kTapSlop)
            m_pressIsTap = false;
    };
    region->onRelease = [this](const input::PointerEvent&) {
        // Reads and clears the flag in one step, so a release counts as a tap at most once per
        // press.
        const bool tap = std::exchange(m_pressIsTap, false);
        released();
        if (tap && m_tooltip.triggerMode == TooltipTriggerMode::tap)
            tapped();
    };
    // A cancelled press gets no tap, but released() must still run, or a popup opened by a long
    // press would have no countdown to close it.
    region->onCancel = [this] {
        m_pressIsTap = false;
        released();
    };
    // A long press competes with the control's own gestures (holding shows the tooltip, not a
    // click); a tap only watches, so the control's click still happens with it.
    if (*mode == TooltipTriggerMode::longPress) {
        region->addLongPress()->onLongPressStart = [this](const input::PointerEvent&) {
            m_pressIsTap = false;
            longPressed();
        };
    }
    m_region = region;
}

void TooltipBox::setHovered(bool hovered)
{
    // Repeated reports of the same state must not restart the timers.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    if (m_hovered) {
        // Returning to the child cancels a pending exit, but a popup opened by a press or tap
        // keeps its countdown.
        if (!m_longPressShown)
            m_hideTimer.stop();
        if (!isShowing() && !m_tooltip.message.isEmpty())
            m_waitTimer.start(m_tooltip.waitMs);
        return;
    }
    m_waitTimer.stop();
    // The exit delay gives the pointer time to cross from the child to the popup, whose hover
    // callback stops this timer.
    if (isShowing() && !m_longPressShown && !m_popupHovered)
        m_hideTimer.start(m_tooltip.exitMs);
}

void TooltipBox::pressed()
{
    // A press on the control dismisses a tooltip that hovering showed.
    m_waitTimer.stop();
    if (!m_longPressShown) {
        m_hideTimer.stop();
        hide();
    }
}

// Does nothing for an ordinary click, as pressed() has already hidden a hover popup and the flag
// is false.
void TooltipBox::released()
{
    // Shown by a long press or a tap: it stays for the show duration.
    if (m_longPressShown && isShowing())
        m_hideTimer.start(m_tooltip.showMs);
}

void TooltipBox::longPressed()
{
    // A countdown left from hovering must not close the popup while the press is held; released()
    // starts the next one.
    m_hideTimer.stop();
    show();
    // show() may decline, for example on an empty message, so the flag follows what is really
    // visible.
    m_longPressShown = isShowing();
}

void TooltipBox::tapped()
{
    show();
    m_longPressShown = isShowing();
    // The release handler calls released() before tapped(), when the flag may not be set yet, so
    // the countdown has to start here.
    if (m_longPressShown)
        m_hideTimer.start(m_tooltip.showMs);
}

void TooltipBox::show()
{
    // Checked at the moment of showing, because the message, window or visibility may have changed
    // while the wait timer ran.
    if (m_tooltip.message.isEmpty() || !window() || !isVisible())
        return;
    if (!m_popup) {
        QQuickItem* text = m_services.createVisual(QStringLiteral("PlainText"));
        m_popup = new TooltipPopup(
            text,
            [this] {
                m_longPressShown = false;
                m_hideTimer.stop();
                hide();
            },
            [this](bool hovered) {
                m_popupHovered = hovered;
                // Resting on the popup holds off the exit countdown. Leaving it starts a new one
                // only if the pointer is not back on the child and no press or tap opened the
                // popup.
                if (hovered)
                    m_hideTimer.stop();
                else if (!m_hovered && !m_longPressShown && isShowing())
                    m_hideTimer.start(m_tooltip.exitMs);
            });
    }
    QQuickItem* overlay = window()->contentItem();
    // The box may have moved to another window since the popup was last shown. The parent has to
    // be set before placePopup(), which returns early without one.
    if (m_popup->parentItem() != overlay)
        m_popup->setParentItem(overlay);
    // Placed before it becomes visible, so it does not flash at its previous position.
    placePopup();
    m_popup->setVisible(true);
}

void TooltipBox::hide()
{
    // A hidden popup may get no exit event, and a stale true here would stop setHovered() from
    // starting the exit countdown next time.
    m_popupHovered = false;
    if (m_popup)
        m_popup->setVisible(false);
}

void TooltipBox::placePopup()
{
    if (!m_popup || !m_popup->parentItem())
        return;
    QQuickItem* overlay = m_popup->parentItem();
    // The centre of the child as it is drawn: its offset, rotation and scale included.
    QQuickItem* target = m_regionItem ? m_regionItem.data() : static_cast<QQuickItem*>(this);
    const QPointF centre(target->width() / 2, target->height() / 2);
    // Going through scene coordinates applies the transforms of every ancestor: a child 100 by 40
    // is measured at its local point (50, 20), wherever that is drawn.
    m_popup->present(m_tooltip, overlay->size(), overlay->mapFromScene(target->mapToScene(centre)));
}

} // namespace zarn
