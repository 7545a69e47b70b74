/*
 * Shows a tooltip for a child control after hovering, a long press or a tap. Mouse moves and
 * releases come from an event filter on the window, presses from an invisible item over the child,
 * and three timers turn them into showing and hiding. The popup is created on first use, placed in
 * the window's content item and afterwards only hidden and shown again. Whether a press or
 * hovering brought it up is remembered, because the two kinds are dismissed by different rules.
 */
#include "ui/app/tooltip_box.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtQuick/QQuickWindow>

#include "ui/app/zarn_app_services.h"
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
// How long a press lasts before it is a long press.
constexpr int kLongPressMs = 500;

// Divides the tick count by 1000 and drops the remainder, so 1500 ticks give 1. Negative durations
// become 0, and the cap of one day, 86,400,000, keeps the result within an int.
int toMilliseconds(const std::optional<Duration>& duration, int fallback)
{
    if (!duration)
        return fallback;
    return int(std::clamp<long long>(duration->count() / 1000, 0, 24LL * 3600 * 1000));
}

// A missing, infinite or NaN value gives the fallback, whereas a negative one gives 0.
double finiteNonNegative(const std::optional<double>& value, double fallback)
{
    return value && std::isfinite(*value) ? std::max(0.0, *value) : fallback;
}

// Cleans each side separately, so one infinite side becomes 0 without losing the other three. The
// layout sums below need finite numbers.
EdgeInsets finiteInsets(const EdgeInsets& insets)
{
    const auto side = [](double v) { return std::isfinite(v) ? std::max(0.0, v) : 0.0; };
    return {side(insets.left), side(insets.top), side(insets.right), side(insets.bottom)};
}

// Start is treated as left and end as right, whatever the direction of the text.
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
// dismisses it when the tooltip allows that; otherwise it lets pointer input through.
class TooltipPopup : public QQuickItem {
public:
    // The text item may be null, in which case the popup is a box without text. The background is
    // created before the text is attached, so it is painted underneath.
    TooltipPopup(QQuickItem* text, std::function<void()> dismiss)
        : m_background(new paint::DecoratedBoxItem(this)), m_text(text),
          m_dismiss(std::move(dismiss))
    {
        setZ(kPopupZ);
        if (m_text) {
            // Two different parents: the first makes the popup own the item and delete it, the
            // second makes the item appear inside the popup.
            m_text->setParent(this);
            m_text->setParentItem(this);
        }
    }

    // Lays the tooltip out for an overlay of `overlaySize` and places it for a child centred at
    // `target` (both in the overlay's coordinates).
    void present(const ResolvedTooltip& tooltip, QSizeF overlaySize, QPointF target)
    {
        // With no accepted buttons, presses go on to whatever lies under the tooltip.
        setAcceptedMouseButtons(tooltip.tapToDismiss ? Qt::AllButtons : Qt::NoButton);
        m_background->setDecoration(tooltip.decoration);
        const EdgeInsets padding = finiteInsets(tooltip.padding);
        const EdgeInsets margin = finiteInsets(tooltip.margin);
        // The part of the window's width that text cannot use. In a window 400 wide with padding 8
        // on each side and no margin this is 20 + 16 = 36, which leaves 364 for the text.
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
            // Rounded up, because a width even a fraction too small would wrap the last word.
            const double width = std::min(std::ceil(m_text->implicitWidth()), maxTextWidth);
            m_text->setWidth(width);
            textSize = QSizeF(width, std::ceil(m_text->implicitHeight()));
            m_text->setHeight(textSize.height());
        }
        const double boxWidth = textSize.width() + padding.left + padding.right;
        // The minimum height includes the padding: text 16 high with padding 4 above and below
        // needs 24, so a minimum of 32 decides.
        const double boxHeight =
            std::max(tooltip.minHeight, textSize.height() + padding.top + padding.bottom);
        m_background->setPosition(QPointF(margin.left, margin.top));
        m_background->setSize(QSizeF(boxWidth, boxHeight));
        if (m_text) {
            // Centred vertically in a box taller than the text.
            const double inner = boxHeight - padding.top - padding.bottom;
            // In that example the inner height is 32 - 8 = 24 and the text moves down by another
            // (24 - 16) / 2 = 4.
            m_text->setPosition(
                QPointF(margin.left + padding.left,
                        margin.top + padding.top + std::max(0.0, (inner - textSize.height()) / 2)));
        }
        // The popup includes the margin around the visible box, so the margin counts when the
        // position is chosen and also takes presses.
        const QSizeF size(boxWidth + margin.left + margin.right,
                          boxHeight + margin.top + margin.bottom);
        setSize(size);
        setPosition(tooltipPosition(overlaySize, size, target, tooltip.verticalOffset,
                                    tooltip.preferBelow, kEdgeMargin));
    }

    QQuickItem* textItem() const { return m_text; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Accepted so that the press that dismisses the tooltip does not also reach the control
        // below it.
        event->accept();
        if (m_dismiss)
            m_dismiss();
    }

