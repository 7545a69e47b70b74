// Views and pagelets as scaffolds: slots, the spacing rule, alignment, padding and background,
// drawers kept in step with "open", right to left, and screenshots in light and dark.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "theme/theme.h"
#include "ui/wrappers/error_control.h"
#include "ui/controls/navigation/app_bar_control.h"
#include "ui/controls/page/pagelet_control.h"
#include "ui/controls/page/view_control.h"
#include "ui/layout/flex_box.h"
#include "ui/page/navigator_box.h"
#include "ui/page/scaffold_box.h"
#include "page_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::PageFixture;
using testing::wire;

// Makes a coloured container of fixed size without children. Attributes travel as text, so the
// numbers are turned into strings. The entries of extra are applied last and therefore replace a
// width, height or colour of the same name.
ordered_json box(const std::string& id, const std::string& parent, int w, int h,
                 const std::string& color = "#1e88e5", ordered_json extra = ordered_json::object())
{
    ordered_json attrs = {{"width", std::to_string(w)}, {"height", std::to_string(h)}, {"bgcolor", color}};
    for (auto& [key, value] : extra.items())
        attrs[key] = value;
    return wire(id, parent, "container", {}, attrs);
}

// Returns the element as a view, or null if the host holds something else, such as an error. The
// id must belong to a control that has been built.
ViewControl* viewOf(PageFixture& ui, const std::string& id)
{
    return dynamic_cast<ViewControl*>(ui.host(id)->element());
}

TEST(ViewScaffold, SpacingRuleBetweenContentControls)
{
    struct Case {
        ordered_json viewAttrs;
        qreal secondTop;
    };
    // Each sum is the view's top padding of 10, the first box's height of 40 and the gap. Without
    // a "spacing" attribute the gap is 10, which gives 60; the other two cases give 50 and 75.
    const Case cases[] = {
        {ordered_json::object(), 10 + 40 + 10},
        {{{"spacing", "0"}}, 10 + 40},
        {{{"spacing", "25"}}, 10 + 40 + 25},
    };
    for (const Case& c : cases) {
        PageFixture ui;
        ui.startRouting();
        ui.registerSession({{"page", wire("page", "", "page", {"v"})},
                            {"v", wire("v", "page", "view", {"a", "b", "c"}, c.viewAttrs)},
                            {"a", box("a", "v", 50, 40)},
                            {"b", box("b", "v", 50, 40)},
                            {"c", box("c", "v", 50, 40)}});
        EXPECT_EQ(ui.rectOf("b").top(), c.secondTop) << c.viewAttrs.dump();
        // The left edge comes from the same default padding of 10, which applies when the view
        // sets none.
        EXPECT_EQ(ui.rectOf("a").left(), 10);
    }
    // Space-between spreads the controls without gaps of its own.
    PageFixture ui;
    ui.startRouting();
    ui.registerSession({{"page", wire("page", "", "page", {"v"})},
                        {"v", wire("v", "page", "view", {"a", "b"},
                                   {{"verticalalignment", "spaceBetween"},
                                    {"horizontalalignment", "center"},
                                    {"padding", "0"}})},
                        {"a", box("a", "v", 50, 40)},
                        {"b", box("b", "v", 50, 40)}});
    // Under space-between the column's own spacing is 0, so the free height alone sets the
    // distance between the controls.
    EXPECT_EQ(viewOf(ui, "v")->column()->spacing(), 0);
    EXPECT_EQ(ui.rectOf("a").top(), 0);
    // With no padding, the two boxes of 40 leave 220 of the 300 free, and all of it goes between
    // them: the second box runs from 260 to 300. QRectF gives the true bottom edge, without the
    // one pixel less that QRect has.
    EXPECT_EQ(ui.rectOf("b").bottom(), 300);
    // Centred across the width: (400 - 50) / 2 = 175.
    EXPECT_EQ(ui.rectOf("a").left(), 175);
}

