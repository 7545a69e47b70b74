/*
 * Decodes canvas records into drawable shapes and paints those shapes with QPainter. Decoding
 * checks the numbers, builds paths, pens, brushes and text layouts once, and throws DecodeError
 * for a record that cannot be drawn, so that a repaint has little left to compute. Painting picks
 * the routine for the shape's variant and, except for text, runs it through one helper that
 * applies blend mode, antialiasing and blur. That helper draws directly where QPainter can do the
 * job and otherwise goes through a temporary layer. A caller asks needsOwnImage first, since some
 * blend modes need a QImage whose pixels can be read and written.
 */
#include "ui/controls/canvas/canvas_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include <QtGui/QConicalGradient>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>
#include <QtGui/QTextLine>

#include "core/conventions.h"
#include "core/decode_error.h"
#include "decode/alignment.h"
#include "decode/borders.h"
#include "decode/gradients.h"
#include "decode/text_style.h"
#include "decode/transforms.h"
#include "theme/theme.h"
#include "ui/controls/canvas/dash_path.h"
#include "ui/controls/text/text_format.h"
#include "ui/paint/blend_modes.h"
#include "ui/paint/decoration_geometry.h"
#include "ui/paint/gaussian_blur.h"
#include "ui/paint/gradient_brush.h"

