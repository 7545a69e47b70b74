#pragma once
// Linear, radial and sweep gradients, and colour sampling along a gradient.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/colors.h"
#include "decode/alignment.h"
#include "decode/geometry.h"
#include "decode/named_choices.h"

namespace zarn {

class Control;

enum class GradientKind { linear, radial, sweep };

// One value type for the three kinds; the fields of other kinds keep their defaults.
struct Gradient {
    GradientKind kind = GradientKind::linear;
    std::vector<Color> colors;
    // One position in [0, 1] per colour; empty means evenly spaced colours.
    std::vector<double> stops;
    TileMode tileMode = TileMode::clamp;
    // Radians, about the centre of the painted box; absent means none.
    std::optional<double> rotation;

    // Linear.
    Alignment begin = Alignment::centerLeft();
    Alignment end = Alignment::centerRight();

    // Radial and sweep.
    Alignment center = Alignment::center();
    // Radial: a fraction of the shorter side of the painted box.
    double radius = 0.5;
    std::optional<Alignment> focal;
    double focalRadius = 0.0;
    // Sweep, radians.
    double startAngle = 0.0;
    double endAngle = 6.283185307179586;

    bool operator==(const Gradient&) const = default;
};

// A 4x4 transform in row-major order (element [row * 4 + column]), acting on column vectors.
using Matrix4 = std::array<double, 16>;

// null gives absent; otherwise "type" (exact) selects "linear", "radial" or "sweep"; any other
// type gives absent. A colour that is not a colour raises DecodeError.
std::optional<Gradient> gradientFromJSON(const ColorScheme* theme,
                                         const nlohmann::ordered_json& value);
std::optional<Gradient> parseGradient(const ColorScheme* theme, const Control& control,
                                      std::string_view attrName);

// A JSON array of colour texts (null gives an empty list). Entries that are not colours raise.
std::vector<Color> parseColors(const ColorScheme* theme, const nlohmann::ordered_json& value);
// A JSON array of numbers (null gives an empty list); entries that do not read as numbers are
// dropped.
std::vector<double> parseStops(const nlohmann::ordered_json& value);
// The gradient rotation in radians, read with parseDouble; absent when it does not read.
std::optional<double> parseRotation(const nlohmann::ordered_json& value);
// The rotation as a transform about the centre of `rect`; absent when there is no rotation.
std::optional<Matrix4> parseRotationToMatrix4(const nlohmann::ordered_json& value,
                                              const Rect& rect);
Matrix4 rotationMatrix4(double radians, const Rect& rect);

// The gradient's stops when there is one per colour, else evenly spaced stops i / (n - 1).
// Fewer than two colours raise DecodeError "\"colors\" must have length > 1.".
std::vector<double> getSafeColorStops(const Gradient& gradient);

// The colour at `t` along `colors` placed at `stops` (replaced by (i + 1) / n when their count
// differs from the colours'): colour i up to stop i, a linear blend between neighbouring stops,
// the last colour beyond. No colours give transparent.
Color lerpGradient(const std::vector<Color>& colors, const std::vector<double>& stops, double t);

// Channel-wise linear blend (alpha included) of two colours, rounded to the nearest integer.
Color lerpColor(Color a, Color b, double t);

} // namespace zarn
