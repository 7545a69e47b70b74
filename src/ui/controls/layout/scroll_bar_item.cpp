/*
 * Paints a scroll bar over a scrolled area and turns pointer input into calls on a
 * `ScrollBarTarget`. Colours, thickness and visibility are not stored but resolved from the style
 * and the hovered and dragged flags each time `look` is needed, and painting, hit testing and
 * dragging share the geometry derived from it. The bar does not scroll by itself: presses and
 * drags go to the target, and the thumb moves when `setMetrics` brings a new offset. Opacity is
 * separate state, driven by a fade animation and a single-shot timer.
 */
#include "ui/controls/layout/scroll_bar_item.h"

#include <algorithm>
#include <cmath>

#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace zarn {

namespace {

// Material 3 scrollbar: the thumb in the on-surface colour at 30 % (50 % hovered, 60 % dragged),
// rounded by 8, at least 48 long, 2 from the edge; a hovered visible track at 4 % with an
// outline border, 12 thick.
constexpr qreal kThumbOpacity = 0.30;
constexpr qreal kThumbHoveredOpacity = 0.50;
constexpr qreal kThumbDraggedOpacity = 0.60;
constexpr qreal kTrackHoveredOpacity = 0.04;
constexpr qreal kHoveredThickness = 12;
constexpr qreal kRadius = 8;
constexpr qreal kMinThumbLength = 48;
constexpr qreal kCrossAxisMargin = 2;

// Scales the alpha the colour already has: 0.5 at an opacity of 0.3 becomes 0.15.
QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

QColor toQColor(Color c)
{
    return QColor(colorRed(c), colorGreen(c), colorBlue(c), colorAlpha(c));
}

// A property that is not set and one without a value for these states look the same to the caller,
// which then uses its default.
template <typename T> std::optional<T> resolved(const StateProp<T>& property, WidgetStates states)
{
    return property ? property->resolve(states) : std::nullopt;
}

// A length from the theme when it is a usable one (finite, not negative), else `fallback`.
qreal lengthOr(std::optional<double> value, qreal fallback)
{
    return value && std::isfinite(*value) && *value >= 0 ? *value : fallback;
}

} // namespace

// The order matters: the default for showing the track needs the thumb's visibility, and the
// default thickness needs to know whether the track is shown.
ScrollBarLook scrollBarLook(const ScrollBarStyle& style, WidgetStates states)
{
    const ScrollbarTheme& theme = style.theme;
    const bool hovered = states.contains(WidgetState::hovered);
    const bool dragged = states.contains(WidgetState::dragged);
    ScrollBarLook out;
    out.thumbAlwaysVisible =
        resolved(theme.thumbVisibility, states).value_or(style.thumbAlwaysVisible);
    out.trackShown = style.trackVisible &&
                     resolved(theme.trackVisibility, states)
                         .value_or(hovered && out.thumbAlwaysVisible);
    // A style thickness of 0 or less skips both the theme's thickness and the widening on hover.
    if (style.thickness > 0) {
        out.thickness = lengthOr(resolved(theme.thickness, states),
                               hovered && out.trackShown ? kHoveredThickness : style.thickness);
    }
    // A theme colour is used as it is, without the state opacities. In the default, dragged is
    // tested first and so wins when the bar is hovered as well.
    if (auto color = resolved(theme.thumbColor, states))
        out.thumbColor = toQColor(*color);
    else
        out.thumbColor = withOpacity(style.onSurface, dragged   ? kThumbDraggedOpacity
                                                      : hovered ? kThumbHoveredOpacity
                                                                : kThumbOpacity);
    if (auto color = resolved(theme.trackColor, states))
        out.trackColor = toQColor(*color);
    else
        out.trackColor = withOpacity(style.onSurface, kTrackHoveredOpacity);
    if (auto color = resolved(theme.trackBorderColor, states))
        out.trackBorderColor = toQColor(*color);
    else
        out.trackBorderColor = style.outline;
    out.radius = lengthOr(theme.radius, kRadius);
    out.crossAxisMargin = lengthOr(theme.crossAxisMargin, kCrossAxisMargin);
    out.mainAxisMargin = lengthOr(theme.mainAxisMargin, 0);
    out.minThumbLength = lengthOr(theme.minThumbLength, kMinThumbLength);
    out.interactive = theme.interactive.value_or(true);
    return out;
}

