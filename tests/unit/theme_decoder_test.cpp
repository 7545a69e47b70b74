// Theme objects to complete themes: base theme choice, precedence of overrides, component
// themes, page themes, and bad input keeping the rest of the theme.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "control_fixture.h"
#include "theme/component_theme_parsers.h"
#include "theme/material_schemes.h"
#include "theme/page_theme.h"
#include "theme/theme_decoder.h"

namespace zarn {
namespace {

using Json = nlohmann::ordered_json;

Theme decode(const char* json, Brightness brightness = Brightness::light,
             const Theme* parent = nullptr)
{
    // Malformed text throws in the parser, before the decoder sees it. A null parent lets the base
    // keys in the JSON choose the starting theme; otherwise the parent is the starting theme.
    return themeFromJson(Json::parse(json), brightness, parent);
}

TEST(ThemeDecoder, DefaultThemeIsMaterial3FromTheBlueSeedAndCached)
{
    const ThemePtr light = defaultTheme(Brightness::light);
    const ThemePtr dark = defaultTheme(Brightness::dark);
    // Compares pointers, so a second theme with equal contents would not pass.
    EXPECT_EQ(light, defaultTheme(Brightness::light));
    EXPECT_TRUE(light->useMaterial3);
    EXPECT_EQ(light->colorScheme, colorSchemeFromSeed(0xFF2196F3, Brightness::light));
    EXPECT_EQ(dark->colorScheme, colorSchemeFromSeed(0xFF2196F3, Brightness::dark));
    EXPECT_EQ(dark->brightness, Brightness::dark);
    EXPECT_EQ(light->colorScheme.primary, Color(0xFF36618E));
}

TEST(ThemeDecoder, TextThemeFollowsTheMaterial3TypeScale)
{
    // The reference outlives the temporary pointer only because the default theme is cached.
    const Theme& t = *defaultTheme(Brightness::light);
    const TextStyle& body = t.textTheme.bodyMedium;
    EXPECT_EQ(body.fontSize, 14.0);
    EXPECT_EQ(body.fontWeight, 400);
    // Height is a multiple of the font size, not a length: a line of 20 at size 14 gives about
    // 1.43.
    EXPECT_DOUBLE_EQ(*body.height, 20.0 / 14.0);
    EXPECT_DOUBLE_EQ(*body.letterSpacing, 0.25);
    EXPECT_EQ(body.fontFamily, "Roboto");
    EXPECT_EQ(body.color, t.colorScheme.onSurface);
    EXPECT_EQ(t.textTheme.displayLarge.fontSize, 57.0);
    EXPECT_DOUBLE_EQ(*t.textTheme.displayLarge.letterSpacing, -0.25);
    EXPECT_EQ(t.textTheme.labelSmall.fontWeight, 500);
    EXPECT_EQ(t.textTheme.titleLarge.fontSize, 22.0);
    // This set is for text drawn on the primary colour, so it takes onPrimary where textTheme
    // takes onSurface.
    EXPECT_EQ(t.primaryTextTheme.bodyMedium.color, t.colorScheme.onPrimary);
    // Lookup names are lower case without separators, unlike the JSON keys such as body_large. A
    // name that is not found gives null.
    ASSERT_NE(t.textTheme.byName("titlesmall"), nullptr);
    EXPECT_EQ(t.textTheme.byName("titlesmall")->fontSize, 14.0);
    EXPECT_EQ(t.textTheme.byName("title_small"), nullptr);
}

TEST(ThemeDecoder, BaseThemeFromSeedSwatchAndDesignGeneration)
{
    const Theme green = decode(R"({"color_scheme_seed": "green"})", Brightness::dark);
    // The expected seed is parsed from the same name, so this checks that colour names work as
    // seeds, not which shade green is.
    EXPECT_EQ(green.colorScheme,
              colorSchemeFromSeed(*parseColor(nullptr, "green"), Brightness::dark));
    EXPECT_TRUE(green.useMaterial3);

    // A swatch without use_material3 moves the theme to the older design generation, with a scheme
    // built from the swatch instead of from a seed.
    const Theme indigo = decode(R"({"primary_swatch": "indigo"})");
    EXPECT_FALSE(indigo.useMaterial3);
    EXPECT_EQ(indigo.colorScheme.primary, Color(0xFF3F51B5));
    EXPECT_EQ(indigo.colorScheme.onPrimary, Color(0xFFFFFFFF));
    EXPECT_EQ(indigo.colorScheme.surface, Color(0xFFFFFFFF));

    const Theme indigoDark = decode(R"({"primary_swatch": "indigo"})", Brightness::dark);
    // The dark variant keeps the swatch colour as primary, while secondary and surface come from
    // fixed palettes.
    EXPECT_EQ(indigoDark.colorScheme.primary, Color(0xFF3F51B5));
    EXPECT_EQ(indigoDark.colorScheme.secondary, Color(0xFF64FFDA)); // teal accent 200
    EXPECT_EQ(indigoDark.colorScheme.onSecondary, Color(0xFF000000));
    EXPECT_EQ(indigoDark.colorScheme.surface, Color(0xFF424242));   // grey 800
    EXPECT_EQ(indigoDark.colorScheme.onError, Color(0xFF000000));

    // The explicit flag changes the design generation only; the colours still come from the swatch
    // and are not regenerated from a seed.
    const Theme indigoM3 = decode(R"({"primary_swatch": "indigo", "use_material3": true})");
    EXPECT_TRUE(indigoM3.useMaterial3);
    EXPECT_EQ(indigoM3.colorScheme.primary, Color(0xFF3F51B5));

    // The seed wins over the swatch for both the colours and the design generation.
    const Theme both = decode(R"({"primary_swatch": "indigo", "color_scheme_seed": "#FF0000"})");
    EXPECT_EQ(both.colorScheme, colorSchemeFromSeed(0xFFFF0000, Brightness::light));
    EXPECT_TRUE(both.useMaterial3);

    const Theme font = decode(R"({"font_family": "Inter"})");
    EXPECT_EQ(font.fontFamily, "Inter");
    // The family must reach the individual text styles, not just the theme's own field.
    EXPECT_EQ(font.textTheme.bodyLarge.fontFamily, "Inter");
}

TEST(ThemeDecoder, OverridesAreDecodedAgainstTheBaseScheme)
{
    // Role names inside overrides refer to the scheme as it was before any override. The app bar's
    // "primary" therefore becomes the default 0xFF36618E and not 0xFF112233, even though
    // color_scheme stands first in the object.
    const Theme t = decode(R"({"color_scheme": {"primary": "#112233", "surface_variant": "red"},
                               "appbar_theme": {"bgcolor": "primary"},
                               "primary_color": "primary"})");
    const Theme& base = *defaultTheme(Brightness::light);
    EXPECT_EQ(t.colorScheme.primary, Color(0xFF112233));
    // The surface_variant key is stored in surfaceContainerHighest.
    EXPECT_EQ(t.colorScheme.surfaceContainerHighest, parseColor(nullptr, "red"));
    // Overriding primary does not recompute the colour paired with it.
    EXPECT_EQ(t.colorScheme.onPrimary, base.colorScheme.onPrimary);
    EXPECT_EQ(t.components.appBar.backgroundColor, base.colorScheme.primary);
    EXPECT_EQ(t.colors.primary, *base.colorScheme.primary);
}

TEST(ThemeDecoder, ParentThemeIgnoresTheBaseKeysAndChangesOnlyWhatIsNamed)
{
    Theme parent = decode(R"({"color_scheme_seed": "#FF0000",
                              "card_theme": {"elevation": 3}})");
    // With a parent the four base keys are skipped: the green seed, the swatch, the design flag
    // and the font all leave no trace. The divider key is an ordinary override and still applies,
    // on top of the card elevation inherited from the parent.
    const Theme t = decode(R"({"color_scheme_seed": "#00FF00", "primary_swatch": "indigo",
                               "use_material3": false, "font_family": "Inter",
                               "divider_theme": {"thickness": 2}})",
                           Brightness::light, &parent);
    EXPECT_EQ(t.colorScheme, parent.colorScheme);
    // The parent was built from a seed and so uses Material 3; the false in the JSON does not
    // reach it.
    EXPECT_TRUE(t.useMaterial3);
    EXPECT_FALSE(t.fontFamily.has_value());
    EXPECT_EQ(t.components.card.elevation, 3.0);
    EXPECT_EQ(t.components.divider.thickness, 2.0);
}

