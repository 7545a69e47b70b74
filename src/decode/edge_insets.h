#pragma once
// Insets (padding and margins) around the four sides of a box, in logical pixels.

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace zarn {

class Control;

struct EdgeInsets {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    static constexpr EdgeInsets all(double value) { return {value, value, value, value}; }
    // The insets with top and bottom set to 0.
    constexpr EdgeInsets onlyLeftRight() const { return {left, 0.0, right, 0.0}; }
    // The insets with left and right set to 0.
    constexpr EdgeInsets onlyTopBottom() const { return {0.0, top, 0.0, bottom}; }
    bool operator==(const EdgeInsets&) const = default;
};

// Insets whose horizontal sides follow the text direction: start is left in left-to-right text.
struct EdgeInsetsDirectional {
    double start = 0.0;
    double top = 0.0;
    double end = 0.0;
    double bottom = 0.0;
    bool operator==(const EdgeInsetsDirectional&) const = default;
};

// null gives `defaultValue`; a number n gives n on every side; otherwise an object with "l",
// "t", "r", "b" (each default 0.0). Any other JSON type raises DecodeError.
std::optional<EdgeInsets> edgeInsetsFromJson(const nlohmann::ordered_json& value,
                                             std::optional<EdgeInsets> defaultValue = std::nullopt);
std::optional<EdgeInsets> parseEdgeInsets(const Control& control, std::string_view attrName,
                                          std::optional<EdgeInsets> defaultValue = std::nullopt);

// The same shapes, "l" being start and "r" end. null gives absent.
std::optional<EdgeInsetsDirectional>
edgeInsetsDirectionalFromJson(const nlohmann::ordered_json& value);
std::optional<EdgeInsetsDirectional>
parseEdgeInsetsDirectional(const Control& control, std::string_view attrName = "padding");

} // namespace zarn
