#pragma once
// Badges: a small dot or a short label painted over a corner of a control. Unset values take
// the badge defaults of the element that shows it.

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/colors.h"
#include "decode/alignment.h"
#include "decode/edge_insets.h"
#include "decode/geometry.h"
#include "decode/text_style.h"

namespace zarn {

class Control;

struct BadgeDetails {
    // Absent: a small dot without label.
    std::optional<std::string> label;
    bool labelVisible = true;
    std::optional<Offset> offset;
    std::optional<Alignment> alignment;
    std::optional<Color> backgroundColor;
    std::optional<Color> textColor;
    std::optional<double> smallSize;
    std::optional<double> largeSize;
    std::optional<EdgeInsets> padding;
    std::optional<TextStyle> textStyle;
    bool operator==(const BadgeDetails&) const = default;
};

// null gives absent. A JSON string (or a number or boolean, taken as its text) is the label. An
// object gives "text" (the label; absent for a dot), "label_visible" (default true), "offset",
// "alignment", "bgcolor", "text_color", "large_size", "small_size", "padding" and "text_style".
// An array, or a malformed part of the object, raises DecodeError.
std::optional<BadgeDetails> badgeFromJSON(const ColorScheme* theme,
                                          const nlohmann::ordered_json& value);

// The attribute "badge", read like "tooltip": plain text that is not JSON is the label.
std::optional<BadgeDetails> parseBadge(const Control& control, const ColorScheme* theme);

} // namespace zarn
