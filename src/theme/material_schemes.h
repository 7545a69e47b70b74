#pragma once
// Colour schemes built from a seed colour (Material 3) or from a Material 2 primary swatch.

#include "core/colors.h"
#include "core/page_media.h"

namespace zarn {

struct ColorSwatch;

// The Material 3 dynamic colour scheme of `seed`: tonal spot variant, standard contrast. Every
// role is set.
ColorScheme colorSchemeFromSeed(Color seed, Brightness brightness);

// The Material 2 scheme of a primary swatch: primary is the swatch's shade 500, secondary the
// swatch too in light (teal accent 200 in dark), white (grey 800 in dark) surfaces, red 700
// error, black or white "on" colours by the estimated brightness of what they sit on. Roles the
// older design has no colour for take their usual fallbacks (containers their base role,
// tertiary the secondary, surface levels the surface, outline the on-surface colour, shadow and
// scrim black), so every role is set.
ColorScheme colorSchemeFromSwatch(const ColorSwatch& swatch, Brightness brightness);

// Light or dark, by the colour's relative luminance ((L + 0.05)^2 > 0.15 is light).
Brightness estimateBrightnessForColor(Color color);

} // namespace zarn
