/*
 * Converts a segmented button's selection between JSON text and a vector of strings. Reading goes
 * from attribute to JSON value to strings. Writing turns each entry into a JSON string, so a
 * selection read from [3, null] is written back as ["3"].
 */
#include "decode/segment_selection.h"

#include <nlohmann/json.hpp>

#include "core/control.h"
#include "core/conventions.h"
#include "core/decode_error.h"

namespace zarn {

std::vector<std::string> segmentSelectionFromJSON(const nlohmann::ordered_json& value)
{
    if (value.is_null())
        return {};
    if (!value.is_array())
        throw DecodeError("selected: expected a list of segment values");
    std::vector<std::string> out;
    out.reserve(value.size());
    for (const auto& item : value) {
        if (item.is_null())
            continue;
        // dump() would leave quotes and escapes around a string, so strings are taken out with
        // get.
        out.push_back(item.is_string() ? item.get<std::string>() : item.dump());
    }
    return out;
}

std::vector<std::string> parseSegmentSelection(const Control& control)
{
    const std::optional<nlohmann::ordered_json> json = attrJson(control, "selected");
    return json ? segmentSelectionFromJSON(*json) : std::vector<std::string>{};
}

std::string segmentSelectionJSON(const std::vector<std::string>& values)
{
    return nlohmann::ordered_json(values).dump();
}

} // namespace zarn
