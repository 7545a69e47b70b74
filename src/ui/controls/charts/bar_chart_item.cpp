/*
 * Draws groups of rods, moves them from one set of values to the next, and finds the rod under a
 * point. setData keeps the picture shown at that moment as the start and stores the new data as
 * the target; until the transition ends, shown() and yRange() blend the two by progress().
 * Painting, rodRect and rodAt take their values from shown() and their geometry from groupCentres
 * and rodBox, so hit testing follows a rod while it moves. Along y, rodBox relies on yToPixel,
 * which reads the blended range, so rods, grid and numbers shift together.
 */
#include "ui/controls/charts/bar_chart_item.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include "ui/controls/charts/chart_painting.h"
#include "ui/controls/charts/chart_tooltip.h"
#include "ui/paint/decoration_geometry.h"
#include "ui/paint/gradient_brush.h"

namespace zarn {

namespace {

// The tooltip colour for a rod without a colour of its own when the look's palette is empty.
constexpr Color kBlueGrey = 0xFF607D8B;

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

// rodBox passes both ends of a rod through here, so a NaN or infinite value is drawn at zero
// instead of reaching the painter as a coordinate.
double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// The rounded shape of a rod from `base` to `end` (pixels); the corners named top are at the
// rod's far end, whichever way it points.
QPainterPath rodPath(const QRectF& rect, const BorderRadius& radius, bool downwards)
{
    // The far end of a falling rod is its lower edge, so the corner pairs trade places: radii of
    // 4, 4, 0, 0 become 0, 0, 4, 4.
    BorderRadius r = radius;
    if (downwards)
        r = {radius.bottomLeft, radius.bottomRight, radius.topLeft, radius.topRight};
    return paint::roundedRectPath(rect, paint::CornerRadii::fromBorderRadius(r)
                                            .fittedTo(rect));
}

} // namespace

BarChartItem::BarChartItem(QQuickItem* parent) : AxisChartItem(parent) {}

// Replaces the data and the target range. A change that arrives in the middle of a transition
// starts from the blended picture on screen, so the rods do not jump. The first data set has
// nothing to start from and appears without a transition.
void BarChartItem::setData(BarChartData data, const ChartLook& look, bool animate)
{
    // Both ends start at zero, so unless minY or maxY says otherwise the axis includes zero:
    // values from 5 to 9 give a range of 0 to 9.
    double lo = 0, hi = 0;
    const auto take = [&](double v) {
        if (std::isfinite(v))
            lo = std::min(lo, v), hi = std::max(hi, v);
    };
    // The range has to cover everything a rod can draw: its base, its value, its stack items, and
    // those ends of its background rod that are set. A background end left open takes the end of
    // the range itself, so it adds nothing here.
    for (const BarGroup& g : data.groups)
        for (const BarRod& r : g.rods) {
            take(r.fromY.value_or(0));
            take(r.toY);
            for (const BarStackItem& s : r.stack)
                take(s.fromY), take(s.toY);
            if (r.background) {
                if (r.background->fromY)
                    take(*r.background->fromY);
                if (r.background->toY)
                    take(*r.background->toY);
            }
        }
    const ChartRange next = chartRange(data.minY, data.maxY, lo, hi, "y");
    const bool hadData = !m_data.groups.empty();
    if (animate && hadData) {
        // Both calls read the old m_data and m_toY, so they have to come before those members are
        // overwritten below.
        m_from = shown();
        m_fromY = yRange();
    }
    m_toY = next;
    // Copied out first, because data is moved from on the next line.
    const ImplicitAnimationDetails animation = data.animation;
    m_data = std::move(data);
    // The touch is kept by index, so it survives new data as long as that group and rod still
    // exist.
    if (m_touched && (m_touched->group >= int(m_data.groups.size()) ||
                      m_touched->rod >= int(m_data.groups[m_touched->group].rods.size())))
        m_touched.reset();
    // The frame is laid out again here, since new axes can change the room the plot has.
    setFrame(m_data, look);
    startTransition(animate && hadData ? animation : ImplicitAnimationDetails{});
}

void BarChartItem::finishTransition()
{
    // Without the old data shown() and yRange() return the target values directly, and the copy's
    // memory is released.
    m_from.reset();
}

// Pairs old and new rods by their position in the data, not by the group's x. Rods and stack items
// without an old partner appear at their final values at once, and old ones without a new partner
// vanish at once. Only the ends of rods and stack items are blended; widths, colours and
// background rods come from the new data.
BarChartData BarChartItem::shown() const
{
    const double t = progress();
    if (t >= 1.0 || !m_from)
        return m_data;
    BarChartData s = m_data;
    for (std::size_t g = 0; g < s.groups.size() && g < m_from->groups.size(); ++g) {
        auto& rods = s.groups[g].rods;
        const auto& old = m_from->groups[g].rods;
        for (std::size_t r = 0; r < rods.size() && r < old.size(); ++r) {
            // A rod going from 2 to 6 stands at 3 when t is 0.25.
            rods[r].toY = lerp(old[r].toY, rods[r].toY, t);
            // An unset base counts as zero, so a base can slide in or out; when neither side sets
            // one it stays unset.
            if (rods[r].fromY || old[r].fromY)
                rods[r].fromY = lerp(old[r].fromY.value_or(0), rods[r].fromY.value_or(0), t);
            for (std::size_t k = 0; k < rods[r].stack.size() && k < old[r].stack.size(); ++k) {
                rods[r].stack[k].fromY = lerp(old[r].stack[k].fromY, rods[r].stack[k].fromY, t);
                rods[r].stack[k].toY = lerp(old[r].stack[k].toY, rods[r].stack[k].toY, t);
            }
        }
    }
    return s;
}

ChartRange BarChartItem::yRange() const
{
    const double t = progress();
    // m_from also serves as the sign that m_fromY holds a valid start.
    if (t >= 1.0 || !m_from)
        return m_toY;
    return {lerp(m_fromY.min, m_toY.min, t), lerp(m_fromY.max, m_toY.max, t)};
}

// The smallest and largest x of the groups, which need not be sorted. A single group gives a range
// with no span, where xToPixel answers from the group itself.
ChartRange BarChartItem::xRange() const
{
    if (m_data.groups.empty())
        return {0, 1};
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const BarGroup& g : m_data.groups)
        lo = std::min(lo, double(g.x)), hi = std::max(hi, double(g.x));
    return {lo, hi};
}

