/*
 * Draws one box decoration through QPainter from back to front: shadows, then the gradient or
 * colour fill, then the image clipped to the shape, then the border. A paint call turns the
 * rectangle into a shape that the later steps share. Shadows are rendered as coloured images at
 * the painter's device scale and cached per shadow, so a repaint at an unchanged size and scale
 * need not blur again. Where QPainter cannot do a step directly, such as an unsupported blend mode
 * or a soft-edged clip, the work goes through an offscreen image in device pixels that is then
 * drawn back with the transform cancelled.
 */
#include "ui/paint/box_painter.h"

#include <algorithm>
#include <cmath>

#include "ui/paint/blend_modes.h"
#include "ui/paint/gaussian_blur.h"
#include "ui/paint/gradient_brush.h"
#include "ui/paint/image_loader.h"
#include "ui/paint/image_painter.h"

namespace zarn::paint {

namespace {

// Offscreen images are not made larger than this many pixels on a side.
constexpr int kMaxLayerSide = 8192;

// Goes through fromRgba because the QColor constructor taking a QRgb ignores its alpha and would
// make translucent colours opaque.
QColor toQColor(Color c)
{
    return QColor::fromRgba(QRgb(c));
}

// A decoration built in code may list more shadows than a decoded one keeps: it paints as many.
std::size_t paintedShadowCount(const BoxDecoration& decoration)
{
    return std::min(decoration.shadows.size(), kMaxBoxShadows);
}

// Keeps infinities and NaN out of the shadow geometry, whose size is later cast to int; that cast
// is undefined for such values.
double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// The odd-even rule turns the inner path into a hole. When the border is thicker than the box, for
// example 12 inset on both sides of a 20 wide box, the inner rectangle is empty, no hole is added
// and the whole outer shape is filled.
QPainterPath ringPath(const BoxShapeGeometry& outer, const BoxShapeGeometry& inner)
{
    QPainterPath ring = outer.path();
    if (!inner.rect.isEmpty())
        ring.addPath(inner.path());
    ring.setFillRule(Qt::OddEvenFill);
    return ring;
}

// Pixel bounds of `logical` under the painter's device transform, inside the device.
QRect deviceBounds(const QPainter& painter, const QRectF& logical)
{
    // Rounds outwards so that partly covered edge pixels are included: 10.2 to 19.5 becomes 10 to
    // 20. The result is empty when the area lies wholly off the device.
    QRect r = painter.deviceTransform().mapRect(logical).toAlignedRect();
    if (painter.device())
        r &= QRect(0, 0, painter.device()->width(), painter.device()->height());
    return r;
}

// Draws `image` (device pixels) at device position `at`, ignoring the painter's transform.
void drawAtDevicePixels(QPainter& painter, QPoint at, const QImage& image,
                        QPainter::CompositionMode mode)
{
    painter.save();
    painter.resetTransform();
    // After the reset, what is left in the device transform is the part outside the world
    // transform, such as a device pixel ratio. Setting its inverse as the world transform cancels
    // that too, so one image pixel lands on one device pixel.
    const QTransform base = painter.deviceTransform();
    painter.setWorldTransform(base.inverted());
    painter.setCompositionMode(mode);
    painter.setOpacity(1.0);
    painter.drawImage(at, image);
    painter.restore();
}

} // namespace

// Takes the square root of the transform's area factor, so rotation has no effect and uneven
// scaling is averaged: 2 by 8 gives 4. A degenerate or non-finite transform gives 1, and other
// results are held between 0.05 and 16, which bounds the size of shadow images.
double deviceScaleOf(const QPainter& painter)
{
    const QTransform t = painter.deviceTransform();
    const double s = std::sqrt(std::abs(t.determinant()));
    return std::isfinite(s) && s > 0.0 ? std::clamp(s, 0.05, 16.0) : 1.0;
}

void fillPathWithBlendMode(QPainter& painter, const QPainterPath& path, const QBrush& brush,
                           std::optional<BlendMode> mode)
{
    const BlendMode m = mode.value_or(BlendMode::srcOver);
    if (auto composition = compositionModeFor(m)) {
        painter.save();
        painter.setCompositionMode(*composition);
        painter.fillPath(path, brush);
        painter.restore();
        return;
    }
    // The pixels beneath can be read back here only from a QImage; for another device, or an area
    // that is empty or too large, the path is filled with the painter's current composition mode
    // instead.
    auto* target = painter.device() && painter.device()->devType() == QInternal::Image
                       ? static_cast<QImage*>(painter.device())
                       : nullptr;
    const QRect area = deviceBounds(painter, path.boundingRect());
    if (!target || area.isEmpty() || area.width() > kMaxLayerSide ||
        area.height() > kMaxLayerSide) {
        painter.fillPath(path, brush);
        return;
    }
    // Paint the fill alone, blend it onto a copy of what lies beneath, write the copy back.
    QImage fill(area.size(), QImage::Format_ARGB32_Premultiplied);
    fill.fill(Qt::transparent);
    {
        QPainter p(&fill);
        p.setRenderHint(QPainter::Antialiasing);
        // Shifts device coordinates so that the area's corner becomes pixel (0, 0): with a left
        // edge at 100, device x 130 falls on column 30.
        p.setTransform(painter.deviceTransform() *
                       QTransform::fromTranslate(-area.left(), -area.top()));
        // The painter's opacity is applied to the fill before blending, which is why the result is
        // written back at full opacity.
        p.setOpacity(painter.opacity());
        p.fillPath(path, brush);
    }
    QImage beneath = std::as_const(*target).copy(area);
    blendImage(beneath, fill, QPoint(0, 0), m);
    // The copy already contains the blended backdrop, so it replaces the pixels; drawing it
    // source-over would count translucent backdrop pixels twice.
    drawAtDevicePixels(painter, area.topLeft(), beneath, QPainter::CompositionMode_Source);
}

// Depending on shape and transform, `paint` receives either the caller's painter or one on a
// transparent layer, so it must draw with its argument alone. It is not called when the shape is
// off the device or the layer would be too large.
void paintClippedToShape(QPainter& painter, const BoxShapeGeometry& shape,
                         const std::function<void(QPainter&)>& paint)
{
    // A clip rectangle suffices while the transform just moves or scales; a rotated or sheared
    // rectangle has slanted edges and takes the layer route for smooth ones.
    if (shape.isRectangle() && painter.deviceTransform().type() <= QTransform::TxScale) {
        painter.save();
        painter.setClipRect(shape.rect, Qt::IntersectClip);
        paint(painter);
        painter.restore();
        return;
    }
    QRect area = painter.deviceTransform().mapRect(shape.rect).toAlignedRect();
    if (painter.device())
        area &= QRect(0, 0, painter.device()->width(), painter.device()->height());
    if (area.isEmpty() || area.width() > kMaxLayerSide || area.height() > kMaxLayerSide)
        return;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    const QTransform toLayer =
        painter.deviceTransform() * QTransform::fromTranslate(-area.left(), -area.top());
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(toLayer);
        paint(p);
    }
    {
        // Keep what lies inside the shape, with its anti-aliased coverage.
        QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        QPainter m(&mask);
        m.setRenderHint(QPainter::Antialiasing);
        m.setTransform(toLayer);
        m.fillPath(shape.path(), Qt::black);
        // Painting on the mask has to end before the mask is drawn from as a source image.
        m.end();
        QPainter p(&layer);
        // DestinationIn multiplies the layer by the mask's alpha: a pixel half covered by the
        // shape's edge keeps half of its value.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }
    painter.save();
    painter.resetTransform();
    painter.setWorldTransform(painter.deviceTransform().inverted());
    painter.drawImage(area.topLeft(), layer);
    painter.restore();
}

// Fills the grown and shifted shape in black, blurs its coverage, then tints the result. Returns a
// null image, leaving `placement` untouched, when the pixel size is empty or exceeds the layer
// limit.
QImage renderShadowMask(const BoxShapeGeometry& boxShape, const BoxShadow& shadow,
                        double deviceScale, QRectF* placement)
{
    const double spread = finiteOr(shadow.spreadRadius, 0.0);
    const double dx = finiteOr(shadow.offset.x, 0.0), dy = finiteOr(shadow.offset.y, 0.0);
    BoxShapeGeometry shape = boxShape.adjusted(spread, spread, spread, spread);
    shape.rect.translate(dx, dy);
    const double sigma = convertRadiusToSigma(shadow.blurRadius);
    const int extent = blurExtent(sigma);
    const QRectF bounds = shape.rect.adjusted(-extent, -extent, extent, extent);
    // Rounds up to whole pixels, and the placement below is derived from the rounded size so that
    // the image is not stretched when drawn. A 101 wide box with spread 2 and blur extent 10 spans
    // 125 units; at scale 1.5 that is 187.5, hence 188 pixels and a placement about 125.33 wide.
    const QSize pixels(int(std::ceil(bounds.width() * deviceScale)),
                       int(std::ceil(bounds.height() * deviceScale)));
    if (pixels.isEmpty() || pixels.width() > kMaxLayerSide || pixels.height() > kMaxLayerSide)
        return {};
    if (placement)
        *placement = QRectF(bounds.topLeft(), QSizeF(pixels) / deviceScale);

    QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(deviceScale, deviceScale);
        p.translate(-bounds.topLeft());
        p.fillPath(shape.path(), Qt::black);
    }
    QImage original = mask.convertToFormat(QImage::Format_Alpha8);
    QImage blurred = original;
    // The mask is in device pixels, so the logical sigma is scaled to match. The unblurred
    // coverage is kept aside because the blur styles compare against it.
    if (sigma > 0.0)
        gaussianBlur(blurred, sigma * deviceScale, sigma * deviceScale, BlurEdge::transparent);