ScrollBarItem::ScrollBarItem(ScrollBarTarget& target, QQuickItem* parent)
    : QQuickPaintedItem(parent), m_target(target)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setFlag(ItemHasContents, false); // until it shows a thumb
    setZ(1);
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(kFadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_opacity = v.toReal();
        refresh();
    });
    m_fadeTimer = new QTimer(this);
    m_fadeTimer->setSingleShot(true);
    m_fadeTimer->setInterval(kTimeToFadeMs);
    connect(m_fadeTimer, &QTimer::timeout, this, [this] {
        // A bar under the pointer or being dragged stays when the time runs out. The timer fires
        // once per start, so `hoverLeaveEvent` starts it again.
        if (!m_hovered && !m_dragging)
            setShown(false);
    });
}


void ScrollBarItem::setStyle(const ScrollBarStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    if (!look().interactive && (m_hovered || m_pressed)) {
        // The bar no longer takes the pointer: what it was doing with it ends.
        const bool pressed = m_pressed;
        m_hovered = false;
        // `endPress` clears `m_pressed`, hence the copy above. It runs before the ungrab so that
        // the `mouseUngrabEvent` that follows finds no press and the target hears of the release
        // once.
        endPress();
        if (pressed)
            ungrabMouse();
    }
    setShown(look().thumbAlwaysVisible);
    refresh();
}

// New metrics move and resize the thumb but do not bring a faded bar back; `showForAWhile` does
// that.
void ScrollBarItem::setMetrics(const ScrollBarMetrics& metrics)
{
    if (metrics == m_metrics)
        return;
    m_metrics = metrics;
    refresh();
}

void ScrollBarItem::setOrientation(Qt::Orientation orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    refresh();
}

void ScrollBarItem::setOnLeadingEdge(bool leading)
{
    if (leading == m_leading)
        return;
    m_leading = leading;
    refresh();
}

WidgetStates ScrollBarItem::states() const
{
    return WidgetStates()
        .with(WidgetState::hovered, m_hovered)
        .with(WidgetState::dragged, m_dragging);
}

// Showing is immediate and only hiding is animated. A bar whose look is always visible goes to
// full opacity even when asked to hide.
void ScrollBarItem::setShown(bool shown)
{
    const qreal target = shown ? 1.0 : 0.0;
    if (look().thumbAlwaysVisible) {
        m_fade->stop();
        m_opacity = 1;
        refresh();
        return;
    }
    // `qFuzzyCompare` is unreliable near 0, so both sides are shifted by 1. The running check
    // matters when a fade-out has just begun: the opacity is still 1, but the fade has to be
    // stopped.
    if (qFuzzyCompare(m_opacity + 1, target + 1) && m_fade->state() != QAbstractAnimation::Running)
        return;
    m_fade->stop();
    if (shown) {
        m_opacity = 1;
        refresh();
        return;
    }
    // Starts from the current opacity, so a fade interrupted at 0.4 goes on from there without a
    // jump.
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(target);
    m_fade->start();
}

void ScrollBarItem::showForAWhile()
{
    if (look().thumbAlwaysVisible)
        return;
    setShown(true);
    // Starting a running timer restarts it, so repeated calls keep pushing the fade back.
    m_fadeTimer->start();
}

// A theme can make the thumb permanent in some states only, for example while hovered. Callers
// therefore read `look().thumbAlwaysVisible` before they change a flag and pass it in; when the
// permanence ends with the state, the bar lingers and then fades.
void ScrollBarItem::statesChanged(bool wasAlwaysVisible)
{
    const bool always = look().thumbAlwaysVisible;
    if (always)
        setShown(true);
    else if (wasAlwaysVisible && !m_hovered && !m_dragging)
        showForAWhile();
    refresh();
}