namespace zarn {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Passes a finite number through and throws for NaN or infinity, so that one bad attribute stops
// the decoding and does not reach the geometry.
double finite(double v, std::string_view name)
{
    if (!std::isfinite(v))
        throw DecodeError("shape " + std::string(name) + " is not a finite number");
    return v;
}

double required(const Control& record, std::string_view name)
{
    const std::optional<double> v = record.attrDouble(name);
    if (!v)
        throw DecodeError("shape " + record.type + " needs \"" + std::string(name) + "\"");
    return finite(*v, name);
}

// An absent attribute takes the default, but one that is present and not finite still throws.
double optional(const Control& record, std::string_view name, double defaultValue = 0.0)
{
    return finite(record.attrDouble(name, defaultValue), name);
}

// Angles of the drawing (radians, clockwise on screen) in QPainterPath's (degrees,
// counter-clockwise).
double qtDegrees(double radians)
{
    // The sign turns the direction round: a clockwise quarter turn of pi / 2 becomes -90, as Qt
    // counts positive angles counter-clockwise.
    return -radians * kDegreesPerRadian;
}

void addElements(QPainterPath& path, const std::vector<PathElement>& elements);

// An elliptic arc from the current point to `to`, both radii `radius`, the ellipse turned by
// `rotation` degrees, as in SVG's arc command.
void arcTo(QPainterPath& path, QPointF to, double radius, double rotation, bool largeArc,
           bool clockwise)
{
    const QPointF from = path.currentPosition();
    double r = std::abs(radius);
    // Without a radius or a distance the ellipse has no defined centre, so a straight line stands
    // in, as SVG prescribes.
    if (r == 0.0 || from == to) {
        path.lineTo(to);
        return;
    }
    const double phi = rotation / kDegreesPerRadian;
    const double c = std::cos(phi), s = std::sin(phi);
    const QPointF d = (from - to) / 2.0;
    // Half the chord, turned back by the rotation, in a frame whose origin is the chord's
    // midpoint: the start lies at (x1, y1) and the end at (-x1, -y1).
    const double x1 = c * d.x() + s * d.y();
    const double y1 = -s * d.x() + c * d.y();
    // Radii too small to reach are scaled up.
    const double lambda = (x1 * x1 + y1 * y1) / (r * r);
    // For a chord from (0, 0) to (10, 0) and radius 2, lambda is 25 / 4 = 6.25, so the radius
    // grows by 2.5 to 5, just half the chord.
    if (lambda > 1.0)
        r *= std::sqrt(lambda);
    const double num = r * r * r * r - r * r * y1 * y1 - r * r * x1 * x1;
    const double den = r * r * y1 * y1 + r * r * x1 * x1;
    // After scaling, the numerator should be zero but rounding can leave it slightly negative; the
    // clamp keeps the square root from giving NaN.
    double coef = den > 0.0 ? std::sqrt(std::max(0.0, num / den)) : 0.0;
    // Two circles of this radius pass through both ends, and the flags choose one. From (0, 0) to
    // (6, 0) with radius 5 the coefficient is 4 / 3: differing flags put the centre at (3, 4),
    // equal flags at (3, -4).
    if (largeArc == clockwise)
        coef = -coef;
    const double cx1 = coef * y1;
    const double cy1 = -coef * x1;
    const QPointF mid = (from + to) / 2.0;
    const QPointF center(c * cx1 - s * cy1 + mid.x(), s * cx1 + c * cy1 + mid.y());
    const auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta1 = angle(1, 0, (x1 - cx1) / r, (y1 - cy1) / r);
    double sweep = angle((x1 - cx1) / r, (y1 - cy1) / r, (-x1 - cx1) / r, (-y1 - cy1) / r);
    // atan2 gives the shorter way round, between -pi and pi. A full turn is added or taken when
    // its sign disagrees with the requested direction, so -pi / 2 asked for clockwise becomes 3 pi
    // / 2.
    if (clockwise && sweep < 0)
        sweep += 2 * std::numbers::pi;
    else if (!clockwise && sweep > 0)
        sweep -= 2 * std::numbers::pi;
    // A circle turned is still a circle: the rotation only moves where the angles start.
    const QRectF box(center.x() - r, center.y() - r, 2 * r, 2 * r);
    path.arcTo(box, qtDegrees(theta1 + phi), qtDegrees(sweep));
}

// A conic through `control` to `to` with weight `w`, as a rational quadratic flattened into a
// few cubic pieces.
void conicTo(QPainterPath& path, QPointF control, QPointF to, double w)
{
    const QPointF from = path.currentPosition();
    // Written as a negated comparison so that NaN also takes the straight line.
    if (!(w > 0.0) || !std::isfinite(w)) {
        path.lineTo(to);
        return;
    }
    constexpr int kSteps = 16;
    // Sixteen straight segments approximate the curve. With weight 1 the denominator is 1 and this
    // is a plain quadratic: from (0, 0) through control (10, 0) to (10, 10), the point at t = 0.5
    // is (7.5, 2.5). A larger weight pulls the curve towards the control point. The last step has
    // t = 1 and lands on the end point.
    for (int i = 1; i <= kSteps; ++i) {
        const double t = double(i) / kSteps;
        const double a = (1 - t) * (1 - t), b = 2 * w * t * (1 - t), cc = t * t;
        const double den = a + b + cc;
        path.lineTo((from * a + control * b + to * cc) / den);
    }
}

bool finiteElement(const PathElement& e)
{
    // These numbers are tested whatever the element's kind, so a bad value fails the shape even in
    // a field that its kind does not use.
    for (double v : {e.x, e.y, e.width, e.height, e.startAngle, e.sweepAngle, e.radius, e.rotation,
                     e.cp1x, e.cp1y, e.cp2x, e.cp2y, e.w})
        if (!std::isfinite(v))
            return false;
    return true;
}

void addElements(QPainterPath& path, const std::vector<PathElement>& elements)
{
    using K = PathElement::Kind;
    for (const PathElement& e : elements) {
        if (!finiteElement(e))
            throw DecodeError("path element with a number that is not finite");
        const QPointF at(e.x, e.y);
        switch (e.kind) {
        case K::moveTo:
            path.moveTo(at);
            break;
        case K::lineTo:
            path.lineTo(at);
            break;
        case K::arc:
            // Moving to the arc's start first begins a new subpath; arcTo alone would draw a line
            // there from the current point.
            path.arcMoveTo(QRectF(at, QSizeF(e.width, e.height)), qtDegrees(e.startAngle));
            path.arcTo(QRectF(at, QSizeF(e.width, e.height)), qtDegrees(e.startAngle),
                       qtDegrees(e.sweepAngle));
            break;
        case K::arcTo:
            arcTo(path, at, e.radius, e.rotation, e.largeArc, e.clockwise);
            break;
        case K::oval:
            path.addEllipse(QRectF(at, QSizeF(e.width, e.height)));
            break;
        case K::rect:
            path.addPath(paint::roundedRectPath(QRectF(at, QSizeF(e.width, e.height)),
                                                paint::CornerRadii::fromBorderRadius(e.borderRadius)));
            break;
        case K::conicTo:
            conicTo(path, QPointF(e.cp1x, e.cp1y), at, e.w);
            break;
        case K::cubicTo:
            path.cubicTo(QPointF(e.cp1x, e.cp1y), QPointF(e.cp2x, e.cp2y), at);
            break;
        case K::subpath: {
            // The nested elements are built in a path of their own and then shifted, so their
            // coordinates are relative to the element's position: a point (5, 5) in a subpath at
            // (10, 20) ends at (15, 25).
            QPainterPath sub;
            addElements(sub, e.elements);
            path.addPath(sub.translated(at));
            break;
        }
        case K::close:
            path.closeSubpath();
            break;
        }
    }
}

bool finitePath(const QPainterPath& path)
{
    const QRectF bounds = path.controlPointRect();
    return std::isfinite(bounds.left()) && std::isfinite(bounds.top()) &&
           std::isfinite(bounds.width()) && std::isfinite(bounds.height());
}

QPainterPath elementsPath(const Control& record, std::string_view attrName)
{
    QPainterPath path;
    std::vector<PathElement> elements = parsePathElements(record, attrName);
    addElements(path, elements);
    // Finite inputs can still overflow when added, for example a huge x plus a huge width, so the
    // bounds of the finished path are tested too.
    if (!finitePath(path))
        throw DecodeError("shape " + record.type + " has a coordinate that is not finite");
    return path;
}

constexpr NamedValue<PointMode> kPointModes[] = {
    {"points", PointMode::points}, {"lines", PointMode::lines}, {"polygon", PointMode::polygon}};

PointMode pointModeOf(const Control& record)
{
    // A missing or unknown mode name falls back to separate points.
    return matchName<PointMode>(choiceText(record.findAttr("pointMode")), kPointModes)
        .value_or(PointMode::points);
}

// Appends the runs of `spans` and their child spans, each in its style over `parentStyle`.
void addSpanFormats(const std::vector<InlineSpan>& spans, const TextStyle& parentStyle,
                    const QColor& color, QString& text,
                    QList<QTextLayout::FormatRange>& formats)
{
    for (const InlineSpan& span : spans) {
        // Children get this merged style as their parent, so a nested span inherits what its
        // ancestors set and overrides just its own fields.
        const TextStyle style = span.style ? parentStyle.merge(*span.style) : parentStyle;
        if (!span.text.empty()) {
            const QString run = QString::fromStdString(span.text);
            // The range must be recorded before the run is appended, because the current length is
            // its start: after "ab", the run "cd" gets start 2 and length 2. Lengths are QString
            // units, not UTF-8 bytes, as QTextLayout expects.
            formats.append({int(text.size()), int(run.size()), textCharFormat(style, 1.0, color)});
            text += run;
        }
        addSpanFormats(span.children, style, color, text, formats);
    }
}

// Lays out a text shape completely at decode time: merges the styles, joins the text and its
// spans, breaks lines, shortens to the ellipsis and sets the position from the alignment. Rotation
// is only stored here and applied when painting.
PlacedText placeText(const Control& record, const Theme& theme, bool rightToLeft,
                     const ControlTreeViewModel* spanTree)
{
    PlacedText placed;
    const double x = required(record, "x");
    const double y = required(record, "y");
    const Alignment alignment =
        parseAlignment(record, "alignment").value_or(Alignment{-1.0, -1.0});
    const TextStyle body = theme.textTheme.bodyMedium;
    const TextStyle style =
        body.merge(parseTextStyle(&theme.colorScheme, record, "style").value_or(TextStyle{}));
    const TextAlign align =
        parseTextAlign(choiceText(record.findAttr("textAlign"))).value_or(TextAlign::start);
    // Zero means no limit on lines, and a negative value is treated the same way.
    const long long maxLines = std::max(0LL, record.attrInt("maxLines", 0));
    const double maxWidth = record.attrDouble("maxWidth", std::numeric_limits<double>::infinity());
    const std::optional<std::string> ellipsis = record.attrString("ellipsis");
    placed.rotate = optional(record, "rotate");
    placed.color = toQColor(style.color.value_or(body.color.value_or(0xFF000000)));

    QString text = QString::fromStdString(record.attrString("text", ""));
    // The spans follow the text, each run in its own style over the shape's.
    QList<QTextLayout::FormatRange> formats;
    if (spanTree)
        addSpanFormats(parseTextSpans(&theme.colorScheme, *spanTree, false, false), style,
                       placed.color, text, formats);
    auto layout = std::make_shared<QTextLayout>(text, textFont(style));
    layout->setFormats(formats);
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // With no finite width there is nothing to wrap at, so the text breaks only where it contains
    // breaks of its own.
    option.setWrapMode(std::isfinite(maxWidth) ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                               : QTextOption::NoWrap);
    Qt::Alignment h = Qt::AlignLeft;
    switch (align) {
    case TextAlign::left:
        // Qt mirrors left and right in right-to-left text; the absolute flag keeps them on the
        // physical side. Start and end leave it out because they should follow the direction.
        h = Qt::AlignLeft | Qt::AlignAbsolute;
        break;
    case TextAlign::right:
        h = Qt::AlignRight | Qt::AlignAbsolute;
        break;
    case TextAlign::center:
        h = Qt::AlignHCenter;
        break;
    case TextAlign::justify:
        h = Qt::AlignJustify;
        break;
    case TextAlign::start:
        h = Qt::AlignLeading;
        break;
    case TextAlign::end:
        h = Qt::AlignTrailing;
        break;
    }
    option.setAlignment(h);
    layout->setTextOption(option);
    // The very wide line lets unbounded text be measured first. The build lambda reads this
    // variable by reference, so the later change to the widest line takes effect there.
    double lineWidth = std::isfinite(maxWidth) ? std::max(0.0, maxWidth) : 1e7;

    // Lines up to maxLines; a cut text ends in the ellipsis.
    const auto build = [&](const QString& content) {
        layout->setText(content);
        layout->beginLayout();
        double top = 0.0, widest = 0.0;
        int lines = 0;
        bool cut = false;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // A line beyond the limit shows that the text does not fit: with a limit of 2,
            // creating the third sets the cut. That line gets no columns and adds neither height
            // nor width.
            if (maxLines > 0 && lines == maxLines) {
                cut = true;
                line.setNumColumns(0);
                line.setPosition(QPointF(0, top));
                break;
            }
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, top));
            top += line.height();
            widest = std::max(widest, line.naturalTextWidth());
            ++lines;
        }
        layout->endLayout();
        return std::tuple{top, widest, cut};
    };
    auto [height, widest, cut] = build(text);
    if (cut && ellipsis) {
        // The longest start of the text that fits in maxLines with the ellipsis after it.
        const QString mark = QString::fromStdString(*ellipsis);
        // A binary search on the length kept, where low is the longest start known to fit and
        // lengths above high are ruled out.
        qsizetype low = 0, high = text.size();
        while (low < high) {
            // Rounding up keeps the loop moving: with low 3 and high 4 the middle is 4, whereas
            // rounding down would try 3 for ever.
            const qsizetype mid = (low + high + 1) / 2;
            if (std::get<2>(build(text.left(mid) + mark)))
                high = mid - 1;
            else
                low = mid;
        }
        // The trials reuse the one layout, and the last of them may have been too long, so the
        // chosen text has to be laid out once more.
        std::tie(height, widest, cut) = build(text.left(low).trimmed() + mark);
    }
    // A finite maximum width counts in full as the text's width, even when the lines are shorter,
    // so the shape's alignment is measured over it.
    const double width = std::isfinite(maxWidth) ? std::max(0.0, maxWidth) : widest;
    if (!std::isfinite(maxWidth)) {
        // Unbounded lines are aligned within the widest one.
        lineWidth = widest;
        // The text is read back from the layout because it may be the shortened one. The
        // measurements above remain valid, as only the alignment within the lines changes.
        build(layout->text());
    }
    placed.layout = std::move(layout);
    placed.size = QSizeF(width, height);
    const double ax = std::isfinite(alignment.x) ? alignment.x : -1.0;
    const double ay = std::isfinite(alignment.y) ? alignment.y : -1.0;
    placed.anchor = QPointF(x, y);
    // Alignment runs from -1 to 1 over the text's box. For x = 50 and a width of 100, the left
    // edge is at 50 for -1, at 0 for 0 and at -50 for 1; height works likewise.
    placed.layout->setPosition(QPointF(x - width / 2.0 * (ax + 1.0), y - height / 2.0 * (ay + 1.0)));
    return placed;
}