TEST(ThemeDecoder, TextThemeRolesAreReplacedWhole)
{
    const Theme t = decode(R"({"text_theme": {"body_large": {"size": 30}}})");
    EXPECT_EQ(t.textTheme.bodyLarge.fontSize, 30.0);
    // Naming a role discards its base style, so a role given only a size has no weight, instead of
    // inheriting the one from the type scale. Roles that are not named stay as they were.
    EXPECT_FALSE(t.textTheme.bodyLarge.fontWeight.has_value());
    EXPECT_EQ(t.textTheme.bodyMedium, defaultTheme(Brightness::light)->textTheme.bodyMedium);
}

TEST(ThemeDecoder, PageTransitionsAndDensity)
{
    const Theme t = decode(R"({"page_transitions": {"windows": "none", "linux": "bogus"},
                               "visual_density": "Compact"})");
    // Each platform falls back by itself: "none" is taken for windows, the unknown "bogus" leaves
    // linux at its default of zoom, and the absent platforms keep defaults that differ from one
    // another.
    EXPECT_EQ(t.pageTransitions.windows, PageTransition::none);
    EXPECT_EQ(t.pageTransitions.android, PageTransition::fadeUpwards);
    EXPECT_EQ(t.pageTransitions.ios, PageTransition::cupertino);
    EXPECT_EQ(t.pageTransitions.linux, PageTransition::zoom);
    EXPECT_EQ(t.pageTransitions.macos, PageTransition::zoom);
    EXPECT_EQ(t.visualDensity, VisualDensity::compact);
    // The second argument is the fallback. Getting predictive instead of zoom shows that the
    // upper-case name was recognised.
    EXPECT_EQ(parseTransitionsBuilder("PREDICTIVE", PageTransition::zoom),
              PageTransition::predictive);
}

