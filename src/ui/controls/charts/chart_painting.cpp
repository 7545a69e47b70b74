/*
 * Turns decoded chart records into pens, strokes, markers and tooltip lines. Lines take their
 * dashes from the shared pattern conversion, and tooltip lines use the contrast ratio to decide
 * whether a series colour can be read on the tooltip's background.
 */
#include "ui/controls/charts/chart_painting.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QPainter>

#include "ui/controls/text/text_format.h"

namespace zarn {

void setChartDashes(QPen& pen, const std::vector<int>& pattern)
{
    if (pattern.empty())
        return;
    // Qt counts dashes in pen widths, so the pen needs its final width before this call: the
    // pattern 6, 3 on a pen 2 wide becomes 3, 1.5. The lower bound avoids dividing by zero.
    const qreal width = std::max<qreal>(pen.widthF(), 1e-3);
    QList<qreal> dashes;
    for (int n : pattern)
        dashes.push_back(std::max(n, 0) / width);
    // Qt expects dash and gap pairs, so an odd pattern is repeated once: 5, 2, 1 becomes 5, 2, 1,
    // 5, 2, 1.
    if (dashes.size() % 2)
        dashes.append(dashes);
    pen.setDashPattern(dashes);
}

void drawChartLine(QPainter& painter, const ChartLine& line, QPointF from, QPointF to)
{
    // Written as a negation so that a NaN width is turned away as well.
    if (!(line.width > 0))
        return;
    QPen pen(QColor::fromRgba(line.color), line.width);
    // Qt's default square cap would lengthen each dash and eat into the gaps.
    pen.setCapStyle(Qt::FlatCap);
    setChartDashes(pen, line.dashPattern);
    const double whole = std::round(line.width);
    const bool odd = std::abs(line.width - whole) < 1e-9 && std::fmod(whole, 2.0) == 1.0;
    // An odd width is centred on a half pixel, an even or fractional one on a whole pixel. At
    // 10.3, a width of 1 moves to 10.5 and fills 10 to 11, and a width of 2 moves to 10 and fills
    // 9 to 11.
    const auto snap = [odd](qreal v) { return odd ? std::floor(v) + 0.5 : std::round(v); };
    if (from.x() == to.x())
        from.rx() = to.rx() = snap(from.x());
    if (from.y() == to.y())
        from.ry() = to.ry() = snap(from.y());
    painter.setPen(pen);
    painter.drawLine(from, to);
}

void paintChartDot(QPainter& painter, const ChartDotPainter& dot, QPointF at, Color pointColor,
                   Color strokeColor)
{
    painter.save();
    if (dot.shape == ChartDotShape::cross) {
        // A cross is all stroke, so its fallback is the stroke colour and not the point colour.
        const QColor color = QColor::fromRgba(dot.color.value_or(strokeColor));
        QPen pen(color, dot.strokeWidth);
        painter.setPen(dot.strokeWidth > 0 ? pen : QPen(Qt::NoPen));
        const qreal h = dot.size / 2;
        painter.drawLine(at + QPointF(-h, -h), at + QPointF(h, h));
        painter.drawLine(at + QPointF(-h, h), at + QPointF(h, -h));
        painter.restore();
        return;
    }
    painter.setBrush(QColor::fromRgba(dot.color.value_or(pointColor)));
    if (dot.strokeWidth > 0)
        painter.setPen(QPen(QColor::fromRgba(dot.strokeColor.value_or(strokeColor)), dot.strokeWidth));
    else
        painter.setPen(Qt::NoPen);
    // The size is a radius for the circle but the full side for the square: size 4 draws a circle
    // 8 across and a square 4 across, before the stroke.
    if (dot.shape == ChartDotShape::circle)
        painter.drawEllipse(at, dot.size, dot.size);
    else
        painter.drawRect(QRectF(at - QPointF(dot.size / 2, dot.size / 2), QSizeF(dot.size, dot.size)));
    painter.restore();
}

// Alpha is ignored and the order of the arguments does not matter. White against black gives (1 +
// 0.05) / (0 + 0.05) = 21, and equal colours give 1.
double chartContrast(Color a, Color b)
{
    const auto luminance = [](Color c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colorRed(c)) + 0.7152 * channel(colorGreen(c)) +
               0.0722 * channel(colorBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ChartTooltipLine chartTooltipLine(const TextStyle& base, const ChartTooltipText& text,
                                  Color fallback, Color background)
{
    // Yellow on white has a contrast of about 1.07, so it is replaced; black reaches 21 there
    // against 1 for white and is chosen. Only the fallback is tested: a colour from the text's own
    // style is used as given.
    if (chartContrast(fallback, background) < 3)
        fallback = chartContrast(0xFFFFFFFF, background) >= chartContrast(0xFF000000, background)
                       ? 0xFFFFFFFF
                       : 0xFF000000;
    const TextStyle style = text.style ? base.merge(*text.style) : base;
    ChartTooltipLine line;
    line.text = QString::fromStdString(text.text);
    line.font = textFont(style);
    // The theme's text colour is not the tooltip's: the series or rod colour is.
    line.color = QColor::fromRgba(text.style && text.style->color ? *text.style->color : fallback);
    line.align = text.align;
    return line;
}

} // namespace zarn
