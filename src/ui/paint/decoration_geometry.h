#pragma once
// Shapes of decorated boxes: corner radii (elliptical per corner), rounded-rectangle and circle
// paths, and how far a decoration paints beyond its box.

#include <QtCore/QMarginsF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QPainterPath>

#include "decode/box_decoration.h"

namespace zarn::paint {

// Four elliptical corner radii (width = horizontal radius, height = vertical radius).
struct CornerRadii {
    QSizeF topLeft, topRight, bottomLeft, bottomRight;

    static CornerRadii fromBorderRadius(const BorderRadius& radius);
    bool isZero() const;
    // Each radius grown by the given side amounts (negative shrinks; results stop at 0).
    CornerRadii adjusted(double left, double top, double right, double bottom) const;
    // The radii scaled down together, as far as needed for neighbouring corners to fit `rect`.
    CornerRadii fittedTo(const QRectF& rect) const;
    bool operator==(const CornerRadii&) const = default;
};

// A box shape: a rectangle with corner radii, or the circle inscribed in the rectangle.
struct BoxShapeGeometry {
    QRectF rect;
    CornerRadii radii;
    bool circle = false;

    static BoxShapeGeometry of(const QRectF& rect, const BoxDecoration& decoration);
    // The path of the shape (radii fitted to the rectangle).
    QPainterPath path() const;
    // The same shape grown outwards by the given side amounts (negative shrinks); a circle grows
    // by `left` on its radius.
    BoxShapeGeometry adjusted(double left, double top, double right, double bottom) const;
    bool isRectangle() const { return !circle && radii.isZero(); }
    bool operator==(const BoxShapeGeometry&) const = default;
};

QPainterPath roundedRectPath(const QRectF& rect, const CornerRadii& radii);
// The circle inscribed in `rect`, centred.
QPainterPath circlePath(const QRectF& rect);

// True when all four sides are equal.
bool isUniform(const Border& border);

// How far each side of a border reaches outside the box edge, from its width and alignment.
double sideOutset(const BorderSide& side);
// How far it reaches inside.
double sideInset(const BorderSide& side);

// How far the painting of `decoration` reaches beyond its box on each side: shadows (offset,
// spread and blur) and borders aligned outside.
QMarginsF decorationOverflow(const BoxDecoration& decoration);

} // namespace zarn::paint
