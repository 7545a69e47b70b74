#pragma once
// Painting an image into a box: fit, alignment, repeat, scale, opacity, colour filter and
// colour inversion, as decoration images and image elements draw.

#include <optional>
#include <vector>

#include <QtCore/QRectF>
#include <QtGui/QPainter>

#include "decode/alignment.h"
#include "decode/color_filters.h"
#include "decode/named_choices.h"

namespace zarn::paint {

class ImageContent;

// The sizes a fit gives: the part of the input that shows, and the size it shows at.
struct FittedSizes {
    QSizeF source;
    QSizeF destination;
};
FittedSizes applyBoxFit(BoxFit fit, const QSizeF& inputSize, const QSizeF& outputSize);

// `size` placed in `rect` by `alignment`.
QRectF inscribe(const Alignment& alignment, const QSizeF& size, const QRectF& rect);

// The tiles covering `outputRect` that a repeat produces from the first one.
std::vector<QRectF> imageTileRects(const QRectF& outputRect, const QRectF& fundamentalRect,
                                   ImageRepeat repeat);

struct ImagePaintOptions {
    // Absent: scale down (fits like contain, never enlarges).
    std::optional<BoxFit> fit;
    Alignment alignment = Alignment::center();
    ImageRepeat repeat = ImageRepeat::noRepeat;
    // Image pixels per logical pixel.
    double scale = 1.0;
    double opacity = 1.0;
    std::optional<ColorFilter> colorFilter;
    // Applied after the colour filter.
    bool invertColors = false;
    FilterQuality filterQuality = FilterQuality::medium;
};

// What painting an image into a box draws: `pixels` (the raster, or the SVG rendered for the
// device, filtered) from `source` (in pixels) into `destination`, once or tiled by `repeat`
// within the box, at `opacity`.
struct ImageDraw {
    QImage pixels;
    QRectF source;
    QRectF destination;
    ImageRepeat repeat = ImageRepeat::noRepeat;
    double opacity = 1.0;
    bool smooth = true;
};
// Absent when nothing shows (an empty box or image, no opacity). `deviceScale` is the device
// pixels of a logical pixel where it is drawn (SVG renders at that resolution).
std::optional<ImageDraw> planImage(const QRectF& rect, const ImageContent& content,
                                   const ImagePaintOptions& options, double deviceScale);

// Paints `content` into `rect` with the painter's current transform, clip and composition mode.
// Painting stays inside `rect`.
void paintImage(QPainter& painter, const QRectF& rect, const ImageContent& content,
                const ImagePaintOptions& options);

} // namespace zarn::paint
