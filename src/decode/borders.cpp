/*
 * Decodes corner radii, border sides, whole borders and outlined shapes from JSON. A border is put
 * together from four sides, and a shape takes its corners from the radius decoder. The attribute
 * readers fetch the JSON and pass it on, except parseRadius, which reads a number straight from
 * the attribute text.
 */
#include "decode/borders.h"

#include "core/control.h"
#include "decode/json_util.h"

namespace zarn {

using namespace decode_detail;

std::optional<BorderRadius> borderRadiusFromJSON(const Json& value,
                                                 std::optional<BorderRadius> defaultValue)
{
    if (value.is_null())
        return defaultValue;
    // A single number rounds all four corners alike; in an object, corners not named stay square.
    if (value.is_number())
        return BorderRadius::circular(parseDouble(value, 0.0));
    if (!value.is_object())
        typeError("border radius", "a number or a JSON object", value);
    return BorderRadius{doubleMember(value, "tl", 0.0), doubleMember(value, "tr", 0.0),
                        doubleMember(value, "bl", 0.0), doubleMember(value, "br", 0.0)};
}

std::optional<BorderRadius> parseBorderRadius(const Control& control, std::string_view attrName,
                                              std::optional<BorderRadius> defaultValue)
{
    auto json = attrJson(control, attrName);
    return json ? borderRadiusFromJSON(*json, defaultValue) : defaultValue;
}

std::optional<BorderSide> borderSideFromJSON(const ColorScheme* theme, const Json& value,
                                             std::optional<Color> defaultColor)
{
    if (value.is_null())
        return std::nullopt;
    expectObject(value, "border side");
    BorderSide side;
    // The colour falls back in steps: the member "c", then the caller's default, then 0xFF000000.
    // The outer value_or also unwraps the optional that colorFromJson returns.
    side.color = colorFromJson(theme, member(value, "c"), defaultColor.value_or(0xFF000000))
                     .value_or(0xFF000000);
    side.width = doubleMember(value, "w", 1.0);
    // Together with the width default this makes {} a visible side, one wide and solid, whereas
    // null gives no side at all.
    side.strokeAlignment = doubleMember(value, "sa", -1.0);
    side.style = BorderStyle::solid;
    return side;
}

std::optional<BorderSide> parseBorderSide(const ColorScheme* theme, const Control& control,
                                          std::string_view attrName,
                                          std::optional<Color> defaultColor)
{
    auto json = attrJson(control, attrName);
    // The default here is only a colour for a side that exists; without the attribute the result
    // is absent, not a side in that colour.
    return json ? borderSideFromJSON(theme, *json, defaultColor) : std::nullopt;
}

std::optional<Border> borderFromJSON(const ColorScheme* theme, const Json& value,
                                     std::optional<Color> defaultSideColor)
{
    if (value.is_null())
        return std::nullopt;
    expectObject(value, "border");
    // A side that is missing or null becomes BorderSide::none(), so {"t": {}} draws the top edge
    // alone. The default colour reaches only sides that are given without their own.
    auto side = [&](std::string_view key) {
        return borderSideFromJSON(theme, member(value, key), defaultSideColor)
            .value_or(BorderSide::none());
    };
    Border border;
    border.top = side("t");
    border.right = side("r");
    border.bottom = side("b");
    border.left = side("l");
    return border;
}

std::optional<Border> parseBorder(const ColorScheme* theme, const Control& control,
                                  std::optional<Color> defaultSideColor, std::string_view attrName)
{
    auto json = attrJson(control, attrName);
    return json ? borderFromJSON(theme, *json, defaultSideColor) : std::nullopt;
}

std::optional<OutlinedBorder> outlinedBorderFromJSON(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    expectObject(value, "outlined border");
    const auto type = jsonText(member(value, "type"));
    // Without a type there is no shape to choose, so the result is absent and any "radius" is left
    // unread.
    if (!type)
        return std::nullopt;
    // Run only by the shapes that have corners to round, so a malformed "radius" raises for
    // "roundedRectangle" but goes unnoticed for "circle". A missing one means square corners.
    auto radius = [&] {
        return borderRadiusFromJSON(member(value, "radius"), BorderRadius::zero())
            .value_or(BorderRadius::zero());
    };
    if (*type == "roundedRectangle")
        return OutlinedBorder{OutlinedBorderKind::roundedRectangle, radius()};
    if (*type == "stadium")
        return OutlinedBorder{OutlinedBorderKind::stadium, {}};
    if (*type == "circle")
        return OutlinedBorder{OutlinedBorderKind::circle, {}};
    if (*type == "beveledRectangle")
        return OutlinedBorder{OutlinedBorderKind::beveledRectangle, radius()};
    if (*type == "continuousRectangle")
        return OutlinedBorder{OutlinedBorderKind::continuousRectangle, radius()};
    // An unknown type name gives absent and no error. The comparison is exact, so "Circle" ends up
    // here as well.
    return std::nullopt;
}

std::optional<OutlinedBorder> parseOutlinedBorder(const Control& control, std::string_view attrName)
{
    auto json = attrJson(control, attrName);
    return json ? outlinedBorderFromJSON(*json) : std::nullopt;
}

std::optional<double> parseRadius(const Control& control, std::optional<double> defaultValue)
{
    // The attribute name is fixed, so this serves only controls that carry "cursorRadius".
    const std::string* text = control.findAttr("cursorRadius");
    if (!text)
        return defaultValue;
    // The default is handed on to parseDouble too, not just used when the attribute is missing.
    return parseDouble(*text, defaultValue);
}

} // namespace zarn
