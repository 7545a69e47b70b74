#pragma once
// Paints a box decoration with QPainter: shadows, background colour or gradient (with its blend
// mode), decoration image and border, in that order. Keeps the blurred shadows of the last paint,
// up to kShadowCacheBytes of them; the others are blurred again at each paint.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QRectF>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "decode/box_decoration.h"
#include "ui/paint/decoration_geometry.h"

namespace zarn::paint {

class ImageContent;

class BoxPainter {
public:
    BoxPainter() = default;
    explicit BoxPainter(BoxDecoration decoration) { setDecoration(std::move(decoration)); }

    void setDecoration(BoxDecoration decoration);
    const BoxDecoration& decoration() const { return m_decoration; }
    // The content of the decoration image, when it has loaded.
    void setImage(std::shared_ptr<const ImageContent> image) { m_image = std::move(image); }

    // Paints the decoration of the box `rect` (logical coordinates of the painter). Shadows and
    // outside borders reach beyond `rect` by decorationOverflow().
    void paint(QPainter& painter, const QRectF& rect);

private:
    struct ShadowImage {
        QImage image;     // premultiplied, coloured
        QRectF placement; // logical rectangle the image covers
    };
    ShadowImage shadowImage(std::size_t index, const BoxShapeGeometry& shape, double deviceScale);
    void paintBackground(QPainter& painter, const BoxShapeGeometry& shape);
    void paintBorder(QPainter& painter, const BoxShapeGeometry& shape);

    BoxDecoration m_decoration;
    std::shared_ptr<const ImageContent> m_image;
    struct ShadowCacheEntry {
        QRectF rect;
        double deviceScale = 0.0;
        ShadowImage shadow;
    };
    std::vector<std::optional<ShadowCacheEntry>> m_shadowCache;
    qsizetype m_shadowCacheBytes = 0;
};

// The most bytes of blurred shadow images one painter keeps between paints.
inline constexpr qsizetype kShadowCacheBytes = qsizetype(32) << 20;

// Fills `path` with `brush` blended onto what the painter already holds with `mode`: through the
// painter's composition mode when it has one, else pixel by pixel when the painter draws on a
// QImage, else as source-over.
void fillPathWithBlendMode(QPainter& painter, const QPainterPath& path, const QBrush& brush,
                           std::optional<BlendMode> mode);

// Runs `paint` with its output clipped to `shape` with anti-aliased edges (an offscreen layer
// masked by the shape; a plain clip rectangle for rectangles).
void paintClippedToShape(QPainter& painter, const BoxShapeGeometry& shape,
                         const std::function<void(QPainter&)>& paint);

// The shadow of one box shadow for a box shape: the blurred, coloured mask and where it goes.
// `deviceScale` is the pixels per logical unit of the image.
QImage renderShadowMask(const BoxShapeGeometry& shape, const BoxShadow& shadow, double deviceScale,
                        QRectF* placement);

// The device scale (pixels per logical unit) of a painter's current transform.
double deviceScaleOf(const QPainter& painter);

// One-off painting of a decoration (no cached shadows).
void paintBoxDecoration(QPainter& painter, const QRectF& rect, const BoxDecoration& decoration,
                        std::shared_ptr<const ImageContent> image = nullptr);

} // namespace zarn::paint
