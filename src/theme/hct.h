#pragma once
// The HCT colour space (hue and chroma of CAM16 under standard viewing conditions, tone of
// L*a*b*) and the conversions the Material 3 colour algorithm needs.

#include "core/colors.h"

namespace zarn::hct {

// L* of an sRGB colour, 0 to 100.
double lstarFromArgb(Color argb);
// Relative luminance Y (0 to 100) of an L*.
double yFromLstar(double lstar);
// L* of a relative luminance Y (0 to 100).
double lstarFromY(double y);
// The grey of the given L*.
Color argbFromLstar(double lstar);

// A colour in HCT. Hue in degrees [0, 360), chroma >= 0, tone 0 to 100.
struct Hct {
    double hue = 0;
    double chroma = 0;
    double tone = 0;
    Color argb = 0xFF000000;

    static Hct fromArgb(Color argb);
    // The sRGB colour nearest to the request: hue and tone kept, chroma reduced as far as the
    // sRGB gamut requires.
    static Hct from(double hue, double chroma, double tone);
};

// The sRGB colour of `hue`, `chroma` and `lstar` (see Hct::from).
Color solveToArgb(double hueDegrees, double chroma, double lstar);

// `degrees` brought into [0, 360).
double sanitizeDegrees(double degrees);

} // namespace zarn::hct
