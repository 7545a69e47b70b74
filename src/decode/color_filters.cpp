/*
 * Decodes a colour filter from a JSON object or a control's attribute, and yields one only when
 * colour and blend mode can both be read.
 */
#include "decode/color_filters.h"

#include "core/control.h"
#include "decode/json_util.h"

namespace zarn {

using namespace decode_detail;

std::optional<ColorFilter> colorFilterFromJSON(const Json& value, const ColorScheme* theme)
{
    if (value.is_null())
        return std::nullopt;
    expectObject(value, "color filter");
    const auto color = colorFromJson(theme, member(value, "color"));
    const auto blendMode = parseBlendMode(jsonText(member(value, "blend_mode")));
    // A colour without a blend mode gives no filter; the struct's srcIn default is not used to
    // fill the gap.
    if (!color || !blendMode)
        return std::nullopt;
    return ColorFilter{*color, *blendMode};
}

std::optional<ColorFilter> parseColorFilter(const Control& control, const ColorScheme* theme,
                                            std::string_view attrName)
{
    auto json = attrJson(control, attrName);
    return json ? colorFilterFromJSON(*json, theme) : std::nullopt;
}

} // namespace zarn
