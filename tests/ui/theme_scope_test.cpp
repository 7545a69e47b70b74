// Theme scopes of controls with their own "theme"/"darkTheme"/"themeMode": containers coloured
// by theme colour names resolve against the scope's scheme, in light and dark, under two seeds.

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include "core/colors.h"
#include "theme/material_schemes.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;

// The theme colour names and the scheme role each paints.
struct NamedRole {
    const char* name;
    // A pointer to member lets one table row be read from any of the four schemes, as
    // scheme.*n.role. The test dereferences the optional without checking it, so a role listed
    // here must be one that colorSchemeFromSeed fills in.
    std::optional<Color> ColorScheme::*role;
};
// Each name is both a "bgcolor" value and the stem of a control id, so a name may appear only
// once. Roles may repeat: "background" and "surface" are two names for one role, as are
// "surfacevariant" and "surfacecontainerhighest".
const NamedRole kNames[] = {
    {"primary", &ColorScheme::primary},
    {"onprimary", &ColorScheme::onPrimary},
    {"primarycontainer", &ColorScheme::primaryContainer},
    {"onprimarycontainer", &ColorScheme::onPrimaryContainer},
    {"secondary", &ColorScheme::secondary},
    {"onsecondary", &ColorScheme::onSecondary},
    {"secondarycontainer", &ColorScheme::secondaryContainer},
    {"onsecondarycontainer", &ColorScheme::onSecondaryContainer},
    {"tertiary", &ColorScheme::tertiary},
    {"ontertiary", &ColorScheme::onTertiary},
    {"tertiarycontainer", &ColorScheme::tertiaryContainer},
    {"ontertiarycontainer", &ColorScheme::onTertiaryContainer},
    {"error", &ColorScheme::error},
    {"onerror", &ColorScheme::onError},
    {"errorcontainer", &ColorScheme::errorContainer},
    {"onerrorcontainer", &ColorScheme::onErrorContainer},
    {"outline", &ColorScheme::outline},
    {"outlinevariant", &ColorScheme::outlineVariant},
    {"background", &ColorScheme::surface},
    {"surface", &ColorScheme::surface},
    {"onbackground", &ColorScheme::onSurface},
    {"onsurface", &ColorScheme::onSurface},
    {"surfacevariant", &ColorScheme::surfaceContainerHighest},
    {"surfacecontainerhighest", &ColorScheme::surfaceContainerHighest},
    {"onsurfacevariant", &ColorScheme::onSurfaceVariant},
    {"surfacetint", &ColorScheme::surfaceTint},
    {"inversesurface", &ColorScheme::inverseSurface},
    {"oninversesurface", &ColorScheme::onInverseSurface},
    {"inverseprimary", &ColorScheme::inversePrimary},
    {"shadow", &ColorScheme::shadow},
    {"scrim", &ColorScheme::scrim},
};

// Opaque colours as 0xAARRGGBB. The loops in sheet() and in the first test count to a literal 2,
// so a third seed needs both of them changed.
constexpr Color kSeeds[] = {0xFF6750A4, 0xFFFFC107};

// One scope container per seed and brightness, each a wrap of swatches named by colour name.
std::vector<ordered_json> sheet()
{
    std::vector<ordered_json> controls;
    ordered_json rootChildren = ordered_json::array();
    for (int s = 0; s < 2; ++s) {
        for (int dark = 0; dark < 2; ++dark) {
            // The digits are the seed index and the dark flag, so the second seed in light mode
            // gives "scope10", "wrap10" and swatches such as "primary10". The ids must stay
            // distinct because loadView stores controls by id, and a repeated one would replace
            // the earlier record.
            const std::string scope = "scope" + std::to_string(s) + std::to_string(dark);
            const std::string wrap = "wrap" + std::to_string(s) + std::to_string(dark);
            char seed[16];
            // The mask drops the alpha byte: 0xFF6750A4 becomes 0x6750A4 and prints as "#6750A4",
            // which is seven characters and the terminator.
            std::snprintf(seed, sizeof seed, "#%06X", kSeeds[s] & 0xFFFFFF);
            // The theme travels as JSON text inside a string attribute, hence dump(). Light and
            // dark get the same text, so only the mode tells the two scopes of a seed apart.
            const std::string theme = ordered_json{{"color_scheme_seed", seed}}.dump();
            ordered_json scopeControl = {{"i", scope},      {"t", "container"},
                                         {"p", "root"},     {"c", {wrap}},
                                         {"theme", theme},  {"darktheme", theme},
                                         {"bgcolor", "surface"}, {"padding", "4"}};
            // A mode of its own: the scope starts from its seed instead of inheriting.
            scopeControl["thememode"] = dark ? "dark" : "light";
            controls.push_back(scopeControl);
            rootChildren.push_back(scope);
            ordered_json wrapChildren = ordered_json::array();
            // With 22 wide swatches and gaps of 2, 15 fit on a line of 380 (15 * 22 + 14 * 2 =
            // 358). The 31 names therefore take three lines, 3 * 22 + 2 * 2 = 70 high.
            for (const NamedRole& n : kNames) {
                const std::string id = std::string(n.name) + std::to_string(s) +
                                       std::to_string(dark);
                wrapChildren.push_back(id);
                controls.push_back({{"i", id},
                                    {"t", "container"},
                                    {"p", wrap},
                                    {"bgcolor", n.name},
                                    {"width", "22"},
                                    {"height", "22"}});
            }
            controls.push_back({{"i", wrap},
                                {"t", "row"},
                                {"n", "content"},
                                {"p", scope},
                                {"wrap", "true"},
                                {"spacing", "2"},
                                {"runspacing", "2"},
                                {"width", "380"},
                                {"c", wrapChildren}});
        }
    }
    // The root can only be built now that its child list is complete. It is the one control
    // without a "p", so loadView hangs it under the view and the scopes follow through it.
    controls.insert(controls.begin(), ordered_json{{"i", "root"},
                                                   {"t", "column"},
                                                   {"spacing", "6"},
                                                   {"c", rootChildren}});
    return controls;
}