double BarChartItem::rodWidth(const BarRod& rod) const
{
    return rod.width.value_or(kDefaultRodWidth);
}

// Places the groups by their order in the data; their x values play no part. Two groups 32 wide in
// a plot 244 wide leave 180 pixels, so each of the three gaps is 60 and the middles lie 76 and 168
// pixels from the left edge. With a groupsSpace of 20 the block is 84 wide and the middles lie at
// 96 and 148.
std::vector<double> BarChartItem::groupCentres(const BarChartData& data) const
{
    const QRectF plot = plotRect();
    std::vector<double> widths;
    double total = 0;
    for (const BarGroup& g : data.groups) {
        double w = 0;
        // Rods over one another need the width of the widest; rods side by side need the sum plus
        // the spaces between them. Three rods of 8 with spaces of 4 take 32. rodBox adds up the
        // same widths, and the two must agree or the rods would sit off centre.
        for (const BarRod& r : g.rods)
            w = g.groupVertically ? std::max(w, rodWidth(r)) : w + rodWidth(r);
        if (!g.groupVertically && g.rods.size() > 1)
            w += g.barsSpace.value_or(kDefaultBarsSpace) * double(g.rods.size() - 1);
        widths.push_back(w);
        total += w;
    }
    std::vector<double> centres;
    // Groups wider than the plot get a gap of zero, start at its left edge and run past its right
    // one.
    const double n = double(widths.size());
    // With a space between groups they sit together in the middle; else spread evenly.
    const double gap = data.groupsSpace ? *data.groupsSpace : std::max(0.0, (plot.width() - total) / (n + 1));
    double x = data.groupsSpace ? plot.center().x() - (total + gap * (n - 1)) / 2 : plot.left() + gap;
    for (double w : widths) {
        centres.push_back(x + w / 2);
        x += w + gap;
    }
    return centres;
}

