#pragma once
// Gradients as QPainter brushes over a box.

#include <optional>

#include <QtGui/QBrush>
#include <QtGui/QPainterPath>

#include "decode/gradients.h"

namespace zarn::paint {

// The brush of `gradient` for a box `rect`: linear (begin and end aligned in the box), radial
// (radius a fraction of the shorter side) or sweep (clockwise from the start angle to the end
// angle), with the tile mode as spread and the rotation about the box centre. Stops are made
// safe (evenly spaced when their count differs from the colours', clamped and ordered). No colour
// gives a transparent brush, one colour a solid brush.
QBrush gradientBrush(const Gradient& gradient, const QRectF& rect);

// For the decal tile mode, the area outside of which the gradient paints nothing (the band
// between the begin and end lines of a linear gradient, the circle of a radial one); absent for
// the other modes and for sweep gradients, whose decal area is handled by their colour stops.
std::optional<QPainterPath> gradientDecalArea(const Gradient& gradient, const QRectF& rect);

// The gradient's colours at its stops, made safe as for the brush.
QGradientStops gradientStops(const Gradient& gradient);
// The spread of a tile mode (decal pads: its area is cut separately).
QGradient::Spread gradientSpread(TileMode mode);

// The colour of a gradient at position t (0..1 along it, before tiling), with the tile mode
// applied to t: what a sweep gradient samples.
QColor gradientColorAt(const Gradient& gradient, double t);

} // namespace zarn::paint