// Takes the paint by value, so forcing the stroke style leaves the cached paint as it was.
Paint strokeOnly(Paint paint)
{
    paint.style = PaintingStyle::stroke;
    return paint;
}

} // namespace

namespace {

QPen penOf(const Paint& paint);

// A path with its paint's pen or brush.
PaintedPath paintedPath(QPainterPath path, Paint paint)
{
    // The parameters are moved from here, so the code below must read the paint through the
    // result.
    PaintedPath out{std::move(path), std::move(paint), QPen(Qt::NoPen), QBrush()};
    if (out.paint.style == PaintingStyle::stroke)
        out.pen = penOf(out.paint);
    else
        out.brush = paintBrush(out.paint);
    return out;
}

// The most paints a cache keeps; past it, paints decode each time.
constexpr std::size_t kMaxCachedPaints = 4096;

Paint cachedPaint(const ColorScheme* scheme, const Control& record, PaintCache* cache)
{
    // The raw attribute text is the key, so shapes with identical paint text share one decoding.
    // Without a cache or a paint attribute, the record is parsed directly.
    const std::string* text = record.findAttr("paint");
    if (!cache || !text)
        return parsePaint(scheme, record);
    // Paints hold colours already resolved against a scheme, so entries made for another scheme
    // cannot be reused. The scheme is compared by address.
    if (cache->scheme != scheme) {
        cache->paints.clear();
        cache->scheme = scheme;
    }
    if (auto it = cache->paints.find(*text); it != cache->paints.end())
        return it->second;
    Paint paint = parsePaint(scheme, record);
    if (cache->paints.size() < kMaxCachedPaints)
        cache->paints.emplace(*text, paint);
    return paint;
}

} // namespace

