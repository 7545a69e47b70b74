#pragma once
// Size constraints of a box: minimum and maximum width and height.

#include <limits>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace zarn {

class Control;

struct BoxConstraints {
    double minWidth = 0.0;
    double maxWidth = std::numeric_limits<double>::infinity();
    double minHeight = 0.0;
    double maxHeight = std::numeric_limits<double>::infinity();

    // Decoded values are kept as sent. This gives a usable form: NaN and negative minimums
    // become 0, NaN maximums infinity, and a maximum below its minimum the minimum.
    BoxConstraints normalized() const;
    bool operator==(const BoxConstraints&) const = default;
};

// null gives `defaultValue`; otherwise an object with "min_width", "min_height" (default 0.0)
// and "max_width", "max_height" (default infinity; "inf" is infinity as everywhere).
std::optional<BoxConstraints>
boxConstraintsFromJSON(const nlohmann::ordered_json& value,
                       std::optional<BoxConstraints> defaultValue = std::nullopt);
std::optional<BoxConstraints>
parseBoxConstraints(const Control& control, std::string_view attrName,
                    std::optional<BoxConstraints> defaultValue = std::nullopt);

} // namespace zarn
