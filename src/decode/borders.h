#pragma once
// Corner radii, border sides, four-sided borders and the outline shapes of buttons and cards.

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/colors.h"

namespace zarn {

class Control;

// Four circular corner radii.
struct BorderRadius {
    double topLeft = 0.0;
    double topRight = 0.0;
    double bottomLeft = 0.0;
    double bottomRight = 0.0;

    static constexpr BorderRadius circular(double radius)
    {
        return {radius, radius, radius, radius};
    }
    static constexpr BorderRadius zero() { return {}; }
    bool operator==(const BorderRadius&) const = default;
};

enum class BorderStyle { none, solid };

// One edge of a border. `strokeAlignment`: -1 inside the edge, 0 centred on it, 1 outside.
struct BorderSide {
    Color color = 0xFF000000;
    double width = 1.0;
    double strokeAlignment = -1.0;
    BorderStyle style = BorderStyle::solid;

    // The side that paints nothing: width 0, style none.
    static constexpr BorderSide none() { return {0xFF000000, 0.0, -1.0, BorderStyle::none}; }
    bool operator==(const BorderSide&) const = default;
};

struct Border {
    BorderSide top = BorderSide::none();
    BorderSide right = BorderSide::none();
    BorderSide bottom = BorderSide::none();
    BorderSide left = BorderSide::none();
    bool operator==(const Border&) const = default;
};

enum class OutlinedBorderKind {
    roundedRectangle,
    stadium,
    circle,
    beveledRectangle,
    continuousRectangle,
};

// The outline shape of a control; `radius` applies to the three rectangle kinds. The shape never
// carries a side: controls that stroke an outline take it from a separate border-side value.
struct OutlinedBorder {
    OutlinedBorderKind kind = OutlinedBorderKind::roundedRectangle;
    BorderRadius radius;
    bool operator==(const OutlinedBorder&) const = default;
};

// null gives `defaultValue`; a number r rounds every corner by r; otherwise an object with "tl",
// "tr", "bl", "br" (each default 0.0).
std::optional<BorderRadius>
borderRadiusFromJSON(const nlohmann::ordered_json& value,
                     std::optional<BorderRadius> defaultValue = std::nullopt);
std::optional<BorderRadius>
parseBorderRadius(const Control& control, std::string_view attrName,
                  std::optional<BorderRadius> defaultValue = std::nullopt);

// null gives absent; otherwise an object with "c" (colour, default `defaultColor`, opaque black
// when none is given), "w" (width, default 1.0) and "sa" (stroke alignment, default -1.0). The
// style is always solid.
std::optional<BorderSide> borderSideFromJSON(const ColorScheme* theme,
                                             const nlohmann::ordered_json& value,
                                             std::optional<Color> defaultColor = std::nullopt);
std::optional<BorderSide> parseBorderSide(const ColorScheme* theme, const Control& control,
                                          std::string_view attrName,
                                          std::optional<Color> defaultColor = std::nullopt);

// null gives absent; otherwise an object with the sides "t", "r", "b", "l" (borderSideFromJSON
// with `defaultSideColor`); a missing side is BorderSide::none().
std::optional<Border> borderFromJSON(const ColorScheme* theme, const nlohmann::ordered_json& value,
                                     std::optional<Color> defaultSideColor = std::nullopt);
// Reads the attribute "border" unless another name is given.
std::optional<Border> parseBorder(const ColorScheme* theme, const Control& control,
                                  std::optional<Color> defaultSideColor = std::nullopt,
                                  std::string_view attrName = "border");

// null gives absent; otherwise "type" (exact, case-sensitive) selects "roundedRectangle",
// "stadium", "circle", "beveledRectangle" or "continuousRectangle", the rectangles taking their
// corners from "radius" (zero when absent). Any other type gives absent.
std::optional<OutlinedBorder> outlinedBorderFromJSON(const nlohmann::ordered_json& value);
std::optional<OutlinedBorder> parseOutlinedBorder(const Control& control,
                                                  std::string_view attrName);

// The attribute "cursorRadius" as a real number: the size of a circular radius.
std::optional<double> parseRadius(const Control& control,
                                  std::optional<double> defaultValue = std::nullopt);

} // namespace zarn