// Uses m_data rather than shown(), which gives the same middles, since a transition leaves rod
// counts, widths and spaces alone. When several groups share an x, the first one answers.
double BarChartItem::xToPixel(double x) const
{
    const std::vector<double> centres = groupCentres(m_data);
    for (std::size_t i = 0; i < m_data.groups.size(); ++i)
        if (double(m_data.groups[i].x) == x)
            return centres[i];
    // Between groups: along the line through the nearest groups on either side.
    std::optional<std::pair<double, double>> below, above;
    // Finds the closest group on each side whatever their order. With groups at x 0 and 10 whose
    // middles are 76 and 168, an x of 5 maps to 122. An x beyond the outermost groups has a
    // neighbour on one side only and falls back to the linear mapping.
    for (std::size_t i = 0; i < m_data.groups.size(); ++i) {
        const double gx = double(m_data.groups[i].x);
        if (gx < x && (!below || gx > below->first))
            below = {{gx, centres[i]}};
        if (gx > x && (!above || gx < above->first))
            above = {{gx, centres[i]}};
    }
    if (below && above)
        return below->second + (x - below->first) / (above->first - below->first) *
                                   (above->second - below->second);
    return AxisChartItem::xToPixel(x);
}

// Numbers and vertical grid lines stand at the groups, so the interval passed in is ignored. Only
// a labelsInterval set on the axis thins them out: with 2, a group at x 4 stays and one at x 3, at
// one and a half steps, is dropped.
std::vector<double> BarChartItem::xAxisValues(double) const
{
    std::vector<double> values;
    const ChartAxis& bottom = m_frame.axes.bottom.present ? m_frame.axes.bottom : m_frame.axes.top;
    for (const BarGroup& g : m_data.groups) {
        const double x = double(g.x);
        if (bottom.labelsInterval) {
            const double steps = x / *bottom.labelsInterval;
            if (std::abs(steps - std::round(steps)) > 1e-6)
                continue;
        }
        values.push_back(x);
    }
    return values;
}

// The indices must be valid, as they are not checked here. With three rods of 8, spaces of 4 and a
// centre of 100, the group starts at 84 and rod 1 covers 96 to 104.
QRectF BarChartItem::rodBox(const BarChartData& data, int group, int rod, double centre,
                            double fromY, double toY) const
{
    const BarGroup& g = data.groups[group];
    const double w = rodWidth(g.rods[rod]);
    double left = centre - w / 2;
    if (!g.groupVertically) {
        double total = 0;
        for (const BarRod& r : g.rods)
            total += rodWidth(r);
        total += g.barsSpace.value_or(kDefaultBarsSpace) * double(g.rods.size() - 1);
        left = centre - total / 2;
        for (int i = 0; i < rod; ++i)
            left += rodWidth(g.rods[i]) + g.barsSpace.value_or(kDefaultBarsSpace);
    }
    const double y0 = yToPixel(finiteOr(fromY, 0)), y1 = yToPixel(finiteOr(toY, 0));
    // A larger value has a smaller pixel y, so the ends are sorted to give a rectangle of positive
    // height for rising and falling rods alike.
    return QRectF(QPointF(left, std::min(y0, y1)), QPointF(left + w, std::max(y0, y1)));
}

std::optional<QRectF> BarChartItem::rodRect(int group, int rod) const
{
    if (group < 0 || group >= int(m_data.groups.size()) || rod < 0 ||
        rod >= int(m_data.groups[group].rods.size()))
        return std::nullopt;
    // shown() changes values but not the number of groups or rods, so indices checked against
    // m_data hold for it too.
    const BarChartData s = shown();
    const BarRod& r = s.groups[group].rods[rod];
    return rodBox(s, group, rod, groupCentres(s)[group], r.fromY.value_or(0), r.toY);
}