    const QRgb color = qPremultiply(QRgb(shadow.color));
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* o = original.constScanLine(y);
        const uchar* b = blurred.constScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            int a = b[x];
            // Without blur the styles are skipped and the plain coverage is used as it is.
            if (sigma > 0.0) {
                switch (shadow.blurStyle) {
                case BlurStyle::normal:
                    break;
                case BlurStyle::solid:
                    a = std::max(a, int(o[x]));
                    break;
                case BlurStyle::outer:
                    // Removes the part under the shape: blurred 128 stays 128 where the shape's
                    // coverage is 0 and becomes 0 where it is 255. The inner style below does the
                    // reverse.
                    a = a * (255 - o[x]) / 255;
                    break;
                case BlurStyle::inner:
                    a = a * o[x] / 255;
                    break;
                }
            }
            // The colour is already premultiplied, so scaling all four channels by the coverage
            // keeps the pixel premultiplied: alpha 128 at coverage 128 gives 64.
            line[x] = qRgba(qRed(color) * a / 255, qGreen(color) * a / 255, qBlue(color) * a / 255,
                            qAlpha(color) * a / 255);
        }
    }
    return out;
}

// Setting an equal decoration keeps the cached shadows; another one drops them all, because the
// cache does not record which shadow settings or corner radii an entry was made with.
void BoxPainter::setDecoration(BoxDecoration decoration)
{
    if (decoration == m_decoration && m_shadowCache.size() == paintedShadowCount(decoration))
        return;
    m_decoration = std::move(decoration);
    // Counts from the member, since the parameter has just been moved from.
    m_shadowCache.assign(paintedShadowCount(m_decoration), std::nullopt);
    m_shadowCacheBytes = 0;
}

