/*
 * Reads a blur from a number, an array or an object, and from a control's attribute holding one of
 * these.
 */
#include "decode/blurs.h"

#include "core/control.h"
#include "decode/json_util.h"

namespace zarn {

using namespace decode_detail;

std::optional<Blur> blurImageFilterFromJSON(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_number()) {
        const double sigma = parseDouble(value, 0.0);
        return Blur{sigma, sigma, TileMode::clamp};
    }
    // Elements after the second are ignored. A shorter array falls through to the type error
    // below, since it is not an object either.
    if (value.is_array() && value.size() >= 2)
        return Blur{parseDouble(value[0], 0.0), parseDouble(value[1], 0.0), TileMode::clamp};
    if (!value.is_object())
        typeError("blur", "a number, an array of two numbers or a JSON object", value);
    // The two directions are independent: {"sigma_x": 4} blurs horizontally only.
    return Blur{doubleMember(value, "sigma_x", 0.0), doubleMember(value, "sigma_y", 0.0),
                parseTileMode(jsonText(member(value, "tile_mode")))};
}

std::optional<Blur> parseBlur(const Control& control, std::string_view attrName)
{
    auto json = attrJson(control, attrName);
    return json ? blurImageFilterFromJSON(*json) : std::nullopt;
}

} // namespace zarn
