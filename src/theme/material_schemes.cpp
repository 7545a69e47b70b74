/*
 * Turns one colour into a full colour scheme in one of two ways. The seed path keeps only the
 * seed's hue, builds palettes of fixed chroma from it and picks a tone for every role from a rule
 * table. A tone is asked for through its background, so the tones resolve recursively from the
 * surfaces outwards and are cached per scheme object; the contrast helpers move a tone only when
 * its table value falls short. The swatch path uses no tones: it spreads a few flat colours over
 * the roles and picks black or white text by luminance.
 */
#include "theme/material_schemes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "core/color_tables.h"
#include "theme/hct.h"

namespace zarn {
namespace {

// ---------------------------------------------------------------------------------------------
// Contrast between tones.

double roundHalfUp(double x) { return std::floor(x + 0.5); }

// WCAG contrast on a 0 to 100 luminance scale, so the usual 0.05 becomes 5. White on black gives
// (100 + 5) / (0 + 5) = 21, and equal luminances give 1, the lowest result for luminances in
// range. The arguments may come in either order.
double ratioOfYs(double y1, double y2)
{
    const double lighter = std::max(y1, y2);
    const double darker = lighter == y2 ? y1 : y2;
    return (lighter + 5.0) / (darker + 5.0);
}

// Clamping comes first so that a tone slightly outside 0 to 100 is measured as the nearest real
// one.
double ratioOfTones(double toneA, double toneB)
{
    toneA = std::clamp(toneA, 0.0, 100.0);
    toneB = std::clamp(toneB, 0.0, 100.0);
    return ratioOfYs(hct::yFromLstar(toneA), hct::yFromLstar(toneB));
}

// The tone lighter than `tone` with at least `ratio` contrast; -1 when there is none.
double lighterTone(double tone, double ratio)
{
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double darkY = hct::yFromLstar(tone);
    // The contrast formula solved for the lighter luminance. For tone 0 and ratio 4.5 this is 4.5
    // * 5 - 5 = 17.5, about L* 48.9, and the function returns about 49.3.
    const double lightY = ratio * (darkY + 5.0) - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    const double delta = std::abs(realContrast - ratio);
    if (realContrast < ratio && delta > 0.04)
        return -1;
    // The 0.4 carries the tone a little past the exact solution, so the ratio is met with a
    // margin. A ratio that needs more than white ends at the range check below, and so does one
    // whose exact solution lies above 99.6.
    const double value = hct::lstarFromY(lightY) + 0.4;
    if (value < 0 || value > 100)
        return -1;
    return value;
}

// Mirror of lighterTone: the tone darker than `tone` with at least `ratio` contrast, or -1 when
// there is none. Tone 100 and ratio 4.5 need a luminance of 105 / 4.5 - 5 = 18.3, about L* 49.9,
// which becomes 49.5 with the margin. Tone 40 has a luminance of about 11.3 and would need a
// negative one, so it yields -1.
double darkerTone(double tone, double ratio)
{
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double lightY = hct::yFromLstar(tone);
    const double darkY = ((lightY + 5.0) / ratio) - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    const double delta = std::abs(realContrast - ratio);
    if (realContrast < ratio && delta > 0.04)
        return -1;
    const double value = hct::lstarFromY(darkY) - 0.4;
    if (value < 0 || value > 100)
        return -1;
    return value;
}

// Like lighterTone, but falls back to white instead of -1. The result is always a usable tone but
// may miss the ratio, so foregroundTone measures it again.
double lighterUnsafe(double tone, double ratio)
{
    const double safe = lighterTone(tone, ratio);
    return safe < 0.0 ? 100.0 : safe;
}

// Counterpart of lighterUnsafe that falls back to black when no darker tone reaches the ratio.
double darkerUnsafe(double tone, double ratio)
{
    const double safe = darkerTone(tone, ratio);
    return safe < 0.0 ? 0.0 : safe;
}

// Rounds before comparing, so 59.4 still takes a light foreground while 59.5 counts as 60 and
// takes a dark one.
bool tonePrefersLightForeground(double tone) { return roundHalfUp(tone) < 60.0; }

// The tone of a foreground on `bgTone` that reaches `ratio`, or comes closest.
double foregroundTone(double bgTone, double ratio)
{
    const double lighter = lighterUnsafe(bgTone, ratio);
    const double darker = darkerUnsafe(bgTone, ratio);
    const double lighterRatio = ratioOfTones(lighter, bgTone);
    const double darkerRatio = ratioOfTones(darker, bgTone);
    // On such a background the lighter tone wins if it reaches the ratio, even when the darker one
    // has more contrast. If both fall short and differ by less than 0.1, the lighter one is kept
    // too, so a tiny gain does not flip the text to dark.
    if (tonePrefersLightForeground(bgTone)) {
        const bool negligibleDifference = std::abs(lighterRatio - darkerRatio) < 0.1 &&
                                          lighterRatio < ratio && darkerRatio < ratio;
        return lighterRatio >= ratio || lighterRatio >= darkerRatio || negligibleDifference
                   ? lighter
                   : darker;
    }
    // On lighter backgrounds the darker tone has the first claim, and ties go to it. There is no
    // allowance for a small difference here.
    return darkerRatio >= ratio || darkerRatio >= lighterRatio ? darker : lighter;
}

// ---------------------------------------------------------------------------------------------
// The dynamic colour rules of the tonal spot scheme at standard contrast.

enum class Palette { primary, secondary, tertiary, neutral, neutralVariant, error };

// The values index both kRules and the tone cache, so a new role needs its rule at the same
// position in kRules and must come before kRoleCount. The negative values are markers, not
// indexes: kNone has to be tested for, and kHighestSurface has to pass through resolve() before
// any lookup.
enum Role : int {
    kSurface, kSurfaceDim, kSurfaceBright, kSurfaceContainerLowest, kSurfaceContainerLow,
    kSurfaceContainer, kSurfaceContainerHigh, kSurfaceContainerHighest, kOnSurface,
    kOnSurfaceVariant, kInverseSurface, kInverseOnSurface, kOutline, kOutlineVariant, kShadow,
    kScrim, kSurfaceTint, kPrimary, kOnPrimary, kPrimaryContainer, kOnPrimaryContainer,
    kInversePrimary, kSecondary, kOnSecondary, kSecondaryContainer, kOnSecondaryContainer,
    kTertiary, kOnTertiary, kTertiaryContainer, kOnTertiaryContainer, kError, kOnError,
    kErrorContainer, kOnErrorContainer, kPrimaryFixed, kPrimaryFixedDim, kOnPrimaryFixed,
    kOnPrimaryFixedVariant, kSecondaryFixed, kSecondaryFixedDim, kOnSecondaryFixed,
    kOnSecondaryFixedVariant, kTertiaryFixed, kTertiaryFixedDim, kOnTertiaryFixed,
    kOnTertiaryFixedVariant, kRoleCount,
    kNone = -1,
    // The highest surface: surface bright in dark schemes, surface dim in light ones.
    kHighestSurface = -2,
};

// How a pair decides which role lies nearer to the background. With `nearer` it is roleA in both
// brightnesses. With `lighter`, roleA is the lighter role, which makes it the nearer one in light
// schemes and the farther one in dark schemes.
enum class Polarity { nearer, lighter };

// Ties two roles to a minimum tone distance. Both roles carry the same pair in their rules, so
// whichever is asked for first, pairTone() works from the same data.
struct DeltaPair {
    Role roleA = kNone, roleB = kNone;
    double delta = 0;
    Polarity polarity = Polarity::nearer;
    // Decides what happens when the farther tone falls in the 50..60 band: true moves both roles
    // to the same side of it, false moves the farther one alone.
    bool stayTogether = false;
};

// How one role gets its tone: the starting tone for each brightness, then the backgrounds it must
// contrast with. A rule without a background keeps its starting tone. A contrast of 1 is met by
// any two tones, so such a rule never moves the tone for contrast, though its pair still may.
struct Rule {
    Palette palette;
    double darkTone, lightTone;
    // Keeps an unpaired role that has a background out of the 50..60 band. Paired roles are
    // steered by pairTone(), which does not read this flag.
    bool isBackground = false;
    Role background = kNone;
    // Used only by roles without a pair, and only together with `background`; the contrast must
    // then hold against both.
    Role secondBackground = kNone;
    // The contrast wanted against the background at standard contrast.
    double contrast = 0;
    // When set, the tone comes from pairTone(), which needs `background` to name a real role or
    // kHighestSurface.
    DeltaPair pair{};
};

// Every pair made here has a distance of 10 tones. In `nearer` pairs the container is passed
// first, so it stays closer to the surface than its accent colour.
constexpr DeltaPair pairOf(Role a, Role b, Polarity polarity = Polarity::nearer,
                           bool stayTogether = false)
{
    return {a, b, 10.0, polarity, stayTogether};
}

using P = Palette;
constexpr Role H = kHighestSurface;

// Indexed by Role.
const std::array<Rule, kRoleCount> kRules{{
    /* surface */ {P::neutral, 6, 98, true},
    /* surfaceDim */ {P::neutral, 6, 87, true},
    /* surfaceBright */ {P::neutral, 24, 98, true},
    /* surfaceContainerLowest */ {P::neutral, 4, 100, true},
    /* surfaceContainerLow */ {P::neutral, 10, 96, true},
    /* surfaceContainer */ {P::neutral, 12, 94, true},
    /* surfaceContainerHigh */ {P::neutral, 17, 92, true},
    /* surfaceContainerHighest */ {P::neutral, 22, 90, true},
    /* onSurface */ {P::neutral, 90, 10, false, H, kNone, 4.5},
    /* onSurfaceVariant */ {P::neutralVariant, 80, 30, false, H, kNone, 3},
    /* inverseSurface */ {P::neutral, 90, 20},
    /* inverseOnSurface */ {P::neutral, 20, 95, false, kInverseSurface, kNone, 4.5},
    /* outline */ {P::neutralVariant, 60, 50, false, H, kNone, 1.5},
    /* outlineVariant */ {P::neutralVariant, 30, 80, false, H, kNone, 1},
    /* shadow */ {P::neutral, 0, 0},
    /* scrim */ {P::neutral, 0, 0},
    /* surfaceTint */ {P::primary, 80, 40, true},
    /* primary */
    {P::primary, 80, 40, true, H, kNone, 3, pairOf(kPrimaryContainer, kPrimary)},
    /* onPrimary */ {P::primary, 20, 100, false, kPrimary, kNone, 4.5},
    /* primaryContainer */
    {P::primary, 30, 90, true, H, kNone, 1, pairOf(kPrimaryContainer, kPrimary)},
    /* onPrimaryContainer */ {P::primary, 90, 30, false, kPrimaryContainer, kNone, 4.5},
    /* inversePrimary */ {P::primary, 40, 80, false, kInverseSurface, kNone, 3},
    /* secondary */
    {P::secondary, 80, 40, true, H, kNone, 3, pairOf(kSecondaryContainer, kSecondary)},
    /* onSecondary */ {P::secondary, 20, 100, false, kSecondary, kNone, 4.5},
    /* secondaryContainer */
    {P::secondary, 30, 90, true, H, kNone, 1, pairOf(kSecondaryContainer, kSecondary)},
    /* onSecondaryContainer */ {P::secondary, 90, 30, false, kSecondaryContainer, kNone, 4.5},
    /* tertiary */
    {P::tertiary, 80, 40, true, H, kNone, 3, pairOf(kTertiaryContainer, kTertiary)},
    /* onTertiary */ {P::tertiary, 20, 100, false, kTertiary, kNone, 4.5},
    /* tertiaryContainer */
    {P::tertiary, 30, 90, true, H, kNone, 1, pairOf(kTertiaryContainer, kTertiary)},
    /* onTertiaryContainer */ {P::tertiary, 90, 30, false, kTertiaryContainer, kNone, 4.5},
    /* error */ {P::error, 80, 40, true, H, kNone, 3, pairOf(kErrorContainer, kError)},
    /* onError */ {P::error, 20, 100, false, kError, kNone, 4.5},
    /* errorContainer */
    {P::error, 30, 90, true, H, kNone, 1, pairOf(kErrorContainer, kError)},
    /* onErrorContainer */ {P::error, 90, 30, false, kErrorContainer, kNone, 4.5},
    /* primaryFixed */
    {P::primary, 90, 90, true, H, kNone, 1,
     pairOf(kPrimaryFixed, kPrimaryFixedDim, Polarity::lighter, true)},
    /* primaryFixedDim */
    {P::primary, 80, 80, true, H, kNone, 1,
     pairOf(kPrimaryFixed, kPrimaryFixedDim, Polarity::lighter, true)},
    /* onPrimaryFixed */ {P::primary, 10, 10, false, kPrimaryFixedDim, kPrimaryFixed, 4.5},
    /* onPrimaryFixedVariant */
    {P::primary, 30, 30, false, kPrimaryFixedDim, kPrimaryFixed, 3},
    /* secondaryFixed */
    {P::secondary, 90, 90, true, H, kNone, 1,
     pairOf(kSecondaryFixed, kSecondaryFixedDim, Polarity::lighter, true)},
    /* secondaryFixedDim */
    {P::secondary, 80, 80, true, H, kNone, 1,
     pairOf(kSecondaryFixed, kSecondaryFixedDim, Polarity::lighter, true)},
    /* onSecondaryFixed */
    {P::secondary, 10, 10, false, kSecondaryFixedDim, kSecondaryFixed, 4.5},
    /* onSecondaryFixedVariant */
    {P::secondary, 30, 30, false, kSecondaryFixedDim, kSecondaryFixed, 3},
    /* tertiaryFixed */
    {P::tertiary, 90, 90, true, H, kNone, 1,
     pairOf(kTertiaryFixed, kTertiaryFixedDim, Polarity::lighter, true)},
    /* tertiaryFixedDim */
    {P::tertiary, 80, 80, true, H, kNone, 1,
     pairOf(kTertiaryFixed, kTertiaryFixedDim, Polarity::lighter, true)},
    /* onTertiaryFixed */ {P::tertiary, 10, 10, false, kTertiaryFixedDim, kTertiaryFixed, 4.5},
    /* onTertiaryFixedVariant */
    {P::tertiary, 30, 30, false, kTertiaryFixedDim, kTertiaryFixed, 3},
}};

// One hue and chroma at any tone. The chroma is a request: the solver lowers it where sRGB cannot
// show it, so very light and very dark tones come out less colourful.
struct TonalPalette {
    double hue = 0;
    double chroma = 0;
    Color tone(double t) const { return hct::solveToArgb(hue, chroma, t); }
};

// Computes role colours for one seed and brightness. Tones depend on the table and the brightness
// alone; the seed affects only the hue, which is why contrast can be settled before any colour is
// made.
class TonalSpotScheme {
public:
    TonalSpotScheme(Color seed, bool dark) : m_dark(dark)
    {
        // Only the hue is used below. The seed's own chroma and tone are dropped, so the primary
        // colour generally differs from the seed, and a nearly grey seed still gets a primary
        // palette of chroma 36.
        const hct::Hct source = hct::Hct::fromArgb(seed);
        m_palettes[int(P::primary)] = {source.hue, 36.0};
        m_palettes[int(P::secondary)] = {source.hue, 16.0};
        // The sum can pass 360 and has to be wrapped: a source hue of 330 gives 390, which becomes
        // 30.
        m_palettes[int(P::tertiary)] = {hct::sanitizeDegrees(source.hue + 60.0), 24.0};
        m_palettes[int(P::neutral)] = {source.hue, 6.0};
        m_palettes[int(P::neutralVariant)] = {source.hue, 8.0};
        // Error colours do not follow the seed.
        m_palettes[int(P::error)] = {25.0, 84.0};
        // Negative means not computed yet. Tone 0 is a valid result, as for shadow and scrim, so
        // zero could not serve as the mark.
        m_tones.fill(-1.0);
    }