// `index` must be below the cache size, which is not checked here. An entry is reused while box
// size and device scale match; otherwise its bytes are given back and the shadow is rendered anew.
BoxPainter::ShadowImage BoxPainter::shadowImage(std::size_t index, const BoxShapeGeometry& shape,
                                                double deviceScale)
{
    auto& entry = m_shadowCache[index];
    if (entry && (entry->rect.size() != shape.rect.size() || entry->deviceScale != deviceScale)) {
        m_shadowCacheBytes -= entry->shadow.image.sizeInBytes();
        entry.reset();
    }
    if (!entry) {
        ShadowCacheEntry fresh;
        fresh.rect = shape.rect;
        fresh.deviceScale = deviceScale;
        fresh.shadow.image = renderShadowMask(shape, m_decoration.shadows[index], deviceScale,
                                              &fresh.shadow.placement);
        const qsizetype bytes = fresh.shadow.image.sizeInBytes();
        // An image that would exceed the budget is returned without being stored, leaving its slot
        // empty for the next paint to try again. At four bytes a pixel, a single 4096 by 2048
        // image fills the 32 MiB exactly and is still kept.
        if (m_shadowCacheBytes + bytes > kShadowCacheBytes)
            return fresh.shadow;
        m_shadowCacheBytes += bytes;
        entry = std::move(fresh);
    }
    // The cached image only depends on the box size: move its placement with the box.
    const QPointF shift = shape.rect.topLeft() - entry->rect.topLeft();
    if (!shift.isNull()) {
        entry->shadow.placement.translate(shift);
        // The stored corner moves along with the placement, so the next shift is measured from the
        // new position and not added twice.
        entry->rect.moveTopLeft(shape.rect.topLeft());
    }
    return entry->shadow;
}

