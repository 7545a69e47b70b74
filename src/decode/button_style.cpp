/*
 * Decodes button and menu styles from JSON objects into optional properties, most of them
 * dependent on widget state. State-dependent members go through stateKey, which joins a member, a
 * converter and an optional fallback; the border side has a decoder of its own, and plain values
 * are read directly. Button decoding feeds the caller's defaults in as fallbacks, while menu
 * decoding passes none. The attribute readers return absent when there is no JSON, and otherwise
 * hand over to these decoders.
 */
#include "decode/button_style.h"

#include "core/control.h"
#include "decode/json_util.h"

namespace zarn {

using decode_detail::Json;
using decode_detail::member;

namespace {

// The side colour of style borders: the outline colour (on-surface when the outline is unset).
std::optional<Color> sideColor(const ColorScheme* scheme)
{
    // The scheme may be null. The test keeps it from being dereferenced, and the side decoder then
    // gets no default colour.
    return scheme ? getThemeColor(*scheme, "outline") : std::nullopt;
}

// Callers name T explicitly, which lets them pass anything convertible to std::optional<T> as the
// fallback. It is taken by value, so moving it on leaves the caller's defaults untouched.
template <typename T>
std::optional<WidgetStateProperty<T>> stateKey(const Json& object, std::string_view key,
                                               const WidgetStateConverter<T>& converter,
                                               std::optional<T> fallback = std::nullopt)
{
    return getWidgetStateProperty<T>(member(object, key), converter, std::move(fallback));
}

} // namespace

std::optional<ButtonStyle> buttonStyleFromJSON(const ColorScheme* scheme, const Json& value,
                                               const ButtonStyleDefaults& d)
{
    if (value.is_null())
        return std::nullopt;
    decode_detail::expectObject(value, "button style");
    ButtonStyle s;
    const auto colors = colorConverter(scheme);
    s.foregroundColor = stateKey<Color>(value, "color", colors, d.foregroundColor);
    s.backgroundColor = stateKey<Color>(value, "bgcolor", colors, d.backgroundColor);
    s.overlayColor = stateKey<Color>(value, "overlay_color", colors, d.overlayColor);
    s.shadowColor = stateKey<Color>(value, "shadow_color", colors, d.shadowColor);
    s.surfaceTintColor = stateKey<Color>(value, "surface_tint_color", colors, d.surfaceTintColor);
    // The defaults hold no separate icon colour, so the fallback is the default foreground colour,
    // not the value this style gives under "color".
    s.iconColor = stateKey<Color>(value, "icon_color", colors, d.foregroundColor);
    s.elevation = stateKey<double>(value, "elevation", doubleConverter(0.0), d.elevation);
    s.padding = stateKey<EdgeInsets>(value, "padding", edgeInsetsConverter(), d.padding);
    // The side is not a WidgetStateProperty, so its fallback is attached after decoding. If the
    // decoder returns nothing, the side stays unset even when the caller supplied a default side.
    if (auto side = widgetStateBorderSideFromJSON(scheme, member(value, "side"), sideColor(scheme)))
        s.side = side->withFallback(d.borderSide);
    s.shape = stateKey<OutlinedBorder>(value, "shape", outlinedBorderConverter(), d.shape);
    s.textStyle = stateKey<TextStyle>(value, "text_style", textStyleConverter(scheme));
    // Elevation hands its converter 0.0 as a substitute number; icon size hands over none.
    s.iconSize = stateKey<double>(value, "icon_size", doubleConverter());
    s.mouseCursor = stateKey<MouseCursor>(value, "mouse_cursor", mouseCursorConverter());
    // This tests presence, not value: 0 is stored as a zero duration, while an absent number
    // leaves the field unset.
    if (const auto ms = parseInt(member(value, "animation_duration")))
        s.animationDuration = std::chrono::milliseconds(*ms);
    s.alignment = alignmentFromJson(member(value, "alignment"));
    s.enableFeedback = parseBool(member(value, "enable_feedback"));
    s.visualDensity = parseVisualDensity(jsonText(member(value, "visual_density")));
    return s;
}

std::optional<ButtonStyle> parseButtonStyle(const ColorScheme* scheme, const Control& control,
                                            const ButtonStyleDefaults& defaults,
                                            std::string_view attrName)
{
    const std::optional<Json> json = attrJson(control, attrName);
    if (!json)
        return std::nullopt;
    return buttonStyleFromJSON(scheme, *json, defaults);
}

std::optional<MenuStyle> menuStyleFromJSON(const ColorScheme* scheme, const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    decode_detail::expectObject(value, "menu style");
    MenuStyle s;
    const auto colors = colorConverter(scheme);
    s.alignment = alignmentFromJson(member(value, "alignment"));
    s.backgroundColor = stateKey<Color>(value, "bgcolor", colors);
    s.shadowColor = stateKey<Color>(value, "shadow_color", colors);
    s.surfaceTintColor = stateKey<Color>(value, "surface_tint_color", colors);
    s.elevation = stateKey<double>(value, "elevation", doubleConverter(0.0));
    s.padding = stateKey<EdgeInsets>(value, "padding", edgeInsetsConverter());
    // With no default side to attach, the decoder's result is stored as it is, absent included.
    s.side = widgetStateBorderSideFromJSON(scheme, member(value, "side"), sideColor(scheme));
    s.shape = stateKey<OutlinedBorder>(value, "shape", outlinedBorderConverter());
    s.mouseCursor = stateKey<MouseCursor>(value, "mouse_cursor", mouseCursorConverter());
    return s;
}

std::optional<MenuStyle> parseMenuStyle(const ColorScheme* scheme, const Control& control,
                                        std::string_view attrName)
{
    const std::optional<Json> json = attrJson(control, attrName);
    if (!json)
        return std::nullopt;
    return menuStyleFromJSON(scheme, *json);
}

} // namespace zarn
