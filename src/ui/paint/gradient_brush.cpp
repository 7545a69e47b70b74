/*
 * Turns a gradient description and a box into a QBrush, and into the clip path that a decal
 * gradient needs. Alignments are mapped into the box, and the stops are put in order once, in a
 * helper that both the Qt stops and the sampled colours use. Linear and radial kinds leave the
 * tiling to Qt's spread, while a sweep samples its colours around a full turn with the tiling
 * already applied. Rotation comes last and in the same way for brush and path, so that the two
 * stay aligned.
 */
#include "ui/paint/gradient_brush.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QtGui/QConicalGradient>
#include <QtGui/QLinearGradient>
#include <QtGui/QPolygonF>
#include <QtGui/QRadialGradient>
#include <QtGui/QTransform>

namespace zarn::paint {

namespace {

// Maps an alignment to a point: 0 is the centre of the box, -1 and 1 are its edges. In a box 200
// wide starting at 0, x = 0.5 gives 100 + 0.5 * 200 / 2 = 150. A coordinate that is not finite
// counts as the centre.
QPointF resolve(const Alignment& a, const QRectF& rect)
{
    const double x = std::isfinite(a.x) ? a.x : 0.0;
    const double y = std::isfinite(a.y) ? a.y : 0.0;
    return {rect.center().x() + x * rect.width() / 2.0,
            rect.center().y() + y * rect.height() / 2.0};
}

QColor toQColor(Color c)
{
    // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb ignores.
    return QColor::fromRgba(QRgb(c));
}

// One stop per colour, each finite, within [0, 1] and not before the previous one.
std::vector<double> safeStops(const Gradient& gradient)
{
    const std::size_t n = gradient.colors.size();
    std::vector<double> stops;
    if (gradient.stops.size() == n) {
        stops = gradient.stops;
    } else {
        for (std::size_t i = 0; i < n; ++i)
            stops.push_back(n > 1 ? double(i) / double(n - 1) : 0.0);
    }
    // With four colours, stops of 0.2, NaN, 0.1 and 5 become 0.2, 0.2, 0.2 and 1.
    double previous = 0.0;
    for (double& s : stops) {
        s = std::isfinite(s) ? std::clamp(s, 0.0, 1.0) : previous;
        s = std::max(s, previous);
        previous = s;
    }
    return stops;
}

double shortestSide(const QRectF& rect)
{
    return std::min(rect.width(), rect.height());
}

double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

} // namespace

QGradientStops gradientStops(const Gradient& gradient)
{
    const std::vector<double> stops = safeStops(gradient);
    QGradientStops out;
    for (std::size_t i = 0; i < stops.size(); ++i)
        out.append({stops[i], toQColor(gradient.colors[i])});
    return out;
}

QGradient::Spread gradientSpread(TileMode mode)
{
    switch (mode) {
    case TileMode::repeated:
        return QGradient::RepeatSpread;
    case TileMode::mirror:
        return QGradient::ReflectSpread;
    case TileMode::clamp:
    case TileMode::decal:
        return QGradient::PadSpread;
    }
    return QGradient::PadSpread;
}

QColor gradientColorAt(const Gradient& gradient, double t)
{
    if (gradient.colors.empty())
        return Qt::transparent;
    t = finiteOr(t, 0.0);
    switch (gradient.tileMode) {
    case TileMode::clamp:
        t = std::clamp(t, 0.0, 1.0);
        break;
    case TileMode::repeated:
        // floor keeps negative positions in range: -0.25 becomes 0.75. A whole number such as 1
        // becomes 0, the first colour.
        t = t - std::floor(t);
        break;
    case TileMode::mirror: {
        // One period is 2 long and its second half runs backwards: 1.25 becomes 0.75.
        const double m = std::fmod(std::abs(t), 2.0);
        t = m > 1.0 ? 2.0 - m : m;
        break;
    }
    case TileMode::decal:
        if (t < 0.0 || t > 1.0)
            return Qt::transparent;
        break;
    }
    const std::vector<double> stops = safeStops(gradient);
    const auto& colors = gradient.colors;
    if (t <= stops.front())
        return toQColor(colors.front());
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        if (t <= stops[i + 1]) {
            const double span = stops[i + 1] - stops[i];
            // Positions up to stops[i] have returned already, so f lies above 0 and is at most 1.
            // With stops 0, 0.5, 0.5 and 1, a t of 0.5 ends in the first segment and gives the
            // second colour.
            const double f = span > 0.0 ? (t - stops[i]) / span : 1.0;
            return toQColor(lerpColor(colors[i], colors[i + 1], f));
        }
    }
    return toQColor(colors.back());
}

