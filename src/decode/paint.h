#pragma once
// The paint of a drawn shape (colour or gradient, stroke, dash pattern, blend mode, blur), read
// from the JSON object of a "paint" attribute, and the path-element language of drawn paths.

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/colors.h"
#include "decode/blurs.h"
#include "decode/borders.h"
#include "decode/geometry.h"
#include "decode/named_choices.h"

namespace zarn {

class Control;

enum class PaintingStyle { fill, stroke };

// A gradient placed in the drawing's own coordinates (logical pixels), unlike a box gradient,
// whose positions are fractions of the box it fills.
struct PaintGradient {
    enum class Kind { linear, radial, sweep };
    Kind kind = Kind::linear;
    std::vector<Color> colors;
    // One position in [0, 1] per colour; empty means evenly spaced colours.
    std::vector<double> stops;
    TileMode tileMode = TileMode::clamp;
    // Linear.
    Offset begin;
    Offset end;
    // Radial and sweep.
    Offset center;
    // Radial.
    double radius = 0.0;
    std::optional<Offset> focal;
    double focalRadius = 0.0;
    // Sweep: radians, clockwise from the x axis; `rotation` (radians) turns the sweep about the
    // centre.
    double startAngle = 0.0;
    double endAngle = 0.0;
    std::optional<double> rotation;
    bool operator==(const PaintGradient&) const = default;
};

struct Paint {
    Color color = 0xFF000000;
    BlendMode blendMode = BlendMode::srcOver;
    bool antiAlias = true;
    std::optional<Blur> blur;
    // Replaces the colour when present.
    std::optional<PaintGradient> gradient;
    double strokeMiterLimit = 4.0;
    // 0 is a hairline.
    double strokeWidth = 0.0;
    StrokeCap strokeCap = StrokeCap::butt;
    StrokeJoin strokeJoin = StrokeJoin::miter;
    PaintingStyle style = PaintingStyle::fill;
    // On, off, on, off... lengths; empty draws solid. Entries are kept as given: dashPath draws a
    // pattern that cannot be walked (not all finite and positive) solid.
    std::vector<double> dashPattern;
    bool operator==(const Paint&) const = default;
};

// "fill" or "stroke" in any case; anything else gives `defaultValue`.
PaintingStyle parsePaintingStyle(ChoiceText text, PaintingStyle defaultValue = PaintingStyle::fill);

// null, or a "type" other than "linear", "radial" and "sweep", gives absent. Positions are
// offsets (offsetFromJSON: an array of two numbers or an object with "x" and "y"). The required
// positions ("begin" and "end", or "center") missing raise DecodeError, as does a colour that is
// not a colour. Colours, "color_stops" and "tile_mode" read as a box gradient's do.
std::optional<PaintGradient> paintGradientFromJSON(const ColorScheme* theme,
                                                   const nlohmann::ordered_json& value);

// Every key optional (see Paint for the defaults); enumerated names in any case, unknown names
// give the default. A value that is not a JSON object raises DecodeError.
Paint paintFromJSON(const ColorScheme* theme, const nlohmann::ordered_json& value);

// The shape's "paint" attribute, or the default paint when it is absent or null. Malformed JSON
// raises DecodeError.
Paint parsePaint(const ColorScheme* theme, const Control& control);

// The dash pattern of the shape's paint; empty when it has none.
std::vector<double> parsePaintStrokeDashPattern(const Control& control);

// ---------------------------------------------------------------------------------------------
// Path elements.

struct PathElement {
    enum class Kind { moveTo, lineTo, arc, arcTo, oval, rect, conicTo, cubicTo, subpath, close };
    Kind kind = Kind::moveTo;
    // The end point, or the top-left of an arc, oval or rect, or the shift of a sub-path.
    double x = 0.0;
    double y = 0.0;
    // Arc, oval and rect box.
    double width = 0.0;
    double height = 0.0;
    // Arc angles, radians.
    double startAngle = 0.0;
    double sweepAngle = 0.0;
    // Arc-to: circular radius, ellipse rotation in degrees, flags.
    double radius = 0.0;
    double rotation = 0.0;
    bool largeArc = false;
    bool clockwise = true;
    // Rect corners.
    BorderRadius borderRadius;
    // Conic and cubic control points, conic weight.
    double cp1x = 0.0;
    double cp1y = 0.0;
    double cp2x = 0.0;
    double cp2y = 0.0;
    double w = 0.0;
    // Sub-path elements.
    std::vector<PathElement> elements;
    bool operator==(const PathElement&) const = default;
};

// A JSON array of element objects (see PathElement). Numbers may be JSON numbers or numeric text
// ("inf" in any case is infinity), missing or unparsable ones are 0; booleans are JSON booleans or
// the text "true" in any case. Elements of an unknown type, and entries that are not objects, are
// skipped. null gives no elements; another JSON type raises DecodeError. Sub-paths nest no deeper
// than the attribute JSON reader allows.
std::vector<PathElement> pathElementsFromJSON(const nlohmann::ordered_json& value);
// The attribute decoded as JSON; absent or null gives no elements.
std::vector<PathElement> parsePathElements(const Control& control, std::string_view attrName);

} // namespace zarn
