/*
 * Lays out and paints what surrounds the data of a chart with axes, and maps values to pixels and
 * back. setFrame stores the axes and the look, and layoutChart subtracts the axis bands from the
 * item to get the plot, on which the mappings, labels, grid and border then depend. Subclasses
 * supply xRange and yRange, and these are read afresh on each mapping, so a range that changes
 * during a transition carries everything along. Grid lines and numbers take their values from the
 * same functions and baselines, so they line up when they use the same interval.
 */
#include "ui/controls/charts/chart_axes.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include "core/debug_log.h"
#include "theme/theme.h"
#include "ui/controls/charts/chart_painting.h"
#include "ui/controls/text/text_format.h"

namespace zarn {

namespace {

// Room between a label and the plot.
constexpr qreal kLabelGap = 4;

QColor roleColor(const std::optional<Color>& color, Color fallback)
{
    return QColor::fromRgba(color.value_or(fallback));
}

// Compares in steps, with a tolerance, because division is inexact: 0.3 / 0.1 gives slightly less
// than 3 and still has to count as on the interval.
bool onInterval(double value, double interval)
{
    const double steps = value / interval;
    return std::abs(steps - std::round(steps)) < 1e-6;
}

} // namespace

ChartLook chartLook(const Theme& theme)
{
    const ColorScheme& s = theme.colorScheme;
    ChartLook look;
    look.gridColor = roleColor(s.outlineVariant, 0xFFCAC4D0);
    look.labelColor = roleColor(s.onSurfaceVariant, 0xFF49454F);
    look.labelFont = textFont(theme.textTheme.bodySmall);
    look.tooltipText = theme.textTheme.labelLarge;
    look.tooltipText.fontWeight = 700;
    // The order of the roles is the order in which series and rods receive their colours. Roles
    // the theme leaves unset are skipped, so later ones move up.
    for (const auto& role : {s.primary, s.tertiary, s.secondary, s.error, s.outline, s.inversePrimary})
        if (role)
            look.palette.push_back(*role);
    look.rodBackground = s.surfaceContainerHighest.value_or(0xFFE6E0E9);
    // Users of the palette index it modulo its size, so it must hold at least one colour.
    if (look.palette.empty())
        look.palette.push_back(0xFF6750A4);
    return look;
}

// A fixed end wins over the data, and without finite data the defaults are 0 and 1. With only a
// minimum of 5 and no data, the range is 5 to 6.
ChartRange chartRange(std::optional<double> min, std::optional<double> max, double dataMin,
                      double dataMax, const char* what)
{
    const bool haveData = std::isfinite(dataMin) && std::isfinite(dataMax);
    ChartRange range;
    range.min = min ? *min : haveData ? dataMin : 0.0;
    range.max = max ? *max : haveData ? dataMax : (min ? *min + 1 : 1.0);
    // A single fixed end can also end up on the wrong side: a minimum of 10 over data reaching 4
    // gives 4 to 10. That is swapped silently; only two fixed ends are logged.
    if (range.min > range.max) {
        if (min && max)
            debugLog("Chart ", what, ": minimum ", *min, " above maximum ", *max, ", swapped");
        std::swap(range.min, range.max);
    }
    // The mappings divide by the span, so equal ends are widened. Data at 3 alone gives 2 to 4, a
    // minimum fixed at 3 gives 3 to 4, and with both ends fixed at 3 the maximum is applied last
    // and gives 2 to 3. A span that is not finite is replaced in the same way.
    if (range.max - range.min <= 0 || !std::isfinite(range.max - range.min)) {
        const double centre = std::isfinite(range.min) ? range.min : 0.0;
        range = {centre - 1, centre + 1};
        if (min)
            range.min = *min, range.max = std::max(range.max, *min + 1);
        if (max)
            range.max = *max, range.min = std::min(range.min, *max - 1);
    }
    return range;
}

std::vector<double> chartAxisValues(ChartRange range, double interval, double origin, int maxCount)
{
    std::vector<double> values;
    // The negated comparisons also reject NaN, for which a plain test for zero or less would be
    // false.
    if (!(interval > 0) || !std::isfinite(interval) || !(range.span() >= 0) || !std::isfinite(origin))
        return values;
    // Works in whole steps from the origin. For a range of 1 to 10 and an interval of 4 from zero,
    // the steps run from 1 to 2 and give 4 and 8. The small tolerance keeps a value that sits on
    // an end of the range despite rounding.
    const double first = std::ceil((range.min - origin) / interval - 1e-9);
    const double last = std::floor((range.max - origin) / interval + 1e-9);
    if (!std::isfinite(first) || !std::isfinite(last) || last - first + 1 > maxCount)
        return values;
    // Each value is computed from its step number rather than by repeated adding, so rounding
    // errors do not build up along the axis.
    for (double k = first; k <= last; ++k)
        values.push_back(origin + k * interval);
    return values;
}

// Takes the smallest round step that is at least the raw one. For a span of 87 over 200 pixels
// with 40 wanted between values, 5 intervals fit, the raw step is 17.4, the magnitude is 10 and
// the result is 20.
double niceChartInterval(ChartRange range, double pixels, double minSpacing)
{
    const double span = range.span();
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    // At least one interval is assumed, so a plot smaller than the spacing, or of no size at all,
    // still gets a usable step.
    const double count = std::max(1.0, std::floor(pixels / std::max(minSpacing, 1.0)));
    const double raw = span / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double step : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (step * magnitude >= raw * (1 - 1e-9))
            return step * magnitude;
    return 10 * magnitude;
}

QString chartAxisText(double value, double interval)
{
    if (interval > 0 && std::isfinite(interval))
        value = std::round(value / interval) * interval;
    // Rounding a tiny negative value gives minus zero, which would be written as "-0".
    if (std::abs(value) < interval * 1e-9)
        value = 0;
    // Twelve significant digits hide binary noise: 0.30000000000000004 is written as 0.3.
    return QString::number(value, 'g', 12);
}

AxisChartItem::AxisChartItem(QQuickItem* parent) : ChartItem(parent) {}

// The layout is redone here and not just on a resize, because the bands depend on the axes just
// stored. Both members must be set before layoutChart reads them.
void AxisChartItem::setFrame(const AxisChartData& frame, const ChartLook& look)
{
    m_frame = frame;
    m_look = look;
    layoutChart(QSizeF(width(), height()));
    update();
}

const ChartAxis& AxisChartItem::axis(ChartSide side) const
{
    switch (side) {
    case ChartSide::left:
        return m_frame.axes.left;
    case ChartSide::top:
        return m_frame.axes.top;
    case ChartSide::right:
        return m_frame.axes.right;
    case ChartSide::bottom:
        break;
    }
    return m_frame.axes.bottom;
}

// Zero when the axis shows no labels or titles are switched off. The layout, childRoom and
// placeChild all ask here, so reserved room and placement agree.
double AxisChartItem::labelsBand(ChartSide side) const
{
    const ChartAxis& a = axis(side);
    return m_frame.axes.titlesShown() && a.showsLabels() ? a.labelsSize : 0;
}

double AxisChartItem::titleBand(ChartSide side) const
{
    const ChartAxis& a = axis(side);
    return m_frame.axes.titlesShown() && a.present && a.titleId ? a.titleSize : 0;
}

// A side with a band reserves exactly that band; edgeRoom applies only to sides without one and is
// not added on top. With 40 for labels and 20 for a title on the left and nothing on the right, an
// item 300 wide has its plot from 60 to 300 when edgeRoom is 0.
void AxisChartItem::layoutChart(QSizeF size)
{
    const auto band = [this](ChartSide side) { return labelsBand(side) + titleBand(side); };
    const qreal room = edgeRoom();
    const auto inset = [&](ChartSide side) {
        const double b = band(side);
        return b > 0 ? b : room;
    };
    QRectF plot(QPointF(0, 0), size);
    plot.adjust(inset(ChartSide::left), inset(ChartSide::top), -inset(ChartSide::right),
                -inset(ChartSide::bottom));
    // Bands larger than the item would turn the plot inside out, so its size stops at zero.
    if (plot.width() < 0)
        plot.setWidth(0);
    if (plot.height() < 0)
        plot.setHeight(0);
    m_plot = plot;
}

// With a range of 0 to 10 and a plot starting at 60 and 240 wide, 5 maps to 180. Values outside
// the range map outside the plot; nothing is clamped.
double AxisChartItem::xToPixel(double x) const
{
    const ChartRange r = xRange();
    return m_plot.left() + (x - r.min) / r.span() * m_plot.width();
}

// Counts up from the bottom edge, since pixel y grows downwards: over 0 to 10 with the bottom at
// 200 and a height of 180, 5 maps to 110 and 10 to 20.
double AxisChartItem::yToPixel(double y) const
{
    const ChartRange r = yRange();
    return m_plot.bottom() - (y - r.min) / r.span() * m_plot.height();
}

// Inverts the linear mapping of AxisChartItem::xToPixel, not an override of it. A plot without
// width answers with the range's minimum instead of dividing by zero.
double AxisChartItem::pixelToX(double px) const
{
    const ChartRange r = xRange();
    return m_plot.width() > 0 ? r.min + (px - m_plot.left()) / m_plot.width() * r.span() : r.min;
}

std::vector<double> AxisChartItem::xAxisValues(double interval) const
{
    return chartAxisValues(xRange(), interval, xBaseline());
}

// An interval set on the bottom axis comes first, then one on the top axis, so both sides and the
// grid share one step.
double AxisChartItem::xInterval() const
{
    for (ChartSide side : {ChartSide::bottom, ChartSide::top})
        if (axis(side).labelsInterval)
            return *axis(side).labelsInterval;
    const ChartRange r = xRange();
    const QFontMetricsF metrics(m_look.labelFont);
    // The final interval is not known until the labels are measured, so a fifth of the span stands
    // in for it while the two end values are written out. The wider text plus 24 pixels becomes
    // the least spacing.
    const double guess = r.span() / 5;
    const double widest = std::max(metrics.horizontalAdvance(chartAxisText(r.min, guess)),
                                   metrics.horizontalAdvance(chartAxisText(r.max, guess)));
    return niceChartInterval(r, m_plot.width(), widest + 24);
}

double AxisChartItem::yInterval() const
{
    for (ChartSide side : {ChartSide::left, ChartSide::right})
        if (axis(side).labelsInterval)
            return *axis(side).labelsInterval;
    const QFontMetricsF metrics(m_look.labelFont);
    // Numbers on a vertical axis stack by height, so two and a half text lines are the least
    // spacing and their width does not matter.
    return niceChartInterval(yRange(), m_plot.height(), metrics.height() * 2.5);
}

// A title's first dimension runs along its axis, so on the left and right it is the plot's height.
// Labels there lose the gap that placeChild leaves beside the plot.
QSizeF AxisChartItem::childRoom(const ChartChild& child) const
{
    const bool across = child.side == ChartSide::left || child.side == ChartSide::right;
    if (child.kind == ChartChild::Kind::title)
        return {across ? m_plot.height() : m_plot.width(), titleBand(child.side)};
    const double band = labelsBand(child.side);
    return across ? QSizeF(std::max(0.0, band - kLabelGap), m_plot.height())
                  : QSizeF(m_plot.width(), band);
}

// Returns the top left corner for a child of the given size, or nothing when it has no band or its
// value is not to be shown. Titles are centred in the outer part of the reserved room, and labels
// lie between them and the plot.
std::optional<QPointF> AxisChartItem::placeChild(const ChartChild& child, QSizeF size) const
{
    const qreal w = size.width(), h = size.height();
    const qreal W = width(), H = height();
    if (child.kind == ChartChild::Kind::title) {
        const double band = titleBand(child.side);
        if (band <= 0)
            return std::nullopt;
        QPointF centre;
        switch (child.side) {
        case ChartSide::left:
            centre = {band / 2, m_plot.center().y()};
            break;
        case ChartSide::right:
            centre = {W - band / 2, m_plot.center().y()};
            break;
        case ChartSide::top:
            centre = {m_plot.center().x(), band / 2};
            break;
        case ChartSide::bottom:
            centre = {m_plot.center().x(), H - band / 2};
            break;
        }
        return centre - QPointF(w / 2, h / 2);
    }
    const ChartAxis& a = axis(child.side);
    const double band = labelsBand(child.side);
    if (band <= 0)
        return std::nullopt;
    const bool across = child.side == ChartSide::left || child.side == ChartSide::right;
    const ChartRange range = across ? yRange() : xRange();
    // The slack scales with the span, so a label exactly on an end of the range is not lost to
    // rounding.
    const double slack = range.span() * 1e-9;
    if (child.value < range.min - slack || child.value > range.max + slack)
        return std::nullopt;
    // Steps are counted from the baseline, like the numbers and grid lines, so the labels that
    // remain fall on the same values.
    if (a.labelsInterval &&
        !onInterval(child.value - (across ? yBaseline() : xBaseline()), *a.labelsInterval))
        return std::nullopt;
    switch (child.side) {
    case ChartSide::left:
        // Right-aligned against the plot, whatever the label's width. The clamp keeps labels near
        // the ends inside the item, and its upper bound is held at zero or more because std::clamp
        // requires ordered bounds, even for a label taller than the item.
        return QPointF(m_plot.left() - kLabelGap - w,
                       std::clamp(yToPixel(child.value) - h / 2, 0.0, std::max(0.0, H - h)));
    case ChartSide::right:
        return QPointF(m_plot.right() + kLabelGap,
                       std::clamp(yToPixel(child.value) - h / 2, 0.0, std::max(0.0, H - h)));
    case ChartSide::top:
        return QPointF(std::clamp(xToPixel(child.value) - w / 2, 0.0, std::max(0.0, W - w)),
                       m_plot.top() - band + std::max(0.0, (band - h) / 2));
    case ChartSide::bottom:
        break;
    }
    // Centred in the band: a label 16 high in a band of 30 starts 7 pixels below the plot. One
    // taller than the band starts right at the plot's edge.
    return QPointF(std::clamp(xToPixel(child.value) - w / 2, 0.0, std::max(0.0, W - w)),
                   m_plot.bottom() + std::max(0.0, (band - h) / 2));
}

void AxisChartItem::paintFrameBelow(QPainter& painter) const
{
    if (m_frame.bgcolor)
        painter.fillRect(m_plot, QColor::fromRgba(*m_frame.bgcolor));
    const ChartLine gridDefault{m_look.gridColor.rgba(), 1.0, {}};
    painter.save();
    // Without antialiasing a thin straight line at a fractional position stays crisp instead of
    // spreading over two pixel rows. The save and restore give the data its own setting back.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (const auto& lines = m_frame.grid.horizontal) {
        const ChartLine line = lines->line.value_or(gridDefault);
        // Without an interval of its own the grid uses that of the numbers, so each number drawn
        // has its line.
        for (double y : chartAxisValues(yRange(), lines->interval.value_or(yInterval()), yBaseline())) {
            const qreal py = yToPixel(y);
            drawChartLine(painter, line, {m_plot.left(), py}, {m_plot.right(), py});
        }
    }
    if (const auto& lines = m_frame.grid.vertical) {
        const ChartLine line = lines->line.value_or(gridDefault);
        // Goes through the virtual xAxisValues and xToPixel, so a subclass that places its values
        // differently moves the grid lines as well.
        for (double x : xAxisValues(lines->interval.value_or(xInterval()))) {
            const qreal px = xToPixel(x);
            drawChartLine(painter, line, {px, m_plot.top()}, {px, m_plot.bottom()});
        }
    }
    painter.restore();
}

