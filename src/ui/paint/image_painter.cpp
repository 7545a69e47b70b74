/*
 * Works out where an image lands in a box and which of its pixels show, then draws it with a
 * QPainter. paintImage derives a device scale from the painter and hands it to planImage, which
 * does all the deciding without touching the painter. planImage fits sizes with applyBoxFit,
 * places both the source and the destination with inscribe, and picks or renders the pixels.
 * Tiling is left to paintImage, which gets the positions from imageTileRects. The only state kept
 * between calls is a small per-thread list of filtered images.
 */
#include "ui/paint/image_painter.h"

#include <algorithm>
#include <cmath>

#include "ui/paint/blend_modes.h"
#include "ui/paint/image_loader.h"

namespace zarn::paint {

// Source is the part of the input to take and destination the size it is shown at, so their ratio
// is the zoom. For a 200x100 input and a 100x100 output, contain keeps the whole source and shows
// it at 100x50, while cover takes a 100x100 part and fills the output.
FittedSizes applyBoxFit(BoxFit fit, const QSizeF& input, const QSizeF& output)
{
    // Keeps the divisions below away from zero; the empty sizes returned make planImage draw
    // nothing.
    if (input.width() <= 0 || input.height() <= 0 || output.width() <= 0 || output.height() <= 0)
        return {};
    const double outAspect = output.width() / output.height();
    const double inAspect = input.width() / input.height();
    QSizeF source, destination;
    switch (fit) {
    case BoxFit::fill:
        source = input;
        destination = output;
        break;
    case BoxFit::contain:
        source = input;
        destination =
            outAspect > inAspect
                ? QSizeF(input.width() * output.height() / input.height(), output.height())
                : QSizeF(output.width(), input.height() * output.width() / input.width());
        break;
    case BoxFit::cover:
        source = outAspect > inAspect
                     ? QSizeF(input.width(), input.width() * output.height() / output.width())
                     : QSizeF(input.height() * output.width() / output.height(), input.height());
        destination = output;
        break;
    case BoxFit::fitWidth:
        // An output wider in proportion than the input cannot hold the full height at this width,
        // so the source is cropped in height; otherwise the whole input fits and the destination
        // is shorter than the output. fitHeight mirrors this.
        if (outAspect > inAspect) {
            source = QSizeF(input.width(), input.width() * output.height() / output.width());
            destination = output;
        } else {
            source = input;
            destination = QSizeF(output.width(), input.height() * output.width() / input.width());
        }
        break;
    case BoxFit::fitHeight:
        if (outAspect > inAspect) {
            source = input;
            destination = QSizeF(input.width() * output.height() / input.height(), output.height());
        } else {
            source = QSizeF(input.height() * output.width() / output.height(), input.height());
            destination = output;
        }
        break;
    case BoxFit::none:
        // Both sizes are equal, so nothing is scaled: an input larger than the output is cropped,
        // a smaller one stays at its own size.
        source = QSizeF(std::min(input.width(), output.width()),
                        std::min(input.height(), output.height()));
        destination = source;
        break;
    case BoxFit::scaleDown:
        source = input;
        destination = input;
        // Limits the height, then the width. 300x100 into 150x80 becomes 240x80, then 150x50; the
        // second step only lowers the height further, so the first limit still holds.
        if (destination.height() > output.height())
            destination = QSizeF(output.height() * inAspect, output.height());
        if (destination.width() > output.width())
            destination = QSizeF(output.width(), output.width() / inAspect);
        break;
    }
    return {source, destination};
}

// Alignment runs from -1 (left or top) through 0 (centre) to 1 (right or bottom). A width of 40 in
// a rect from 0 to 100 has a half gap of 30, so x = 1 puts its left edge at 60. Non-finite values
// count as centre.
QRectF inscribe(const Alignment& alignment, const QSizeF& size, const QRectF& rect)
{
    const double ax = std::isfinite(alignment.x) ? alignment.x : 0.0;
    const double ay = std::isfinite(alignment.y) ? alignment.y : 0.0;
    const double halfW = (rect.width() - size.width()) / 2.0;
    const double halfH = (rect.height() - size.height()) / 2.0;
    return QRectF(rect.left() + halfW + ax * halfW, rect.top() + halfH + ay * halfH, size.width(),
                  size.height());
}

std::vector<QRectF> imageTileRects(const QRectF& output, const QRectF& fundamental,
                                   ImageRepeat repeat)
{
    std::vector<QRectF> tiles;
    const double strideX = fundamental.width(), strideY = fundamental.height();
    if (strideX <= 0 || strideY <= 0)
        return tiles;
    // An axis that does not repeat keeps the range 0 to 0, which yields just the first tile's own
    // position.
    int startX = 0, stopX = 0, startY = 0, stopY = 0;
    if (repeat == ImageRepeat::repeat || repeat == ImageRepeat::repeatX) {
        // Rounds outwards so the tiles reach past both edges. A tile at 35 to 65 in an output of 0
        // to 100 gives -2 to 2, covering -25 to 125.
        startX = int(std::floor((output.left() - fundamental.left()) / strideX));
        stopX = int(std::ceil((output.right() - fundamental.right()) / strideX));
    }
    if (repeat == ImageRepeat::repeat || repeat == ImageRepeat::repeatY) {
        startY = int(std::floor((output.top() - fundamental.top()) / strideY));
        stopY = int(std::ceil((output.bottom() - fundamental.bottom()) / strideY));
    }
    // Tiny tiles over a large box: bounded, the image would not be visible anyway.
    constexpr long kMaxTiles = 20000;
    if (long(stopX - startX + 1) * long(stopY - startY + 1) > kMaxTiles)
        return tiles;
    for (int i = startX; i <= stopX; ++i)
        for (int j = startY; j <= stopY; ++j)
            tiles.push_back(fundamental.translated(i * strideX, j * strideY));
    return tiles;
}

namespace {

// The pixels with the colour filter and inversion applied; recent results are kept, as the same
// image is painted again on every frame that repaints it.
QImage filteredPixels(const QImage& pixels, const std::optional<ColorFilter>& filter, bool invert)
{
    struct Entry {
        qint64 key;
        std::optional<ColorFilter> filter;
        bool invert;
        QImage result;
    };
    thread_local std::vector<Entry> recent;
    // The key is the cacheKey of the unfiltered input, which changes when an image's pixels
    // change, so a stale result is not matched.
    for (const Entry& e : recent)
        if (e.key == pixels.cacheKey() && e.filter == filter && e.invert == invert)
            return e.result;
    // A deep copy, because the input may be the raster shared through ImageContent and must stay
    // unfiltered.
    QImage out = pixels.copy();
    if (filter)
        applyColorFilter(out, *filter);
    if (invert)
        invertColors(out);
    constexpr std::size_t kKept = 16;
    // Drops the entry added first; a hit does not move an entry back in the list.
    if (recent.size() >= kKept)
        recent.erase(recent.begin());
    recent.push_back({pixels.cacheKey(), filter, invert, out});
    return out;
}

} // namespace

std::optional<ImageDraw> planImage(const QRectF& rect, const ImageContent& content,
                                   const ImagePaintOptions& options, double deviceScale)
{
    if (rect.isEmpty() || content.naturalSize().isEmpty())
        return std::nullopt;
    const double scale = std::isfinite(options.scale) && options.scale > 0 ? options.scale : 1.0;
    const double opacity =
        std::isfinite(options.opacity) ? std::clamp(options.opacity, 0.0, 1.0) : 1.0;
    if (opacity <= 0.0)
        return std::nullopt;
    const QSizeF inputSize = content.naturalSize();
    // The fit works in logical pixels, and the source is multiplied back into image pixels
    // afterwards: a 200x100 image at scale 2 is fitted as 100x50.
    const FittedSizes fitted =
        applyBoxFit(options.fit.value_or(BoxFit::scaleDown), inputSize / scale, rect.size());
    const QSizeF sourceSize = fitted.source * scale;
    const QSizeF destinationSize = fitted.destination;
    if (destinationSize.isEmpty() || sourceSize.isEmpty())
        return std::nullopt;
    ImageDraw draw;
    draw.opacity = opacity;
    draw.repeat = options.repeat;
    // One copy already fills the box, so tiling and its clip are not needed.
    if (draw.repeat != ImageRepeat::noRepeat && destinationSize == rect.size())
        draw.repeat = ImageRepeat::noRepeat;
    draw.destination = inscribe(options.alignment, destinationSize, rect);
    // The same alignment chooses which part survives a crop: centred, a 100 wide source in a 200
    // wide image starts at 50.
    draw.source = inscribe(options.alignment, sourceSize, QRectF(QPointF(0, 0), inputSize));

    // The pixels to draw: the raster itself, or the SVG rendered at the device size of the
    // destination; then filtered.
    draw.smooth = options.filterQuality != FilterQuality::none;
    if (content.isSvg()) {
        // Device pixels per SVG unit. A 24x24 SVG shown at 48x48 with a device scale of 2 gives 4,
        // so it renders at 96x96. The lower bound keeps a collapsed transform from giving zero.
        const double k = destinationSize.width() / sourceSize.width() * std::max(0.01, deviceScale);
        const QSize full(std::max(1, int(std::ceil(inputSize.width() * k))),
                         std::max(1, int(std::ceil(inputSize.height() * k))));
        draw.pixels = content.renderedAt(full, draw.smooth);
        // Moves the source rect from SVG units to pixels of the rendering. Each axis has its own
        // factor because the sizes were rounded up separately.
        const double sx = full.width() / inputSize.width(), sy = full.height() / inputSize.height();
        draw.source = QRectF(draw.source.left() * sx, draw.source.top() * sy,
                             draw.source.width() * sx, draw.source.height() * sy);
    } else {
        draw.pixels = content.raster();
    }
    if (draw.pixels.isNull())
        return std::nullopt;
    if (options.colorFilter || options.invertColors)
        draw.pixels = filteredPixels(draw.pixels, options.colorFilter, options.invertColors);
    return draw;
}

void paintImage(QPainter& painter, const QRectF& rect, const ImageContent& content,
                const ImagePaintOptions& options)
{
    const QTransform device = painter.deviceTransform();
    // The square root of the determinant's magnitude is the mean zoom: a doubling has determinant
    // 4 and gives 2, and rotation or mirroring does not alter it.
    const std::optional<ImageDraw> draw =
        planImage(rect, content, options, std::sqrt(std::abs(device.determinant())));
    if (!draw)
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * draw->opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, draw->smooth);
    if (draw->repeat == ImageRepeat::noRepeat) {
        painter.drawImage(draw->destination, draw->pixels, draw->source);
    } else {
        // The outer tiles can reach past the box, so they are cut here; intersecting keeps the
        // clip the caller had set.
        painter.setClipRect(rect, Qt::IntersectClip);
        for (const QRectF& tile : imageTileRects(rect, draw->destination, draw->repeat))
            painter.drawImage(tile, draw->pixels, draw->source);
    }
    painter.restore();
}

} // namespace zarn::paint
