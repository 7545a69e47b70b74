/*
 * Draws a canvas by painting its shapes in list order, behind an optional content child. New
 * shapes drop the cached image and ask for a repaint, and layout gives the paint item the box's
 * final size before reporting it. Painting goes straight onto the item's surface unless a shape
 * needs its own image.
 */
#include "ui/controls/canvas/canvas_box.h"

#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>

namespace zarn {

CanvasPaintItem::CanvasPaintItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void CanvasPaintItem::setShapes(std::shared_ptr<const CanvasShapes> shapes)
{
    m_shapes = std::move(shapes);
    // An empty image differs in size from what paint() wants, so the next cached repaint renders
    // anew.
    m_cache = QImage();
    update();
}

QImage CanvasPaintItem::render(qreal devicePixelRatio) const
{
    const QSizeF size(width(), height());
    QImage image((size * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    if (!m_shapes || image.isNull())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area(QPointF(0, 0), size);
    for (const auto& shape : *m_shapes)
        paintCanvasShape(painter, *shape, area);
    return image;
}

void CanvasPaintItem::paint(QPainter* painter)
{
    if (m_shapes && !needsOwnImage(*m_shapes)) {
        // Straight onto the item's surface.
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
        const QRectF area(QPointF(0, 0), QSizeF(width(), height()));
        for (const auto& shape : *m_shapes)
            paintCanvasShape(*painter, *shape, area);
        return;
    }
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize wanted = (QSizeF(width(), height()) * dpr).toSize();
    // The cache is in device pixels: an item of 100 by 50 at ratio 2 wants 200 by 100. Moving to a
    // screen with another ratio therefore renders again.
    if (m_cache.size() != wanted || m_cache.devicePixelRatio() != dpr)
        m_cache = render(dpr);
    painter->drawImage(QPointF(0, 0), m_cache);
}

CanvasBox::CanvasBox(QQuickItem* parent)
    : layout::SingleChildBox(parent), m_paint(new CanvasPaintItem(this))
{
    // The negative z stacks the drawing below siblings at the default z, such as the content.
    m_paint->setZ(-1);
}

void CanvasBox::setShapes(std::shared_ptr<const CanvasShapes> shapes)
{
    m_paint->setShapes(std::move(shapes));
}

QSizeF CanvasBox::performLayout(const layout::BoxConstraints& constraints)
{
    const QSizeF size = constraints.constrain(SingleChildBox::performLayout(constraints));
    m_paint->setSize(size);
    if (onSize)
        onSize(size);
    return size;
}

} // namespace zarn
