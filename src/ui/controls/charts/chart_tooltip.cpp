/*
 * Measures, places and paints a rounded box of wrapped text lines. Placement and painting both
 * measure a line through lineSize with the style's maximum width, so the height reserved for the
 * box matches the steps painting takes down it. Nothing is kept between the two calls, so the
 * caller must pass the same style and lines to both.
 */
#include "ui/controls/charts/chart_tooltip.h"

#include <algorithm>

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace zarn {

namespace {

int alignFlags(TextAlign align)
{
    switch (align) {
    case TextAlign::left:
    case TextAlign::start:
        return Qt::AlignLeft;
    case TextAlign::right:
    case TextAlign::end:
        return Qt::AlignRight;
    case TextAlign::justify:
        return Qt::AlignJustify;
    case TextAlign::center:
        break;
    }
    return Qt::AlignHCenter;
}

QSizeF lineSize(const ChartTooltipLine& line, qreal maxWidth)
{
    const QFontMetricsF metrics(line.font);
    // The height of 1e6 leaves wrapped text room to grow, and the floor of 1 keeps a zero or
    // negative maximum width from giving an empty rectangle.
    const QRectF bound = metrics.boundingRect(QRectF(0, 0, std::max<qreal>(maxWidth, 1), 1e6),
                                              Qt::TextWordWrap | alignFlags(line.align), line.text);
    return bound.size();
}

QSizeF contentSize(const ChartTooltipStyle& style, const std::vector<ChartTooltipLine>& lines)
{
    qreal width = 0, height = 0;
    // Lines stack, so 40x12 and 60x14 need 60x26.
    for (const ChartTooltipLine& line : lines) {
        const QSizeF size = lineSize(line, style.maxContentWidth);
        width = std::max(width, size.width());
        height += size.height();
    }
    return {width, height};
}

} // namespace

QRectF chartTooltipRect(const ChartTooltipStyle& style, const std::vector<ChartTooltipLine>& lines,
                        QPointF anchor, const QRectF& area, const QRectF& bounds)
{
    const QSizeF content = contentSize(style, lines);
    const QSizeF size(content.width() + style.padding.left + style.padding.right,
                      content.height() + style.padding.top + style.padding.bottom);
    // With an anchor at (100, 50), a 76x28 box, margin 10 and no offset, x is 62, above is 12 and
    // below is 60.
    qreal x = anchor.x() + style.horizontalOffset - size.width() / 2;
    const qreal above = anchor.y() - style.margin - size.height();
    const qreal below = anchor.y() + style.margin;
    qreal y = above;
    if (style.direction == ChartTooltipDirection::bottom ||
        (style.direction == ChartTooltipDirection::automatic && above < area.top()))
        y = below;
    if (style.showOnTopOfChartBoxArea)
        y = area.top();
    // The inner max keeps clamp's upper limit from falling under its lower one when the box is
    // wider than the area; the left edge then wins.
    if (style.fitInsideHorizontally)
        x = std::clamp(x, area.left(), std::max(area.left(), area.right() - size.width()));
    if (style.fitInsideVertically)
        y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() - size.height()));
    // Whatever the placement, the tooltip stays where the chart can paint it.
    if (!bounds.isNull()) {
        x = std::clamp(x, bounds.left(), std::max(bounds.left(), bounds.right() - size.width()));
        y = std::clamp(y, bounds.top(), std::max(bounds.top(), bounds.bottom() - size.height()));
    }
    return QRectF(QPointF(x, y), size);
}

void paintChartTooltip(QPainter& painter, const ChartTooltipStyle& style,
                       const std::vector<ChartTooltipLine>& lines, const QRectF& box)
{
    if (lines.empty())
        return;
    painter.save();
    // Turns about the centre of the box, so everything below can keep using unrotated coordinates.
    if (style.rotateAngle != 0) {
        painter.translate(box.center());
        painter.rotate(style.rotateAngle);
        painter.translate(-box.center());
    }
    QPainterPath shape;
    shape.addRoundedRect(box, style.roundedRadius, style.roundedRadius);
    painter.fillPath(shape, QColor::fromRgba(style.background));
    if (style.border && style.border->style != BorderStyle::none && style.border->width > 0) {
        painter.setPen(QPen(QColor::fromRgba(style.border->color), style.border->width));
        painter.drawPath(shape);
    }
    // Each line gets the full inner width, so a short one aligns against the widest.
    const qreal width = box.width() - style.padding.left - style.padding.right;
    qreal y = box.top() + style.padding.top;
    for (const ChartTooltipLine& line : lines) {
        // Repeats the measurement behind the box's height, so the last line ends at the bottom
        // padding.
        const QSizeF size = lineSize(line, style.maxContentWidth);
        painter.setFont(line.font);
        painter.setPen(line.color);
        painter.drawText(QRectF(box.left() + style.padding.left, y, width, size.height()),
                         Qt::TextWordWrap | alignFlags(line.align), line.text);
        y += size.height();
    }
    painter.restore();
}

} // namespace zarn