// Returns the first match in data order, so where boxes or their margins overlap the earlier rod
// wins.
std::optional<BarChartTouch> BarChartItem::rodAt(QPointF at) const
{
    const BarChartData s = shown();
    const std::vector<double> centres = groupCentres(s);
    const ChartRange y = yRange();
    for (int g = 0; g < int(s.groups.size()); ++g)
        for (int r = 0; r < int(s.groups[g].rods.size()); ++r) {
            const BarRod& rod = s.groups[g].rods[r];
            QRectF box = rodBox(s, g, r, centres[g], rod.fromY.value_or(0), rod.toY);
            // The background rod counts as part of the touch area, which makes a short rod
            // reachable along its whole track.
            if (rod.background)
                box |= rodBox(s, g, r, centres[g], rod.background->fromY.value_or(y.min),
                              rod.background->toY.value_or(y.max));
            if (!box.adjusted(-kTouchMargin, -kTouchMargin, kTouchMargin, kTouchMargin).contains(at))
                continue;
            BarChartTouch touch{g, r, -1};
            // Only the height is compared, as the box test has already settled the horizontal
            // position. A point between items, or in the margin beyond them, keeps -1.
            for (int k = 0; k < int(rod.stack.size()); ++k) {
                const QRectF item = rodBox(s, g, r, centres[g], rod.stack[k].fromY, rod.stack[k].toY);
                if (at.y() >= item.top() && at.y() <= item.bottom()) {
                    touch.stackItem = k;
                    break;
                }
            }
            return touch;
        }
    return std::nullopt;
}

void BarChartItem::setTouchedRod(std::optional<BarChartTouch> touch)
{
    // Pointer moves within the same rod and stack item cause no repaint.
    if (touch == m_touched)
        return;
    m_touched = touch;
    update();
}