private:
    paint::DecoratedBoxItem* m_background;
    QQuickItem* m_text;
    std::function<void()> m_dismiss;
};

// Sees a left-button press over the child before the child does, and lets it go on: the
// press is ignored, so the child still receives it.
class TooltipPressWatcher : public QQuickItem {
public:
    explicit TooltipPressWatcher(TooltipBox* box) : QQuickItem(box), m_box(box)
    {
        setAcceptedMouseButtons(Qt::LeftButton);
        // Above the child, so that this item is offered the press first.
        setZ(1);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_box->pressed(event->scenePosition());
        // An ignored press also means this item does not grab the mouse and gets no release. The
        // end of the press is therefore picked up by the window's event filter.
        event->ignore();
    }

private:
    TooltipBox* m_box;
};

ResolvedTooltip resolveTooltip(const TooltipDetails& details, bool lightScheme)
{
    ResolvedTooltip r;
    r.message = QString::fromStdString(details.message);
    r.minHeight = finiteNonNegative(details.height, r.minHeight);
    if (details.padding)
        r.padding = *details.padding;
    if (details.margin)
        r.margin = *details.margin;
    // A negative offset is allowed; only values that are not finite are dropped.
    if (details.verticalOffset && std::isfinite(*details.verticalOffset))
        r.verticalOffset = *details.verticalOffset;
    r.preferBelow = details.preferBelow.value_or(true);
    if (details.decoration) {
        r.decoration = *details.decoration;
    } else {
        // Alpha 0xE6 is 230 of 255, about 90 percent. The box contrasts with the scheme: dark grey
        // on a light one, white on a dark one, with the text colour below chosen to match.
        r.decoration.color = lightScheme ? 0xE6616161 : 0xE6FFFFFF;
        r.decoration.borderRadius = BorderRadius::circular(4);
    }
    TextStyle base;
    base.fontSize = 12;
    base.color = lightScheme ? 0xFFFFFFFF : 0xFF000000;
    // A given style is merged onto the base instead of replacing it.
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

QPointF tooltipPosition(QSizeF overlaySize, QSizeF tooltipSize, QPointF target,
                        double verticalOffset, bool preferBelow, double edgeMargin)
{
    const double width = overlaySize.width();
    const double height = overlaySize.height();
    // For a window 600 high, a target at y 570, offset 24 and a tooltip 32 high, the lower edge
    // would be at 626, beyond 590, so it does not fit below. Above, it would start at 514 and
    // fits.
    const bool fitsBelow =
        target.y() + verticalOffset + tooltipSize.height() <= height - edgeMargin;
    const bool fitsAbove = target.y() - verticalOffset - tooltipSize.height() >= edgeMargin;
    // The preferred side is used when the tooltip fits there, and also when it fits on neither
    // side. The other side is taken only if it alone has room.
    const bool below = preferBelow ? (fitsBelow || !fitsAbove) : !(fitsAbove || !fitsBelow);
    double y =
        below ? target.y() + verticalOffset : target.y() - verticalOffset - tooltipSize.height();
    // Whatever the room, the tooltip stays inside the window.
    y = std::clamp(y, 0.0, std::max(0.0, height - tooltipSize.height()));

    double x;
    // Too wide to keep both margins: centre it and let the margins shrink. At width 300 and margin
    // 10, a tooltip of 290 exceeds 280 and lands at x 5. Testing this first also guarantees that
    // the bounds of the clamp below are in order.
    if (width - 2 * edgeMargin < tooltipSize.width()) {
        x = std::max(0.0, (width - tooltipSize.width()) / 2);
    } else {
        const double targetX = std::clamp(target.x(), edgeMargin, width - edgeMargin);
        // The closest a centre may come to an edge. With width 400, margin 10 and a tooltip 100
        // wide this is 60: a target at 30 gives x 10, one at 200 gives 150, and one at 380 gives
        // 290.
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
    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(kLongPressMs);
    connect(&m_longPressTimer, &QTimer::timeout, this, &TooltipBox::longPressed);
    connect(&m_waitTimer, &QTimer::timeout, this, &TooltipBox::show);
    // The flag is cleared together with hiding, so that the next hover is not mistaken for a
    // tooltip held open by a press.
    connect(&m_hideTimer, &QTimer::timeout, this, [this] {
        m_longPressShown = false;
        hide();
    });
}

TooltipBox::~TooltipBox()
{
    watchWindow(nullptr);
    // The popup has no owning parent, only a visual one in the window, so it must be deleted here.
    // Its dismiss callback refers to this box and must not outlive it.
    delete m_popup.data();
}

void TooltipBox::setTooltip(const TooltipDetails& details, bool lightScheme)
{
    // This and the window check come before the early return, so they are done even when the
    // details have not changed.
    ensurePressWatcher();
    // The box can enter its window while its base class is being constructed, when this class's
    // itemChange is not yet reached; this catches up on it.
    if (!m_window && window())
        watchWindow(window());
    if (m_details == details && m_lightScheme == lightScheme)
        return;
    m_details = details;
    m_lightScheme = lightScheme;
    m_tooltip = resolveTooltip(details, lightScheme);
    // An empty message means no tooltip, so a visible one goes away at once. Otherwise a visible
    // popup is laid out again with the new content, without restarting its timers.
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
    // False as well before the popup is first created. Callers check this after show(), which may
    // decline to show anything.
    return m_popup && m_popup->isVisible();
}

QSizeF TooltipBox::performLayout(const layout::BoxConstraints& constraints)
{
    const QSizeF size = layout::SingleChildBox::performLayout(constraints);
    // The watcher has to cover the whole box, or presses near the edge would be missed.
    if (m_pressWatcher)
        m_pressWatcher->setSize(size);
    return size;
}

void TooltipBox::itemChange(ItemChange change, const ItemChangeData& value)
{
    // The popup belongs to the window's content item, not to this box, so it would stay on screen
    // when the box is hidden or removed unless it is taken down here.
    if ((change == ItemVisibleHasChanged && !value.boolValue) ||
        (change == ItemSceneChange && !value.window)) {
        m_waitTimer.stop();
        m_hideTimer.stop();
        // This call and the next reset the press and hover state, and either may start the hide
        // timer again while the popup is still visible. The hide() that follows takes it down
        // immediately; a timer that still fires finds it already hidden.
        pressEnded(false);
        setHovered(false);
        hide();
    }
    // Moves the event filter to the new window, or just detaches it when the box leaves its scene.
    if (change == ItemSceneChange)
        watchWindow(value.window);
    layout::SingleChildBox::itemChange(change, value);
}

void TooltipBox::ensurePressWatcher()
{
    if (m_pressWatcher)
        return;
    m_pressWatcher = new TooltipPressWatcher(this);
    // Takes the current size because the layout may already have run; later layouts keep it up to
    // date.
    m_pressWatcher->setSize(size());
}

void TooltipBox::watchWindow(QQuickWindow* window)
{
    if (window == m_window)
        return;
    // The filter must leave the old window first, or its mouse moves would still be handled here.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

void TooltipBox::setHovered(bool hovered)
{
    // Mouse moves arrive in a stream, and only a change counts. Without this check each move
    // inside the box would restart the wait and the tooltip would not appear until the pointer
    // rested.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    if (m_hovered) {
        // Coming back before the exit delay has run out keeps a hover tooltip open. One shown by a
        // press keeps its own countdown.
        if (!m_longPressShown)
            m_hideTimer.stop();
        if (!isShowing())
            m_waitTimer.start(m_tooltip.waitMs);
        return;
    }
    m_waitTimer.stop();
    // A tooltip shown by a press is not tied to the pointer, so leaving the box does not shorten
    // it.
    if (isShowing() && !m_longPressShown)
        m_hideTimer.start(m_tooltip.exitMs);
}

void TooltipBox::pressed(QPointF scenePosition)
{
    // A press on the control dismisses a tooltip that hovering showed.
    m_waitTimer.stop();
    // One that an earlier press brought up stays, and the end of this press restarts its show
    // duration.
    if (!m_longPressShown) {
        m_hideTimer.stop();
        hide();
    }
    m_pressing = true;
    m_pressPosition = scenePosition;
    // Assumed to be a tap until the pointer moves too far or the long-press timer fires.
    m_pressIsTap = true;
    if (m_tooltip.triggerMode == TooltipTriggerMode::longPress)
        m_longPressTimer.start();
}

bool TooltipBox::eventFilter(QObject* watched, QEvent* event)
{
    // Each path returns false, so the filter only observes and the window handles its events as
    // usual.
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QPointF local = mapFromScene(move->scenePosition());
        // Hover is worked out from the position, since the filter sees moves for the entire
        // window. A hidden box or an empty message counts as not hovered.
        setHovered(isVisible() && !m_tooltip.message.isEmpty() &&
                   QRectF(QPointF(0, 0), size()).contains(local));
        const qreal slop = QGuiApplication::styleHints()->startDragDistance();
        // Measured as horizontal plus vertical distance: with a drag distance of 10, moving 6
        // across and 5 down gives 11 and ends the chance of both a tap and a long press.
        if (m_pressing && (move->scenePosition() - m_pressPosition).manhattanLength() > slop) {
            m_pressIsTap = false;
            m_longPressTimer.stop();
        }
        break;
    }
    case QEvent::Leave:
        setHovered(false);
        break;
    case QEvent::MouseButtonRelease:
        // The press must have started on this box; releases that belong to presses elsewhere in
        // the window are ignored.
        if (m_pressing && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            pressEnded(m_pressIsTap);
        break;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // The end of a touch closes the press here without counting it as a tap.
        if (m_pressing)
            pressEnded(false);
        break;
    default:
        break;
    }
    return false;
}

void TooltipBox::pressEnded(bool tap)
{
    m_pressing = false;
    m_longPressTimer.stop();
    m_pressIsTap = false;
    // The countdown starts on release, not when the tooltip appears, so it stays up for as long as
    // the press is held.
    if (m_longPressShown && isShowing()) {
        // Shown by a long press (or a tap): it stays for the show duration.
        m_hideTimer.start(m_tooltip.showMs);
        return;
    }
    if (tap && m_tooltip.triggerMode == TooltipTriggerMode::tap) {
        show();
        // Asks whether it is really visible, because show() does nothing without a message, a
        // window or a visible box.
        m_longPressShown = isShowing();
        if (m_longPressShown)
            m_hideTimer.start(m_tooltip.showMs);
    }
}

void TooltipBox::longPressed()
{
    // The release that follows a long press must not count as a tap.
    m_pressIsTap = false;
    // Checked again because the tooltip may have been given another trigger mode while the timer
    // was running.
    if (m_tooltip.triggerMode != TooltipTriggerMode::longPress)
        return;
    // A countdown left from hovering or an earlier press would otherwise close the tooltip during
    // this one.
    m_hideTimer.stop();
    show();
    m_longPressShown = isShowing();
}

void TooltipBox::show()
{
    // Checked here rather than by the callers, since a timer can fire after the message was
    // cleared.
    if (m_tooltip.message.isEmpty() || !window() || !isVisible())
        return;
    if (!m_popup) {
        QQuickItem* text = m_services.createVisual(QStringLiteral("PlainText"));
        // The callback hides the popup instead of deleting it, so the popup survives its own mouse
        // handler.
        m_popup = new TooltipPopup(text, [this] {
            m_longPressShown = false;
            m_hideTimer.stop();
            hide();
        });
    }
    QQuickItem* overlay = window()->contentItem();
    // The popup is reused, so it must follow the box if that has moved to another window.
    if (m_popup->parentItem() != overlay)
        m_popup->setParentItem(overlay);
    // Placed before it becomes visible, so that it does not show up at its previous position or
    // size.
    placePopup();
    m_popup->setVisible(true);
}

void TooltipBox::hide()
{
    // Only hidden, so the next show() can reuse the popup and its text item. The press flag is
    // left to the callers.
    if (m_popup)
        m_popup->setVisible(false);
}

void TooltipBox::placePopup()
{
    if (!m_popup || !m_popup->parentItem())
        return;
    QQuickItem* overlay = m_popup->parentItem();
    // The target is the centre of the box: one of 100 by 40 at (200, 300) gives (250, 320). Going
    // through scene coordinates takes the transforms between the box and the overlay into account.
    const QPointF target = overlay->mapFromScene(mapToScene(QPointF(width() / 2, height() / 2)));
    m_popup->present(m_tooltip, overlay->size(), target);
}

} // namespace zarn