TEST(ViewScaffold, SlotsTakeTheirControlsAndALaterOneWins)
{
    PageFixture ui;
    ui.startRouting();
    ordered_json controls = {
        {"page", wire("page", "", "page", {"v"})},
        {"v", wire("v", "page", "view", {"bar1", "bar2", "content", "nav", "fab", "dr", "odd"})},
        {"bar1", wire("bar1", "v", "appbar")},
        {"bar2", wire("bar2", "v", "appbar")},
        {"content", box("content", "v", 80, 30)},
        {"nav", wire("nav", "v", "navigationbar")},
        {"fab", box("fab", "v", 56, 56, "#ff0000")},
        {"dr", wire("dr", "v", "navigationdrawer")},
        {"odd", wire("odd", "v", "navigationdrawer")},
    };
    // The field "n" names the slot a control asks for. App bars and navigation bars need no name,
    // because their type is enough to place them.
    controls["fab"]["n"] = "fab";
    controls["dr"]["n"] = "drawer_start";
    controls["odd"]["n"] = "somewhere";
    ui.registerSession(controls);
    ScaffoldBox* scaffold = viewOf(ui, "v")->scaffold();
    EXPECT_EQ(scaffold->appBar(), ui.box("bar2"));
    EXPECT_EQ(scaffold->bottomBar(), ui.box("nav"));
    EXPECT_EQ(scaffold->floatingActionButton(), ui.box("fab"));
    EXPECT_EQ(scaffold->drawer(), ui.box("dr"));
    // The app bar that lost the slot is not built at all, so it has no host, instead of being
    // built and hidden.
    EXPECT_EQ(ui.host("bar1"), nullptr);
    // The later app bar is built in the slot.
    EXPECT_NE(dynamic_cast<AppBarControl*>(ui.host("bar2")->element()), nullptr);
    // A drawer outside the two drawer slots is content.
    EXPECT_NE(ui.host("odd"), nullptr);
    EXPECT_NE(scaffold->drawer(), ui.box("odd"));
    // The floating action button floats 16 from the end and above the navigation bar.
    const QRectF fab = ui.rectOf("fab");
    // The end is the right edge here, as the page still reads left to right: 400 - 16 = 384.
    EXPECT_EQ(fab.right(), 400 - 16);
    EXPECT_EQ(fab.bottom(), ui.rectOf("nav").top() - 16);

    // Right to left, it moves to the left edge.
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"rtl", "true"}}}));
    // The distance of 16 stays the same and is now measured from the left edge, which has become
    // the end.
    EXPECT_EQ(ui.rectOf("fab").left(), 16);
}

TEST(ViewScaffold, DrawerFollowsOpenAndReportsUserDismissal)
{
    PageFixture ui;
    ui.startRouting();
    ordered_json controls = {
        {"page", wire("page", "", "page", {"v"})},
        {"v", wire("v", "page", "view", {"content", "start", "end"})},
        {"content", box("content", "v", 80, 30)},
        {"start", wire("start", "v", "navigationdrawer")},
        {"end", wire("end", "v", "navigationdrawer")},
    };
    // The two drawers are alike in type, so the slot name alone decides which side each belongs
    // to.
    controls["start"]["n"] = "drawer_start";
    controls["end"]["n"] = "drawer_end";
    ui.registerSession(controls);
    ScaffoldBox* scaffold = viewOf(ui, "v")->scaffold();

    ui.updateProps(ordered_json::array({{{"i", "end"}, {"open", "true"}}}));
    EXPECT_TRUE(ui.waitUntil([&] { return scaffold->isEndDrawerOpen(); }));

    // Opening the start drawer closes the end drawer first (which reports its dismissal).
    ui.updateProps(ordered_json::array({{{"i", "start"}, {"open", "true"}}}));
    // The start drawer may open later than the update arrives, so this is waited for. By the time
    // it is open, the end drawer must already be closed, which the next line checks without
    // waiting.
    EXPECT_TRUE(ui.waitUntil([&] { return scaffold->isDrawerOpen(); }));
    EXPECT_FALSE(scaffold->isEndDrawerOpen());
    EXPECT_TRUE(ui.hasEvent("end", "dismiss", std::nullopt));
    // The condition is never true, so the call simply runs the event loop for its full 400 ms, and
    // its result is ignored on purpose.
    ui.waitUntil([&] { return false; }, 400); // the slide finishes
    ui.screenshot("view_drawer_open");

    // The user closes it with a press on the scrim.
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, QPoint(390, 150));
    // The press at x 390 is close to the right edge, beyond the start drawer that came in from the
    // left, so it lands on the scrim.
    EXPECT_FALSE(scaffold->isDrawerOpen());
    EXPECT_TRUE(ui.hasEvent("start", "dismiss", std::nullopt));
    bool reported = false;
    // A dismissal by the user also has to send "open" back as "false", or the other side would go
    // on believing that the drawer is open. The key is looked up with count before at reads it,
    // because a state entry may hold other properties.
    for (const auto& [id, props] : ui.session.states)
        reported = reported || (id == "start" && props.count("open") && props.at("open") == "false");
    EXPECT_TRUE(reported);
}