TEST(ThemeDecoder, TabIndicator)
{
    const Theme plain = decode(R"({"tabs_theme": {"indicator_color": "#FF0000"}})");
    // A colour alone does not create an indicator; it is only used once another key, such as a
    // border side or padding, calls for one.
    EXPECT_FALSE(plain.components.tabBar.indicator.has_value());
    EXPECT_EQ(plain.components.tabBar.indicatorTabSize, false);

    const Theme side = decode(R"({"tabs_theme": {"indicator_color": "#FF0000",
                                                 "indicator_border_side": {"w": 3}}})");
    ASSERT_TRUE(side.components.tabBar.indicator.has_value());
    const TabIndicator& ind = *side.components.tabBar.indicator;
    EXPECT_EQ(ind.borderSide.width, 3.0);
    // The side gives only a width, so its colour is taken from indicator_color.
    EXPECT_EQ(ind.borderSide.color, Color(0xFFFF0000));
    // Without a radius key, two corners are rounded by 2 and the other two stay square.
    EXPECT_EQ(ind.borderRadius, (BorderRadius{2, 2, 0, 0}));

    const Theme padded = decode(R"({"tabs_theme": {"indicator_padding": 4,
                                                   "indicator_tab_size": true}})");
    // Padding alone is enough to create the indicator. The missing side then gets width 2 and,
    // with no indicator_color, the scheme's primary.
    ASSERT_TRUE(padded.components.tabBar.indicator.has_value());
    EXPECT_EQ(padded.components.tabBar.indicator->borderSide.width, 2.0);
    EXPECT_EQ(padded.components.tabBar.indicator->borderSide.color, *padded.colorScheme.primary);
    EXPECT_EQ(padded.components.tabBar.indicator->insets, EdgeInsets::all(4));
    EXPECT_EQ(padded.components.tabBar.indicatorTabSize, true);
}