QBrush gradientBrush(const Gradient& gradient, const QRectF& rect)
{
    if (gradient.colors.empty())
        return QBrush(Qt::transparent);
    if (gradient.colors.size() == 1)
        return QBrush(toQColor(gradient.colors.front()));

    QBrush brush;
    switch (gradient.kind) {
    case GradientKind::linear: {
        QLinearGradient g(resolve(gradient.begin, rect), resolve(gradient.end, rect));
        g.setStops(gradientStops(gradient));
        g.setSpread(gradientSpread(gradient.tileMode));
        brush = QBrush(g);
        break;
    }
    case GradientKind::radial: {
        const double side = shortestSide(rect);
        // In a box of 200 by 100 a radius of 0.5 gives 50 pixels; the focal radius scales with the
        // same side.
        const double radius = std::max(0.0, finiteOr(gradient.radius, 0.5)) * side;
        const QPointF center = resolve(gradient.center, rect);
        QRadialGradient g =
            gradient.focal
                ? QRadialGradient(center, radius, resolve(*gradient.focal, rect),
                                  std::max(0.0, finiteOr(gradient.focalRadius, 0.0)) * side)
                : QRadialGradient(center, radius);
        g.setStops(gradientStops(gradient));
        g.setSpread(gradientSpread(gradient.tileMode));
        brush = QBrush(g);
        break;
    }
    case GradientKind::sweep: {
        // QConicalGradient runs counter-clockwise over the full turn; sample the sweep (clockwise
        // from startAngle to endAngle, tiled outside) along the turn and mirror it vertically.
        const QPointF center = resolve(gradient.center, rect);
        const double start = finiteOr(gradient.startAngle, 0.0);
        const double end = finiteOr(gradient.endAngle, 2.0 * std::numbers::pi);
        const double span = end - start;
        // Built around the origin so that the flip below mirrors it about its own centre; the
        // translation then moves it into place.
        QConicalGradient g(QPointF(0, 0), 0.0);
        constexpr int kSamples = 360;
        QGradientStops stops;
        for (int i = 0; i <= kSamples; ++i) {
            const double f = double(i) / kSamples;
            const double angle = f * 2.0 * std::numbers::pi;
            // With a start of pi and an end of 2 pi, sample 90 has the angle pi / 2 and t = -0.5,
            // which gradientColorAt then tiles. Equal angles give no length to divide by, so the
            // colours change abruptly at the start.
            const double t = span != 0.0 ? (angle - start) / span : (angle < start ? 0.0 : 1.0);
            stops.append({f, gradientColorAt(gradient, t)});
        }
        g.setStops(stops);
        brush = QBrush(g);
        brush.setTransform(QTransform::fromScale(1, -1) *
                           QTransform::fromTranslate(center.x(), center.y()));
        break;
    }
    }
    if (gradient.rotation && std::isfinite(*gradient.rotation) && *gradient.rotation != 0.0) {
        const QPointF c = rect.center();
        QTransform rotation;
        // A point goes through these calls in reverse order: the box centre moves to the origin,
        // the turn is made, the centre moves back.
        rotation.translate(c.x(), c.y());
        rotation.rotateRadians(*gradient.rotation);
        rotation.translate(-c.x(), -c.y());
        // The rotation is the second factor, so a sweep is flipped and placed before it turns.
        brush.setTransform(brush.transform() * rotation);
    }
    return brush;
}

std::optional<QPainterPath> gradientDecalArea(const Gradient& gradient, const QRectF& rect)
{
    if (gradient.tileMode != TileMode::decal || gradient.colors.size() < 2)
        return std::nullopt;
    QPainterPath area;
    if (gradient.kind == GradientKind::linear) {
        const QPointF a = resolve(gradient.begin, rect), b = resolve(gradient.end, rect);
        const QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        // An empty path, unlike an absent one, means that nothing is painted.
        if (len <= 0.0)
            return area;
        // A band between the lines through begin and end, perpendicular to the gradient, wide
        // enough to cover the box.
        const QPointF n(-d.y() / len, d.x() / len);
        // For a gradient from (0, 0) to (100, 0) in a box of 100 by 50, n is (0, 1) and far about
        // 212, so the band spans x from 0 to 100 and y from -212 to 212.
        const double far = std::hypot(rect.width(), rect.height()) + len;
        QPolygonF band{a + n * far, b + n * far, b - n * far, a - n * far};
        area.addPolygon(band);
        area.closeSubpath();
    } else if (gradient.kind == GradientKind::radial) {
        const double radius = std::max(0.0, finiteOr(gradient.radius, 0.5)) * shortestSide(rect);
        area.addEllipse(resolve(gradient.center, rect), radius, radius);
    } else {
        return std::nullopt;
    }
    // Must stay the same turn as in gradientBrush, or the area would no longer match the colours.
    if (gradient.rotation && std::isfinite(*gradient.rotation) && *gradient.rotation != 0.0) {
        const QPointF c = rect.center();
        QTransform rotation;
        rotation.translate(c.x(), c.y());
        rotation.rotateRadians(*gradient.rotation);
        rotation.translate(-c.x(), -c.y());
        area = rotation.map(area);
    }
    return area;
}

} // namespace zarn::paint
