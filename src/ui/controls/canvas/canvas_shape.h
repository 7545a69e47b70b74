#pragma once
// The shapes a canvas draws: each shape record is decoded once into a prepared shape (its path,
// paint or laid-out text), kept while the record stays the same, and painted in order.

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <QtGui/QColor>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>
#include <QtGui/QTextLayout>

#include "core/control.h"
#include "decode/paint.h"

class QPainter;

namespace zarn {

struct Theme;
struct ControlTreeViewModel;

enum class PointMode { points, lines, polygon };

struct PaintedPath {
    QPainterPath path;
    Paint paint;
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

// The shape of `record`, or absent for a type that is no shape. A required coordinate that is
// missing, a coordinate that is not a finite number and a malformed attribute raise DecodeError
// (the canvas stops drawing at that shape). `spanTree`, the record with its descendants, gives a
// text shape its spans.
std::optional<CanvasShape> decodeCanvasShape(const Control& record, const Theme& theme,
                                             bool rightToLeft,
                                             const ControlTreeViewModel* spanTree = nullptr);

// Paints `shape` onto `painter`, whose device covers `area` (the canvas).
void paintCanvasShape(QPainter& painter, const CanvasShape& shape, const QRectF& area);

// The brush of a paint: its gradient, else its colour.
QBrush paintBrush(const Paint& paint);

} // namespace zarn