void AxisChartItem::paintFrameAbove(QPainter& painter) const
{
    if (m_frame.border) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        const Border& b = *m_frame.border;
        const auto side = [&](const BorderSide& s, QPointF from, QPointF to) {
            if (s.style != BorderStyle::none && s.width > 0)
                drawChartLine(painter, ChartLine{s.color, s.width, {}}, from, to);
        };
        const QRectF r = m_plot;
        side(b.top, r.topLeft(), r.topRight());
        side(b.bottom, r.bottomLeft(), r.bottomRight());
        side(b.left, r.topLeft(), r.bottomLeft());
        side(b.right, r.topRight(), r.bottomRight());
        painter.restore();
    }
    if (!m_frame.axes.titlesShown())
        return;
    // An axis with label controls gets no painted numbers, as its labels are children positioned
    // by placeChild.
    for (ChartSide side : {ChartSide::left, ChartSide::top, ChartSide::right, ChartSide::bottom})
        if (axis(side).showsLabels() && axis(side).labels.empty())
            paintNumbers(painter, side);
}

// Places the numbers by the same rules as placeChild does the label controls, so both kinds of
// axis look alike.
void AxisChartItem::paintNumbers(QPainter& painter, ChartSide side) const
{
    const bool across = side == ChartSide::left || side == ChartSide::right;
    const double interval = across ? yInterval() : xInterval();
    const std::vector<double> values = across ? chartAxisValues(yRange(), interval, yBaseline())
                                              : xAxisValues(interval);
    const double band = labelsBand(side);
    const QFontMetricsF metrics(m_look.labelFont);
    painter.setFont(m_look.labelFont);
    painter.setPen(m_look.labelColor);
    const qreal W = width(), H = height();
    QRectF last;
    for (double value : values) {
        const QString text = chartAxisText(value, interval);
        const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
        QPointF at;
        switch (side) {
        case ChartSide::left:
            at = {m_plot.left() - kLabelGap - size.width(), yToPixel(value) - size.height() / 2};
            break;
        case ChartSide::right:
            at = {m_plot.right() + kLabelGap, yToPixel(value) - size.height() / 2};
            break;
        case ChartSide::top:
            at = {xToPixel(value) - size.width() / 2,
                  m_plot.top() - band + std::max(0.0, (band - size.height()) / 2)};
            break;
        case ChartSide::bottom:
            at = {xToPixel(value) - size.width() / 2,
                  m_plot.bottom() + std::max(0.0, (band - size.height()) / 2)};
            break;
        }
        // Numbers at the ends of an axis are pushed back inside the item, which can bring them
        // closer to their neighbours; the overlap test below therefore uses the clamped position.
        at.rx() = std::clamp(at.x(), 0.0, std::max(0.0, W - size.width()));
        at.ry() = std::clamp(at.y(), 0.0, std::max(0.0, H - size.height()));
        const QRectF rect(at, size);
        // A number that would touch the one before it is left out.
        if (!last.isNull() && rect.adjusted(-2, -1, 2, 1).intersects(last))
            continue;
        // Only a number that is drawn becomes the next one to compare with, so after a skipped
        // number the following one can still appear.
        last = rect;
        painter.drawText(rect, Qt::AlignCenter, text);
    }
}

} // namespace zarn
