/*
 * Turns a control attribute holding JSON into a map from dismiss direction to threshold: the
 * attribute text is decoded, then each object key is split into directions that share that key's
 * number.
 */
#include "decode/dismiss_thresholds.h"

#include "core/control.h"
#include "core/conventions.h"
#include "decode/json_util.h"

namespace zarn {

using namespace decode_detail;

namespace {

void addThreshold(DismissThresholds& thresholds, std::string_view key, const Json& value)
{
    std::size_t start = 0;
    // The bound is inclusive so that a key ending in a comma still yields its last, empty piece;
    // substr accepts a start equal to the size. For "a,b" the pieces start at 0 and 2, then start
    // becomes 4 and the loop ends.
    while (start <= key.size()) {
        const auto comma = key.find(',', start);
        const auto end = comma == std::string_view::npos ? key.size() : comma;
        const auto direction = parseDismissDirection(trimBlanks(key.substr(start, end - start)),
                                                     DismissDirection::none);
        // Assignment through operator[] lets a later key or piece replace the number an earlier
        // one gave the same direction.
        if (direction && *direction != DismissDirection::none)
            thresholds[*direction] = parseDouble(value, 0.0);
        start = end + 1;
    }
}

} // namespace

DismissThresholds getDismissThresholdsFromJSON(const Json& value)
{
    DismissThresholds thresholds;
    if (!value.is_object()) {
        addThreshold(thresholds, "", value);
        return thresholds;
    }
    for (const auto& [key, item] : value.items())
        addThreshold(thresholds, key, item);
    return thresholds;
}

std::optional<DismissThresholds> getDismissThresholds(const Control& control,
                                                      std::string_view attrName)
{
    const std::string* text = control.findAttr(attrName);
    if (!text)
        return std::nullopt;
    return getDismissThresholdsFromJSON(decodeJson(*text, attrName));
}

std::optional<DismissThresholds> parseDismissThresholds(const Control& control)
{
    return getDismissThresholds(control, "dismissThresholds");
}

} // namespace zarn
