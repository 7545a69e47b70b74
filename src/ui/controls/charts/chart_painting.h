#pragma once
// Drawing pieces the charts share: record lines, dash patterns, point markers and tooltip lines.

#include <QtCore/QPointF>
#include <QtGui/QPen>

#include "decode/chart_data.h"
#include "ui/controls/charts/chart_tooltip.h"

class QPainter;

namespace zarn {

// Dash and gap lengths in pixels as the pen's pattern (in units of its width).
void setChartDashes(QPen& pen, const std::vector<int>& pattern);
// A line of `line` from `from` to `to`; horizontal and vertical lines sit on whole pixels so
// that thin ones stay crisp.
void drawChartLine(QPainter& painter, const ChartLine& line, QPointF from, QPointF to);
// A marker at `at`; its absent colours are the point colour and the stroke colour.
void paintChartDot(QPainter& painter, const ChartDotPainter& dot, QPointF at, Color pointColor,
                   Color strokeColor);
// A tooltip line of `text` in `base` merged with its own style, coloured `fallback` unless its
// own style gives a colour. A fallback that would hardly show on `background` (contrast below
// 3:1) gives way to white or black, whichever reads better there.
ChartTooltipLine chartTooltipLine(const TextStyle& base, const ChartTooltipText& text,
                                  Color fallback, Color background);
// The contrast ratio of two opaque colours (1 to 21).
double chartContrast(Color a, Color b);

} // namespace zarn
