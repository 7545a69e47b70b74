#pragma once
// Alignments: a point in a box, -1 at the left/top edge, 0 at the centre, 1 at the right/bottom.

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace zarn {

class Control;

struct Alignment {
    double x = 0.0;
    double y = 0.0;

    static constexpr Alignment center() { return {0.0, 0.0}; }
    static constexpr Alignment centerLeft() { return {-1.0, 0.0}; }
    static constexpr Alignment centerRight() { return {1.0, 0.0}; }
    bool operator==(const Alignment&) const = default;
};

// null gives `defaultValue`; otherwise an object with "x" and "y" (each default 0.0).
std::optional<Alignment> alignmentFromJson(const nlohmann::ordered_json& value,
                                           std::optional<Alignment> defaultValue = std::nullopt);
std::optional<Alignment> parseAlignment(const Control& control, std::string_view attrName,
                                        std::optional<Alignment> defaultValue = std::nullopt);

} // namespace zarn
