/*
 * Turns a JSON theme object into a finished theme and derives the iOS-style theme from it. A base
 * comes first: the parent theme, or one computed from a seed colour or a swatch. A copy of that
 * base then takes the overrides found in the object. Single colours, scheme roles and text styles
 * are resolved against the untouched base, so they do not influence one another. The system
 * overlay style and the iOS-style theme read the copy instead, which is why they are worked out
 * last.
 */
#include "theme/theme_decoder.h"

#include <exception>

#include "core/color_tables.h"
#include "core/debug_log.h"
#include "decode/json_util.h"
#include "theme/component_theme_parsers.h"
#include "theme/material_schemes.h"

namespace zarn {
namespace {

using Json = nlohmann::ordered_json;

// Used when neither a seed nor a swatch name resolves, so a fresh theme has a colour source even
// for an empty object.
constexpr Color kDefaultSeed = 0xFF2196F3;

bool isDark(Brightness b) { return b == Brightness::dark; }

// A colour key of the theme object against `scheme`; bad text logs and gives absent.
std::optional<Color> colorKey(const ColorScheme& scheme, const Json& object, std::string_view key)
{
    const Json& value = jsonField(object, key);
    // A null value is an ordinary "not set" and stays out of the log; only a value that fails to
    // decode is reported.
    if (value.is_null())
        return std::nullopt;
    try {
        return colorFromJson(&scheme, value);
    } catch (const std::exception& e) {
        debugLog("theme: \"", key, "\": ", e.what());
        return std::nullopt;
    }
}

// The single colours of a complete theme, as the toolkit derives them from the scheme.
ThemeColors deriveColors(const ColorScheme& c, Brightness brightness, bool useMaterial3,
                         const ColorSwatch& swatch)
{
    // The scheme must already have its roles filled in: they are dereferenced here without a
    // check. The swatch matters only for a light theme, since the dark branches take their shades
    // from grey.
    const bool dark = isDark(brightness);
    const ColorSwatch& grey = *findMaterialColor("grey");
    ThemeColors t;
    t.primary = dark ? *c.surface : *c.primary;
    t.primaryLight = dark ? *grey.shade(500) : *swatch.shade(100);
    t.primaryDark = dark ? Color(0xFF000000) : *swatch.shade(700);
    t.canvas = *c.surface;
    t.scaffoldBackground = *c.surface;
    t.card = *c.surface;
    // Material 3 takes the divider from the scheme; otherwise it is a translucent white or black
    // with alpha 0x1F, 31 of 255 or about 12 percent, so it tints whatever lies beneath.
    t.divider = useMaterial3 ? *c.outlineVariant : (dark ? 0x1FFFFFFF : 0x1F000000);
    t.dialogBackground =
        useMaterial3 ? *c.surfaceContainerHigh : (dark ? *grey.shade(800) : 0xFFFFFFFF);
    t.splash = dark ? 0x40CCCCCC : 0x66C8C8C8;
    t.highlight = dark ? 0x40CCCCCC : 0x66BCBCBC;
    t.hover = dark ? 0x0AFFFFFF : 0x0A000000;
    t.focus = dark ? 0x1FFFFFFF : 0x1F000000;
    // Must follow the assignment of t.primary, which it compares with. In a light theme whose
    // secondary equals its primary, the indicator becomes on-primary so that it does not vanish
    // against the primary colour; in a dark theme the comparison is with the surface colour.
    t.indicator = *c.secondary == t.primary ? *c.onPrimary : *c.secondary;
    t.hint = dark ? 0x99FFFFFF : 0x99000000;
    t.shadow = 0xFF000000;
    t.secondaryHeader = dark ? *grey.shade(700) : *swatch.shade(50);
    t.unselectedControl = dark ? 0xB3FFFFFF : 0x8A000000;
    t.disabled = dark ? 0x62FFFFFF : 0x61000000;
    return t;
}

// The base theme built from scratch for `brightness`.
Theme freshTheme(const Json& object, Brightness brightness)
{
    // The seed is read before any scheme exists, so an empty one stands in for it.
    const ColorScheme noScheme;
    const ColorSwatch* blue = findMaterialColor("blue");
    std::optional<Color> seed = colorKey(noScheme, object, "color_scheme_seed");
    const ColorSwatch* swatch = nullptr;
    // The seed wins: with a usable seed the swatch name is not even read. A seed that fails to
    // decode counts as absent and lets the swatch name have its turn.
    if (!seed) {
        if (const auto name = jsonText(jsonField(object, "primary_swatch"))) {
            swatch = findMaterialColor(toLowerAscii(*name));
            if (!swatch)
                debugLog("theme: \"primary_swatch\": not a primary swatch name: ", *name);
        }
    }
    // Past this point exactly one of seed and swatch is set, which the choice of scheme below
    // relies on when it dereferences one or the other.
    if (!seed && !swatch)
        seed = kDefaultSeed;

    Theme theme;
    theme.brightness = brightness;
    // Standard until the theme names a density, so that controls keep the sizes of the design
    // tokens; "adaptivePlatformDensity" given by name is compact on the desktop.
    theme.visualDensity = VisualDensity::standard;
    // Without an explicit value this is true for a seed, the default seed included, and false for
    // a swatch. It has to be settled before deriveColors, which picks the divider and dialog
    // colours by it.
    theme.useMaterial3 = parseBool(jsonField(object, "use_material3"), swatch == nullptr);
    // An empty name counts as no name. The family must be set before the two type scales below,
    // which are built with it.
    if (const auto family = jsonText(jsonField(object, "font_family")); family && !family->empty())
        theme.fontFamily = std::string(*family);
    theme.colorScheme =
        swatch ? colorSchemeFromSwatch(*swatch, brightness) : colorSchemeFromSeed(*seed, brightness);
    // Text on surfaces and text on the primary colour get the same scale in different colours.
    // Both need the scheme from the step above.
    theme.textTheme = materialTypeScale(*theme.colorScheme.onSurface, theme.fontFamily);
    theme.primaryTextTheme = materialTypeScale(*theme.colorScheme.onPrimary, theme.fontFamily);
    // A seeded theme has no swatch of its own, so the blue one supplies its light shades: a light
    // theme from a red seed still gets primaryLight from blue 100 and secondaryHeader from blue
    // 50.
    theme.colors = deriveColors(theme.colorScheme, brightness, theme.useMaterial3,
                                swatch ? *swatch : *blue);
    return theme;
}

// Pairs a JSON key with the member it fills, so that one loop can serve the whole type scale. A
// new role needs only a new row in the table.
struct TextRoleKey {
    std::string_view key;
    TextStyle TextTheme::*style;
};

constexpr TextRoleKey kTextRoleKeys[] = {
    {"body_large", &TextTheme::bodyLarge},
    {"body_medium", &TextTheme::bodyMedium},
    {"body_small", &TextTheme::bodySmall},
    {"display_large", &TextTheme::displayLarge},
    {"display_medium", &TextTheme::displayMedium},
    {"display_small", &TextTheme::displaySmall},
    {"headline_large", &TextTheme::headlineLarge},
    {"headline_medium", &TextTheme::headlineMedium},
    {"headline_small", &TextTheme::headlineSmall},
    {"label_large", &TextTheme::labelLarge},
    {"label_medium", &TextTheme::labelMedium},
    {"label_small", &TextTheme::labelSmall},
    {"title_large", &TextTheme::titleLarge},
    {"title_medium", &TextTheme::titleMedium},
    {"title_small", &TextTheme::titleSmall},
};

// The same pairing for the single colours. A row writes just its own member: overriding
// "primary_color" leaves primaryLight and primaryDark at their base values.
struct SingleColorKey {
    std::string_view key;
    Color ThemeColors::*color;
};

constexpr SingleColorKey kSingleColorKeys[] = {
    {"splash_color", &ThemeColors::splash},
    {"highlight_color", &ThemeColors::highlight},
    {"hover_color", &ThemeColors::hover},
    {"focus_color", &ThemeColors::focus},
    {"unselected_control_color", &ThemeColors::unselectedControl},
    {"disabled_color", &ThemeColors::disabled},
    {"canvas_color", &ThemeColors::canvas},
    {"scaffold_bgcolor", &ThemeColors::scaffoldBackground},
    {"card_color", &ThemeColors::card},
    {"divider_color", &ThemeColors::divider},
    {"dialog_bgcolor", &ThemeColors::dialogBackground},
    {"indicator_color", &ThemeColors::indicator},
    {"hint_color", &ThemeColors::hint},
    {"shadow_color", &ThemeColors::shadow},
    {"secondary_header_color", &ThemeColors::secondaryHeader},
    {"primary_color", &ThemeColors::primary},
    {"primary_color_light", &ThemeColors::primaryLight},
    {"primary_color_dark", &ThemeColors::primaryDark},
};

// Runs one key's decoder; a failure logs and leaves the theme's value as it was.
template <typename Fn>
void guarded(std::string_view key, Fn&& fn)
{
    // The decoder should assign its result as its last step, since nothing is rolled back here.
    // Exceptions not derived from std::exception pass through to the caller.
    try {
        fn();
    } catch (const std::exception& e) {
        debugLog("theme: \"", key, "\": ", e.what());
    }
}

} // namespace

// Works on a copy of the theme's scheme and overwrites the roles that decode; roles that are
// missing or malformed keep the copied colour.
std::optional<ColorScheme> parseColorScheme(const Theme& theme, const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    ColorScheme scheme = theme.colorScheme;
    // The unchanged scheme is returned rather than nothing, so the caller's assignment has no
    // effect on the values.
    if (!value.is_object()) {
        debugLog("theme: \"color_scheme\": expected a JSON object, got ", value.type_name());
        return scheme;
    }
    // Names are looked up in the original scheme, not in the copy being edited, so the order of
    // the roles does not matter: naming secondary as "primary" and primary as "secondary" in one
    // object swaps the two.
    for (const ColorSchemeRole& entry : colorSchemeRoles())
        if (auto color = colorKey(theme.colorScheme, value, entry.key))
            scheme.*entry.role = color;
    return scheme;
}

// The theme serves only to resolve colour names, while `base` provides the styles to start from.
// They are separate so that the same code can decode both the ordinary and the on-primary text
// theme.
std::optional<TextTheme> parseTextTheme(const Theme& theme, const TextTheme& base,
                                        const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    TextTheme result = base;
    if (!value.is_object()) {
        debugLog("theme: text theme: expected a JSON object, got ", value.type_name());
        return result;
    }
    for (const TextRoleKey& entry : kTextRoleKeys) {
        // Guarded role by role: a malformed "body_large" is logged and keeps its base style while
        // the remaining roles are still decoded.
        guarded(entry.key, [&] {
            if (auto style = textStyleFromJson(&theme.colorScheme, jsonField(value, entry.key)))
                result.*entry.style = *style;
        });
    }
    return result;
}

PageTransition parseTransitionsBuilder(ChoiceText text, PageTransition defaultValue)
{
    static constexpr NamedValue<PageTransition> kNames[] = {
        {"fadeupwards", PageTransition::fadeUpwards}, {"openupwards", PageTransition::openUpwards},
        {"cupertino", PageTransition::cupertino},     {"zoom", PageTransition::zoom},
        {"none", PageTransition::none},               {"predictive", PageTransition::predictive},
    };
    // Absent text and an unknown name both end in the default, without an error.
    return matchName<PageTransition>(text, kNames).value_or(defaultValue);
}

PageTransitions parsePageTransitions(const Json& value, const PageTransitions& defaultValue)
{
    if (!value.is_object())
        return defaultValue;
    // Starts from the standard table, not from `defaultValue`. An object that names only "ios"
    // therefore puts the other platforms back to the standard transitions, even if the parent
    // theme had changed them.
    PageTransitions t;
    t.android = parseTransitionsBuilder(jsonText(jsonField(value, "android")), t.android);
    t.ios = parseTransitionsBuilder(jsonText(jsonField(value, "ios")), t.ios);
    t.linux = parseTransitionsBuilder(jsonText(jsonField(value, "linux")), t.linux);
    t.macos = parseTransitionsBuilder(jsonText(jsonField(value, "macos")), t.macos);
    t.windows = parseTransitionsBuilder(jsonText(jsonField(value, "windows")), t.windows);
    return t;
}

// With a parent theme `brightness` is not used: the result keeps the parent's brightness, and the
// argument matters only for a fresh theme.
Theme themeFromJson(const Json& value, Brightness brightness, const Theme* parentTheme)
{
    // Static because `object` below may refer to it for the rest of the call. It lets a null or
    // mistyped value run through the same steps as an object without keys.
    static const Json kEmpty = Json::object();
    if (!value.is_null() && !value.is_object())
        debugLog("theme: expected a JSON object, got ", value.type_name());
    const Json& object = value.is_object() ? value : kEmpty;

    // Kept constant as the reference for decoding while `theme` collects the changes. Mixing the
    // two would make results depend on the order of the steps.
    const Theme base = parentTheme ? *parentTheme : freshTheme(object, brightness);
    Theme theme = base;

    if (auto density = parseVisualDensity(jsonText(jsonField(object, "visual_density"))))
        theme.visualDensity = *density;
    theme.pageTransitions =
        parsePageTransitions(jsonField(object, "page_transitions"), base.pageTransitions);
    // Replaces the scheme only. The text themes and single colours already derived from the base
    // scheme are not derived again, so a new "primary" role does not alter theme.colors.primary.
    if (auto scheme = parseColorScheme(base, jsonField(object, "color_scheme")))
        theme.colorScheme = *scheme;
    if (auto text = parseTextTheme(base, base.textTheme, jsonField(object, "text_theme")))
        theme.textTheme = *text;
    if (auto text =
            parseTextTheme(base, base.primaryTextTheme, jsonField(object, "primary_text_theme")))
        theme.primaryTextTheme = *text;
    for (const SingleColorKey& entry : kSingleColorKeys)
        if (auto color = colorKey(base.colorScheme, object, entry.key))
            theme.colors.*entry.color = *color;
    applyComponentThemes(base, object, theme.components);
    // Cleared first so that a parent's overlay style is not inherited: if decoding throws, the
    // theme is left without one.
    theme.systemOverlayStyle.reset();
    guarded("system_overlay_style", [&] {
        // Unlike the keys above, this resolves colour names against the new scheme, so it has to
        // run after "color_scheme" was applied.
        theme.systemOverlayStyle = overlayStyleFromJson(
            &theme.colorScheme, jsonField(object, "system_overlay_style"), theme.brightness);
    });
    // Computed last because it reads the final scheme, font family and scaffold background. A
    // "scaffold_bgcolor" in the object thus reaches the iOS-style theme too.
    theme.cupertino = fixCupertinoTheme(cupertinoThemeFromMaterial(theme), theme);
    return theme;
}

Theme parseTheme(const Control& control, std::string_view attrName, Brightness brightness,
                 const Theme* parentTheme)
{
    const std::optional<Json> json = attrJson(control, attrName);
    // Read in place: a copy of the value would walk it once more.
    return themeFromJson(json ? *json : jsonNull(), brightness, parentTheme);
}

} // namespace zarn