    // Takes a real role only, since the value indexes kRules directly. Not const because the first
    // request for a role fills the cache.
    Color argb(Role role)
    {
        return m_palettes[int(kRules[role].palette)].tone(tone(role));
    }

private:
    // Replaces the kHighestSurface marker with the surface that is hardest to contrast with: tone
    // 24 in dark schemes, 87 in light ones. A role that reaches its ratio there reaches it on the
    // less demanding surfaces too.
    Role resolve(Role role) const
    {
        if (role == kHighestSurface)
            return m_dark ? kSurfaceBright : kSurfaceDim;
        return role;
    }

    double initialTone(Role role) const
    {
        return m_dark ? kRules[role].darkTone : kRules[role].lightTone;
    }

    // Computes on first use and recurses through the backgrounds: onPrimary asks for primary,
    // which asks for surfaceDim or surfaceBright, which has no background. The table must stay
    // free of cycles, because a role is cached only after its computation returns.
    double tone(Role role)
    {
        if (m_tones[role] < 0)
            m_tones[role] = computeTone(role);
        return m_tones[role];
    }

    double computeTone(Role role)
    {
        const Rule& rule = kRules[role];
        if (rule.pair.roleA != kNone)
            return pairTone(role, rule);
        double answer = initialTone(role);
        if (rule.background == kNone)
            return answer;
        const double bgTone = tone(resolve(rule.background));
        const double desiredRatio = rule.contrast;
        // The table tone is kept whenever it is good enough. In a light scheme onPrimary 100 on
        // primary 40 gives 105 / 16.3, about 6.5, which is above 4.5, so it stays 100.
        if (ratioOfTones(bgTone, answer) < desiredRatio)
            answer = foregroundTone(bgTone, desiredRatio);
        // Leaves the band downwards if 49 still reaches the ratio, otherwise upwards to 60.
        if (rule.isBackground && 50 <= answer && answer < 60)
            answer = ratioOfTones(49, bgTone) >= desiredRatio ? 49 : 60;
        if (rule.secondBackground == kNone)
            return answer;

        const double bgTone1 = bgTone;
        const double bgTone2 = tone(resolve(rule.secondBackground));
        const double upper = std::max(bgTone1, bgTone2);
        const double lower = std::min(bgTone1, bgTone2);
        // With two backgrounds the tone must work on both. onPrimaryFixed at tone 10 has a ratio
        // of about 10 against 80 and 13 against 90, so it is returned unchanged.
        if (ratioOfTones(upper, answer) >= desiredRatio &&
            ratioOfTones(lower, answer) >= desiredRatio)
            return answer;
        // A tone lighter than the upper background contrasts even more with the lower one, and the
        // reverse holds for the dark option. Each option therefore needs only one search, and the
        // tone found for the first background is dropped.
        const double lightOption = lighterTone(upper, desiredRatio);
        const double darkOption = darkerTone(lower, desiredRatio);
        int available = 0;
        if (lightOption != -1)
            ++available;
        if (darkOption != -1)
            ++available;
        const bool prefersLight =
            tonePrefersLightForeground(bgTone1) || tonePrefersLightForeground(bgTone2);
        // One background that prefers light text is enough to choose the light side, with white as
        // the fallback even if a dark option exists.
        if (prefersLight)
            return lightOption < 0 ? 100 : lightOption;
        if (available == 1)
            return lightOption != -1 ? lightOption : darkOption;
        // Reached with both options or with neither; the dark one wins, and black stands in when
        // there is none.
        return darkOption < 0 ? 0 : darkOption;
    }