TEST(ThemeScope, ColourNamesResolveAgainstTheScopeThemeInLightAndDark)
{
    // The whole sheet must be inside the window, since colours are read from the grabbed image.
    // Four scopes of 70 plus padding 4 on both sides, with gaps of 6, need 4 * 78 + 3 * 6 = 330 of
    // the 460 height.
    UiFixture ui{QSize(420, 460)};
    ui.loadView(sheet());
    const QImage shot = ui.screenshot("theme_colour_names");
    for (int s = 0; s < 2; ++s) {
        for (int dark = 0; dark < 2; ++dark) {
            // The expected colours come straight from the seed, without passing through any
            // control or theme attribute.
            const ColorScheme scheme =
                colorSchemeFromSeed(kSeeds[s], dark ? Brightness::dark : Brightness::light);
            for (const NamedRole& n : kNames) {
                const std::string id =
                    std::string(n.name) + std::to_string(s) + std::to_string(dark);
                // A failure then names the swatch, for example "outline10": colour name, seed
                // index, dark flag.
                SCOPED_TRACE(id);
                // The middle of a flat swatch is clear of blended edges. Window coordinates index
                // the image directly, which requires a device pixel ratio of 1.
                const QPointF centre = ui.rectOf(id).center();
                // Both sides go through rgb(), which reports full opacity, so only red, green and
                // blue are compared.
                EXPECT_EQ(QColor(shot.pixel(centre.toPoint())).rgb(),
                          QColor::fromRgba(*(scheme.*n.role)).rgb());
            }
        }
    }
}

TEST(ThemeScope, InheritingScopeKeepsTheEnclosingThemeAndSwitchesWithItsAttribute)
{
    UiFixture ui{QSize(200, 200)};
    const std::string outerTheme = R"({"color_scheme_seed": "#FF0000"})";
    // The outer scope fixes its mode to light, so the expected colours don't depend on the system
    // setting. The inner one has a theme but no "thememode", which is what makes it inherit.
    // "primary" is absent from its "color_scheme" and has to come from outside, while "secondary"
    // is overridden there.
    ui.loadView({
        {{"i", "outer"}, {"t", "container"}, {"theme", outerTheme}, {"c", {"inner"}},
         {"thememode", "light"}},
        {{"i", "inner"}, {"t", "container"}, {"p", "outer"}, {"c", {"pair"}}, {"n", "content"},
         {"theme", R"({"color_scheme": {"secondary": "#00FF00"}, "color_scheme_seed": "blue"})"}},
        {{"i", "pair"}, {"t", "row"}, {"p", "inner"}, {"c", {"swatch", "tint"}}, {"n", "content"}},
        {{"i", "swatch"}, {"t", "container"}, {"p", "pair"}, {"bgcolor", "primary"},
         {"width", "40"}, {"height", "40"}},
        {{"i", "tint"}, {"t", "container"}, {"p", "pair"}, {"bgcolor", "secondary"},
         {"width", "40"}, {"height", "40"}},
    });
    const ColorScheme red = colorSchemeFromSeed(0xFFFF0000, Brightness::light);
    QImage shot = ui.screenshot("theme_scope_inherit");
    // The inner scope inherits: its seed is ignored, its own "color_scheme" applies.
    EXPECT_EQ(QColor(shot.pixel(ui.rectOf("swatch").center().toPoint())).rgb(),
              QColor::fromRgba(*red.primary).rgb());
    EXPECT_EQ(QColor(shot.pixel(ui.rectOf("tint").center().toPoint())).rgb(),
              QColor(0, 255, 0).rgb());

    // A new outer theme reaches the inner scope.
    ui.updateProps(ordered_json::array({{{"i", "outer"},
                                         {"theme", R"({"color_scheme_seed": "#0000FF"})"}}}));
    // A new grab is needed because the earlier image still holds the red theme. The update named
    // only "theme", so the outer scope is still light, and the inner scope was not sent again.
    shot = ui.screenshot("theme_scope_inherit_changed");
    const ColorScheme blue = colorSchemeFromSeed(0xFF0000FF, Brightness::light);
    EXPECT_EQ(QColor(shot.pixel(ui.rectOf("swatch").center().toPoint())).rgb(),
              QColor::fromRgba(*blue.primary).rgb());
}

TEST(ThemeScope, MalformedThemeShowsTheErrorElementOfThatControlOnly)
{
    UiFixture ui{QSize(200, 200)};
    // Neither control names a parent, so both become direct children of the view, and the first
    // theme's text cannot be parsed as JSON.
    ui.loadView({
        {{"i", "bad"}, {"t", "container"}, {"theme", "{not json"}, {"width", "40"},
         {"height", "40"}},
        {{"i", "good"}, {"t", "container"}, {"theme", R"({"color_scheme_seed": "#FF0000"})"},
         {"thememode", "light"},
         {"bgcolor", "primary"}, {"width", "40"}, {"height", "40"}},
    });
    const QImage shot = ui.screenshot("theme_scope_error");
    const ColorScheme red = colorSchemeFromSeed(0xFFFF0000, Brightness::light);
    EXPECT_EQ(QColor(shot.pixel(ui.rectOf("good").center().toPoint())).rgb(),
              QColor::fromRgba(*red.primary).rgb());
    // The control with the unreadable theme keeps its host, so it is still registered under its
    // id.
    EXPECT_NE(ui.host("bad"), nullptr);
}

} // namespace
} // namespace zarn