// Builds the shape that the record's type names. An unknown type gives nullopt, while a known type
// with missing or non-finite required data throws DecodeError, and callers treat the two
// differently.
std::optional<CanvasShape> decodeCanvasShape(const Control& record, const Theme& theme,
                                             bool rightToLeft, const ControlTreeViewModel* spanTree,
                                             PaintCache* paints)
{
    const ColorScheme* scheme = &theme.colorScheme;
    // Called inside the branches that need it, so types such as "shadow" and "text" do not parse a
    // paint.
    const auto paintOf = [&] { return cachedPaint(scheme, record, paints); };
    const std::string& type = record.type;
    if (type == "line") {
        QPainterPath path;
        path.moveTo(required(record, "x1"), required(record, "y1"));
        path.lineTo(required(record, "x2"), required(record, "y2"));
        // A single segment encloses no area, so a fill would show nothing; the line is stroked
        // whatever style its paint names.
        Paint paint = strokeOnly(paintOf());
        // Dashes are cut into the geometry here because penOf makes a solid pen.
        if (!paint.dashPattern.empty())
            path = dashPath(path, paint.dashPattern);
        return paintedPath(path, paint);
    }
    if (type == "circle") {
        const double x = required(record, "x"), y = required(record, "y");
        const double r = optional(record, "radius");
        QPainterPath path;
        path.addEllipse(QPointF(x, y), r, r);
        return paintedPath(path, paintOf());
    }
    if (type == "arc") {
        const QRectF box(required(record, "x"), required(record, "y"), optional(record, "width"),
                         optional(record, "height"));
        const double start = optional(record, "startAngle");
        const double sweep = optional(record, "sweepAngle");
        QPainterPath path;
        // With the centre the arc becomes a pie slice: arcTo adds the line from the centre to the
        // arc's start, and closing adds the one back. Without it the path is the open curve alone.
        if (record.attrBool("useCenter", false)) {
            path.moveTo(box.center());
            path.arcTo(box, qtDegrees(start), qtDegrees(sweep));
            path.closeSubpath();
        } else {
            path.arcMoveTo(box, qtDegrees(start));
            path.arcTo(box, qtDegrees(start), qtDegrees(sweep));
        }
        return paintedPath(path, paintOf());
    }
    if (type == "oval") {
        QPainterPath path;
        path.addEllipse(QRectF(required(record, "x"), required(record, "y"),
                               optional(record, "width"), optional(record, "height")));
        return paintedPath(path, paintOf());
    }
    if (type == "rect") {
        const QRectF box(required(record, "x"), required(record, "y"), optional(record, "width"),
                         optional(record, "height"));
        const BorderRadius radius =
            parseBorderRadius(record, "borderRadius").value_or(BorderRadius::zero());
        return paintedPath(paint::roundedRectPath(box, paint::CornerRadii::fromBorderRadius(radius)),
                           paintOf());
    }
    if (type == "path") {
        QPainterPath path = elementsPath(record, "elements");
        Paint paint = paintOf();
        if (!paint.dashPattern.empty())
            path = dashPath(path, paint.dashPattern);
        return paintedPath(path, paint);
    }
    if (type == "points") {
        const std::optional<std::vector<Offset>> offsets = parseOffsetList(record, "points");
        if (!offsets)
            throw DecodeError("shape points needs \"points\"");
        PaintedPoints points;
        points.points.reserve(qsizetype(offsets->size()));
        for (const Offset& o : *offsets)
            points.points.append(QPointF(finite(o.x, "point"), finite(o.y, "point")));
        points.mode = pointModeOf(record);
        points.paint = paintOf();
        return points;
    }
    if (type == "color") {
        CanvasWash wash;
        // A wash carries either a colour with a blend mode or a paint; painting looks for the
        // colour first.
        wash.color = attrColor(record, "color", scheme, 0xFF000000);
        wash.blendMode = parseBlendMode(choiceText(record.findAttr("blendMode")))
                             .value_or(BlendMode::srcOver);
        return wash;
    }
    if (type == "fill") {
        CanvasWash wash;
        wash.paint = paintOf();
        return wash;
    }
    if (type == "shadow") {
        CastShadow shadow;
        shadow.path = elementsPath(record, "path");
        shadow.color = attrColor(record, "color", scheme, 0xFF000000).value_or(0xFF000000);
        shadow.elevation = optional(record, "elevation");
        shadow.transparentOccluder = record.attrBool("transparentOccluder", false);
        return shadow;
    }
    if (type == "text")
        return placeText(record, theme, rightToLeft, spanTree);
    return std::nullopt;
}