qreal ScrollBarItem::thickness() const
{
    return look().thickness;
}

qreal ScrollBarItem::trackStart(const ScrollBarLook& look) const
{
    const qreal extent = vertical() ? height() : width();
    // The margin is capped at half the extent: a margin of 8 in an extent of 10 becomes 5 and
    // leaves a track of length 0, not a negative one.
    return std::min(look.mainAxisMargin, extent / 2);
}

qreal ScrollBarItem::trackLength(const ScrollBarLook& look) const
{
    const qreal extent = vertical() ? height() : width();
    return std::max<qreal>(0, extent - 2 * trackStart(look));
}

QRectF ScrollBarItem::thumbRect() const
{
    return thumbRect(look());
}

// An empty rectangle means there is nothing to show or grab, as when the content fits the
// viewport; painting, hit testing and `refresh` all rely on that.
QRectF ScrollBarItem::thumbRect(const ScrollBarLook& look) const
{
    const qreal max = m_metrics.maxOffset();
    const qreal viewport = m_metrics.viewportExtent;
    const qreal content = m_metrics.contentExtent;
    const qreal t = look.thickness;
    if (max <= 0 || viewport <= 0 || content <= 0 || t <= 0)
        return {};
    const qreal track = trackLength(look);
    if (track <= 0)
        return {};
    // The thumb takes the viewport's share of the track: with 400 for both, content of 1600 gives
    // 100, and content of 8000 gives 20, raised to a minimum of 48. Capping that minimum at the
    // track keeps the bounds of `std::clamp` in order, which it requires.
    const qreal length =
        std::clamp(track * viewport / content, std::min(look.minThumbLength, track), track);
    // Clamping the fraction keeps the thumb on the track when the offset runs past either end.
    const qreal start = trackStart(look) +
                        (track - length) * std::clamp(m_metrics.offset / max, 0.0, 1.0);
    const qreal margin = look.crossAxisMargin;
    if (!vertical())
        return QRectF(start, height() - margin - t, length, t);
    const qreal across = m_leading ? margin : width() - margin - t;
    return QRectF(across, start, t, length);
}