    // Two roles that keep a tone distance: the nearer one to the background stays within
    // contrast, the farther one moves away by at least the delta, and neither lands in the
    // 50..60 band where neither light nor dark foregrounds read well.
    double pairTone(Role role, const Rule& rule)
    {
        const DeltaPair& pair = rule.pair;
        const double bgTone = tone(resolve(rule.background));
        const bool aIsNearer = pair.polarity == Polarity::nearer ||
                               (pair.polarity == Polarity::lighter && !m_dark);
        const Role nearer = aIsNearer ? pair.roleA : pair.roleB;
        const Role farther = aIsNearer ? pair.roleB : pair.roleA;
        const bool amNearer = role == nearer;
        // The direction away from the background: towards lighter tones in dark schemes, towards
        // darker ones in light schemes. Multiplying a difference by it lets the same comparison
        // serve both.
        const double expansionDir = m_dark ? 1 : -1;
        const double nContrast = kRules[nearer].contrast;
        const double fContrast = kRules[farther].contrast;
        // Both tones start from the table rather than from tone(), because each partner's rule
        // leads back here and asking for the other's finished tone would never end.
        const double nInitialTone = initialTone(nearer);
        double nTone = ratioOfTones(bgTone, nInitialTone) >= nContrast
                           ? nInitialTone
                           : foregroundTone(bgTone, nContrast);
        const double fInitialTone = initialTone(farther);
        double fTone = ratioOfTones(bgTone, fInitialTone) >= fContrast
                           ? fInitialTone
                           : foregroundTone(bgTone, fContrast);
        const double delta = pair.delta;
        // The farther tone gives way first; the nearer one moves only if clamping leaves too small
        // a gap. In a light scheme, 5 and 2 with a delta of 10 first give 5 and 0, then 10 and 0.
        if ((fTone - nTone) * expansionDir < delta) {
            fTone = std::clamp(nTone + delta * expansionDir, 0.0, 100.0);
            if ((fTone - nTone) * expansionDir < delta)
                nTone = std::clamp(fTone - delta * expansionDir, 0.0, 100.0);
        }
        // The nearer tone leaves the band in the direction of expansion, and the farther one is
        // pushed on to keep the distance. A dark scheme gives 60 and at least 70, a light one 49
        // and at most 39.
        if (50 <= nTone && nTone < 60) {
            if (expansionDir > 0) {
                nTone = 60;
                fTone = std::max(fTone, nTone + delta * expansionDir);
            } else {
                nTone = 49;
                fTone = std::min(fTone, nTone + delta * expansionDir);
            }
        } else if (50 <= fTone && fTone < 60) {
            // Moving only the farther tone would leave the two on opposite sides of the band. In a
            // dark scheme 40 and 52 become 60 and 70.
            if (pair.stayTogether) {
                if (expansionDir > 0) {
                    nTone = 60;
                    fTone = std::max(fTone, nTone + delta * expansionDir);
                } else {
                    nTone = 49;
                    fTone = std::min(fTone, nTone + delta * expansionDir);
                }
            } else {
                // The farther tone moves further away from the nearer one here, so the distance
                // can only grow.
                fTone = expansionDir > 0 ? 60 : 49;
            }
        }
        // A call for either partner works out both tones and returns its own, so the two cached
        // results agree.
        return amNearer ? nTone : fTone;
    }

