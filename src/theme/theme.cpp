#include "theme/theme.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>


#include "core/color_tables.h"
#include "decode/gradients.h"
#include "theme/material_schemes.h"
#include "theme/theme_decoder.h"

namespace zarn {
namespace {

// One role of the Material 3 type scale: size, line height and tracking in logical pixels.
struct TypeScaleEntry {
    double size, lineHeight, tracking;
    int weight;
};

constexpr double kRem = 16.0;
constexpr int kRegular = 400, kMedium = 500;

// The type scale of the Material 3 design tokens (md.sys.typescale, Roboto for brand and plain).
constexpr TypeScaleEntry kDisplayLarge{3.5625 * kRem, 4 * kRem, -0.015625 * kRem, kRegular};
constexpr TypeScaleEntry kDisplayMedium{2.8125 * kRem, 3.25 * kRem, 0, kRegular};
constexpr TypeScaleEntry kDisplaySmall{2.25 * kRem, 2.75 * kRem, 0, kRegular};
constexpr TypeScaleEntry kHeadlineLarge{2 * kRem, 2.5 * kRem, 0, kRegular};
constexpr TypeScaleEntry kHeadlineMedium{1.75 * kRem, 2.25 * kRem, 0, kRegular};
constexpr TypeScaleEntry kHeadlineSmall{1.5 * kRem, 2 * kRem, 0, kRegular};
constexpr TypeScaleEntry kTitleLarge{1.375 * kRem, 1.75 * kRem, 0, kRegular};
constexpr TypeScaleEntry kTitleMedium{1 * kRem, 1.5 * kRem, 0.009375 * kRem, kMedium};
constexpr TypeScaleEntry kTitleSmall{0.875 * kRem, 1.25 * kRem, 0.00625 * kRem, kMedium};
constexpr TypeScaleEntry kBodyLarge{1 * kRem, 1.5 * kRem, 0.03125 * kRem, kRegular};
constexpr TypeScaleEntry kBodyMedium{0.875 * kRem, 1.25 * kRem, 0.015625 * kRem, kRegular};
constexpr TypeScaleEntry kBodySmall{0.75 * kRem, 1 * kRem, 0.025 * kRem, kRegular};
constexpr TypeScaleEntry kLabelLarge{0.875 * kRem, 1.25 * kRem, 0.00625 * kRem, kMedium};
constexpr TypeScaleEntry kLabelMedium{0.75 * kRem, 1 * kRem, 0.03125 * kRem, kMedium};
constexpr TypeScaleEntry kLabelSmall{0.6875 * kRem, 1 * kRem, 0.03125 * kRem, kMedium};

constexpr const char* kTypeface = "Roboto";

// Fills all eight properties that theme.h promises for the text themes, so readers of a style
// built here need no fallback.
TextStyle styleOf(const TypeScaleEntry& entry, Color color, const std::string& family)
{
    TextStyle style;
    style.color = color;
    style.fontFamily = family;
    style.fontSize = entry.size;
    style.fontWeight = entry.weight;
    style.fontStyle = FontStyle::normal;
    style.letterSpacing = entry.tracking;
    // The height of a style is a multiple of its font size, not a pixel value: body medium gets 20
    // / 14, about 1.43.
    style.height = entry.lineHeight / entry.size;
    style.textBaseline = TextBaseline::alphabetic;
    return style;
}

constexpr TextStyle TextTheme::*kTextRoles[] = {
    &TextTheme::displayLarge,  &TextTheme::displayMedium,  &TextTheme::displaySmall,
    &TextTheme::headlineLarge, &TextTheme::headlineMedium, &TextTheme::headlineSmall,
    &TextTheme::titleLarge,    &TextTheme::titleMedium,    &TextTheme::titleSmall,
    &TextTheme::bodyLarge,     &TextTheme::bodyMedium,     &TextTheme::bodySmall,
    &TextTheme::labelLarge,    &TextTheme::labelMedium,    &TextTheme::labelSmall,
};

constexpr Color ThemeColors::*kThemeColors[] = {
    &ThemeColors::primary,          &ThemeColors::primaryLight,
    &ThemeColors::primaryDark,      &ThemeColors::canvas,
    &ThemeColors::scaffoldBackground, &ThemeColors::card,
    &ThemeColors::divider,          &ThemeColors::dialogBackground,
    &ThemeColors::splash,           &ThemeColors::highlight,
    &ThemeColors::hover,            &ThemeColors::focus,
    &ThemeColors::indicator,        &ThemeColors::hint,
    &ThemeColors::shadow,           &ThemeColors::secondaryHeader,
    &ThemeColors::unselectedControl, &ThemeColors::disabled,
};

constexpr ColorSchemeRole kColorSchemeRoles[] = {
    {"primary", &ColorScheme::primary},
    {"on_primary", &ColorScheme::onPrimary},
    {"primary_container", &ColorScheme::primaryContainer},
    {"on_primary_container", &ColorScheme::onPrimaryContainer},
    {"secondary", &ColorScheme::secondary},
    {"on_secondary", &ColorScheme::onSecondary},
    {"secondary_container", &ColorScheme::secondaryContainer},
    {"on_secondary_container", &ColorScheme::onSecondaryContainer},
    {"tertiary", &ColorScheme::tertiary},
    {"on_tertiary", &ColorScheme::onTertiary},
    {"tertiary_container", &ColorScheme::tertiaryContainer},
    {"on_tertiary_container", &ColorScheme::onTertiaryContainer},
    {"error", &ColorScheme::error},
    {"on_error", &ColorScheme::onError},
    {"error_container", &ColorScheme::errorContainer},
    {"on_error_container", &ColorScheme::onErrorContainer},
    {"surface", &ColorScheme::surface},
    {"on_surface", &ColorScheme::onSurface},
    {"surface_variant", &ColorScheme::surfaceContainerHighest},
    {"on_surface_variant", &ColorScheme::onSurfaceVariant},
    {"outline", &ColorScheme::outline},
    {"outline_variant", &ColorScheme::outlineVariant},
    {"shadow", &ColorScheme::shadow},
    {"scrim", &ColorScheme::scrim},
    {"inverse_surface", &ColorScheme::inverseSurface},
    {"on_inverse_surface", &ColorScheme::onInverseSurface},
    {"inverse_primary", &ColorScheme::inversePrimary},
    {"surface_tint", &ColorScheme::surfaceTint},
    {"on_primary_fixed", &ColorScheme::onPrimaryFixed},
    {"on_secondary_fixed", &ColorScheme::onSecondaryFixed},
    {"on_tertiary_fixed", &ColorScheme::onTertiaryFixed},
    {"on_primary_fixed_variant", &ColorScheme::onPrimaryFixedVariant},
    {"on_secondary_fixed_variant", &ColorScheme::onSecondaryFixedVariant},
    {"on_tertiary_fixed_variant", &ColorScheme::onTertiaryFixedVariant},
    {"primary_fixed", &ColorScheme::primaryFixed},
    {"secondary_fixed", &ColorScheme::secondaryFixed},
    {"tertiary_fixed", &ColorScheme::tertiaryFixed},
    {"primary_fixed_dim", &ColorScheme::primaryFixedDim},
    {"secondary_fixed_dim", &ColorScheme::secondaryFixedDim},
    {"tertiary_fixed_dim", &ColorScheme::tertiaryFixedDim},
    {"surface_bright", &ColorScheme::surfaceBright},
    {"surface_container", &ColorScheme::surfaceContainer},
    {"surface_container_high", &ColorScheme::surfaceContainerHigh},
    {"surface_container_low", &ColorScheme::surfaceContainerLow},
    {"surface_container_lowest", &ColorScheme::surfaceContainerLowest},
    {"surface_dim", &ColorScheme::surfaceDim},
};

// `out` (the target's value) mixed with `a` at `t`; unset on either side leaves the target's.
void lerpInto(std::optional<Color>& out, const std::optional<Color>& a, double t)
{
    if (a && out)
        out = lerpColor(*a, *out, t);
}

void lerpTextColors(TextTheme& out, const TextTheme& a, double t)
{
    for (TextStyle TextTheme::*role : kTextRoles) {
        TextStyle& style = out.*role;
        const TextStyle& from = a.*role;
        lerpInto(style.color, from.color, t);
        lerpInto(style.backgroundColor, from.backgroundColor, t);
        lerpInto(style.decorationColor, from.decorationColor, t);
    }
}

} // namespace

std::span<const ColorSchemeRole> colorSchemeRoles()
{
    return kColorSchemeRoles;
}

Theme lerpTheme(const Theme& a, const Theme& b, double t)
{
    t = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 1.0;
    Theme out = b;
    for (const ColorSchemeRole& entry : kColorSchemeRoles)
        lerpInto(out.colorScheme.*entry.role, a.colorScheme.*entry.role, t);
    for (Color ThemeColors::*color : kThemeColors)
        out.colors.*color = lerpColor(a.colors.*color, b.colors.*color, t);
    lerpTextColors(out.textTheme, a.textTheme, t);
    lerpTextColors(out.primaryTextTheme, a.primaryTextTheme, t);
    return out;
}

const TextStyle* TextTheme::byName(std::string_view lowerName) const
{
    // The lookup modifies nothing and the pointer turns const again on return, so both overloads
    // can share one table.
    return const_cast<TextTheme*>(this)->byName(lowerName);
}

// Compares exactly: "bodymedium" is found, "body_medium" and "bodyMedium" are not. The pointer
// refers into this object, so writing through it changes that role.
TextStyle* TextTheme::byName(std::string_view name)
{
    struct Entry {
        std::string_view name;
        TextStyle TextTheme::*style;
    };
    static constexpr Entry kEntries[] = {
        {"displaylarge", &TextTheme::displayLarge},
        {"displaymedium", &TextTheme::displayMedium},
        {"displaysmall", &TextTheme::displaySmall},
        {"headlinelarge", &TextTheme::headlineLarge},
        {"headlinemedium", &TextTheme::headlineMedium},
        {"headlinesmall", &TextTheme::headlineSmall},
        {"titlelarge", &TextTheme::titleLarge},
        {"titlemedium", &TextTheme::titleMedium},
        {"titlesmall", &TextTheme::titleSmall},
        {"bodylarge", &TextTheme::bodyLarge},
        {"bodymedium", &TextTheme::bodyMedium},
        {"bodysmall", &TextTheme::bodySmall},
        {"labellarge", &TextTheme::labelLarge},
        {"labelmedium", &TextTheme::labelMedium},
        {"labelsmall", &TextTheme::labelSmall},
    };
    for (const Entry& entry : kEntries)
        if (entry.name == name)
            return &(this->*entry.style);
    return nullptr;
}

DensityOffset effectiveDensity(VisualDensity density)
{
    switch (density) {
    case VisualDensity::standard:
        return {0, 0};
    case VisualDensity::comfortable:
        return {-1, -1};
    // No platform check happens here; the adaptive density simply shares the compact step.
    case VisualDensity::compact:
    case VisualDensity::adaptivePlatformDensity:
        return {-2, -2};
    }
    // Reached just for a value outside the enumerators, such as one cast from an integer, which
    // then counts as standard.
    return {0, 0};
}

TextTheme materialTypeScale(Color color, const std::optional<std::string>& fontFamily)
{
    // Roboto stands in for an absent family alone; an empty string would pass through as the
    // family name. freshTheme drops empty names beforehand.
    const std::string family = fontFamily.value_or(kTypeface);
    TextTheme t;
    t.displayLarge = styleOf(kDisplayLarge, color, family);
    t.displayMedium = styleOf(kDisplayMedium, color, family);
    t.displaySmall = styleOf(kDisplaySmall, color, family);
    t.headlineLarge = styleOf(kHeadlineLarge, color, family);
    t.headlineMedium = styleOf(kHeadlineMedium, color, family);
    t.headlineSmall = styleOf(kHeadlineSmall, color, family);
    t.titleLarge = styleOf(kTitleLarge, color, family);
    t.titleMedium = styleOf(kTitleMedium, color, family);
    t.titleSmall = styleOf(kTitleSmall, color, family);
    t.bodyLarge = styleOf(kBodyLarge, color, family);
    t.bodyMedium = styleOf(kBodyMedium, color, family);
    t.bodySmall = styleOf(kBodySmall, color, family);
    t.labelLarge = styleOf(kLabelLarge, color, family);
    t.labelMedium = styleOf(kLabelMedium, color, family);
    t.labelSmall = styleOf(kLabelSmall, color, family);
    return t;
}

ThemePtr defaultTheme(Brightness brightness)
{
    // Both themes are built on the first call, whichever brightness is asked for, and the language
    // makes this initialisation thread-safe. A null description reads as an empty object without a
    // log line, and the null parent makes themeFromJson start from a fresh theme.
    static const ThemePtr light =
        std::make_shared<const Theme>(themeFromJson(nullptr, Brightness::light, nullptr));
    static const ThemePtr dark =
        std::make_shared<const Theme>(themeFromJson(nullptr, Brightness::dark, nullptr));
    return brightness == Brightness::dark ? dark : light;
}

} // namespace zarn