TEST(PageletScaffold, SlotsByNameAndMissingContent)
{
    PageFixture ui;
    ui.startRouting();
    ordered_json controls = {
        {"page", wire("page", "", "page", {"v"})},
        {"v", wire("v", "page", "view", {"pl", "bad"})},
        {"pl", wire("pl", "v", "pagelet", {"c", "nb", "bab", "fab"}, {{"height", "200"}, {"width", "300"}})},
        {"c", box("c", "pl", 100, 50)},
        {"nb", box("nb", "pl", 300, 40, "#43a047")},
        {"bab", box("bab", "pl", 300, 40, "#e53935")},
        {"fab", box("fab", "pl", 40, 40, "#fdd835")},
        {"bad", wire("bad", "v", "pagelet", {"hidden"})},
        {"hidden", box("hidden", "bad", 10, 10, "#000000", {{"visible", "false"}})},
    };
    // The pagelet finds its parts by these names. Both "navigationbar" and "bottomappbar" aim at
    // the one bottom slot of the scaffold.
    controls["c"]["n"] = "content";
    controls["nb"]["n"] = "navigationbar";
    controls["bab"]["n"] = "bottomappbar";
    controls["fab"]["n"] = "floatingactionbutton";
    controls["hidden"]["n"] = "content";
    ui.registerSession(controls);
    auto* pagelet = dynamic_cast<PageletControl*>(ui.host("pl")->element());
    ASSERT_NE(pagelet, nullptr);
    EXPECT_EQ(pagelet->scaffold()->body(), ui.box("c"));
    EXPECT_EQ(pagelet->scaffold()->bottomBar(), ui.box("nb"));
    // The navigation bar wins the bottom slot although the bottom app bar comes later in the child
    // list, and the loser is not built. This differs from two app bars in a view, where the later
    // one wins.
    EXPECT_EQ(ui.host("bab"), nullptr);
    EXPECT_EQ(ui.rectOf("pl").size(), QSizeF(300, 200));
    // The bar is aligned to the pagelet's own bottom edge, not to the window's.
    EXPECT_EQ(ui.rectOf("nb").bottom(), ui.rectOf("pl").bottom());

    // The child is there but has "visible" set to false, and that counts as missing. The whole
    // pagelet then gives way to an error that names the slot.
    auto* error = dynamic_cast<ErrorControl*>(ui.host("bad")->element());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message(), "Pagelet.content must be provided and visible");
    ui.screenshot("pagelet_slots");
}

TEST(ViewScaffold, ViewsInLightAndDark)
{
    for (const char* mode : {"light", "dark"}) {
        PageFixture ui({480, 360});
        ui.startRouting();
        // The column in the second view holds six boxes of 80, 480 in all before any gaps, in a
        // window 360 high, so the picture shows it scrolled content. "v1" lies beneath and should
        // not appear.
        ordered_json controls = {
            {"page", wire("page", "", "page", {"v1", "v2"}, {{"thememode", mode}})},
            {"v1", wire("v1", "page", "view", {"x"})},
            {"x", box("x", "v1", 100, 100)},
            {"v2", wire("v2", "page", "view", {"col", "fab"}, {{"horizontalalignment", "stretch"}})},
            {"col", wire("col", "v2", "column", {"r1", "r2", "r3", "r4", "r5", "r6"},
                         {{"scroll", "always"}, {"expand", "1"}})},
            {"fab", box("fab", "v2", 56, 56, "primaryContainer", {{"borderradius", "16"}})},
        };
        controls["fab"]["n"] = "fab";
        // The ids "r1" to "r6" have to match the child list of "col" above, and the colours
        // alternate so that neighbouring rows can be told apart.
        for (int i = 1; i <= 6; ++i) {
            const std::string id = "r" + std::to_string(i);
            controls[id] = box(id, "col", 300, 80, i % 2 ? "primary" : "secondaryContainer",
                               {{"borderradius", "12"}});
        }
        ui.registerSession(controls);
        const QImage image = ui.screenshot(QString("page_views_") + mode);
        const Theme& theme = *defaultTheme(std::string(mode) == "dark" ? Brightness::dark
                                                                       : Brightness::light);
        // The expected colour is read from the theme, so a change of palette does not break the
        // test. The sampled point (3, 3) lies within the view's padding of 10, where no control
        // covers the background.
        const Color bg = theme.colors.scaffoldBackground;
        // The scaffold background shows at the padding.
        EXPECT_EQ(image.pixelColor(3, 3), QColor(colorRed(bg), colorGreen(bg), colorBlue(bg)))
            << mode;
    }
}