namespace {

QColor qColor(Color c)
{
    return QColor::fromRgba(QRgb(c));
}

// The colours, stops and tiling as a box gradient's, for the brush helpers they share.
Gradient asBoxGradient(const PaintGradient& g)
{
    Gradient box;
    // The kind matters to the sweep branch, which passes the whole gradient on. The linear and
    // radial branches take only the stops from this copy and keep their own geometry.
    box.kind = GradientKind::sweep;
    box.colors = g.colors;
    box.stops = g.stops;
    box.tileMode = g.tileMode;
    return box;
}

// Replaces a non-finite coordinate by 0 and leaves the other one alone, since Qt gradients need
// usable points.
QPointF point(const Offset& o)
{
    return {std::isfinite(o.x) ? o.x : 0.0, std::isfinite(o.y) ? o.y : 0.0};
}

double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

QBrush gradientBrush(const PaintGradient& g)
{
    if (g.colors.empty())
        return QBrush(Qt::transparent);
    // One colour has nothing to blend with, so a solid brush gives the same result.
    if (g.colors.size() == 1)
        return QBrush(qColor(g.colors.front()));
    switch (g.kind) {
    case PaintGradient::Kind::linear: {
        QLinearGradient q(point(g.begin), point(g.end));
        q.setStops(paint::gradientStops(asBoxGradient(g)));
        q.setSpread(paint::gradientSpread(g.tileMode));
        return QBrush(q);
    }
    case PaintGradient::Kind::radial: {
        const double radius = std::max(0.0, finiteOr(g.radius, 0.0));
        QRadialGradient q = g.focal ? QRadialGradient(point(g.center), radius, point(*g.focal),
                                                      std::max(0.0, finiteOr(g.focalRadius, 0.0)))
                                    : QRadialGradient(point(g.center), radius);
        q.setStops(paint::gradientStops(asBoxGradient(g)));
        q.setSpread(paint::gradientSpread(g.tileMode));
        return QBrush(q);
    }
    case PaintGradient::Kind::sweep: {
        // A box gradient's sweep over a square centred on the centre: its angles run the same
        // way and its rotation turns about the box centre, which is the sweep's centre.
        Gradient box = asBoxGradient(g);
        box.startAngle = finiteOr(g.startAngle, 0.0);
        box.endAngle = finiteOr(g.endAngle, 0.0);
        box.rotation = g.rotation;
        const QPointF c = point(g.center);
        // The square exists to fix the centre: for a sweep centred on (50, 50) it runs from 40 to
        // 60 both ways.
        return paint::gradientBrush(box, QRectF(c - QPointF(10, 10), QSizeF(20, 20)));
    }
    }
    return QBrush(Qt::transparent);
}

Qt::PenCapStyle capOf(StrokeCap cap)
{
    switch (cap) {
    case StrokeCap::round:
        return Qt::RoundCap;
    case StrokeCap::square:
        return Qt::SquareCap;
    case StrokeCap::butt:
        break;
    }
    return Qt::FlatCap;
}

Qt::PenJoinStyle joinOf(StrokeJoin join)
{
    switch (join) {
    case StrokeJoin::round:
        return Qt::RoundJoin;
    case StrokeJoin::bevel:
        return Qt::BevelJoin;
    case StrokeJoin::miter:
        break;
    }
    return Qt::SvgMiterJoin;
}

// Turns the stroke settings of a paint into a pen whose brush may be a gradient. Non-finite widths
// and limits are replaced, and negative ones raised to zero.
QPen penOf(const Paint& paint)
{
    const double width = finiteOr(paint.strokeWidth, 0.0);
    QPen pen(paintBrush(paint), std::max(0.0, width), Qt::SolidLine, capOf(paint.strokeCap),
             joinOf(paint.strokeJoin));
    // Qt measures the miter limit from the join point, the paint from edge to edge.
    pen.setMiterLimit(std::max(0.0, finiteOr(paint.strokeMiterLimit, 4.0)) / 2.0);
    // A width of zero gives a hairline, which as a cosmetic pen stays one pixel wide under
    // scaling.
    pen.setCosmetic(width <= 0.0);
    return pen;
}

// Runs `draw` with the paint's blend mode and blur: straight onto the painter when it can,
// through a layer the size of the canvas otherwise.
template <typename Draw>
void withPaint(QPainter& painter, const Paint& paint, const QRectF& area, Draw&& draw)
{
    // An empty mode means that Qt has no equivalent for the blend mode, which then has to be
    // computed pixel by pixel.
    const std::optional<QPainter::CompositionMode> mode = paint::compositionModeFor(paint.blendMode);
    const bool blurred = paint.blur && (paint.blur->sigmaX > 0.0 || paint.blur->sigmaY > 0.0);
    // This route skips save and restore for speed and leaves its settings on the painter, which is
    // why the next shape compares before it sets them.
    if (!blurred && mode == QPainter::CompositionMode_SourceOver) {
        // The common case sets only what differs from the last shape's.
        if (painter.compositionMode() != *mode)
            painter.setCompositionMode(*mode);
        if (painter.testRenderHint(QPainter::Antialiasing) != paint.antiAlias)
            painter.setRenderHint(QPainter::Antialiasing, paint.antiAlias);
        draw(painter);
        return;
    }
    // Blending by hand needs the destination's pixels, so it is possible only when the painter
    // draws into a QImage.
    auto* target = dynamic_cast<QImage*>(painter.device());
    // On a device that is not an image, a mode unknown to Qt falls back to source-over.
    if (!blurred && (mode || !target)) {
        painter.save();
        painter.setCompositionMode(mode.value_or(QPainter::CompositionMode_SourceOver));
        painter.setRenderHint(QPainter::Antialiasing, paint.antiAlias);
        draw(painter);
        painter.restore();
        return;
    }
    const qreal dpr = target ? target->devicePixelRatio() : 1.0;
    // The layer matches the target's pixel density: an area of 100 by 50 at ratio 2 gets 200 by
    // 100 pixels.
    QImage layer((area.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        // The inner block ends this painter before the blur works on the layer's pixels.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing, paint.antiAlias);
        // Moves the area's top left corner to the layer's origin; drawing the layer back at that
        // corner undoes the shift.
        p.translate(-area.topLeft());
        draw(p);
    }
    if (blurred)
        paint::gaussianBlur(layer, paint.blur->sigmaX * dpr, paint.blur->sigmaY * dpr);
    if (mode || !target) {
        painter.save();
        painter.setCompositionMode(mode.value_or(QPainter::CompositionMode_SourceOver));
        painter.drawImage(area.topLeft(), layer);
        painter.restore();
    } else {
        // Only what the shape covers blends: the layer's empty pixels leave the canvas as it is.
        if (target->format() != QImage::Format_ARGB32_Premultiplied)
            *target = target->convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The loop bypasses the painter and addresses image pixels, so the corner is converted
        // first: an area starting at 10 with ratio 2 starts at pixel 20. Rows and columns outside
        // the image are skipped.
        const QPoint at = (area.topLeft() * dpr).toPoint();
        for (int y = 0; y < layer.height(); ++y) {
            const int ty = y + at.y();
            if (ty < 0 || ty >= target->height())
                continue;
            const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
            auto* dst = reinterpret_cast<QRgb*>(target->scanLine(ty));
            for (int x = 0; x < layer.width(); ++x) {
                const int tx = x + at.x();
                if (qAlpha(src[x]) != 0 && tx >= 0 && tx < target->width())
                    dst[tx] = paint::blendPremultiplied(paint.blendMode, src[x], dst[tx]);
            }
        }
    }
}

void drawPath(QPainter& painter, const PaintedPath& shape)
{
    if (shape.paint.style == PaintingStyle::stroke)
        painter.strokePath(shape.path, shape.pen);
    else
        painter.fillPath(shape.path, shape.brush);
}

void drawPoints(QPainter& painter, const PaintedPoints& shape)
{
    // Points use the pen even when the paint's style is fill. The pen may stay set afterwards,
    // which does no harm because the other drawing routines bring their own pen or brush.
    painter.setPen(penOf(shape.paint));
    painter.setBrush(Qt::NoBrush);
    switch (shape.mode) {
    case PointMode::points:
        painter.drawPoints(shape.points);
        break;
    case PointMode::lines:
        // Points are taken in pairs, so an odd last one is left out: five points give two lines.
        for (qsizetype i = 0; i + 1 < shape.points.size(); i += 2)
            painter.drawLine(shape.points[i], shape.points[i + 1]);
        break;
    case PointMode::polygon:
        // The polyline stays open; joining the last point to the first takes a repeated point in
        // the list.
        painter.drawPolyline(shape.points);
        break;
    }
}

void drawShadow(QPainter& painter, const CastShadow& shadow, const QRectF& area)
{
    const double elevation = std::clamp(shadow.elevation, 0.0, 1000.0);
    if (elevation <= 0.0 || colorAlpha(shadow.color) == 0)
        return;
    // A key light above: the shadow falls a little below the shape, blurred with its height.
    Paint paint;
    paint.color = shadow.color;
    // An elevation of 8 gives a sigma of 4 and, below, a downward shift of 4. Since the elevation
    // is above zero here, withPaint is sure to use a layer.
    paint.blur = Blur{elevation / 2.0, elevation / 2.0, TileMode::decal};
    const QPainterPath path = shadow.path.translated(0, elevation / 2.0);
    withPaint(painter, paint, area, [&](QPainter& p) {
        p.fillPath(path, qColor(shadow.color));
        // An opaque occluder hides the shadow under it.
        if (!shadow.transparentOccluder) {
            // This clears pixels in the layer, not on the canvas, and happens before the blur.
            // Clear mode ignores the brush's colour, so black merely marks the area.
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.fillPath(shadow.path, Qt::black);
        }
    });
}

} // namespace

// One shape with a blend mode that Qt lacks is enough to send the whole canvas through an image,
// as the shapes beneath it must be readable there. Blur alone does not require this, because a
// blurred layer can be composited by the painter. Shadows and text are decoded without a blend
// mode and so do not ask for it.
bool needsOwnImage(const CanvasShapes& shapes)
{
    const auto painterCannot = [](BlendMode mode) {
        return !paint::compositionModeFor(mode).has_value();
    };
    return std::any_of(shapes.begin(), shapes.end(), [&](const auto& shape) {
        if (const auto* p = std::get_if<PaintedPath>(shape.get()))
            return painterCannot(p->paint.blendMode);
        if (const auto* points = std::get_if<PaintedPoints>(shape.get()))
            return painterCannot(points->paint.blendMode);
        // Must choose between colour and paint as paintCanvasShape does, or the answer would
        // concern a mode that is not the one drawn.
        if (const auto* wash = std::get_if<CanvasWash>(shape.get()))
            return painterCannot(wash->color ? wash->blendMode
                                             : wash->paint.value_or(Paint{}).blendMode);
        return false;
    });
}

QBrush paintBrush(const Paint& paint)
{
    return paint.gradient ? gradientBrush(*paint.gradient) : QBrush(qColor(paint.color));
}

// Paints one shape in canvas coordinates, where the area is the whole canvas and sets the size of
// washes and temporary layers. Text bypasses withPaint because it has a colour but no paint.
void paintCanvasShape(QPainter& painter, const CanvasShape& shape, const QRectF& area)
{
    if (const auto* p = std::get_if<PaintedPath>(&shape)) {
        withPaint(painter, p->paint, area, [&](QPainter& q) { drawPath(q, *p); });
    } else if (const auto* points = std::get_if<PaintedPoints>(&shape)) {
        withPaint(painter, points->paint, area, [&](QPainter& q) { drawPoints(q, *points); });
    } else if (const auto* wash = std::get_if<CanvasWash>(&shape)) {
        Paint paint = wash->paint.value_or(Paint{});
        // A colour wash starts from a default paint and takes over just the colour and the blend
        // mode.
        if (wash->color) {
            paint.color = *wash->color;
            paint.blendMode = wash->blendMode;
        }
        paint.style = PaintingStyle::fill;
        withPaint(painter, paint, area,
                  [&](QPainter& q) { q.fillRect(area, paintBrush(paint)); });
    } else if (const auto* shadow = std::get_if<CastShadow>(&shape)) {
        drawShadow(painter, *shadow, area);
    } else if (const auto* text = std::get_if<PlacedText>(&shape)) {
        painter.save();
        // Shifting to the anchor, rotating and shifting back turns the text about its (x, y) point
        // and not the canvas origin. QPainter's rotate is clockwise on screen like the record's
        // angle, so the sign is kept, unlike in qtDegrees.
        painter.translate(text->anchor);
        painter.rotate(text->rotate * kDegreesPerRadian);
        painter.translate(-text->anchor);
        painter.setPen(text->color);
        // The origin is enough here, because placeText has already stored the aligned position in
        // the layout.
        text->layout->draw(&painter, QPointF(0, 0));
        painter.restore();
    }
}

} // namespace zarn
