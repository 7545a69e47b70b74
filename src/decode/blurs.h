#pragma once
// Gaussian blur filters.

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "decode/named_choices.h"

namespace zarn {

class Control;

// Standard deviations in logical pixels. Values come from outside unchecked: a painter must
// treat negative, infinite or NaN sigmas as it sees fit (and bound its kernel size).
struct Blur {
    double sigmaX = 0.0;
    double sigmaY = 0.0;
    TileMode tileMode = TileMode::clamp;
    bool operator==(const Blur&) const = default;
};

// null gives absent; a number sigma blurs both directions with clamp; an array of at least two
// numbers gives sigma x and sigma y with clamp; otherwise an object with "sigma_x", "sigma_y"
// (default 0.0) and "tile_mode" (default clamp).
std::optional<Blur> blurImageFilterFromJSON(const nlohmann::ordered_json& value);
// Reads the attribute "blur" unless another name is given.
std::optional<Blur> parseBlur(const Control& control, std::string_view attrName = "blur");

} // namespace zarn
