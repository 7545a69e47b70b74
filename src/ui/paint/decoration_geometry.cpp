/*
 * Computes the outlines of decorated boxes and how far their painting reaches past the box. Corner
 * radii are cleaned on entry by fromBorderRadius(), then scaled to fit the rectangle whenever a
 * path is built, so BoxShapeGeometry may hold radii too large for its rectangle. The overflow adds
 * up border outsets and shadow reach with the same blur extent that the blur code defines. Lengths
 * are in logical units, and non-finite or negative radii and widths count as 0.
 */
#include "ui/paint/decoration_geometry.h"

#include <algorithm>
#include <cmath>

#include "ui/paint/gaussian_blur.h"

namespace zarn::paint {

namespace {

// Values from outside may be huge: painting stops this far from the box.
constexpr double kMaxOverflow = 2048.0;

// NaN fails both tests, so it becomes 0 just like infinities and negative values.
double finiteNonNegative(double v)
{
    return std::isfinite(v) && v > 0.0 ? v : 0.0;
}

// A radius without area stays zero, so a square corner remains square when the shape grows instead
// of becoming round.
QSizeF grow(const QSizeF& r, double dx, double dy)
{
    if (r.width() <= 0.0 || r.height() <= 0.0)
        return {};
    return {std::max(0.0, r.width() + dx), std::max(0.0, r.height() + dy)};
}

} // namespace

CornerRadii CornerRadii::fromBorderRadius(const BorderRadius& r)
{
    auto s = [](double v) {
        v = finiteNonNegative(v);
        return QSizeF(v, v);
    };
    return {s(r.topLeft), s(r.topRight), s(r.bottomLeft), s(r.bottomRight)};
}

// A corner is round only if both its radii are positive; a radius in one direction alone counts as
// square.
bool CornerRadii::isZero() const
{
    for (const QSizeF& s : {topLeft, topRight, bottomLeft, bottomRight})
        if (s.width() > 0.0 && s.height() > 0.0)
            return false;
    return true;
}

CornerRadii CornerRadii::adjusted(double left, double top, double right, double bottom) const
{
    return {grow(topLeft, left, top), grow(topRight, right, top), grow(bottomLeft, left, bottom),
            grow(bottomRight, right, bottom)};
}

// One common factor, taken from the tightest edge, keeps the corners in proportion. Two top radii
// of 80 on a width of 100 give 100 / 160 = 0.625, so these become 50 and the other corners shrink
// by the same factor.
CornerRadii CornerRadii::fittedTo(const QRectF& rect) const
{
    double scale = 1.0;
    auto limit = [&](double length, double a, double b) {
        if (a + b > length && a + b > 0.0)
            scale = std::min(scale, std::max(0.0, length) / (a + b));
    };
    limit(rect.width(), topLeft.width(), topRight.width());
    limit(rect.width(), bottomLeft.width(), bottomRight.width());
    limit(rect.height(), topLeft.height(), bottomLeft.height());
    limit(rect.height(), topRight.height(), bottomRight.height());
    if (scale >= 1.0)
        return *this;
    return {topLeft * scale, topRight * scale, bottomLeft * scale, bottomRight * scale};
}

QPainterPath roundedRectPath(const QRectF& rect, const CornerRadii& radii)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    const CornerRadii r = radii.fittedTo(rect);
    if (r.isZero()) {
        path.addRect(rect);
        return path;
    }
    const double l = rect.left(), t = rect.top(), rt = rect.right(), b = rect.bottom();
    auto valid = [](const QSizeF& s) { return s.width() > 0.0 && s.height() > 0.0; };
    // The outline runs clockwise from the end of the top left corner. arcTo() first draws a line
    // from the current point to the start of its arc, which supplies the straight edges. Qt
    // measures angles counter-clockwise from three o'clock, so a sweep of -90 turns clockwise.
    path.moveTo(l + (valid(r.topLeft) ? r.topLeft.width() : 0.0), t);
    if (valid(r.topRight))
        path.arcTo(
            QRectF(rt - 2 * r.topRight.width(), t, 2 * r.topRight.width(), 2 * r.topRight.height()),
            90, -90);
    else
        path.lineTo(rt, t);
    if (valid(r.bottomRight))
        path.arcTo(QRectF(rt - 2 * r.bottomRight.width(), b - 2 * r.bottomRight.height(),
                          2 * r.bottomRight.width(), 2 * r.bottomRight.height()),
                   0, -90);
    else
        path.lineTo(rt, b);
    if (valid(r.bottomLeft))
        path.arcTo(QRectF(l, b - 2 * r.bottomLeft.height(), 2 * r.bottomLeft.width(),
                          2 * r.bottomLeft.height()),
                   270, -90);
    else
        path.lineTo(l, b);
    if (valid(r.topLeft))
        path.arcTo(QRectF(l, t, 2 * r.topLeft.width(), 2 * r.topLeft.height()), 180, -90);
    else
        path.lineTo(l, t);
    path.closeSubpath();
    return path;
}