void ScrollBarItem::paint(QPainter* painter)
{
    if (m_opacity <= 0)
        return;
    const ScrollBarLook look = this->look();
    const QRectF thumb = thumbRect(look);
    if (thumb.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(m_opacity);
    if (look.trackShown) {
        const qreal start = trackStart(look);
        const qreal length = trackLength(look);
        const QRectF track = vertical() ? QRectF(thumb.left(), start, thumb.width(), length)
                                        : QRectF(start, thumb.top(), length, thumb.height());
        painter->fillRect(track, look.trackColor);
        painter->setPen(QPen(look.trackBorderColor, 1));
        // The border runs along the side that faces the content.
        if (!vertical())
            painter->drawLine(track.topLeft(), track.topRight());
        else if (m_leading)
            painter->drawLine(track.topRight(), track.bottomRight());
        else
            painter->drawLine(track.topLeft(), track.bottomLeft());
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(look.thumbColor);
    // At most half the shorter side: a thumb 4 thick gets a radius of 2 even when the look asks
    // for 8.
    const qreal radius = std::min(look.radius, std::min(thumb.width(), thumb.height()) / 2);
    painter->drawRoundedRect(thumb, radius, radius);
}

// The item covers the scrolled area, so this limits the pointer to a strip along the edge. A bar
// that is faded out, not interactive or without a thumb takes no pointer at all.
bool ScrollBarItem::contains(const QPointF& point) const
{
    const ScrollBarLook look = this->look();
    if (!look.interactive || m_opacity <= 0 || thumbRect(look).isEmpty())
        return false;
    if (point.x() < 0 || point.y() < 0 || point.x() > width() || point.y() > height())
        return false;
    // The strip a hovered bar covers, so that widening under the pointer never loses it.
    const WidgetStates hovered = states().with(WidgetState::hovered, true);
    // With a margin of 2 and a thickness of 8 that grows to 12 on hover, the strip is 14 wide from
    // the start.
    const qreal strip = look.crossAxisMargin +
                        std::max({kHoveredThickness, look.thickness,
                                  scrollBarLook(m_style, hovered).thickness});
    if (!vertical())
        return point.y() >= height() - strip;
    return m_leading ? point.x() <= strip : point.x() >= width() - strip;
}

void ScrollBarItem::hoverEnterEvent(QHoverEvent*)
{
    const bool was = look().thumbAlwaysVisible;
    m_hovered = true;
    setShown(true);
    statesChanged(was);
}

void ScrollBarItem::hoverLeaveEvent(QHoverEvent*)
{
    const bool was = look().thumbAlwaysVisible;
    m_hovered = false;
    statesChanged(was);
    // Does nothing for a bar that is still always visible; otherwise the countdown to the fade
    // starts here.
    showForAWhile();
}

void ScrollBarItem::mousePressEvent(QMouseEvent* event)
{
    if (!look().interactive) {
        event->ignore();
        return;
    }
    const QRectF thumb = thumbRect();
    const qreal pos = vertical() ? event->position().y() : event->position().x();
    // Set for track presses as well as for drags, so that `endPress` reports a release for every
    // press announced to the target.
    m_pressed = true;
    event->accept();
    m_target.scrollBarPressed();
    if (!thumb.contains(event->position())) {
        // A press on the track pages towards it.
        const qreal thumbStart = vertical() ? thumb.top() : thumb.left();
        m_target.scrollBarPage(pos < thumbStart ? -1 : 1);
        // `m_dragging` stays false, so moving the mouse after a press on the track does nothing.
        return;
    }
    const bool was = look().thumbAlwaysVisible;
    m_dragging = true;
    // The drag is measured from these two values and not from move to move, so rounding does not
    // add up and the thumb keeps its place under the pointer.
    m_dragStart = pos;
    m_offsetStart = m_metrics.offset;
    statesChanged(was);
}

void ScrollBarItem::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const ScrollBarLook look = this->look();
    const QRectF thumb = thumbRect(look);
    const qreal track = trackLength(look);
    const qreal length = vertical() ? thumb.height() : thumb.width();
    const qreal pos = vertical() ? event->position().y() : event->position().x();
    // A thumb as long as its track has no room to travel, and the division below would be by zero.
    if (track - length <= 0)
        return;
    // Scales thumb travel to content travel: with a track of 400, a thumb of 100 and a maximum
    // offset of 1200, moving 30 pixels scrolls by 120. The result is not clamped here, so the
    // target can receive an offset outside the range.
    m_target.scrollBarDragTo(m_offsetStart +
                             (pos - m_dragStart) * m_metrics.maxOffset() / (track - length));
}

void ScrollBarItem::mouseReleaseEvent(QMouseEvent*)
{
    endPress();
}

void ScrollBarItem::mouseUngrabEvent()
{
    // The press was taken away (the window lost the mouse, the bar hid): it ends here.
    endPress();
}

void ScrollBarItem::refresh()
{
    // The bar covers the whole scrolled area: it keeps a texture of that size only while it
    // draws something, so that a bar with nothing to scroll (in an area as tall as its content)
    // or faded out costs no memory.
    setFlag(ItemHasContents, m_opacity > 0 && !thumbRect().isEmpty());
    update();
}

void ScrollBarItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The length of the track and the place of the thumb follow from the item's size, so whether
    // there is anything to draw is decided again.
    refresh();
}

// Reached from a release, from a lost grab and from `setStyle`, possibly more than once for one
// press; the two flags make a repeated call harmless to the target.
void ScrollBarItem::endPress()
{
    if (m_dragging) {
        const bool was = look().thumbAlwaysVisible;
        // Cleared before `statesChanged`, which has to resolve the look without the dragged state.
        m_dragging = false;
        statesChanged(was);
    }
    refresh();
    if (!m_pressed)
        return;
    // Cleared before the target is called, so that a call coming back into the bar finds the press
    // already over.
    m_pressed = false;
    m_target.scrollBarReleased();
}

} // namespace zarn
