/*
 * Decodes the system overlay style from JSON, resolving colours against the given scheme.
 * Brightness members that are missing or unrecognised are derived from the caller's `brightness`,
 * so bars and icons contrast without being spelled out.
 */
#include "decode/overlay_style.h"

#include "decode/json_util.h"

namespace zarn {

using decode_detail::Json;
using decode_detail::member;

// `matchName` gives an empty result when nothing matches, and only then is the default used.
std::optional<Brightness> parseBrightness(ChoiceText text, std::optional<Brightness> defaultValue)
{
    static constexpr NamedValue<Brightness> kNames[] = {
        {"dark", Brightness::dark},
        {"light", Brightness::light},
    };
    if (auto match = matchName<Brightness>(text, kNames))
        return match;
    return defaultValue;
}

std::optional<SystemOverlayStyle> overlayStyleFromJson(const ColorScheme* scheme,
                                                       const Json& value,
                                                       std::optional<Brightness> brightness)
{
    if (value.is_null())
        return std::nullopt;
    decode_detail::expectObject(value, "system overlay style");
    // Stays empty when `brightness` is absent, so the icon brightnesses then have no default
    // either.
    std::optional<Brightness> inverse;
    if (brightness)
        inverse = *brightness == Brightness::light ? Brightness::dark : Brightness::light;
    SystemOverlayStyle s;
    s.statusBarColor = colorFromJson(scheme, member(value, "status_bar_color"));
    s.systemNavigationBarColor = colorFromJson(scheme, member(value, "system_navigation_bar_color"));
    s.systemNavigationBarDividerColor =
        colorFromJson(scheme, member(value, "system_navigation_bar_divider_color"));
    s.enforceSystemStatusBarContrast =
        parseBool(member(value, "enforce_system_status_bar_contrast"));
    s.enforceSystemNavigationBarContrast =
        parseBool(member(value, "enforce_system_navigation_bar_contrast"));
    // Icons must stand out from what lies behind them, hence the inverse. For `light` with no
    // members given, both icon brightnesses become `dark` and `statusBarBrightness` stays `light`.
    s.systemNavigationBarIconBrightness =
        parseBrightness(jsonText(member(value, "system_navigation_bar_icon_brightness")), inverse);
    s.statusBarBrightness =
        parseBrightness(jsonText(member(value, "status_bar_brightness")), brightness);
    s.statusBarIconBrightness =
        parseBrightness(jsonText(member(value, "status_bar_icon_brightness")), inverse);
    return s;
}

} // namespace zarn
