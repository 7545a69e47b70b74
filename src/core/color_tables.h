#pragma once
// The constant colour tables behind colour names: plain colours, the Material Design palette
// (primary and accent swatches) and the iOS-style system colours. Keys are lower case.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "core/colors.h"

namespace zarn {

struct PlainColor {
    std::string_view key;
    Color color;
};

// A swatch of the Material palette. Primary swatches hold the shades 50, 100, 200, ..., 900
// (grey also 350 and 850) and stand for their shade 500; accent swatches hold 100, 200, 400 and
// 700 and stand for their shade 200.
struct ColorSwatch {
    // The shades a swatch can hold; a swatch lacking one stores 0 there (every palette colour is
    // opaque, so 0 never is one).
    static constexpr std::array<int, 12> shadeKeys{50,  100, 200, 300, 350, 400,
                                                   500, 600, 700, 800, 850, 900};

    std::string_view key;
    int mainShade;
    std::array<Color, 12> shades;

    std::optional<Color> shade(int shade) const;
    Color color() const { return *this->shade(mainShade); }
};

// An iOS-style system colour with its variants. Unresolved, the light variant applies.
struct CupertinoColor {
    std::string_view key;
    Color light;
    Color dark;
    Color highContrastLight;
    Color highContrastDark;

    Color color() const { return light; }
    Color resolve(bool darkMode, bool highContrast = false) const
    {
        return darkMode ? (highContrast ? highContrastDark : dark)
                        : (highContrast ? highContrastLight : light);
    }
};

// Whole tables, in their listing order.
std::span<const PlainColor> plainColors();
std::span<const ColorSwatch> materialColors();
std::span<const ColorSwatch> materialAccentColors();
std::span<const CupertinoColor> cupertinoColors();

// Look-ups by lower-case key; absent / null when the key is not in the table.
std::optional<Color> findPlainColor(std::string_view key);
const ColorSwatch* findMaterialColor(std::string_view key);
const ColorSwatch* findMaterialAccentColor(std::string_view key);
const CupertinoColor* findCupertinoColor(std::string_view key);

} // namespace zarn