// Paints in layers: background and grid, rods, border and numbers, then tooltips on top. Groups,
// middles and range are worked out once and shared by every rod.
void BarChartItem::paintChart(QPainter& painter) const
{
    paintFrameBelow(painter);
    const BarChartData s = shown();
    const std::vector<double> centres = groupCentres(s);
    const ChartRange y = yRange();
    const QRectF plot = plotRect();
    // A gradient wins over a colour, and the fallback is used when neither is set.
    const auto fill = [&](const std::optional<Gradient>& gradient, std::optional<Color> color,
                          Color fallback, const QRectF& rect) {
        return gradient ? paint::gradientBrush(*gradient, rect)
                        : QBrush(QColor::fromRgba(color.value_or(fallback)));
    };
    painter.save();
    // Rods end at the plot's top and bottom; across they may pass its sides.
    painter.setClipRect(QRectF(0, plot.top() - 1, width(), plot.height() + 2));
    for (int g = 0; g < int(s.groups.size()); ++g) {
        const BarGroup& group = s.groups[g];
        for (int r = 0; r < int(group.rods.size()); ++r) {
            const BarRod& rod = group.rods[r];
            // The colour follows the rod's place within its group, so the second rods of all
            // groups match. The modulo needs a palette with at least one entry, which chartLook
            // provides.
            const Color palette = m_look.palette[std::size_t(r) % m_look.palette.size()];
            // Half the width caps the default radius: a rod 6 wide gets 3, so its two far corners
            // just meet.
            const BorderRadius radius = rod.borderRadius.value_or(
                BorderRadius{std::min(4.0, rodWidth(rod) / 2), std::min(4.0, rodWidth(rod) / 2), 0, 0});
            if (rod.background) {
                const BarBackgroundRod& bg = *rod.background;
                const double from = bg.fromY.value_or(y.min), to = bg.toY.value_or(y.max);
                const QRectF box = rodBox(s, g, r, centres[g], from, to);
                painter.fillPath(rodPath(box, radius, to < from),
                                 fill(bg.gradient, bg.color, m_look.rodBackground, box));
            }
            const double from = rod.fromY.value_or(0);
            const QRectF box = rodBox(s, g, r, centres[g], from, rod.toY);
            const QPainterPath shape = rodPath(box, radius, rod.toY < from);
            painter.fillPath(shape, fill(rod.gradient, rod.color, palette, box));
            if (!rod.stack.empty()) {
                painter.save();
                // Intersecting keeps the plot's clip in force while the square stack items are cut
                // to the rod's rounded shape; the save and restore around it stop the shape from
                // clipping the next rod.
                painter.setClipPath(shape, Qt::IntersectClip);
                for (const BarStackItem& item : rod.stack) {
                    const QRectF part = rodBox(s, g, r, centres[g], item.fromY, item.toY);
                    painter.fillRect(part, QColor::fromRgba(item.color));
                    if (item.borderSide && item.borderSide->width > 0 &&
                        item.borderSide->style != BorderStyle::none) {
                        painter.setPen(QPen(QColor::fromRgba(item.borderSide->color), item.borderSide->width));
                        painter.setBrush(Qt::NoBrush);
                        painter.drawRect(part);
                    }
                }
                painter.restore();
            }
            // Drawn after the clip is lifted, because half of the outline's width lies outside the
            // shape.
            if (rod.borderSide && rod.borderSide->width > 0 &&
                rod.borderSide->style != BorderStyle::none) {
                painter.setPen(QPen(QColor::fromRgba(rod.borderSide->color), rod.borderSide->width));
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(shape);
            }
        }
    }
    painter.restore();
    // The plot's clip is already restored, so numbers and tooltips can lie outside the plot.
    paintFrameAbove(painter);

    // Tooltips: the touched rod's, or without interaction those of the selected rods.
    m_drawnTooltips.clear();
    std::vector<BarChartTouch> marked;
    if (m_data.interactive) {
        if (m_touched)
            marked.push_back(*m_touched);
    } else {
        for (int g = 0; g < int(s.groups.size()); ++g)
            for (int r = 0; r < int(s.groups[g].rods.size()); ++r)
                if (s.groups[g].rods[r].selected)
                    marked.push_back({g, r, -1});
    }
    for (const BarChartTouch& t : marked) {
        // setTouchedRod stores its argument as it comes, so a touch can name a rod past the end of
        // the data.
        if (t.group >= int(s.groups.size()) || t.rod >= int(s.groups[t.group].rods.size()))
            continue;
        const BarRod& rod = s.groups[t.group].rods[t.rod];
        if (!rod.tooltip)
            continue;
        const double from = rod.fromY.value_or(0);
        const QRectF box = rodBox(s, t.group, t.rod, centres[t.group], from, rod.toY);
        // A rod without its own colour is drawn in the palette's; its tooltip follows.
        const Color drawn = rod.color.value_or(
            m_look.palette.empty() ? kBlueGrey : m_look.palette[std::size_t(t.rod) % m_look.palette.size()]);
        // The text takes the gradient's first colour if there is one, ahead of the rod's own
        // colour.
        const Color fallback = rod.gradient && !rod.gradient->colors.empty()
                                   ? rod.gradient->colors.front()
                                   : drawn;
        const std::vector<ChartTooltipLine> lines = {
            chartTooltipLine(m_look.tooltipText, *rod.tooltip, fallback, m_frame.tooltip.background)};
        // Above a rod that rises, below one that falls.
        ChartTooltipStyle style = m_frame.tooltip;
        const bool falls = rod.toY < from;
        // Only an automatic direction is turned round; one set explicitly is kept. style is a
        // copy, so the next tooltip starts from the frame's settings again.
        if (falls && style.direction == ChartTooltipDirection::automatic)
            style.direction = ChartTooltipDirection::bottom;
        const QPointF anchor(box.center().x(), falls ? box.bottom() : box.top());
        const QRectF tip = chartTooltipRect(style, lines, anchor, plot, QRectF(0, 0, width(), height()));
        m_drawnTooltips.push_back(tip);
        paintChartTooltip(painter, style, lines, tip);
    }
}

} // namespace zarn