// A rectangle with no positive width or height gives an empty path.
QPainterPath circlePath(const QRectF& rect)
{
    QPainterPath path;
    const double radius = std::min(rect.width(), rect.height()) / 2.0;
    if (radius > 0.0)
        path.addEllipse(rect.center(), radius, radius);
    return path;
}

BoxShapeGeometry BoxShapeGeometry::of(const QRectF& rect, const BoxDecoration& decoration)
{
    BoxShapeGeometry g;
    g.rect = rect;
    g.circle = decoration.shape == BoxShape::circle;
    // A circle ignores the border radius, and its radii stay zero.
    if (!g.circle && decoration.borderRadius)
        g.radii = CornerRadii::fromBorderRadius(*decoration.borderRadius);
    return g;
}

QPainterPath BoxShapeGeometry::path() const
{
    return circle ? circlePath(rect) : roundedRectPath(rect, radii);
}

BoxShapeGeometry BoxShapeGeometry::adjusted(double left, double top, double right,
                                            double bottom) const
{
    BoxShapeGeometry g = *this;
    if (circle) {
        const QPointF c = rect.center();
        // Only `left` counts for a circle, and the result is a square around the same centre. A
        // 100 x 60 box grown by 5 has radius 30 + 5 = 35 and becomes 70 x 70. Shrinking stops at
        // radius 0.
        const double r = std::max(0.0, std::min(rect.width(), rect.height()) / 2.0 + left);
        g.rect = QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
        return g;
    }
    g.rect = rect.adjusted(-left, -top, right, bottom);
    if (g.rect.width() < 0.0)
        g.rect.setWidth(0.0);
    if (g.rect.height() < 0.0)
        g.rect.setHeight(0.0);
    // Fitted to the old rectangle before growing, so the change starts from the radii that are
    // really drawn and not from oversized input.
    g.radii = radii.fittedTo(rect).adjusted(left, top, right, bottom);
    return g;
}

bool isUniform(const Border& border)
{
    return border.top == border.right && border.top == border.bottom && border.top == border.left;
}

// Alignment runs from -1 (inside) through 0 (centred) to 1 (outside). A width of 4 gives an outset
// of 0, 2 or 4. A non-finite alignment is taken as inside.
double sideOutset(const BorderSide& side)
{
    if (side.style == BorderStyle::none)
        return 0.0;
    const double w = finiteNonNegative(side.width);
    const double a =
        std::isfinite(side.strokeAlignment) ? std::clamp(side.strokeAlignment, -1.0, 1.0) : -1.0;
    return w * (1.0 + a) / 2.0;
}

double sideInset(const BorderSide& side)
{
    if (side.style == BorderStyle::none)
        return 0.0;
    // Inset and outset always add up to the cleaned width.
    return finiteNonNegative(side.width) - sideOutset(side);
}

QMarginsF decorationOverflow(const BoxDecoration& decoration)
{
    double l = 0, t = 0, r = 0, b = 0;
    if (decoration.border) {
        const Border& border = *decoration.border;
        l = sideOutset(border.left);
        t = sideOutset(border.top);
        r = sideOutset(border.right);
        b = sideOutset(border.bottom);
        if (decoration.shape == BoxShape::circle) {
            // A circle has a single radius, so its widest outset applies to all sides.
            const double all = std::max({l, t, r, b});
            l = t = r = b = all;
        }
    }
    for (const BoxShadow& shadow : decoration.shadows) {
        if (shadow.blurStyle == BlurStyle::inner)
            continue;
        const double spread = std::isfinite(shadow.spreadRadius) ? shadow.spreadRadius : 0.0;
        // Example: blur radius 10 gives sigma 6.27 and an extent of 19. With spread 2 the reach is
        // 21, and an x offset of 4 makes it 17 on the left and 25 on the right. A strongly
        // negative spread stops at 0.
        const double reach =
            std::max(0.0, spread + blurExtent(convertRadiusToSigma(shadow.blurRadius)));
        const double dx = std::isfinite(shadow.offset.x) ? shadow.offset.x : 0.0;
        const double dy = std::isfinite(shadow.offset.y) ? shadow.offset.y : 0.0;
        // Shadows and border overlap rather than stack, so the larger reach counts, not the sum.
        l = std::max(l, reach - dx);
        r = std::max(r, reach + dx);
        t = std::max(t, reach - dy);
        b = std::max(b, reach + dy);
    }
    auto bound = [](double v) { return std::clamp(v, 0.0, kMaxOverflow); };
    return QMarginsF(bound(l), bound(t), bound(r), bound(b));
}

} // namespace zarn::paint