TEST(ThemeDecoder, ComponentThemesKeepBaseValuesForAbsentKeys)
{
    const Theme parent = decode(R"({"chip_theme": {"elevation": 4, "brightness": "DARK"}})");
    // Starts from the chip theme already in the parent and changes only the keys present, so
    // elevation 4 and the dark brightness survive while the checkmark and the selected colour are
    // set.
    const auto chip = parseChipTheme(parent, Json::parse(R"({"show_checkmark": false,
                                                             "color": {"selected": "red"}})"));
    ASSERT_TRUE(chip.has_value());
    EXPECT_EQ(chip->elevation, 4.0);
    EXPECT_EQ(chip->brightness, Brightness::dark);
    EXPECT_EQ(chip->showCheckmark, false);
    ASSERT_TRUE(chip->color.has_value());
    EXPECT_EQ(chip->color->resolve(WidgetState::selected), parseColor(nullptr, "red"));
    // A null value yields no chip theme at all, not a copy of the parent's.
    EXPECT_FALSE(parseChipTheme(parent, Json()).has_value());

    const Theme buttons = decode(R"({"elevated_button_theme": {"bgcolor": "primary",
                                        "disabled_bgcolor": "#010203", "elevation": 2,
                                        "enabled_mouse_cursor": "click"},
                                     "icon_button_theme": {"hover_color": "#00FF00",
                                        "icon_color": "#FF0000"}})");
    const ButtonKindTheme& e = buttons.components.elevatedButton;
    EXPECT_EQ(e.backgroundColor, buttons.colorScheme.primary);
    // The flat theme keeps one plain value per key, such as a normal and a disabled background.
    // This call folds them into properties that are resolved against a widget state.
    const ButtonStyle style = buttonStyleFromFlat(e);
    EXPECT_EQ(style.backgroundColor->resolve(WidgetState::disabled), Color(0xFF010203));
    // Nothing was given for hovering, so the lookup falls through to the normal background.
    EXPECT_EQ(style.backgroundColor->resolve(WidgetState::hovered), buttons.colorScheme.primary);
    // The empty state set stands for a plain enabled button, which is what enabled_mouse_cursor
    // applies to.
    EXPECT_EQ(style.mouseCursor->resolve({}), MouseCursor::click);
    EXPECT_EQ(buttons.components.iconButton.hoverColor, Color(0xFF00FF00));
    EXPECT_FALSE(buttons.components.iconButton.iconColor.has_value());
}

TEST(ThemeDecoder, SystemOverlayStyleAndCupertinoTheme)
{
    const Theme t = decode(R"({"system_overlay_style": {"status_bar_brightness": "DARK",
                                                        "status_bar_color": "primary"}})");
    ASSERT_TRUE(t.systemOverlayStyle.has_value());
    EXPECT_EQ(t.systemOverlayStyle->statusBarBrightness, Brightness::dark);
    // The JSON names no icon brightness, but the decoded style still carries one.
    EXPECT_EQ(t.systemOverlayStyle->statusBarIconBrightness, Brightness::dark);
    EXPECT_EQ(t.systemOverlayStyle->statusBarColor, t.colorScheme.primary);
    EXPECT_FALSE(defaultTheme(Brightness::light)->systemOverlayStyle.has_value());

    // No cupertino key is given: these values are derived from the finished Material theme, with
    // the bar taking surface and the title onSurface.
    EXPECT_TRUE(t.cupertino.applyThemeToAll);
    EXPECT_EQ(t.cupertino.barBackgroundColor, *t.colorScheme.surface);
    EXPECT_EQ(t.cupertino.textTheme.navTitleTextStyle.color, t.colorScheme.onSurface);
    EXPECT_EQ(t.cupertino.primaryColor, *t.colorScheme.primary);
}

