/*
 * Holds a line chart's data and draws its areas, lines, dots, indicators and tooltips while moving
 * from old data to new. m_from and m_to keep points and ranges, in chart values, for the two ends
 * of a transition; m_data holds the styling and must match m_to in series and point indices.
 * shown() blends the ends at the current progress for painting and for starting the next
 * transition, while single lookups blend only what they need. Pixels are worked out again on each
 * paint, and dense series are thinned per pixel column first.
 */
#include "ui/controls/charts/line_chart_item.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include "ui/controls/charts/chart_painting.h"
#include "ui/controls/charts/chart_tooltip.h"
#include "ui/controls/text/text_format.h"
#include "ui/paint/gradient_brush.h"

namespace zarn {

namespace {

// Share of half the distance between a point's neighbours by which linePath moves its control
// points; 0 would make the segments straight.
constexpr double kSmoothness = 0.35;
// Lines, areas and markers may reach this far past the plot before they are cut.
constexpr qreal kOverdraw = 12;

bool finitePoint(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// A NaN at either end gives NaN, so a point that gains a value stays a gap until the transition
// ends.
double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

ChartRange lerpRange(ChartRange a, ChartRange b, double t)
{
    return {lerp(a.min, b.min, t), lerp(a.max, b.max, t)};
}

// One unbroken run of finite points. indices[k] and pixels[k] describe the same point, so both
// must be thinned together.
struct Segment {
    std::vector<int> indices;  // into the series' points
    std::vector<QPointF> pixels;
    // A dense solid line's band (columnEnvelope).
    std::optional<QPolygonF> band;
};

// Builds the path through pixel positions, either straight or as one cubic per pair of points. The
// threshold is in pixels too.
QPainterPath linePath(const std::vector<QPointF>& px, bool curved, bool prevent, double threshold)
{
    QPainterPath path;
    if (px.empty())
        return path;
    path.moveTo(px.front());
    const int n = int(px.size());
    for (int i = 1; i < n; ++i) {
        if (!curved) {
            path.lineTo(px[i]);
            continue;
        }
        // The outer neighbours are held to the ends of the list, so the first segment has p0 equal
        // to p1 and the last has p3 equal to p2.
        const QPointF p0 = px[std::max(i - 2, 0)], p1 = px[i - 1], p2 = px[i],
                      p3 = px[std::min(i + 1, n - 1)];
        // For (0, 0), (10, 0), (20, 10), (30, 10) the middle segment gets c1 = (13.5, 1.75) and c2
        // = (16.5, 8.25). Each handle runs parallel to the line between its point's neighbours, so
        // adjoining segments meet without a corner.
        QPointF c1 = p1 + (p2 - p0) / 2 * kSmoothness;
        QPointF c2 = p2 - (p3 - p1) / 2 * kSmoothness;
        // A cubic stays within the hull of its control points, so holding both handles between the
        // end heights keeps the curve from swinging past them. Segments no taller than the
        // threshold also get level handles at both ends.
        if (prevent) {
            const qreal lo = std::min(p1.y(), p2.y()), hi = std::max(p1.y(), p2.y());
            if (hi - lo <= threshold) {
                c1.ry() = p1.y();
                c2.ry() = p2.y();
            }
            c1.ry() = std::clamp(c1.y(), lo, hi);
            c2.ry() = std::clamp(c2.y(), lo, hi);
        }
        path.cubicTo(c1, c2, p2);
    }
    return path;
}

// How far a marker reaches from its point.
double dotReach(const ChartDotPainter& dot)
{
    if (!dot.visible())
        return 0;
    // A circle's size counts as its radius, other shapes' size as their full width: size 4 with
    // stroke 2 reaches 5 for a circle and 3 otherwise.
    const double half = dot.shape == ChartDotShape::circle ? dot.size : dot.size / 2;
    return half + dot.strokeWidth / 2;
}

// How far past its points a chart's lines and the markers it always shows reach.
double dataReach(const LineChartData& data)
{
    double reach = 0;
    for (const LineChartSeries& series : data.series) {
        if (!series.points.empty())
            reach = std::max(reach, series.strokeWidth / 2);
        for (const LineChartPoint& p : series.points) {
            // A point's own painter replaces the series' one, the same choice paintSeries makes.
            const std::optional<ChartDotPainter>& dot = p.point ? p.point : series.point;
            if (dot)
                reach = std::max(reach, dotReach(*dot));
            // Selected markers count only without interaction, when paintMarks shows them all the
            // time; touched ones come and go and get no room here.
            if (!data.interactive && p.selected)
                reach = std::max(reach, dotReach(p.selectedPoint     ? *p.selectedPoint
                                                 : series.selectedPoint ? *series.selectedPoint
                                                                        : getDefaultSelectedPainter()));
        }
    }
    return std::min(reach, 24.0);
}

// The band a line through `pixels` covers, `halfWidth` above its highest and below its lowest
// point in each pixel column, as one polygon: what a dense line looks like, filled at the cost
// of two points per column instead of stroked through four.
QPolygonF columnEnvelope(const std::vector<QPointF>& pixels, qreal halfWidth)
{
    QPolygonF top, bottom;
    std::size_t i = 0;
    while (i < pixels.size()) {
        // Only neighbours in the list are grouped, so a line that turns back into a column starts
        // a new entry for it.
        const double column = std::floor(pixels[i].x());
        qreal lo = pixels[i].y(), hi = lo;
        while (i + 1 < pixels.size() && std::floor(pixels[i + 1].x()) == column) {
            ++i;
            lo = std::min(lo, pixels[i].y());
            hi = std::max(hi, pixels[i].y());
        }
        // Points at x 3.1 and 3.8 with y 10 and 40 and a half width of 1 become (3.5, 9) on top
        // and (3.5, 41) below.
        top.append(QPointF(column + 0.5, lo - halfWidth));
        bottom.append(QPointF(column + 0.5, hi + halfWidth));
        ++i;
    }
    // The outline runs along the top and returns along the bottom; without the reversal the
    // polygon would cross itself.
    std::reverse(bottom.begin(), bottom.end());
    return top + bottom;
}

} // namespace

// Thins a line to at most four points per run in a pixel column: the first, the two extremes in y
// and the last. The extremes keep peaks visible, and the first and last keep the joins to
// neighbouring columns in place. The result holds positions in pixels, in ascending order.
std::vector<int> decimatedIndices(const std::vector<QPointF>& pixels)
{
    std::vector<int> out;
    const int n = int(pixels.size());
    out.reserve(std::min<std::size_t>(pixels.size(), 4096));
    int i = 0;
    while (i < n) {
        const double column = std::floor(pixels[i].x());
        int j = i, lowest = i, highest = i;
        while (j + 1 < n && std::floor(pixels[j + 1].x()) == column) {
            ++j;
            if (pixels[j].y() < pixels[lowest].y())
                lowest = j;
            if (pixels[j].y() > pixels[highest].y())
                highest = j;
        }
        // Sorted by position so the line keeps its order: a run from 10 to 15 with its smallest y
        // at 14 and its largest at 11 gives 10, 11, 14, 15. Equal entries end up side by side, so
        // comparing with the last one kept is enough, and a lone point is stored once.
        int run[4] = {i, std::min(lowest, highest), std::max(lowest, highest), j};
        for (int k : run)
            if (out.empty() || out.back() != k)
                out.push_back(k);
        i = j + 1;
    }
    return out;
}

LineChartItem::LineChartItem(QQuickItem* parent) : AxisChartItem(parent) {}

void LineChartItem::setData(LineChartData data, const ChartLook& look, bool animate)
{
    const bool hadData = !m_to.points.empty() || m_data.series.size();
    // Has to come before m_to is replaced, since it captures what is on screen. A point halfway
    // from 0 to 10 starts its next move at 5 instead of jumping to 10 first.
    if (animate && hadData)
        m_from = shown();
    m_to.points.clear();
    m_to.points.reserve(data.series.size());
    for (const LineChartSeries& series : data.series) {
        std::vector<QPointF> points;
        points.reserve(series.points.size());
        for (const LineChartPoint& p : series.points)
            points.emplace_back(p.x, p.y);
        m_to.points.push_back(std::move(points));
    }
    // Copied out because data is moved away on the next line.
    const ImplicitAnimationDetails animation = data.animation;
    m_data = std::move(data);
    // Reads the new points from m_to and the axis limits from m_data, so both must be in place.
    computeRanges();
    m_edgeRoom = std::ceil(dataReach(m_data));
    // Touched spots that no longer exist go.
    std::erase_if(m_touched, [this](const LineChartEventDataSpot& s) {
        return s.barIndex >= int(m_to.points.size()) ||
               s.spotIndex >= int(m_to.points[s.barIndex].size());
    });
    setFrame(m_data, look);
    startTransition(animate && hadData ? animation : ImplicitAnimationDetails{});
}

// Replaces single points without touching the number of series or points, so touched spots stay
// valid. Changes that point outside the data are skipped.
void LineChartItem::updatePoints(std::vector<PointChange> changes, bool animate)
{
    if (animate)
        m_from = shown();
    for (PointChange& change : changes) {
        if (change.series < 0 || change.series >= int(m_data.series.size()) || change.index < 0 ||
            change.index >= int(m_data.series[change.series].points.size()))
            continue;
        // m_to and m_data must change together, as painting reads positions from one and styling
        // from the other. The coordinates are read before the point is moved away.
        m_to.points[change.series][change.index] = QPointF(change.point.x, change.point.y);
        m_data.series[change.series].points[change.index] = std::move(change.point);
    }
    // One changed point can shift the ranges, so they are taken again over all points and the
    // chart is laid out anew at its present size.
    computeRanges();
    layoutChart(QSizeF(width(), height()));
    update();
    startTransition(animate ? m_data.animation : ImplicitAnimationDetails{});
}

void LineChartItem::computeRanges()
{
    // Without a finite point the minimum stays at plus infinity and the maximum at minus infinity,
    // and chartRange receives them like that.
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
    for (const std::vector<QPointF>& points : m_to.points)
        for (const QPointF& p : points)
            if (std::isfinite(p.x()) && std::isfinite(p.y())) {
                minX = std::min(minX, p.x()), maxX = std::max(maxX, p.x());
                minY = std::min(minY, p.y()), maxY = std::max(maxY, p.y());
            }
    m_to.x = chartRange(m_data.minX, m_data.maxX, minX, maxX, "x");
    m_to.y = chartRange(m_data.minY, m_data.maxY, minY, maxY, "y");
}

// An empty m_from makes shown() and the range getters answer from m_to alone, and releases the old
// points.
void LineChartItem::finishTransition()
{
    m_from = {};
}

// Returns a full copy of the points and ranges at the current progress. Points are paired by
// series and index, not by id.
LineChartItem::Shown LineChartItem::shown() const
{
    const double t = progress();
    if (t >= 1.0 || m_from.points.empty())
        return m_to;
    Shown s;
    s.x = lerpRange(m_from.x, m_to.x, t);
    s.y = lerpRange(m_from.y, m_to.y, t);
    s.points = m_to.points;
    // Points without a counterpart in m_from keep their final place and appear there at once; old
    // points without a successor are gone at once. A paired value going from 2 to 6 is at 3 when a
    // quarter is done.
    for (std::size_t i = 0; i < s.points.size() && i < m_from.points.size(); ++i) {
        auto& to = s.points[i];
        const auto& from = m_from.points[i];
        for (std::size_t j = 0; j < to.size() && j < from.size(); ++j)
            to[j] = QPointF(lerp(from[j].x(), to[j].x(), t), lerp(from[j].y(), to[j].y(), t));
    }
    return s;
}

// Follows the same rule as shown() without copying the points, so both give the same range at the
// same progress.
ChartRange LineChartItem::xRange() const
{
    const double t = progress();
    return t >= 1.0 || m_from.points.empty() ? m_to.x : lerpRange(m_from.x, m_to.x, t);
}

ChartRange LineChartItem::yRange() const
{
    const double t = progress();
    return t >= 1.0 || m_from.points.empty() ? m_to.y : lerpRange(m_from.y, m_to.y, t);
}

// The result is a pixel position, not a chart value. Indices are not checked, so callers must do
// that first.
QPointF LineChartItem::valueAt(const Shown& s, int series, int index) const
{
    const QPointF v = s.points[series][index];
    return QPointF(xToPixel(v.x()), yToPixel(v.y()));
}

// Blends just the one point. An index outside the data or a value that is not finite gives
// nullopt.
std::optional<QPointF> LineChartItem::pointPosition(int series, int index) const
{
    if (series < 0 || series >= int(m_to.points.size()) || index < 0 ||
        index >= int(m_to.points[series].size()))
        return std::nullopt;
    const double t = progress();
    QPointF v = m_to.points[series][index];
    if (t < 1.0 && series < int(m_from.points.size()) && index < int(m_from.points[series].size())) {
        const QPointF f = m_from.points[series][index];
        v = QPointF(lerp(f.x(), v.x(), t), lerp(f.y(), v.y(), t));
    }
    if (!finitePoint(v))
        return std::nullopt;
    return QPointF(xToPixel(v.x()), yToPixel(v.y()));
}

// Finds at most one point per series, judged by horizontal distance alone, so the height of the
// touch does not matter.
std::vector<LineChartEventDataSpot> LineChartItem::spotsAt(QPointF at) const
{
    std::vector<LineChartEventDataSpot> spots;
    const double t = progress();
    for (int i = 0; i < int(m_to.points.size()); ++i) {
        const auto& points = m_to.points[i];
        int best = -1;
        double bestDistance = kTouchThreshold;
        for (int j = 0; j < int(points.size()); ++j) {
            double x = points[j].x();
            // Measures against the blended x, so a touch during a transition hits the point where
            // it is drawn.
            if (t < 1.0 && i < int(m_from.points.size()) && j < int(m_from.points[i].size()))
                x = lerp(m_from.points[i][j].x(), x, t);
            if (!std::isfinite(x) || !std::isfinite(points[j].y()))
                continue;
            const double distance = std::abs(xToPixel(x) - at.x());
            // A point exactly at the threshold still counts while nothing has been found, and ties
            // keep the earlier point: with distances 5, 3 and 3 inside the threshold, the second
            // one wins.
            if (distance <= bestDistance) {
                if (distance < bestDistance || best < 0)
                    best = j;
                bestDistance = distance;
            }
        }
        if (best >= 0)
            spots.push_back({i, best});
    }
    return spots;
}

void LineChartItem::setTouchedSpots(std::vector<LineChartEventDataSpot> spots)
{
    // A touch moving over the same points arrives here again and again, and needs no repaint.
    if (spots == m_touched)
        return;
    m_touched = std::move(spots);
    update();
}

void LineChartItem::paintChart(QPainter& painter) const
{
    paintFrameBelow(painter);
    const Shown s = shown();
    // Painting is const, so these counts and the tooltip boxes are recorded in mutable members.
    m_drawnCounts.assign(s.points.size(), 0);
    painter.save();
    // The clip covers the series only. It is lifted before the marks are painted, since tooltips
    // may lie outside the plot.
    painter.setClipRect(plotRect().adjusted(-kOverdraw, -kOverdraw, kOverdraw, kOverdraw) &
                        QRectF(0, 0, width(), height()));
    for (int i = 0; i < int(s.points.size()); ++i)
        paintSeries(painter, s, i);
    painter.restore();
    paintFrameAbove(painter);
    paintMarks(painter, s);
}

// Paints one series run by run, each from the back to the front: areas, shadow, line, dots.
void LineChartItem::paintSeries(QPainter& painter, const Shown& s, int index) const
{
    const LineChartSeries& series = m_data.series[index];
    const std::vector<QPointF>& values = s.points[index];
    const QRectF plot = plotRect();
    if (values.empty())
        return;

    // The runs of drawable points, split where a value is not a number.
    std::vector<Segment> segments(1);
    for (int j = 0; j < int(values.size()); ++j) {
        // A new run is opened only after one that has points, so 1, NaN, NaN, 2 gives the runs {0}
        // and {3}. A gap at the end leaves one empty run, which the drawing loop skips.
        if (!finitePoint(values[j])) {
            if (!segments.back().indices.empty())
                segments.emplace_back();
            continue;
        }
        segments.back().indices.push_back(j);
        segments.back().pixels.emplace_back(xToPixel(values[j].x()), yToPixel(values[j].y()));
    }
    bool decimated = false;
    // Dense solid lines are drawn as the band they cover.
    const bool banded = series.dashPattern.empty() && !series.shadow;
    for (Segment& segment : segments) {
        // Thinning starts above two points per pixel of plot width: a plot 300 wide thins a run of
        // 601 points but not one of 600. The floor of 2 covers a plot without width.
        if (segment.pixels.size() > std::size_t(std::max(2.0, plot.width() * 2))) {
            std::optional<QPolygonF> band;
            // Dashes follow a stroked line and cannot be shown by a filled band, so dashed series
            // keep the thinned line.
            if (banded)
                band = columnEnvelope(segment.pixels, series.strokeWidth / 2);
            const std::vector<int> keep = decimatedIndices(segment.pixels);
            Segment reduced;
            reduced.indices.reserve(keep.size());
            reduced.pixels.reserve(keep.size());
            for (int k : keep) {
                // k counts within the run. Going through segment.indices keeps the index into the
                // series, which the dots, drop lines and colours below look up.
                reduced.indices.push_back(segment.indices[k]);
                reduced.pixels.push_back(segment.pixels[k]);
            }
            reduced.band = std::move(band);
            segment = std::move(reduced);
            decimated = true;
        }
        m_drawnCounts[index] += int(segment.pixels.size());
    }
    // One thinned run makes the whole series straight, its short runs included.
    const bool curved = series.curved && !decimated;

    double seriesMinX = std::numeric_limits<double>::infinity(), seriesMaxX = -seriesMinX;
    for (const QPointF& v : values)
        if (finitePoint(v))
            seriesMinX = std::min(seriesMinX, v.x()), seriesMaxX = std::max(seriesMaxX, v.x());
    // Place of a point along the series' own finite x values, used to pick a gradient colour: x 15
    // between 10 and 30 gives 25. A single x value has no span and gives 0 instead of a division
    // by zero.
    const auto percentOf = [&](int j) {
        const double span = seriesMaxX - seriesMinX;
        return span > 0 ? (values[j].x() - seriesMinX) / span * 100 : 0.0;
    };

    for (const Segment& segment : segments) {
        if (segment.pixels.empty())
            continue;
        const QPolygonF* envelope = segment.band ? &*segment.band : nullptr;
        const QPainterPath line = linePath(segment.pixels, curved, series.preventCurveOverShooting,
                                           series.preventCurveOverShootingThreshold);
        const auto paintArea = [&](const LineChartArea& area, bool below) {
            if (!area.exists)
                return;
            // A cutoff is a chart value and needs converting; without one the area runs to the
            // edge of the plot on its side.
            const qreal edge = area.cutoffY ? yToPixel(*area.cutoffY)
                                            : below ? plot.bottom() : plot.top();
            if (area.color || area.gradient) {
                // Closes the line into a shape by going from its last point to the edge, along it
                // and back up to its first point.
                QPainterPath fill = line;
                fill.lineTo(segment.pixels.back().x(), edge);
                fill.lineTo(segment.pixels.front().x(), edge);
                fill.closeSubpath();
                painter.save();
                // Where the line crosses the cutoff, the closed shape lies on both sides of it.
                // The clip keeps the area below the line to pixels above the cutoff, and the other
                // area to those under it. Intersecting keeps the clip set by paintChart in force.
                if (area.cutoffY)
                    painter.setClipRect(below ? QRectF(QPointF(0, 0), QPointF(width(), edge))
                                              : QRectF(QPointF(0, edge), QPointF(width(), height())),
                                        Qt::IntersectClip);
                const QBrush brush = area.gradient ? paint::gradientBrush(*area.gradient, plot)
                                                   : QBrush(QColor::fromRgba(*area.color));
                painter.fillPath(fill, brush);
                painter.restore();
            }
            if (area.line) {
                // Walks the points that are left, so a thinned run draws drop lines only for those
                // it kept.
                for (std::size_t k = 0; k < segment.indices.size(); ++k) {
                    const LineChartPoint& p = series.points[segment.indices[k]];
                    if (below ? !p.showBelowLine : !p.showAboveLine)
                        continue;
                    const QPointF at = segment.pixels[k];
                    drawChartLine(painter, *area.line, at, QPointF(at.x(), edge));
                }
            }
        };
        paintArea(series.below, true);
        paintArea(series.above, false);

        if (series.strokeWidth > 0) {
            if (series.shadow && colorAlpha(series.shadow->color) > 0) {
                const BoxShadow& shadow = *series.shadow;
                // The blur is imitated by a wider stroke: width 2 with spread 1 and blur 4 gives
                // 6. Negative spread or blur counts as 0.
                QPen pen(QColor::fromRgba(shadow.color),
                         series.strokeWidth + std::max(0.0, shadow.spreadRadius) * 2 +
                             std::max(0.0, shadow.blurRadius) / 2);
                pen.setCapStyle(series.strokeCapRound ? Qt::RoundCap : Qt::FlatCap);
                pen.setJoinStyle(Qt::RoundJoin);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(line.translated(shadow.offset.x, shadow.offset.y));
            }
            const QBrush brush = series.gradient ? paint::gradientBrush(*series.gradient, plot)
                                                 : QBrush(QColor::fromRgba(series.color));
            QPen pen(brush, series.strokeWidth);
            pen.setCapStyle(series.strokeCapRound ? Qt::RoundCap : Qt::FlatCap);
            // A decimated line turns at every pixel column, where round joins cost the most and
            // show the least.
            pen.setJoinStyle(decimated ? Qt::BevelJoin : Qt::RoundJoin);
            setChartDashes(pen, series.dashPattern);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            // The band already includes half the stroke width on each side, so it is filled
            // without a pen. The same brush keeps a gradient in place.
            if (envelope) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(brush);
                painter.drawPolygon(*envelope);
            } else if (curved) {
                painter.drawPath(line);
            } else {
                painter.drawPolyline(segment.pixels.data(), int(segment.pixels.size()));
            }
        }

        for (std::size_t k = 0; k < segment.indices.size(); ++k) {
            const LineChartPoint& p = series.points[segment.indices[k]];
            // The point's painter goes before the series' one, and with neither no dot is drawn.
            const ChartDotPainter dot = p.point ? *p.point
                                        : series.point ? *series.point
                                                       : getInvisiblePainter();
            if (!dot.visible())
                continue;
            const double percent = percentOf(segment.indices[k]);
            paintChartDot(painter, dot, segment.pixels[k],
                          defaultGetPointColor(series.gradient, series.color, percent),
                          defaultGetDotStrokeColor(series.gradient, series.color, percent));
        }
    }
}

// Draws the indicator line and marker of each marked point first and the tooltips in a second
// pass, so no tooltip is covered by another point's marker.
void LineChartItem::paintMarks(QPainter& painter, const Shown& s) const
{
    std::vector<LineChartEventDataSpot> marked;
    if (m_data.interactive) {
        marked = m_touched;
    } else {
        for (int i = 0; i < int(m_data.series.size()); ++i)
            for (int j = 0; j < int(m_data.series[i].points.size()); ++j)
                if (m_data.series[i].points[j].selected)
                    marked.push_back({i, j});
    }
    // Cleared before the early return, so boxes from the last paint do not outlive their marks.
    m_drawnTooltips.clear();
    if (marked.empty())
        return;
    const ChartRange y = yRange();
    struct Mark {
        LineChartEventDataSpot spot;
        QPointF at;
    };
    std::vector<Mark> shownMarks;
    for (const LineChartEventDataSpot& spot : marked) {
        if (spot.barIndex >= int(s.points.size()) ||
            spot.spotIndex >= int(s.points[spot.barIndex].size()))
            continue;
        const QPointF value = s.points[spot.barIndex][spot.spotIndex];
        if (!finitePoint(value))
            continue;
        const LineChartSeries& series = m_data.series[spot.barIndex];
        const LineChartPoint& point = series.points[spot.spotIndex];
        const QPointF at = valueAt(s, spot.barIndex, spot.spotIndex);
        shownMarks.push_back({spot, at});

        // Measured along the chart's x range here, not the series' own span: x 20 on an axis from
        // 0 to 50 gives 40.
        const double span = xRange().span();
        const double percent = span > 0 ? (value.x() - xRange().min) / span * 100 : 0;
        const Color pointColor = defaultGetPointColor(series.gradient, series.color, percent);
        // The fallback is 3 wide in the series' colour at 0 percent. A point's own indicator goes
        // before the series' one, and if the chosen one has no colour it takes the point's.
        ChartIndicatorLine indicator{defaultGetPointColor(series.gradient, series.color, 0), 3.0, {}};
        if (point.selectedBelowLine)
            indicator = *point.selectedBelowLine;
        else if (series.selectedBelowLine)
            indicator = *series.selectedBelowLine;
        if (indicator.width > 0) {
            // By default the line rises from the bottom of the y range to the point.
            const double from = m_data.pointLineStart.value_or(y.min);
            const double to = m_data.pointLineEnd.value_or(value.y());
            drawChartLine(painter,
                          ChartLine{indicator.color.value_or(pointColor), indicator.width,
                                    indicator.dashPattern},
                          QPointF(at.x(), yToPixel(from)), QPointF(at.x(), yToPixel(to)));
        }
        const ChartDotPainter dot = point.selectedPoint ? *point.selectedPoint
                                    : series.selectedPoint ? *series.selectedPoint
                                                           : getDefaultSelectedPainter();
        if (dot.visible())
            paintChartDot(painter, dot, at, pointColor,
                          defaultGetDotStrokeColor(series.gradient, series.color, percent));
    }

    // One tooltip for the touched points; without interaction one per x value of the selected.
    std::map<double, std::vector<const Mark*>> groups;
    for (const Mark& mark : shownMarks) {
        // The shared key 0 gathers all touched points in one tooltip. Otherwise selected points at
        // x 1, 3 and 1 make two, the first with two lines. Values that are not finite were dropped
        // above, as NaN keys would break the map's ordering.
        const double key = m_data.interactive ? 0.0 : s.points[mark.spot.barIndex][mark.spot.spotIndex].x();
        // The groups point into shownMarks, which must not grow from here on.
        groups[key].push_back(&mark);
    }
    for (const auto& [x, marks] : groups) {
        std::vector<ChartTooltipLine> lines;
        QPointF anchor = marks.front()->at;
        for (const Mark* mark : marks) {
            // The smallest y is the highest point on screen. This runs before the tooltip check,
            // so a point without text can still lift the box.
            anchor = mark->at.y() < anchor.y() ? mark->at : anchor;
            const LineChartSeries& series = m_data.series[mark->spot.barIndex];
            const LineChartPoint& point = series.points[mark->spot.spotIndex];
            if (!point.tooltip)
                continue;
            const Color fallback =
                series.gradient && !series.gradient->colors.empty() ? series.gradient->colors.front()
                                                                     : series.color;
            lines.push_back(chartTooltipLine(m_look.tooltipText, *point.tooltip, fallback, m_frame.tooltip.background));
        }
        // Groups without text leave no box in m_drawnTooltips.
        if (lines.empty())
            continue;
        const QRectF box = chartTooltipRect(m_frame.tooltip, lines, anchor, plotRect(),
                                            QRectF(0, 0, width(), height()));
        m_drawnTooltips.push_back(box);
        paintChartTooltip(painter, m_frame.tooltip, lines, box);
    }
}

} // namespace zarn