    bool m_dark;
    // Indexed by Palette, so the size must follow the number of its enumerators.
    std::array<TonalPalette, 6> m_palettes;
    std::array<double, kRoleCount> m_tones;
};

bool isDark(Brightness brightness) { return brightness == Brightness::dark; }

// The lookup result is dereferenced without a check, so `value` must be a shade the swatch has.
Color shade(const ColorSwatch& swatch, int value) { return *swatch.shade(value); }

} // namespace

// The order of the calls does not matter, as each role resolves the tones it depends on. A local
// scheme object holds the cache, so nothing carries over between calls.
ColorScheme colorSchemeFromSeed(Color seed, Brightness brightness)
{
    TonalSpotScheme s(seed, isDark(brightness));
    ColorScheme c;
    c.primary = s.argb(kPrimary);
    c.onPrimary = s.argb(kOnPrimary);
    c.primaryContainer = s.argb(kPrimaryContainer);
    c.onPrimaryContainer = s.argb(kOnPrimaryContainer);
    c.secondary = s.argb(kSecondary);
    c.onSecondary = s.argb(kOnSecondary);
    c.secondaryContainer = s.argb(kSecondaryContainer);
    c.onSecondaryContainer = s.argb(kOnSecondaryContainer);
    c.tertiary = s.argb(kTertiary);
    c.onTertiary = s.argb(kOnTertiary);
    c.tertiaryContainer = s.argb(kTertiaryContainer);
    c.onTertiaryContainer = s.argb(kOnTertiaryContainer);
    c.error = s.argb(kError);
    c.onError = s.argb(kOnError);
    c.errorContainer = s.argb(kErrorContainer);
    c.onErrorContainer = s.argb(kOnErrorContainer);
    c.outline = s.argb(kOutline);
    c.outlineVariant = s.argb(kOutlineVariant);
    c.surface = s.argb(kSurface);
    c.onSurface = s.argb(kOnSurface);
    c.surfaceContainerHighest = s.argb(kSurfaceContainerHighest);
    c.onSurfaceVariant = s.argb(kOnSurfaceVariant);
    c.surfaceTint = s.argb(kSurfaceTint);
    c.inverseSurface = s.argb(kInverseSurface);
    c.onInverseSurface = s.argb(kInverseOnSurface);
    c.inversePrimary = s.argb(kInversePrimary);
    c.shadow = s.argb(kShadow);
    c.scrim = s.argb(kScrim);
    c.primaryFixed = s.argb(kPrimaryFixed);
    c.primaryFixedDim = s.argb(kPrimaryFixedDim);
    c.onPrimaryFixed = s.argb(kOnPrimaryFixed);
    c.onPrimaryFixedVariant = s.argb(kOnPrimaryFixedVariant);
    c.secondaryFixed = s.argb(kSecondaryFixed);
    c.secondaryFixedDim = s.argb(kSecondaryFixedDim);
    c.onSecondaryFixed = s.argb(kOnSecondaryFixed);
    c.onSecondaryFixedVariant = s.argb(kOnSecondaryFixedVariant);
    c.tertiaryFixed = s.argb(kTertiaryFixed);
    c.tertiaryFixedDim = s.argb(kTertiaryFixedDim);
    c.onTertiaryFixed = s.argb(kOnTertiaryFixed);
    c.onTertiaryFixedVariant = s.argb(kOnTertiaryFixedVariant);
    c.surfaceDim = s.argb(kSurfaceDim);
    c.surfaceBright = s.argb(kSurfaceBright);
    c.surfaceContainerLowest = s.argb(kSurfaceContainerLowest);
    c.surfaceContainerLow = s.argb(kSurfaceContainerLow);
    c.surfaceContainer = s.argb(kSurfaceContainer);
    c.surfaceContainerHigh = s.argb(kSurfaceContainerHigh);
    return c;
}

// Relative luminance from linearised sRGB channels, compared with a threshold; alpha plays no
// part. The test amounts to a luminance above about 0.337, so pure red at 0.2126 counts as dark
// and pure green at 0.7152 as light.
Brightness estimateBrightnessForColor(Color color)
{
    // Undoes the sRGB transfer curve, as the weights below apply to linear light. Grey 128 comes
    // out at about 0.216, not 0.5.
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * linear(colorRed(color)) +
                             0.7152 * linear(colorGreen(color)) +
                             0.0722 * linear(colorBlue(color));
    return (luminance + 0.05) * (luminance + 0.05) > 0.15 ? Brightness::light : Brightness::dark;
}

// Builds a flat scheme in which many roles share a colour, so containers and surface levels do not
// differ from their base. It relies on the named material colours and the shades used here being
// in the tables, since the lookups are dereferenced directly.
ColorScheme colorSchemeFromSwatch(const ColorSwatch& swatch, Brightness brightness)
{
    const bool dark = isDark(brightness);
    const Color white = 0xFFFFFFFF, black = 0xFF000000;
    const Color primary = swatch.color();
    const Color secondary = dark ? shade(*findMaterialAccentColor("tealaccent"), 200) : primary;
    const Color surface = dark ? shade(*findMaterialColor("grey"), 800) : white;
    const Color error = shade(*findMaterialColor("red"), 700);
    // Picks the text colour by the measured brightness of the background, so a light primary gets
    // black text even in a dark scheme.
    const auto onColor = [&](Color background) {
        return estimateBrightnessForColor(background) == Brightness::dark ? white : black;
    };
    const Color onPrimary = onColor(primary);
    const Color onSecondary = onColor(secondary);
    const Color onSurface = dark ? white : black;
    // Follows the scheme's brightness, not the error colour, which is the same red in both.
    const Color onError = dark ? black : white;

    ColorScheme c;
    c.primary = c.primaryContainer = c.surfaceTint = primary;
    c.primaryFixed = c.primaryFixedDim = primary;
    // inversePrimary takes the text colour, so it is black or white here and not a shade of the
    // swatch.
    c.onPrimary = c.onPrimaryContainer = c.inversePrimary = onPrimary;
    c.onPrimaryFixed = c.onPrimaryFixedVariant = onPrimary;
    c.secondary = c.secondaryContainer = c.tertiary = c.tertiaryContainer = secondary;
    c.secondaryFixed = c.secondaryFixedDim = c.tertiaryFixed = c.tertiaryFixedDim = secondary;
    c.onSecondary = c.onSecondaryContainer = c.onTertiary = c.onTertiaryContainer = onSecondary;
    c.onSecondaryFixed = c.onSecondaryFixedVariant = onSecondary;
    c.onTertiaryFixed = c.onTertiaryFixedVariant = onSecondary;
    c.error = c.errorContainer = error;
    c.onError = c.onErrorContainer = onError;
    c.surface = c.surfaceContainerHighest = c.surfaceDim = c.surfaceBright = surface;
    c.surfaceContainerLowest = c.surfaceContainerLow = c.surfaceContainer = surface;
    c.surfaceContainerHigh = surface;
    // Outlines get the full text colour, so they are as strong as the text itself.
    c.onSurface = c.onSurfaceVariant = c.outline = c.outlineVariant = onSurface;
    c.inverseSurface = onSurface;
    c.onInverseSurface = surface;
    c.shadow = c.scrim = black;
    return c;
}

} // namespace zarn