// Bad values fall back for that value only; the rest of the theme stays intact.
TEST(ThemeDecoder, BadInputKeepsTheRestOfTheTheme)
{
    const Theme& base = *defaultTheme(Brightness::light);
    struct Case {
        const char* json;
    };
    // Each entry pairs bad input with a valid divider thickness, so a decoder that gave up early
    // would lose the 2. In the entry with a bad divider colour and space, the thickness must
    // survive inside the same object.
    const Case cases[] = {
        {R"({"color_scheme_seed": "#zz", "divider_theme": {"thickness": 2}})"},
        {R"({"color_scheme_seed": 12, "divider_theme": {"thickness": 2}})"},
        {R"({"color_scheme": 5, "divider_theme": {"thickness": 2}})"},
        {R"({"appbar_theme": "x", "divider_theme": {"thickness": 2}})"},
        {R"({"no_such_theme": {}, "divider_theme": {"thickness": 2}})"},
        {R"({"primary_swatch": "#123456", "divider_theme": {"thickness": 2}})"},
        {R"({"primary_swatch": "indigo500", "divider_theme": {"thickness": 2}})"},
        {R"({"text_theme": {"body_large": 5}, "divider_theme": {"thickness": 2}})"},
        {R"({"system_overlay_style": [1], "divider_theme": {"thickness": 2}})"},
        {R"({"divider_theme": {"thickness": 2, "color": 7, "space": "x"}})"},
        {R"({"checkbox_theme": {"fill_color": {"hovered": 3}}, "divider_theme": {"thickness": 2}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Theme t = decode(c.json);
        // Also covers the two bad swatches: they must count as absent and leave the default
        // scheme, not switch to a swatch scheme.
        EXPECT_EQ(t.colorScheme, base.colorScheme);
        EXPECT_EQ(t.components.divider.thickness, 2.0);
        // The colour 7 is dropped, leaving the field unset and not filled with a substitute.
        EXPECT_FALSE(t.components.divider.color.has_value());
        EXPECT_FALSE(t.components.checkbox.fillColor.has_value());
        EXPECT_EQ(t.textTheme, base.textTheme);
    }
    // Not an object at all: the base theme.
    EXPECT_EQ(decode("[1, 2]").colorScheme, base.colorScheme);
    // A bare string is valid JSON, so it passes the parser and must be handled by the decoder
    // itself.
    EXPECT_EQ(decode("\"dark\"").textTheme, base.textTheme);
}

TEST(ThemeDecoder, AppBarKeysDecodeWithTheirTypes)
{
    const Theme t = decode(R"({"appbar_theme": {"elevation": 3, "center_title": true,
        "title_text_style": {"size": 20}, "shape": {"type": "stadium"},
        "toolbar_height": "64"}})");
    const AppBarTheme& a = t.components.appBar;
    EXPECT_EQ(a.elevation, 3.0);
    EXPECT_EQ(a.centerTitle, true);
    EXPECT_EQ(a.titleTextStyle->fontSize, 20.0);
    EXPECT_EQ(a.shape->kind, OutlinedBorderKind::stadium);
    // A number written as a string is converted, so "64" is accepted where a number is expected.
    EXPECT_EQ(a.toolbarHeight, 64.0);
}

TEST(PageTheme, DarkPageWithoutDarkThemeDecodesThemeAgain)
{
    // The attribute holds the theme as JSON text, which pageTheme parses itself.
    const Control page = controlWith({{"theme", R"({"color_scheme_seed": "#00AA00"})"}});
    const ThemePtr light = pageTheme(page, Brightness::light);
    const ThemePtr dark = pageTheme(page, Brightness::dark);
    EXPECT_EQ(light->colorScheme, colorSchemeFromSeed(0xFF00AA00, Brightness::light));
    // With no dark theme on the page, the same JSON is decoded a second time with dark brightness,
    // so the seed produces a real dark scheme in place of the light one.
    EXPECT_EQ(dark->colorScheme, colorSchemeFromSeed(0xFF00AA00, Brightness::dark));
    // The same pointer comes back even though the dark theme was requested in between, so the two
    // brightnesses must not evict each other.
    EXPECT_EQ(light, pageTheme(page, Brightness::light));

    const Control both = controlWith({{"theme", R"({"color_scheme_seed": "#00AA00"})"},
                                      {"darktheme", R"({"color_scheme_seed": "#AA0000"})"}});
    EXPECT_EQ(pageTheme(both, Brightness::dark)->colorScheme,
              colorSchemeFromSeed(0xFFAA0000, Brightness::dark));
    // Compares schemes and not pointers, because the light theme was made for a different control.
    EXPECT_EQ(pageTheme(both, Brightness::light)->colorScheme, light->colorScheme);

    // With neither attribute set, the shared default object itself is returned, not a copy.
    EXPECT_EQ(pageTheme(controlWith({}), Brightness::dark), defaultTheme(Brightness::dark));
    // Text that is not JSON at all throws, unlike a bad value inside well-formed JSON, which falls
    // back quietly.
    EXPECT_THROW(pageTheme(controlWith({{"theme", "{not json"}}), Brightness::light),
                 DecodeError);
}

} // namespace
} // namespace zarn