// A gradient with colours takes precedence over the plain colour; one with an empty colour list
// falls back to it.
void BoxPainter::paintBackground(QPainter& painter, const BoxShapeGeometry& shape)
{
    const QPainterPath path = shape.path();
    if (m_decoration.gradient && !m_decoration.gradient->colors.empty()) {
        const Gradient& gradient = *m_decoration.gradient;
        QPainterPath area = path;
        // Where the gradient has a bounded area, the path is cut to it and the rest of the box
        // stays unpainted.
        if (auto decal = gradientDecalArea(gradient, shape.rect))
            area = area.intersected(*decal);
        fillPathWithBlendMode(painter, area, gradientBrush(gradient, shape.rect),
                              m_decoration.blendMode);
    } else if (m_decoration.color) {
        fillPathWithBlendMode(painter, path, QBrush(toQColor(*m_decoration.color)),
                              m_decoration.blendMode);
    }
}

void BoxPainter::paintBorder(QPainter& painter, const BoxShapeGeometry& shape)
{
    if (!m_decoration.border)
        return;
    const Border& border = *m_decoration.border;
    auto visible = [](const BorderSide& s) {
        return s.style == BorderStyle::solid && std::isfinite(s.width) && s.width > 0.0 &&
               colorAlpha(s.color) > 0;
    };
    // A circle has no separate sides, so its ring takes width and colour from the top side even
    // when the others differ.
    if (isUniform(border) || shape.circle) {
        const BorderSide& side = border.top;
        if (!visible(side))
            return;
        const double out = sideOutset(side), in = sideInset(side);
        const BoxShapeGeometry outer = shape.adjusted(out, out, out, out);
        const BoxShapeGeometry inner = shape.adjusted(-in, -in, -in, -in);
        painter.fillPath(ringPath(outer, inner), toQColor(side.color));
        return;
    }
    const BoxShapeGeometry outer =
        shape.adjusted(sideOutset(border.left), sideOutset(border.top), sideOutset(border.right),
                       sideOutset(border.bottom));
    const BoxShapeGeometry inner =
        shape.adjusted(-sideInset(border.left), -sideInset(border.top), -sideInset(border.right),
                       -sideInset(border.bottom));
    const QPainterPath ring = ringPath(outer, inner);
    const bool oneColor = border.top.color == border.right.color &&
                          border.top.color == border.bottom.color &&
                          border.top.color == border.left.color;
    // With a single colour the ring can be filled in one go, which avoids anti-aliased seams where
    // sides would meet.
    if (oneColor) {
        painter.fillPath(ring, toQColor(border.top.color));
        return;
    }
    // Each side takes the part of the ring between the outer and inner corners on its edge.
    const QRectF o = outer.rect, i = inner.rect;
    struct Piece {
        const BorderSide& side;
        QPolygonF area;
    };
    // The four quadrilaterals meet along the lines joining outer and inner corners. With a left
    // inset of 4, a top inset of 10 and no outset, the top and left sides of a box at the origin
    // part along the line from (0, 0) to (4, 10).
    const Piece pieces[] = {
        {border.top, QPolygonF{o.topLeft(), o.topRight(), i.topRight(), i.topLeft()}},
        {border.right, QPolygonF{o.topRight(), o.bottomRight(), i.bottomRight(), i.topRight()}},
        {border.bottom,
         QPolygonF{o.bottomRight(), o.bottomLeft(), i.bottomLeft(), i.bottomRight()}},
        {border.left, QPolygonF{o.bottomLeft(), o.topLeft(), i.topLeft(), i.bottomLeft()}},
    };
    for (const Piece& piece : pieces) {
        if (!visible(piece.side))
            continue;
        QPainterPath area;
        area.addPolygon(piece.area);
        area.closeSubpath();
        painter.fillPath(ring.intersected(area), toQColor(piece.side.color));
    }
}

