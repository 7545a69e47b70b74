#pragma once
// The shapes a canvas draws: each shape record is decoded once into a prepared shape (its path,
// paint or laid-out text), kept while the record stays the same, and painted in order.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QPen>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>
#include <QtGui/QTextLayout>

#include "core/control.h"
#include "decode/paint.h"

class QPainter;

namespace zarn {

struct Theme;
struct ColorScheme;
struct ControlTreeViewModel;

enum class PointMode { points, lines, polygon };

struct PaintedPath {
    QPainterPath path;
    Paint paint;
    // What the paint strokes or fills with, made once with the shape.
    QPen pen;
    QBrush brush;
};

struct PaintedPoints {
    QPolygonF points;
    PointMode mode = PointMode::points;
    Paint paint;
};

// "color" (a colour over the whole canvas) and "fill" (a paint over the whole canvas).
struct CanvasWash {
    std::optional<Color> color;
    BlendMode blendMode = BlendMode::srcOver;
    std::optional<Paint> paint;
};

struct CastShadow {
    QPainterPath path;
    Color color = 0xFF000000;
    double elevation = 0.0;
    bool transparentOccluder = false;
};

struct PlacedText {
    std::shared_ptr<QTextLayout> layout;
    QSizeF size;
    QPointF anchor;
    double rotate = 0.0;
    QColor color;
};

using CanvasShape = std::variant<PaintedPath, PaintedPoints, CanvasWash, CastShadow, PlacedText>;
using CanvasShapes = std::vector<std::shared_ptr<const CanvasShape>>;

// Paints decoded from their "paint" texts, so that shapes sharing a paint decode it once. Made
// for one colour scheme; another scheme empties it.
struct PaintCache {
    const ColorScheme* scheme = nullptr;
    std::unordered_map<std::string, Paint> paints;
};

// The shape of `record`, or absent for a type that is no shape. A required coordinate that is
// missing, a coordinate that is not a finite number and a malformed attribute raise DecodeError
// (the canvas stops drawing at that shape). `spanTree`, the record with its descendants, gives a
// text shape its spans.
std::optional<CanvasShape> decodeCanvasShape(const Control& record, const Theme& theme,
                                             bool rightToLeft,
                                             const ControlTreeViewModel* spanTree = nullptr,
                                             PaintCache* paints = nullptr);

// Paints `shape` onto `painter`, whose device covers `area` (the canvas).
void paintCanvasShape(QPainter& painter, const CanvasShape& shape, const QRectF& area);

// Whether one of `shapes` blends in a way the painter cannot, so that the canvas is drawn into
// an image of its own, whose pixels are blended one by one.
bool needsOwnImage(const CanvasShapes& shapes);

// The brush of a paint: its gradient, else its colour.
QBrush paintBrush(const Paint& paint);

} // namespace zarn
