/*
 * Computes and paints the slices of a pie, and answers which section a point hits and where a
 * badge goes. shown() blends the previous data into the new by the transition's progress,
 * slicesOf() turns that into angles and radii, and painting, hit testing and badge placement work
 * from such slices, so they agree in the middle of an animation. Slices stay in section order, one
 * for each section, so an index means the same in both lists.
 */
#include "ui/controls/charts/pie_chart_item.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include "ui/controls/charts/chart_painting.h"
#include "ui/controls/text/text_format.h"

namespace zarn {

namespace {

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// The point at `radius` and `degrees` (clockwise from three o'clock) around `centre`.
QPointF polar(QPointF centre, double radius, double degrees)
{
    return centre + QPointF(std::cos(radians(degrees)), std::sin(radians(degrees))) * radius;
}

// The outline of one slice: a wedge to the centre when the inner radius is 0, else a piece of a
// ring.
QPainterPath slicePath(QPointF c, const PieChartItem::Slice& s)
{
    QPainterPath path;
    const QRectF outer(c - QPointF(s.outer, s.outer), QSizeF(2 * s.outer, 2 * s.outer));
    // Qt counts angles anticlockwise.
    if (s.sweep >= 359.999) {
        path.addEllipse(outer);
        // The path's default odd-even fill leaves the inner circle as a hole.
        if (s.inner > 0)
            path.addEllipse(c, s.inner, s.inner);
        return path;
    }
    // Qt's angles are negated, so the outer arc runs clockwise from the start angle to the end.
    path.arcMoveTo(outer, -s.start);
    path.arcTo(outer, -s.start, -s.sweep);
    if (s.inner > 0) {
        const QRectF inner(c - QPointF(s.inner, s.inner), QSizeF(2 * s.inner, 2 * s.inner));
        // Runs back along the inner rim from the end angle to the start. arcTo joins the two arcs
        // with a straight edge, and closing the path adds the other one.
        path.arcTo(inner, -(s.start + s.sweep), s.sweep);
    } else {
        path.lineTo(c);
    }
    path.closeSubpath();
    return path;
}

// A band `width` wide along the ray from `c` at `degrees`, `length` long.
QPainterPath rayBand(QPointF c, double degrees, double length, double width)
{
    QPainterPath ray;
    ray.moveTo(c);
    ray.lineTo(polar(c, length, degrees));
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    return stroker.createStroke(ray);
}

} // namespace

PieChartItem::PieChartItem(QQuickItem* parent) : ChartItem(parent) {}

void PieChartItem::setData(PieChartData data, const ChartLook& look, bool animate)
{
    const bool hadData = !m_data.sections.empty();
    // Has to be taken before m_data is replaced: a change in the middle of an animation then goes
    // on from what is drawn now, not from the old target.
    if (animate && hadData)
        m_from = shown();
    // Copied out before data is moved from.
    const ImplicitAnimationDetails animation = data.animation;
    m_data = std::move(data);
    m_look = look;
    update();
    startTransition(animate && hadData ? animation : ImplicitAnimationDetails{});
}

void PieChartItem::finishTransition()
{
    m_from.reset();
}

// Starts from the new data, so whatever is not blended below, such as colours and titles, switches
// at once.
PieChartData PieChartItem::shown() const
{
    const double t = progress();
    if (t >= 1.0 || !m_from)
        return m_data;
    PieChartData s = m_data;
    // Sections are paired by index; those beyond the old count appear at their full value straight
    // away.
    for (std::size_t i = 0; i < s.sections.size() && i < m_from->sections.size(); ++i) {
        PieSection& to = s.sections[i];
        const PieSection& from = m_from->sections[i];
        to.value = lerp(from.value, to.value, t);
        // An unset radius counts as the default: from unset to 60, halfway gives 40 + (60 - 40) *
        // 0.5 = 50.
        if (to.radius || from.radius)
            to.radius = lerp(from.radius.value_or(kDefaultRadius), to.radius.value_or(kDefaultRadius), t);
    }
    // Blended only when both ends set it; an unset radius depends on the size of the box, which
    // centerSpace works out later.
    if (s.centerSpaceRadius && m_from->centerSpaceRadius)
        s.centerSpaceRadius = lerp(*m_from->centerSpaceRadius, *s.centerSpaceRadius, t);
    if (s.startDegreeOffset || m_from->startDegreeOffset)
        s.startDegreeOffset = lerp(m_from->startDegreeOffset.value_or(0), s.startDegreeOffset.value_or(0), t);
    return s;
}

double PieChartItem::centerSpace(const PieChartData& data) const
{
    if (data.centerSpaceRadius)
        return *data.centerSpaceRadius;
    // Without one, the sections reach the edge of the box and the centre keeps what is left.
    double deepest = 0;
    for (const PieSection& s : data.sections)
        deepest = std::max(deepest, s.radius.value_or(kDefaultRadius));
    // In a box of 200 by 160 with a deepest section of 60 this gives 80 - 60 = 20. Sections deeper
    // than half the box leave a centre of 0.
    return std::max(0.0, std::min(width(), height()) / 2 - deepest);
}

// Lays the sections end to end from the start offset. Values 1, 1 and 2 from 0 degrees give sweeps
// of 90, 90 and 180 starting at 0, 90 and 180. A value that is not finite counts as 0 but still
// gets its slice, which keeps the indices aligned.
std::vector<PieChartItem::Slice> PieChartItem::slicesOf(const PieChartData& data) const
{
    std::vector<Slice> out;
    double total = 0;
    for (const PieSection& s : data.sections)
        total += std::isfinite(s.value) ? s.value : 0;
    const double inner = centerSpace(data);
    double angle = data.startDegreeOffset.value_or(0);
    for (const PieSection& s : data.sections) {
        const double value = std::isfinite(s.value) ? s.value : 0;
        const double sweep = total > 0 ? value / total * 360 : 0;
        out.push_back({angle, sweep, inner, inner + s.radius.value_or(kDefaultRadius)});
        angle += sweep;
    }
    return out;
}

std::vector<PieChartItem::Slice> PieChartItem::slices() const
{
    return slicesOf(shown());
}

int PieChartItem::sectionAt(QPointF at) const
{
    const QPointF d = at - centre();
    const double distance = std::hypot(d.x(), d.y());
    // With y growing downwards, atan2 already counts clockwise from three o'clock, as the slices
    // do.
    double angle = std::atan2(d.y(), d.x()) * 180 / std::numbers::pi;
    const std::vector<Slice> all = slices();
    for (int i = 0; i < int(all.size()); ++i) {
        const Slice& s = all[i];
        if (s.sweep <= 0 || distance < s.inner || distance > s.outer)
            continue;
        // Measures from the slice's start, wrapped into one turn: an angle of -90 against a start
        // of 180 gives -270, then 90, which a sweep of 120 contains. On a shared edge the lower
        // index wins.
        const double from = std::fmod(angle - s.start, 360.0);
        if ((from < 0 ? from + 360 : from) <= s.sweep)
            return i;
    }
    return -1;
}

std::optional<QPointF> PieChartItem::placeChild(const ChartChild& child, QSizeF size) const
{
    const std::vector<Slice> all = slices();
    const int index = int(child.value);
    if (child.kind != ChartChild::Kind::badge || index < 0 || index >= int(all.size()) ||
        all[index].sweep <= 0)
        return std::nullopt;
    const Slice& s = all[index];
    // m_data has as many sections as the shown slices, so the index checked above holds here too.
    const double position = m_data.sections[index].badgePosition;
    const QPointF at = polar(centre(), s.inner + (s.outer - s.inner) * position, s.start + s.sweep / 2);
    // Moves from the badge's centre to its top left corner.
    return at - QPointF(size.width() / 2, size.height() / 2);
}

void PieChartItem::paintChart(QPainter& painter) const
{
    const PieChartData s = shown();
    const std::vector<Slice> all = slicesOf(s);
    const QPointF c = centre();
    const double space = s.sectionsSpace.value_or(kDefaultSectionsSpace);
    int drawn = 0;
    // Counts the slices that can be seen, because a single one has no neighbour to be parted from
    // and keeps its outline whole.
    for (const Slice& slice : all)
        drawn += slice.sweep > 0;
    if (s.centerSpaceColor) {
        const double r = centerSpace(s);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(*s.centerSpaceColor));
        painter.drawEllipse(c, r, r);
    }
    for (int i = 0; i < int(all.size()); ++i) {
        const Slice& slice = all[i];
        if (slice.sweep <= 0)
            continue;
        const PieSection& section = s.sections[i];
        QPainterPath path = slicePath(c, slice);
        if (space > 0 && drawn > 1) {
            // The band is centred on the edge, so each neighbour gives up half: a space of 2 takes
            // 1 from either side. Reaching 2 past the rim makes the cut go right through it.
            path = path.subtracted(rayBand(c, slice.start, slice.outer + 2, space));
            path = path.subtracted(rayBand(c, slice.start + slice.sweep, slice.outer + 2, space));
        }
        const Color color =
            section.color.value_or(m_look.palette[std::size_t(i) % m_look.palette.size()]);
        painter.fillPath(path, QColor::fromRgba(color));
        if (section.borderSide && section.borderSide->width > 0 &&
            section.borderSide->style != BorderStyle::none) {
            painter.setPen(QPen(QColor::fromRgba(section.borderSide->color), section.borderSide->width));
            // drawPath also fills with the current brush, which would cover the section's colour.
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
        }
        if (section.title.empty())
            continue;
        TextStyle style = m_look.tooltipText;
        if (section.titleStyle)
            style = style.merge(*section.titleStyle);
        // A colour set by the title style wins; otherwise white or black, whichever contrasts more
        // with the section, and white on a tie.
        const QColor ink = QColor::fromRgba(
            section.titleStyle && section.titleStyle->color
                ? *section.titleStyle->color
                : chartContrast(0xFFFFFFFF, color) >= chartContrast(0xFF000000, color) ? 0xFFFFFFFF
                                                                                       : 0xFF000000);
        const QFont font = textFont(style);
        const QString text = QString::fromStdString(section.title);
        const QFontMetricsF metrics(font);
        const QPointF at = polar(c, slice.inner + (slice.outer - slice.inner) * section.titlePosition,
                                 slice.start + slice.sweep / 2);
        const QSizeF box(metrics.horizontalAdvance(text) + 2, metrics.height());
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(at - QPointF(box.width() / 2, box.height() / 2), box),
                         Qt::AlignCenter, text);
    }
}

} // namespace zarn
