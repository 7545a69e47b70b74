#pragma once
// Colour values and the colour grammar of attribute texts.

#include <cstdint>
#include <optional>
#include <string_view>

namespace zarn {

class Control;

// 32-bit ARGB, 8 bits per channel, sRGB.
using Color = std::uint32_t;

constexpr std::uint8_t colorAlpha(Color c) { return (c >> 24) & 0xFF; }
constexpr std::uint8_t colorRed(Color c) { return (c >> 16) & 0xFF; }
constexpr std::uint8_t colorGreen(Color c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t colorBlue(Color c) { return c & 0xFF; }
constexpr Color makeColor(int a, int r, int g, int b)
{
    return (Color(a & 0xFF) << 24) | (Color(r & 0xFF) << 16) | (Color(g & 0xFF) << 8) | Color(b & 0xFF);
}

// The colour roles of a theme's colour scheme that attribute texts can name. Unset roles fall
// back as the colour grammar says; the full theme builds this from its seed or explicit colours.
struct ColorScheme {
    std::optional<Color> primary, onPrimary, primaryContainer, onPrimaryContainer;
    std::optional<Color> secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    std::optional<Color> tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    std::optional<Color> error, onError, errorContainer, onErrorContainer;
    std::optional<Color> outline, outlineVariant;
    std::optional<Color> surface, onSurface, surfaceContainerHighest, onSurfaceVariant;
    std::optional<Color> surfaceTint, inverseSurface, onInverseSurface, inversePrimary;
    std::optional<Color> shadow, scrim;
};

// Decodes a colour text ("#RRGGBB", "#AARRGGBB", "0x...", a named colour, each optionally
// followed by ",opacity"). `scheme` may be null: theme colour names are then not recognised.
// Throws std::invalid_argument on non-hexadecimal digits.
std::optional<Color> parseColor(const ColorScheme* scheme, std::string_view text,
                                std::optional<Color> defaultValue = std::nullopt);

// Reads a colour attribute of a control with the colour grammar.
std::optional<Color> attrColor(const Control& control, std::string_view name,
                               const ColorScheme* scheme,
                               std::optional<Color> defaultValue = std::nullopt);

// Red, green and blue multiplied by 0.6 (rounded half away from zero), alpha unchanged.
Color darken(Color color);

} // namespace zarn