// The navigator paints the background of its settled top page beneath it (one node that outlives
// the pages); the pixels are those the scaffold would paint, and a page in a transition paints
// its own.
TEST(ViewScaffold, SettledTopViewBackgroundIsPaintedByTheNavigator)
{
    PageFixture ui({320, 240});
    ui.startRouting();
    NavigatorBox* navigator = ui.page()->navigator();
    // Before any session is registered the navigator already holds one page, an empty scaffold
    // that stands in until the first view arrives.
    ASSERT_EQ(navigator->pages().size(), 1u);
    auto* placeholder = qobject_cast<ScaffoldBox*>(navigator->pages()[0].child.data());
    ASSERT_NE(placeholder, nullptr);
    const Color bg = defaultTheme(Brightness::light)->colors.scaffoldBackground;
    // The empty scaffold before any view paints the theme's scaffold background too.
    EXPECT_EQ(ui.screenshot("page_placeholder").pixelColor(3, 3),
              QColor(colorRed(bg), colorGreen(bg), colorBlue(bg)));
    EXPECT_TRUE(placeholder->isBackgroundPaintedBelow());

    ui.registerSession({
        {"page", wire("page", "", "page", {"v1"})},
        {"v1", wire("v1", "page", "view", {"x"}, {{"bgcolor", "#336699"}})},
        {"x", box("x", "v1", 40, 40)},
    });
    ScaffoldBox* first = viewOf(ui, "v1")->scaffold();
    EXPECT_TRUE(first->isBackgroundPaintedBelow());
    // The mark moves with the top page: as soon as "v1" takes over, the placeholder has to lose
    // it, since the navigator has one backdrop for one page.
    EXPECT_FALSE(placeholder->isBackgroundPaintedBelow());
    QImage image = ui.screenshot("page_backdrop_first");
    EXPECT_EQ(image.pixelColor(3, 3), QColor("#336699"));
    // A second point near the far corner shows that the backdrop fills the window and not just the
    // area around the content.
    EXPECT_EQ(image.pixelColor(300, 220), QColor("#336699"));
    // The padding of 10 and the size of 40 put the box "x" at 10 to 50 both ways, so this point
    // shows its default colour. The backdrop must stay beneath the content.
    EXPECT_EQ(image.pixelColor(20, 20), QColor("#1e88e5"));

    // A new colour reaches the navigator's node.
    ui.send(R"({"action":"updateControlProps","payload":{"props":[{"i":"v1","bgcolor":"#884422"}]}})");
    EXPECT_EQ(ui.screenshot("page_backdrop_recoloured").pixelColor(3, 3), QColor("#884422"));

    // A pushed view: both pages paint their own backgrounds while the transition runs, then the
    // navigator paints the new top page's.
    ui.send(R"({"action":"addPageControls","payload":{"controls":[
        {"i":"v2","p":"page","t":"view","c":[],"route":"/second","bgcolor":"#22aa44"}],"trimIDs":[]}})");
    // The transition has to be running at this moment, because the two checks that follow describe
    // the state in the middle of it. Without it they would prove nothing, hence an assertion.
    ASSERT_TRUE(navigator->isAnimating());
    ScaffoldBox* second = viewOf(ui, "v2")->scaffold();
    EXPECT_FALSE(first->isBackgroundPaintedBelow());
    EXPECT_FALSE(second->isBackgroundPaintedBelow());
    ASSERT_TRUE(ui.waitUntil([&] { return !navigator->isAnimating(); }));
    // When the transition ends, the new top page hands its background to the navigator. The old
    // page does not get the mark back, although it is still in the stack.
    EXPECT_TRUE(second->isBackgroundPaintedBelow());
    EXPECT_FALSE(first->isBackgroundPaintedBelow());
    image = ui.screenshot("page_backdrop_second");
    EXPECT_EQ(image.pixelColor(3, 3), QColor("#22aa44"));
    // This point showed the box of "v1" before. It now has the colour of the second view, so the
    // page beneath no longer shows through.
    EXPECT_EQ(image.pixelColor(20, 20), QColor("#22aa44"));
}

} // namespace
} // namespace zarn
