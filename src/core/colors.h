#pragma once
// Colour values and the colour grammar of attribute texts.

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace zarn {

class Control;

// 32-bit ARGB, 8 bits per channel, sRGB.
using Color = std::uint32_t;

constexpr std::uint8_t colorAlpha(Color c)
{
    return (c >> 24) & 0xFF;
}
constexpr std::uint8_t colorRed(Color c)
{
    return (c >> 16) & 0xFF;
}
constexpr std::uint8_t colorGreen(Color c)
{
    return (c >> 8) & 0xFF;
}
constexpr std::uint8_t colorBlue(Color c)
{
    return c & 0xFF;
}
constexpr Color makeColor(int a, int r, int g, int b)
{
    return (Color(a & 0xFF) << 24) | (Color(r & 0xFF) << 16) | (Color(g & 0xFF) << 8) |
           Color(b & 0xFF);
}
constexpr Color withAlpha(Color c, int alpha)
{
    return (c & 0x00FFFFFFu) | (Color(alpha & 0xFF) << 24);
}

// The 46 colour roles of a theme's colour scheme. Attribute texts name a subset of them (see
// getThemeColor). Unset roles fall back as the colour grammar says; a theme's scheme (built from
// a seed, a swatch or explicit colours) sets every role. "surface_variant" in theme objects and
// the "surfacevariant" colour name refer to `surfaceContainerHighest`.
struct ColorScheme {
    std::optional<Color> primary, onPrimary, primaryContainer, onPrimaryContainer;
    std::optional<Color> secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    std::optional<Color> tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    std::optional<Color> error, onError, errorContainer, onErrorContainer;
    std::optional<Color> outline, outlineVariant;
    std::optional<Color> surface, onSurface, surfaceContainerHighest, onSurfaceVariant;
    std::optional<Color> surfaceTint, inverseSurface, onInverseSurface, inversePrimary;
    std::optional<Color> shadow, scrim;
    // Fixed roles: the same tone in light and dark schemes.
    std::optional<Color> primaryFixed, primaryFixedDim, onPrimaryFixed, onPrimaryFixedVariant;
    std::optional<Color> secondaryFixed, secondaryFixedDim, onSecondaryFixed,
        onSecondaryFixedVariant;
    std::optional<Color> tertiaryFixed, tertiaryFixedDim, onTertiaryFixed, onTertiaryFixedVariant;
    // Surface levels from dimmest to brightest.
    std::optional<Color> surfaceDim, surfaceBright, surfaceContainerLowest, surfaceContainerLow,
        surfaceContainer, surfaceContainerHigh;

    bool operator==(const ColorScheme&) const = default;
};

// Decodes a colour text: "#RRGGBB", "#AARRGGBB" or "0x..." hexadecimal, or a colour name (theme
// colour, plain, Material swatch with optional shade, iOS system colour, Material accent swatch
// with optional shade), optionally followed by ",opacity" (0.0 to 1.0; values outside are
// clamped). Empty text and unknown names give `defaultValue`. `scheme` may be null: theme colour
// names are then not recognised.
// Hexadecimal digits: exactly 6 get "ff" put in front; any other count is read as one integer of
// which the low 32 bits are the ARGB value. Non-hexadecimal (or no) digits raise DecodeError.
std::optional<Color> parseColor(const ColorScheme* scheme, std::string_view text,
                                std::optional<Color> defaultValue = std::nullopt);

// A colour inside a JSON value: null gives `defaultValue`, a string goes through parseColor, any
// other JSON value raises DecodeError.
std::optional<Color> colorFromJson(const ColorScheme* scheme, const nlohmann::ordered_json& value,
                                   std::optional<Color> defaultValue = std::nullopt);

// The two branches of the colour grammar, and the grammar itself under its other name.
struct HexColor {
    static std::optional<Color> fromString(const ColorScheme* scheme, std::string_view text,
                                           std::optional<Color> defaultValue = std::nullopt)
    {
        return parseColor(scheme, text, defaultValue);
    }
    // Hexadecimal digits without "#" or "0x". Raises DecodeError on non-hexadecimal digits.
    static Color fromHex(std::string_view digits);
    // A colour name with optional trailing shade digits; absent when nothing matches.
    static std::optional<Color> fromNamedColor(const ColorScheme* scheme, std::string_view name);
};

// A theme colour name ("primary", "onsurface", ...; any case) resolved against `scheme` with the
// fallbacks for unset roles. Absent for a name that is not a theme colour, or when the role and
// its fallbacks are all unset.
std::optional<Color> getThemeColor(const ColorScheme& scheme, std::string_view name);

// Reads a colour attribute of a control with the colour grammar.
std::optional<Color> attrColor(const Control& control, std::string_view name,
                               const ColorScheme* scheme,
                               std::optional<Color> defaultValue = std::nullopt);

// Red, green and blue multiplied by 0.6 (rounded half away from zero), alpha unchanged.
Color darken(Color color);

} // namespace zarn
