#pragma once
// Offsets, scale and rotation transforms.

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "decode/alignment.h"
#include "decode/geometry.h"

namespace zarn {

class Control;

// The decoded (x, y) pair.
using OffsetDetails = Offset;

// Scale factors about `alignment`: `scale` for both axes, `scaleX`/`scaleY` per axis; each may be
// absent (the caller decides what an absent factor means, usually 1).
struct ScaleDetails {
    std::optional<double> scale;
    std::optional<double> scaleX;
    std::optional<double> scaleY;
    Alignment alignment = Alignment::center();
    bool operator==(const ScaleDetails&) const = default;
};

// A rotation by `angle` radians (clockwise on screen) about `alignment`.
struct RotationDetails {
    double angle = 0.0;
    Alignment alignment = Alignment::center();
    bool operator==(const RotationDetails&) const = default;
};

// An array of at least two elements gives x from element 0 and y from element 1; otherwise an
// object with "x" and "y" (each default 0.0). A shorter array or another JSON type raises
// DecodeError.
OffsetDetails offsetDetailsFromJSON(const nlohmann::ordered_json& value);
// null gives absent, anything else offsetDetailsFromJSON.
std::optional<Offset> offsetFromJSON(const nlohmann::ordered_json& value);
std::optional<Offset> parseOffset(const Control& control, std::string_view attrName);
// A JSON array of offsets; null entries are dropped. Absent when the attribute is absent.
std::optional<std::vector<Offset>> parseOffsetList(const Control& control,
                                                   std::string_view attrName = "points");

// null gives absent; a number s scales by s about the centre; otherwise an object with
// "scale", "scale_x", "scale_y" (each absent when not given) and "alignment" (default centre).
std::optional<ScaleDetails> scaleFromJSON(const nlohmann::ordered_json& value);
std::optional<ScaleDetails> parseScale(const Control& control, std::string_view attrName = "scale");

// null gives absent; a number is the angle in radians about the centre; otherwise an object with
// "angle" (default 0.0) and "alignment" (default centre).
std::optional<RotationDetails> rotateFromJSON(const nlohmann::ordered_json& value);
std::optional<RotationDetails> parseRotate(const Control& control,
                                           std::string_view attrName = "rotate");

} // namespace zarn
