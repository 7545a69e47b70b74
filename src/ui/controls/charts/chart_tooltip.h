#pragma once
// The tooltip of a chart: lines of text in a rounded box near the point or rod it belongs to.

#include <vector>

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>

#include "decode/chart_data.h"

class QPainter;

namespace zarn {

struct ChartTooltipLine {
    QString text;
    QFont font;
    QColor color;
    TextAlign align = TextAlign::center;
};

// The box of a tooltip for `anchor` (the highest point it speaks for): centred over it (shifted
// by the style's horizontal offset), its margin above it (below when the direction says so, or
// when "auto" finds no room above), kept inside `area` where the style asks and always inside
// `bounds` (the chart's box), where it can be painted.
QRectF chartTooltipRect(const ChartTooltipStyle& style, const std::vector<ChartTooltipLine>& lines,
                        QPointF anchor, const QRectF& area, const QRectF& bounds);
// Paints the tooltip in `box` (from chartTooltipRect).
void paintChartTooltip(QPainter& painter, const ChartTooltipStyle& style,
                       const std::vector<ChartTooltipLine>& lines, const QRectF& box);

} // namespace zarn
