// A change of the page's theme blends the old colours into the new ones over 200 ms, linearly:
// half way through (on a clock the test moves) a control painted in a theme colour shows the
// mix of both, at the end the new colour exactly; the first theme shows at once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "animation_clock.h"
#include "page_fixture.h"
#include "theme/theme_decoder.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::control;
using testing::PageFixture;
using testing::ManualClock;

// Blends each channel on its own and rounds to the nearest whole number: from 200 to 100 at t =
// 0.75 gives 125. Alpha isn't passed on, so the result is opaque.
QColor mix(QColor a, QColor b, double t)
{
    const auto channel = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}

// Allows each channel to be off by 2, which absorbs rounding in the blend and in the painted
// pixel. Alpha isn't compared.
void expectNear(QColor actual, QColor expected, const std::string& what)
{
    EXPECT_NEAR(actual.red(), expected.red(), 2) << what;
    EXPECT_NEAR(actual.green(), expected.green(), 2) << what;
    EXPECT_NEAR(actual.blue(), expected.blue(), 2) << what;
}

// Gets the expected colour by running the same JSON through the theme decoder, so no colour values
// are written into the tests. The JSON must yield a primary colour, because the optional is
// dereferenced unchecked.
QColor schemeColor(const char* themeJson, Brightness brightness)
{
    const Theme theme = themeFromJson(ordered_json::parse(themeJson), brightness, nullptr);
    return QColor::fromRgba(*theme.colorScheme.primary);
}

TEST(ThemeAnimation, ThemeChangesBlendLinearlyOver200Ms)
{
    struct Case {
        const char* what;
        // `to` holds just the attributes that change; the "theme mode" case keeps the red seed
        // from `from`.
        ordered_json from, to; // page attributes
        QColor fromColor, toColor;
    };
    const char* red = R"({"color_scheme_seed": "red"})";
    const char* green = R"({"color_scheme_seed": "green"})";
    const std::vector<Case> cases = {
        {"seed", {{"theme", red}, {"thememode", "light"}}, {{"theme", green}},
         schemeColor(red, Brightness::light), schemeColor(green, Brightness::light)},
        {"theme mode", {{"theme", red}, {"thememode", "light"}}, {{"thememode", "dark"}},
         schemeColor(red, Brightness::light), schemeColor(red, Brightness::dark)},
    };
    for (const Case& c : cases) {
        PageFixture ui;
        ui.loadView({control("box", "container", "v",
                             {{"width", "100"}, {"height", "60"}, {"bgcolor", "primary"}})},
                    c.from);
        PageControl* page = ui.page();
        ASSERT_TRUE(page) << c.what;
        // The first theme must be there without a blend, otherwise the starting colour read below
        // would be a mix.
        EXPECT_FALSE(page->themeAnimating()) << c.what;
        const QPoint at = ui.centerOf("box");
        expectNear(ui.window->grabWindow().pixelColor(at), c.fromColor, c.what);

        // Takes over the clock before the update starts the blend, so progress depends on
        // advanceBy and not on how long a grab takes.
        ManualClock clock;
        ordered_json props = c.to;
        props["i"] = "page";
        ui.updateProps(ordered_json::array({props}));
        ASSERT_TRUE(page->themeAnimating()) << c.what;
        // 100 of 200 ms: t = 0.5.
        clock.advanceBy(ui, PageControl::kThemeAnimationMs / 2);
        expectNear(ui.window->grabWindow().pixelColor(at), mix(c.fromColor, c.toColor, 0.5),
                   std::string(c.what) + " half way");
        // 50 ms more makes 150 of 200 ms: t = 0.75. Two samples on the way tell a linear blend
        // from an eased one that happens to pass through the middle.
        clock.advanceBy(ui, PageControl::kThemeAnimationMs / 4);
        expectNear(ui.window->grabWindow().pixelColor(at), mix(c.fromColor, c.toColor, 0.75),
                   std::string(c.what) + " three quarters");
        // Runs well past the end, 350 ms in all, so the final colour is compared without
        // tolerance.
        clock.advanceBy(ui, PageControl::kThemeAnimationMs);
        EXPECT_FALSE(page->themeAnimating()) << c.what;
        EXPECT_EQ(ui.window->grabWindow().pixelColor(at), c.toColor) << c.what;
        // Once there, the page hands down the theme itself, not a copy of it.
        EXPECT_EQ(page->shownTheme()->colorScheme.primary, c.toColor.rgba()) << c.what;
    }
}

// A second change restarts the full duration from the colour on screen. With a channel at 200 for
// red, 100 for green and 50 for blue, the first half ends at 150 and half of the second blend at
// 100.
TEST(ThemeAnimation, AChangeDuringTheAnimationBlendsOnFromWhereItIs)
{
    const char* red = R"({"color_scheme_seed": "red"})";
    const char* green = R"({"color_scheme_seed": "green"})";
    const char* blue = R"({"color_scheme_seed": "blue"})";
    PageFixture ui;
    ui.loadView({control("box", "container", "v",
                         {{"width", "100"}, {"height", "60"}, {"bgcolor", "primary"}})},
                {{"theme", red}, {"thememode", "light"}});
    const QPoint at = ui.centerOf("box");
    ManualClock clock;
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"theme", green}}}));
    clock.advanceBy(ui, PageControl::kThemeAnimationMs / 2);
    // Read before the next update, because this pixel is the start of the second blend.
    const QColor halfway = ui.window->grabWindow().pixelColor(at);
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"theme", blue}}}));
    clock.advanceBy(ui, PageControl::kThemeAnimationMs / 2);
    expectNear(ui.window->grabWindow().pixelColor(at),
               mix(halfway, schemeColor(blue, Brightness::light), 0.5), "restarted");
    // The second blend has now had 300 ms, so nothing of red or green may remain.
    clock.advanceBy(ui, PageControl::kThemeAnimationMs);
    EXPECT_EQ(ui.window->grabWindow().pixelColor(at), schemeColor(blue, Brightness::light));
}

} // namespace
} // namespace zarn