void BoxPainter::paint(QPainter& painter, const QRectF& rect)
{
    // A box of exactly zero size goes on, as its shadow can still have an extent through spread or
    // blur; a negative size, or just one side at zero, paints nothing.
    if (!rect.isValid() && rect.size() != QSizeF(0, 0))
        return;
    const BoxShapeGeometry shape = BoxShapeGeometry::of(rect, m_decoration);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    const double deviceScale = deviceScaleOf(painter);
    // Keeps the slots in step with the decoration, which the unchecked indexing in shadowImage()
    // relies on.
    if (m_shadowCache.size() != paintedShadowCount(m_decoration)) {
        m_shadowCache.assign(paintedShadowCount(m_decoration), std::nullopt);
        m_shadowCacheBytes = 0;
    }
    for (std::size_t i = 0; i < m_shadowCache.size(); ++i) {
        const ShadowImage shadow = shadowImage(i, shape, deviceScale);
        // A null image means the shadow had no pixels or was too large to render; it is skipped.
        if (!shadow.image.isNull())
            painter.drawImage(shadow.placement, shadow.image);
    }

    paintBackground(painter, shape);

    if (m_decoration.image && m_image) {
        const DecorationImage& image = *m_decoration.image;
        ImagePaintOptions options;
        options.fit = image.fit;
        options.alignment = image.alignment;
        options.repeat = image.repeat;
        options.scale = image.scale;
        options.opacity = image.opacity;
        options.colorFilter = image.colorFilter;
        options.invertColors = image.invertColors;
        options.filterQuality = image.filterQuality;
        const ImageContent& content = *m_image;
        // The lambda may capture locals by reference because it runs before the call returns. The
        // image is fitted to the full box, and the shape merely cuts off its corners.
        paintClippedToShape(painter, shape,
                            [&](QPainter& p) { paintImage(p, rect, content, options); });
    }

    paintBorder(painter, shape);
    painter.restore();
}

// The temporary painter starts with an empty cache, so shadows are blurred on each call; a null
// image leaves out the image step.
void paintBoxDecoration(QPainter& painter, const QRectF& rect, const BoxDecoration& decoration,
                        std::shared_ptr<const ImageContent> image)
{
    BoxPainter box(decoration);
    box.setImage(std::move(image));
    box.paint(painter, rect);
}

} // namespace zarn::paint
