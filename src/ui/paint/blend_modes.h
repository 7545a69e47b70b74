#pragma once
// Blend modes on premultiplied ARGB pixels, and the colour filters built on them.
//
// QPainter has composition modes for most blend modes; `modulate` and the four non-separable
// modes (hue, saturation, color, luminosity) have none and are blended pixel by pixel here.

#include <optional>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "decode/color_filters.h"
#include "decode/named_choices.h"

namespace zarn::paint {

// The QPainter composition mode of a blend mode; absent for the modes QPainter lacks.
std::optional<QPainter::CompositionMode> compositionModeFor(BlendMode mode);

// `src` blended onto `dst` with `mode`; both premultiplied ARGB.
QRgb blendPremultiplied(BlendMode mode, QRgb src, QRgb dst);

// Blends `src` onto `dst` pixel by pixel; `src` is placed with its top-left at `at` in `dst`.
// Both images are converted to ARGB32_Premultiplied when they are not already.
void blendImage(QImage& dst, const QImage& src, QPoint at, BlendMode mode);

// The filter colour (source) blended onto every pixel of `image` (destination) with the filter's
// mode; `image` becomes ARGB32_Premultiplied.
void applyColorFilter(QImage& image, const ColorFilter& filter);

// Inverts red, green and blue of every pixel, keeping alpha.
void invertColors(QImage& image);

} // namespace zarn::paint