namespace zarn {
namespace {

// There is no San Francisco font to ship: the iOS styles take the theme's font (Roboto, the
// application font, when it names none).
TextStyle cupertinoStyle(const std::optional<std::string>& fontFamily, double size, int weight,
                         double letterSpacing, double lineHeight, Color color)
{
    TextStyle s;
    s.fontFamily = fontFamily;
    // The line height is stored as a multiple of the font size: 22 at size 17 gives about 1.29,
    // and 41 at size 34 about 1.21.
    s.height = lineHeight / size;
    s.fontSize = size;
    s.fontWeight = weight;
    s.letterSpacing = letterSpacing;
    s.color = color;
    s.fontStyle = FontStyle::normal;
    return s;
}

} // namespace

CupertinoTheme cupertinoThemeFromMaterial(const Theme& theme)
{
    const bool dark = theme.brightness == Brightness::dark;
    // The iOS label colour and inactive grey for the brightness.
    const Color label = dark ? 0xFFFFFFFF : 0xFF000000;
    const Color inactiveGray = dark ? 0xFF757575 : 0xFF999999;
    // Primary and on-primary must be set in the scheme, as they are dereferenced unchecked.
    const Color primary = *theme.colorScheme.primary;

    CupertinoTheme c;
    c.brightness = theme.brightness;
    c.primaryColor = primary;
    c.primaryContrastingColor = *theme.colorScheme.onPrimary;
    // Taken from the single colours rather than from the scheme's surface, so an override of that
    // one colour is respected.
    c.scaffoldBackgroundColor = theme.colors.scaffoldBackground;
    // Alpha 0xF0 is 240 of 255, about 94 percent, so a little of the content shows through.
    // fixCupertinoTheme later replaces this with the scheme's surface.
    c.barBackgroundColor = dark ? 0xF01D1D1D : 0xF0F9F9F9;
    CupertinoTextTheme& t = c.textTheme;
    t.textStyle = cupertinoStyle(theme.fontFamily, 17, 400, -0.41, 22, label);
    t.actionTextStyle = cupertinoStyle(theme.fontFamily, 17, 400, -0.41, 22, primary);
    t.tabLabelTextStyle = cupertinoStyle(theme.fontFamily, 10, 500, -0.24, 12, inactiveGray);
    t.navTitleTextStyle = cupertinoStyle(theme.fontFamily, 17, 600, -0.41, 22, label);
    t.navLargeTitleTextStyle = cupertinoStyle(theme.fontFamily, 34, 700, 0.38, 41, label);
    t.navActionTextStyle = cupertinoStyle(theme.fontFamily, 17, 400, -0.41, 22, primary);
    t.pickerTextStyle = cupertinoStyle(theme.fontFamily, 21, 400, -0.6, 25, label);
    t.dateTimePickerTextStyle = cupertinoStyle(theme.fontFamily, 21, 400, -0.6, 25, label);
    return c;
}

CupertinoTheme fixCupertinoTheme(const CupertinoTheme& cupertinoTheme, const Theme& theme)
{
    CupertinoTheme c = cupertinoTheme;
    // Only the small navigation title changes colour; the large title keeps the plain label
    // colour.
    c.textTheme.navTitleTextStyle.color = theme.colorScheme.onSurface;
    c.barBackgroundColor = *theme.colorScheme.surface;
    c.applyThemeToAll = true;
    return c;
}

CupertinoTheme parseCupertinoTheme(const Control& control, std::string_view attrName,
                                   Brightness brightness)
{
    // No parent is passed, so the base is a fresh theme of `brightness` and the object's seed,
    // swatch and font keys take effect.
    const Theme theme = parseTheme(control, attrName, brightness);
    return theme.cupertino;
}

} // namespace zarn
