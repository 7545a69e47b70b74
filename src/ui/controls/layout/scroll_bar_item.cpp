#include "ui/controls/layout/scroll_bar_item.h"

#include <algorithm>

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

QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

} // namespace

ScrollBarItem::ScrollBarItem(ScrollBarTarget& target, QQuickItem* parent)
    : QQuickPaintedItem(parent), m_target(target)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setZ(1);
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(kFadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_opacity = v.toReal();
        update();
    });
    m_fadeTimer = new QTimer(this);
    m_fadeTimer->setSingleShot(true);
    m_fadeTimer->setInterval(kTimeToFadeMs);
    connect(m_fadeTimer, &QTimer::timeout, this, [this] {
        if (!m_hovered && !m_dragging)
            setShown(false);
    });
}

void ScrollBarItem::setStyle(const ScrollBarStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    setShown(style.thumbAlwaysVisible);
    update();
}

void ScrollBarItem::setMetrics(const ScrollBarMetrics& metrics)
{
    if (metrics == m_metrics)
        return;
    m_metrics = metrics;
    update();
}

void ScrollBarItem::setOrientation(Qt::Orientation orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    update();
}

void ScrollBarItem::setOnLeadingEdge(bool leading)
{
    if (leading == m_leading)
        return;
    m_leading = leading;
    update();
}

void ScrollBarItem::setShown(bool shown)
{
    const qreal target = shown ? 1.0 : 0.0;
    if (m_style.thumbAlwaysVisible) {
        m_fade->stop();
        m_opacity = 1;
        update();
        return;
    }
    if (qFuzzyCompare(m_opacity + 1, target + 1) && m_fade->state() != QAbstractAnimation::Running)
        return;
    m_fade->stop();
    if (shown) {
        m_opacity = 1;
        update();
        return;
    }
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(target);
    m_fade->start();
}

void ScrollBarItem::showForAWhile()
{
    if (m_style.thumbAlwaysVisible)
        return;
    setShown(true);
    m_fadeTimer->start();
}

qreal ScrollBarItem::thickness() const
{
    if (m_style.thickness <= 0)
        return 0;
    return m_hovered && m_style.trackVisible && m_style.thumbAlwaysVisible ? kHoveredThickness
                                                                          : m_style.thickness;
}

QRectF ScrollBarItem::thumbRect() const
{
    const qreal max = m_metrics.maxOffset();
    const qreal viewport = m_metrics.viewportExtent;
    const qreal content = m_metrics.contentExtent;
    const qreal t = thickness();
    if (max <= 0 || viewport <= 0 || content <= 0 || t <= 0)
        return {};
    const qreal track = vertical() ? height() : width();
    if (track <= 0)
        return {};
    const qreal length =
        std::clamp(track * viewport / content, std::min(kMinThumbLength, track), track);
    const qreal start = (track - length) * std::clamp(m_metrics.offset / max, 0.0, 1.0);
    if (!vertical())
        return QRectF(start, height() - kCrossAxisMargin - t, length, t);
    const qreal across = m_leading ? kCrossAxisMargin : width() - kCrossAxisMargin - t;
    return QRectF(across, start, t, length);
}

void ScrollBarItem::paint(QPainter* painter)
{
    if (m_opacity <= 0)
        return;
    const QRectF thumb = thumbRect();
    if (thumb.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(m_opacity);
    if (m_hovered && m_style.trackVisible && m_style.thumbAlwaysVisible) {
        const QRectF track = vertical() ? QRectF(thumb.left(), 0, thumb.width(), height())
                                        : QRectF(0, thumb.top(), width(), thumb.height());
        painter->fillRect(track, withOpacity(m_style.onSurface, kTrackHoveredOpacity));
        painter->setPen(QPen(m_style.outline, 1));
        // The border runs along the side that faces the content.
        if (!vertical())
            painter->drawLine(track.topLeft(), track.topRight());
        else if (m_leading)
            painter->drawLine(track.topRight(), track.bottomRight());
        else
            painter->drawLine(track.topLeft(), track.bottomLeft());
    }
    const qreal opacity = m_dragging  ? kThumbDraggedOpacity
                          : m_hovered ? kThumbHoveredOpacity
                                      : kThumbOpacity;
    painter->setPen(Qt::NoPen);
    painter->setBrush(withOpacity(m_style.onSurface, opacity));
    const qreal radius = std::min(kRadius, std::min(thumb.width(), thumb.height()) / 2);
    painter->drawRoundedRect(thumb, radius, radius);
}

bool ScrollBarItem::contains(const QPointF& point) const
{
    if (m_opacity <= 0 || thumbRect().isEmpty())
        return false;
    if (point.x() < 0 || point.y() < 0 || point.x() > width() || point.y() > height())
        return false;
    const qreal strip = kHoveredThickness + kCrossAxisMargin;
    if (!vertical())
        return point.y() >= height() - strip;
    return m_leading ? point.x() <= strip : point.x() >= width() - strip;
}

void ScrollBarItem::hoverEnterEvent(QHoverEvent*)
{
    m_hovered = true;
    setShown(true);
    update();
}

void ScrollBarItem::hoverLeaveEvent(QHoverEvent*)
{
    m_hovered = false;
    update();
    showForAWhile();
}

void ScrollBarItem::mousePressEvent(QMouseEvent* event)
{
    const QRectF thumb = thumbRect();
    const qreal pos = vertical() ? event->position().y() : event->position().x();
    m_pressed = true;
    event->accept();
    m_target.scrollBarPressed();
    if (!thumb.contains(event->position())) {
        // A press on the track pages towards it.
        const qreal thumbStart = vertical() ? thumb.top() : thumb.left();
        m_target.scrollBarPage(pos < thumbStart ? -1 : 1);
        return;
    }
    m_dragging = true;
    m_dragStart = pos;
    m_offsetStart = m_metrics.offset;
    update();
}

void ScrollBarItem::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QRectF thumb = thumbRect();
    const qreal track = vertical() ? height() : width();
    const qreal length = vertical() ? thumb.height() : thumb.width();
    const qreal pos = vertical() ? event->position().y() : event->position().x();
    if (track - length <= 0)
        return;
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

void ScrollBarItem::endPress()
{
    m_dragging = false;
    update();
    if (!m_pressed)
        return;
    m_pressed = false;
    m_target.scrollBarReleased();
}

} // namespace zarn
