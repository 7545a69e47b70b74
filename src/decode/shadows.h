#pragma once
// Box shadows.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/colors.h"
#include "decode/geometry.h"

namespace zarn {

class Control;

// How the blur of a shadow spreads: normal (both ways), solid (inside solid, blurred outside),
// outer (only outside), inner (only inside).
enum class BlurStyle { normal, solid, outer, inner };

struct BoxShadow {
    Color color = 0xFF000000;
    Offset offset;
    double blurRadius = 0.0;
    double spreadRadius = 0.0;
    BlurStyle blurStyle = BlurStyle::normal;
    bool operator==(const BoxShadow&) const = default;
};

// One shadow from an object: "offset" (an offset, default (0, 0)), "color" (default opaque
// black), "blur_style" (exactly "normal", "solid", "outer" or "inner"; default normal; any other
// text raises DecodeError), "blur_radius" and "spread_radius" (default 0.0).
BoxShadow boxShadowFromJSON(const ColorScheme* theme, const nlohmann::ordered_json& value);

// The most shadows one list keeps. Each shadow is blurred and painted on its own, and beyond a
// few dozen further layers under the same box change nothing that can be told apart, while each
// costs its blurred image and a paint per frame.
inline constexpr std::size_t kMaxBoxShadows = 32;

// null gives absent; an array gives one shadow per element, the first kMaxBoxShadows of them
// (the rest are dropped unread, with one debug log line); a single object a list of one.
std::optional<std::vector<BoxShadow>> boxShadowsFromJSON(const ColorScheme* theme,
                                                         const nlohmann::ordered_json& value);
std::optional<std::vector<BoxShadow>>
parseBoxShadow(const ColorScheme* theme, const Control& control, std::string_view attrName,
               std::optional<std::vector<BoxShadow>> defaultValue = std::nullopt);

} // namespace zarn
