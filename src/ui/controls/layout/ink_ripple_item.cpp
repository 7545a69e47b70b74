/*
 * Draws a press ripple with two animations that follow each other. press() restarts the growth,
 * whose values set the radius, and release() lets the fade begin, whose values scale the opacity.
 * The m_released flag joins them: the fade needs both a finished growth and a release, in either
 * order. The end of the fade makes the item inactive and emits faded().
 */
#include "ui/controls/layout/ink_ripple_item.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QPainter>

namespace zarn {

namespace {

constexpr int kGrowMs = 225;
constexpr int kFadeMs = 300;

// The radius at which a circle around the point covers the whole rectangle: for a 40 by 40 box
// pressed at (10, 0) it is the distance to (40, 40), which is 50.
qreal farthestCorner(const QRectF& rect, QPointF point)
{
    qreal best = 0;
    for (const QPointF& corner :
         {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()})
        best = std::max(best, std::hypot(corner.x() - point.x(), corner.y() - point.y()));
    return best;
}

} // namespace

InkRippleItem::InkRippleItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    m_grow.setEasingCurve(QEasingCurve::OutCubic);
    m_grow.setDuration(kGrowMs);
    m_fade.setDuration(kFadeMs);
    m_fade.setStartValue(1.0);
    m_fade.setEndValue(0.0);
    connect(&m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_radius = value.toReal();
        update();
    });
    connect(&m_grow, &QVariantAnimation::finished, this, [this] {
        if (m_released)
            m_fade.start();
    });
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toReal();
        update();
    });
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        // Cleared before the signal, so a receiver of faded() sees isActive() as false.
        m_active = false;
        m_opacity = 0;
        update();
        emit faded();
    });
}

void InkRippleItem::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void InkRippleItem::setShape(const QPainterPath& shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    update();
}

void InkRippleItem::press(QPointF point)
{
    m_grow.stop();
    // A fade left running from the last ripple would end by deactivating the new one.
    m_fade.stop();
    m_center = point;
    m_active = true;
    m_released = false;
    m_opacity = 1;
    m_radius = 0;
    m_grow.setStartValue(0.0);
    m_grow.setEndValue(farthestCorner(QRectF(0, 0, width(), height()), point));
    m_grow.start();
    update();
}

void InkRippleItem::release()
{
    if (!m_active)
        return;
    m_released = true;
    // During growth the finished handler starts the fade instead. A tap released after 50 ms still
    // grows until 225 ms and is gone at about 525 ms.
    if (m_grow.state() != QAbstractAnimation::Running)
        m_fade.start();
}

void InkRippleItem::paint(QPainter* painter)
{
    if (!m_active || m_radius <= 0 || m_opacity <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    if (!m_shape.isEmpty())
        painter->setClipPath(m_shape);
    QColor color = m_color;
    // The fade scales the colour's own alpha: 0.2 at half opacity paints at 0.1.
    color.setAlphaF(color.alphaF() * m_opacity);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawEllipse(m_center, m_radius, m_radius);
}

} // namespace zarn
