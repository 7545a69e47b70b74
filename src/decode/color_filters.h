#pragma once
// Colour filters: a colour combined with what lies beneath through a blend mode.

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/colors.h"
#include "decode/named_choices.h"

namespace zarn {

class Control;

struct ColorFilter {
    Color color = 0;
    BlendMode blendMode = BlendMode::srcIn;
    bool operator==(const ColorFilter&) const = default;
};

// An object with "color" and "blend_mode"; the filter exists only when both decode. null gives
// absent.
std::optional<ColorFilter> colorFilterFromJSON(const nlohmann::ordered_json& value,
                                               const ColorScheme* theme);
// Reads the attribute "colorFilter" unless another name is given.
std::optional<ColorFilter> parseColorFilter(const Control& control, const ColorScheme* theme,
                                            std::string_view attrName = "colorFilter");

} // namespace zarn
