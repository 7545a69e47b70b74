/*
 * Turns colour texts from control attributes and JSON values into 32-bit ARGB numbers. attrColor
 * and colorFromJson fetch the text and hand it to parseColor, which splits off an optional opacity
 * and sends the rest to the hexadecimal or the name branch. The name branch asks the theme scheme
 * first, then the plain, Material, Cupertino and accent tables, so the order of those lookups
 * decides which source wins. An unknown name ends in the caller's default, while malformed
 * hexadecimal throws DecodeError.
 */
#include "core/colors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "core/color_tables.h"
#include "core/control.h"
#include "core/conventions.h"
#include "core/decode_error.h"

namespace zarn {

namespace {

using Role = std::optional<Color> ColorScheme::*;

// A theme colour name, the role it names and the roles tried, in order, when it is unset.
struct ThemeColorName {
    // Must be lower case, because getThemeColor lower-cases the asked name and compares exactly.
    std::string_view name;
    // Slots an entry leaves out are null member pointers, which getThemeColor skips.
    std::array<Role, 3> roles;
    bool blackLast = false; // opaque black when every role is unset
};

constexpr ThemeColorName kThemeColorNames[] = {
    {"primary", {&ColorScheme::primary}},
    {"onprimary", {&ColorScheme::onPrimary}},
    {"primarycontainer", {&ColorScheme::primaryContainer, &ColorScheme::primary}},
    {"onprimarycontainer", {&ColorScheme::onPrimaryContainer, &ColorScheme::onPrimary}},
    {"secondary", {&ColorScheme::secondary}},
    {"onsecondary", {&ColorScheme::onSecondary}},
    {"secondarycontainer", {&ColorScheme::secondaryContainer, &ColorScheme::secondary}},
    {"onsecondarycontainer", {&ColorScheme::onSecondaryContainer, &ColorScheme::onSecondary}},
    {"tertiary", {&ColorScheme::tertiary, &ColorScheme::secondary}},
    {"ontertiary", {&ColorScheme::onTertiary, &ColorScheme::onSecondary}},
    {"tertiarycontainer",
     {&ColorScheme::tertiaryContainer, &ColorScheme::tertiary, &ColorScheme::secondary}},
    {"ontertiarycontainer",
     {&ColorScheme::onTertiaryContainer, &ColorScheme::onTertiary, &ColorScheme::onSecondary}},
    {"error", {&ColorScheme::error}},
    {"onerror", {&ColorScheme::onError}},
    {"errorcontainer", {&ColorScheme::errorContainer, &ColorScheme::error}},
    {"onerrorcontainer", {&ColorScheme::onErrorContainer, &ColorScheme::onError}},
    {"outline", {&ColorScheme::outline, &ColorScheme::onSurface}},
    {"outlinevariant", {&ColorScheme::outlineVariant, &ColorScheme::onSurface}},
    {"background", {&ColorScheme::surface}},
    {"surface", {&ColorScheme::surface}},
    {"onbackground", {&ColorScheme::onSurface}},
    {"onsurface", {&ColorScheme::onSurface}},
    {"surfacevariant", {&ColorScheme::surfaceContainerHighest, &ColorScheme::surface}},
    {"surfacecontainerhighest", {&ColorScheme::surfaceContainerHighest, &ColorScheme::surface}},
    {"onsurfacevariant", {&ColorScheme::onSurfaceVariant, &ColorScheme::onSurface}},
    {"surfacetint", {&ColorScheme::surfaceTint, &ColorScheme::primary}},
    {"inversesurface", {&ColorScheme::inverseSurface, &ColorScheme::onSurface}},
    {"oninversesurface", {&ColorScheme::onInverseSurface, &ColorScheme::surface}},
    {"inverseprimary", {&ColorScheme::inversePrimary, &ColorScheme::onPrimary}},
    {"shadow", {&ColorScheme::shadow}, true},
    {"scrim", {&ColorScheme::scrim}, true},
};

constexpr int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr bool isLetter(char c)
{
    // Plain ASCII ranges, so the result does not depend on the locale and bytes of accented
    // letters do not count.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string excerpt(std::string_view text)
{
    // Bounds the length of an error message however long the bad text is.
    constexpr std::size_t limit = 64;
    if (text.size() <= limit)
        return std::string(text);
    return std::string(text.substr(0, limit)) + "...";
}

} // namespace

std::optional<Color> getThemeColor(const ColorScheme& scheme, std::string_view name)
{
    const std::string key = toLowerAscii(name);
    for (const ThemeColorName& entry : kThemeColorNames) {
        if (entry.name != key)
            continue;
        // Tests the member pointer before using it, since a null one must not be dereferenced.
        // With tertiary unset and secondary set, "tertiary" gives the secondary colour.
        for (Role role : entry.roles)
            if (role && (scheme.*role))
                return *(scheme.*role);
        if (entry.blackLast)
            return Color(0xFF000000);
        return std::nullopt;
    }
    return std::nullopt;
}

Color HexColor::fromHex(std::string_view digits)
{
    if (digits.empty())
        throw DecodeError("Invalid hexadecimal colour: no digits");
    // Read as one integer; only its low 32 bits (the last 8 digits) are the colour.
    Color value = digits.size() == 6 ? 0xFFu : 0u;
    // Each digit shifts the value up four bits. Six digits push the starting 0xFF into the alpha
    // byte, so "102030" gives 0xFF102030; with more than eight, the leading digits drop off the
    // top of the unsigned value.
    for (char c : digits) {
        const int d = hexValue(c);
        if (d < 0)
            throw DecodeError("Invalid hexadecimal colour: \"" + excerpt(digits) + "\"");
        value = (value << 4) | Color(d);
    }
    return value;
}

std::optional<Color> HexColor::fromNamedColor(const ColorScheme* scheme, std::string_view name)
{
    // Letters, then optional digits.
    std::size_t letters = 0;
    while (letters < name.size() && isLetter(name[letters]))
        ++letters;
    if (letters == 0)
        return std::nullopt;
    // Any other character after the letters rejects the whole name, so "red-500" matches nothing.
    for (std::size_t i = letters; i < name.size(); ++i)
        if (!isDigit(name[i]))
            return std::nullopt;
    const std::string_view base = name.substr(0, letters);
    const std::string_view digits = name.substr(letters);
    // A shade too long to be a number matches no shade of any swatch.
    int shade = 0;
    // Nine digits give at most 999999999, which fits a 32-bit int; longer runs could overflow it.
    if (digits.size() > 9) {
        shade = -1;
    } else {
        for (char c : digits)
            shade = shade * 10 + (c - '0');
    }

    // Only the letters are looked up in the theme, so digits after a theme name are ignored:
    // "primary500" gives the primary colour if it is set.
    if (scheme)
        if (auto color = getThemeColor(*scheme, base))
            return color;
    // Plain and Cupertino names are matched with their digits, swatches by the letters alone.
    const std::string lowerName = toLowerAscii(name);
    if (auto color = findPlainColor(lowerName))
        return color;
    const std::string lowerBase = toLowerAscii(base);
    // The shade is 0 when no digits were given. When the swatch has no colour for the shade, its
    // own color() stands in, so the name still resolves.
    if (const ColorSwatch* swatch = findMaterialColor(lowerBase))
        return swatch->shade(shade).value_or(swatch->color());
    if (const CupertinoColor* color = findCupertinoColor(lowerName))
        return color->color();
    if (const ColorSwatch* swatch = findMaterialAccentColor(lowerBase))
        return swatch->shade(shade).value_or(swatch->color());
    return std::nullopt;
}

std::optional<Color> parseColor(const ColorScheme* scheme, std::string_view text,
                                std::optional<Color> defaultValue)
{
    if (text.empty())
        return defaultValue;
    // Only the first two comma pieces count: "red,0.5,x" gives the colour "red" and the opacity
    // "0.5".
    const auto comma = text.find(',');
    const std::string_view colorPiece = text.substr(0, comma);
    std::optional<std::string_view> opacityPiece;
    if (comma != std::string_view::npos) {
        const std::string_view rest = text.substr(comma + 1);
        opacityPiece = rest.substr(0, rest.find(','));
    }

    std::optional<Color> color;
    if (colorPiece.starts_with('#'))
        color = HexColor::fromHex(colorPiece.substr(1));
    else if (colorPiece.starts_with("0x"))
        color = HexColor::fromHex(colorPiece.substr(2));
    else
        color = HexColor::fromNamedColor(scheme, colorPiece);
    // The default is returned as it stands; an opacity in the text is not applied to it.
    if (!color)
        return defaultValue;

    if (opacityPiece) {
        double opacity = parseDouble(*opacityPiece, 1.0);
        // An opacity is a fraction: outside values are clamped, NaN counts as unreadable.
        if (std::isnan(opacity))
            opacity = 1.0;
        // NaN has to be gone by now: clamp would pass it through, and lround has no defined result
        // for it.
        opacity = std::clamp(opacity, 0.0, 1.0);
        // The opacity replaces the alpha instead of scaling it. "#40FF0000,0.5" rounds 127.5 to
        // 128 and gives 0x80FF0000.
        color = withAlpha(*color, static_cast<int>(std::lround(255.0 * opacity)));
    }
    return color;
}

std::optional<Color> colorFromJson(const ColorScheme* scheme, const nlohmann::ordered_json& value,
                                   std::optional<Color> defaultValue)
{
    if (value.is_null())
        return defaultValue;
    if (!value.is_string())
        throw DecodeError(std::string("Expected a colour text, got ") + value.type_name());
    return parseColor(scheme, value.get_ref<const std::string&>(), defaultValue);
}

std::optional<Color> attrColor(const Control& control, std::string_view name,
                               const ColorScheme* scheme, std::optional<Color> defaultValue)
{
    // A missing attribute gives the default here, an empty one gives it inside parseColor.
    const std::string* text = control.findAttr(name);
    if (!text)
        return defaultValue;
    return parseColor(scheme, *text, defaultValue);
}

Color darken(Color color)
{
    // A channel of 0 to 255 gives 0 to 153, so makeColor's masks cut nothing off; 128 gives 76.8
    // and so 77.
    auto scale = [](int channel) { return static_cast<int>(std::round(channel * 0.6)); };
    return makeColor(colorAlpha(color), scale(colorRed(color)), scale(colorGreen(color)),
                     scale(colorBlue(color)));
}

} // namespace zarn
