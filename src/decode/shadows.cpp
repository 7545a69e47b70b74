/*
 * Decodes box shadows from JSON. parseBoxShadow fetches the attribute, boxShadowsFromJSON settles
 * whether it holds null, one object or a list, and boxShadowFromJSON reads the object itself.
 * DecodeError is not caught on this path, so one malformed shadow among those read fails the
 * entire list.
 */
#include "decode/shadows.h"

#include <algorithm>

#include "core/control.h"
#include "core/debug_log.h"
#include "decode/json_util.h"
#include "decode/transforms.h"

namespace zarn {

using namespace decode_detail;

namespace {

BlurStyle blurStyleFromJson(const Json& value)
{
    if (value.is_null())
        return BlurStyle::normal;
    const auto text = jsonText(value);
    if (!text)
        typeError("shadow blur_style", "a string", value);
    if (*text == "normal")
        return BlurStyle::normal;
    if (*text == "solid")
        return BlurStyle::solid;
    if (*text == "outer")
        return BlurStyle::outer;
    if (*text == "inner")
        return BlurStyle::inner;
    throw DecodeError("Unknown shadow blur_style: " + std::string(*text));
}

} // namespace

BoxShadow boxShadowFromJSON(const ColorScheme* theme, const Json& value)
{
    expectObject(value, "box shadow");
    BoxShadow shadow;
    shadow.offset = offsetFromJSON(member(value, "offset")).value_or(Offset{});
    // colorFromJson returns an optional even when it is given a default, so the same black is
    // repeated to get a plain Color.
    shadow.color = colorFromJson(theme, member(value, "color"), 0xFF000000).value_or(0xFF000000);
    shadow.blurStyle = blurStyleFromJson(member(value, "blur_style"));
    shadow.blurRadius = doubleMember(value, "blur_radius", 0.0);
    shadow.spreadRadius = doubleMember(value, "spread_radius", 0.0);
    return shadow;
}

std::optional<std::vector<BoxShadow>> boxShadowsFromJSON(const ColorScheme* theme,
                                                         const Json& value)
{
    // Absent differs from an empty array, which gives a present but empty list; in
    // TextStyle::merge that empty list replaces inherited shadows, while absent keeps them.
    if (value.is_null())
        return std::nullopt;
    std::vector<BoxShadow> shadows;
    if (value.is_array()) {
        // For 40 elements count is 32; elements 32 to 39 are not decoded, so a malformed one there
        // raises nothing.
        const std::size_t count = std::min(value.size(), kMaxBoxShadows);
        shadows.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            shadows.push_back(boxShadowFromJSON(theme, value[i]));
        if (value.size() > count)
            debugLog("Box shadow list of ", value.size(), " shadows: the first ", count,
                     " are painted, the rest dropped");
    } else {
        shadows.push_back(boxShadowFromJSON(theme, value));
    }
    return shadows;
}

std::optional<std::vector<BoxShadow>>
parseBoxShadow(const ColorScheme* theme, const Control& control, std::string_view attrName,
               std::optional<std::vector<BoxShadow>> defaultValue)
{
    auto json = attrJson(control, attrName);
    // The default stands in only when attrJson yields nothing; a malformed shadow raises and does
    // not fall back to it.
    return json ? boxShadowsFromJSON(theme, *json) : defaultValue;
}

} // namespace zarn
