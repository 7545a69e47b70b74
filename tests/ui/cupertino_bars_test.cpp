// The iOS bars: the tab bar's destinations in their active and inactive colours, a tap's
// write-back and "change", its 50 high frame; the navigation bar's
// leading, centred middle and trailing parts, the implied back chevron with the previous
// page's title that pops the view, the bar colour and whether it covers the content; both in
// light and dark.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/controls/cupertino/cupertino_action_box.h"
#include "ui/controls/cupertino/cupertino_app_bar_control.h"
#include "ui/controls/cupertino/cupertino_navigation_bar_control.h"
#include "ui/controls/layout/container_box.h"
#include "ui/controls/navigation/app_bar_control.h"
#include "ui/controls/navigation/destination_box.h"
#include "ui/controls/navigation/navigation_bar_control.h"
#include "ui/look/accessibility.h"
#include "ui/page/navigator_box.h"
#include "page_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::PageFixture;
using testing::UiFixture;
using testing::control;
using testing::slotted;
using testing::wire;

// A tab bar "nav" in the view, with three destinations.
std::vector<ordered_json> tabBar(ordered_json attrs = ordered_json::object())
{
    // The bar's record has to stay first: the adaptive test changes its type through front().
    std::vector<ordered_json> out{
        control("nav", "cupertinonavigationbar", "v", attrs, {"d0", "d1", "d2"})};
    const char* labels[] = {"Home", "Search", "Settings"};
    const char* icons[] = {"cupertino_home", "cupertino_search", "cupertino_settings"};
    // The ids built here must match the child list d0, d1, d2 in the bar's record.
    for (int i = 0; i < 3; ++i)
        out.push_back(control("d" + std::to_string(i), "navigationbardestination", "nav",
                              {{"label", labels[i]}, {"icon", icons[i]}}));
    return out;
}

// Gives null when "nav" is built as another type too, which is how the adaptive test tells the iOS
// bar from the material one.
CupertinoNavigationBarControl* tabsOf(UiFixture& ui)
{
    ControlHost* h = ui.host("nav");
    return h ? dynamic_cast<CupertinoNavigationBarControl*>(h->element()) : nullptr;
}

// Starts with the first tab selected and taps the second, so the event, the state written back and
// the box's own selection all have to move from 0 to 1.
TEST(CupertinoNavigationBar, ATapSelectsWritesTheIndexAndSendsChange)
{
    UiFixture ui({420, 300});
    ui.loadView(tabBar({{"selectedindex", "0"}}));
    CupertinoNavigationBarControl* tabs = tabsOf(ui);
    ASSERT_TRUE(tabs);
    EXPECT_DOUBLE_EQ(ui.rectOf("nav").height(), 50);
    // The window is 300 high, so a bar 50 high takes the strip from 250 to 300.
    EXPECT_DOUBLE_EQ(ui.rectOf("nav").bottom(), 300) << "the view puts it at the bottom";
    DestinationBox* second = tabs->group().boxes()[1];
    // The mouse event takes window coordinates, so the centre of the box is mapped from its own
    // coordinates to the scene first.
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {},
                      second->mapToScene(QPointF(second->width() / 2, second->height() / 2))
                          .toPoint());
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("nav", "change", "1"));
    // Stops the test before back() is called on an empty list.
    ASSERT_FALSE(ui.backend.states.empty());
    // The write must hold this one attribute and nothing else, with the index as a string.
    EXPECT_EQ(ui.backend.states.back().second, AttrMap({{"selectedIndex", "1"}}));
    EXPECT_TRUE(second->isSelected());
}

// No case sets a selected index, so the first destination is expected to be the active one and the
// second stands for the inactive ones.
TEST(CupertinoNavigationBar, ActiveAndInactiveColoursFollowTheirAttributes)
{
    struct Case {
        ordered_json attrs;
        QColor active, inactive;
    };
    // The second case gives no active or inactive colour: "indicatorcolor" then serves as the
    // active colour, and the inactive one falls back to the grey 0x999999.
    const std::vector<Case> cases = {
        {{{"activecolor", "#ff0000"}, {"inactivecolor", "#00ff00"}}, QColor(255, 0, 0),
         QColor(0, 255, 0)},
        {{{"indicatorcolor", "#0000ff"}}, QColor(0, 0, 255), QColor(0x99, 0x99, 0x99)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs.dump());
        UiFixture ui({420, 300});
        ui.loadView(tabBar(c.attrs));
        CupertinoNavigationBarControl* tabs = tabsOf(ui);
        ASSERT_TRUE(tabs);
        // The alpha is compared as well, so the icon colour has to be fully opaque to match.
        EXPECT_EQ(QColor::fromRgba(tabs->group().boxes()[0]->look().iconColor), c.active);
        EXPECT_EQ(QColor::fromRgba(tabs->group().boxes()[1]->look().iconColor), c.inactive);
        EXPECT_EQ(tabs->group().boxes()[0]->look().iconSize, 30);
        EXPECT_TRUE(tabs->group().boxes()[0]->look().indicatorSize.isEmpty())
            << "no indicator on iOS";
    }
}

CupertinoAppBarControl* barOf(UiFixture& ui, const std::string& id)
{
    ControlHost* h = ui.host(id);
    return h ? dynamic_cast<CupertinoAppBarControl*>(h->element()) : nullptr;
}

// Lays out the same bar with two sets of slot names, "middle" with "trailing" and "title" with
// "action", and expects the same places from both.
TEST(CupertinoAppBar, LeadingMiddleAndTrailingTakeTheirPlaces)
{
    struct Case {
        const char* middleSlot;
        std::vector<std::string> trailing; // slot names of the trailing children
    };
    for (const Case& c : std::vector<Case>{{"middle", {"trailing"}},
                                           {"title", {"action", "action"}}}) {
        SCOPED_TRACE(c.middleSlot);
        UiFixture ui({400, 300});
        std::vector<std::string> kids = {"l", "m"};
        std::vector<ordered_json> records;
        // Trailing children are named r0, r1 in the order they join the child list, and that order
        // is the one they must have from left to right.
        for (std::size_t i = 0; i < c.trailing.size(); ++i) {
            kids.push_back("r" + std::to_string(i));
            records.push_back(slotted(control(kids.back(), "text", "bar", {{"value", "Edit"}}),
                                      c.trailing[i]));
        }
        records.push_back(control("bar", "cupertinoappbar", "v", {}, kids));
        records.push_back(slotted(control("l", "text", "bar", {{"value", "Close"}}), "leading"));
        records.push_back(
            slotted(control("m", "text", "bar", {{"value", "Inbox"}}), c.middleSlot));
        ui.loadView(records);
        ASSERT_TRUE(barOf(ui, "bar"));
        EXPECT_DOUBLE_EQ(ui.rectOf("bar").height(), 44);
        // The bar is 400 wide with 16 kept free at both ends, so the leading part starts at 16 and
        // the last trailing part ends at 400 - 16 = 384.
        EXPECT_DOUBLE_EQ(ui.rectOf("l").left(), 16);
        // The centre is that of the whole bar, 400 / 2 = 200, and not of the gap left between a
        // leading and a trailing part of different widths.
        EXPECT_NEAR(ui.rectOf("m").center().x(), 200, 0.5) << "the middle is centred";
        const std::string last = "r" + std::to_string(c.trailing.size() - 1);
        EXPECT_NEAR(ui.rectOf(last).right(), 384, 0.5);
        if (c.trailing.size() == 2)
            EXPECT_LT(ui.rectOf("r0").right(), ui.rectOf("r1").left());
    }
}

// Two views are registered and only the second has one below it, so only its bar gets a back
// button.
TEST(CupertinoAppBar, TheImpliedBackChevronShowsThePreviousTitleAndPops)
{
    PageFixture ui;
    ui.startRouting();
    ui.registerSession(
        {{"page", wire("page", "", "page", {"v1", "v2"})},
         {"v1", wire("v1", "page", "view", {"bar1"})},
         {"bar1", wire("bar1", "v1", "cupertinoappbar", {})},
         {"v2", wire("v2", "page", "view", {"bar2"}, {{"route", "/second"}})},
         {"bar2", wire("bar2", "v2", "cupertinoappbar", {}, {{"previouspagetitle", "Inbox"}})}});
    ASSERT_TRUE(barOf(ui, "bar1") && barOf(ui, "bar2"));
    EXPECT_EQ(barOf(ui, "bar1")->backButton(), nullptr) << "the first view cannot go back";
    CupertinoActionBox* back = barOf(ui, "bar2")->backButton();
    ASSERT_TRUE(back);
    EXPECT_EQ(look::accessibleName(back), "Inbox");
    // The click position is worked out from where the button is now, so the page transition has to
    // finish first or the click could miss it.
    ASSERT_TRUE(ui.waitUntil([&] { return !ui.page()->navigator()->isAnimating(); }));
    ui.settle();
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {},
                      back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
    ui.settle();
    // The event comes from the page, not the bar, and carries the route of the view being left.
    EXPECT_TRUE(ui.hasEvent("page", "view_pop", "/second"));
}

// The alpha comes first in these colours: ff is opaque, while 40 is 64 of 255, about a quarter,
// and lets the content show through.
TEST(CupertinoAppBar, CoversTheContentExactlyWhenItsColourIsOpaque)
{
    for (const char* bg : {"#ff336699", "#40336699"}) {
        SCOPED_TRACE(bg);
        UiFixture ui({400, 300});
        ui.loadView({control("bar", "cupertinoappbar", "v", {{"bgcolor", bg}})});
        CupertinoAppBarControl* bar = barOf(ui, "bar");
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->coversContent(), std::string(bg) == "#ff336699");
    }
}

// With "adaptive" on an iOS or macOS page the material bars build their iOS twins from the same
// record, and turn back when the platform changes.
TEST(CupertinoBars, AdaptiveMaterialBarsBecomeTheirTwinsOnApplePlatforms)
{
    UiFixture ui({420, 300});
    std::vector<ordered_json> records = tabBar({{"adaptive", "true"}, {"selectedindex", "2"}});
    // The type is swapped for the material bar while the other attributes stay, so any iOS bar
    // found later comes from "adaptive" and the platform.
    records.front()["t"] = "navigationbar";
    records.push_back(control("bar", "appbar", "v", {{"adaptive", "true"}}, {"bt"}));
    records.push_back(slotted(control("bt", "text", "bar", {{"value", "Inbox"}}), "title"));
    ui.loadView(records, {{"platform", "ios"}});
    ASSERT_TRUE(tabsOf(ui));
    ASSERT_TRUE(barOf(ui, "bar"));
    // "selectedindex" was 2, so the third box has to be selected in the iOS bar as well.
    EXPECT_TRUE(tabsOf(ui)->group().boxes()[2]->isSelected()) << "the same record drives it";
    EXPECT_DOUBLE_EQ(ui.rectOf("bar").height(), 44);
    // Starting from iOS, linux switches to the material bars and macOS switches back. macOS has to
    // come last, because the tap after the loop needs the iOS tab bar in place.
    for (const char* platform : {"linux", "macos"}) {
        SCOPED_TRACE(platform);
        ui.updateProps(ordered_json::array({{{"i", "page"}, {"platform", platform}}}));
        const bool apple = std::string(platform) == "macos";
        EXPECT_EQ(tabsOf(ui) != nullptr, apple);
        EXPECT_EQ(barOf(ui, "bar") != nullptr, apple);
        // Together with the checks above this shows that each host holds exactly one of the two
        // kinds, not merely that the iOS one is gone.
        EXPECT_EQ(dynamic_cast<NavigationBarControl*>(ui.host("nav")->element()) != nullptr,
                  !apple);
        EXPECT_EQ(dynamic_cast<AppBarControl*>(ui.host("bar")->element()) != nullptr, !apple);
    }
    // The twin's choice is reported as the material bar's.
    DestinationBox* first = tabsOf(ui)->group().boxes()[0];
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {},
                      first->mapToScene(QPointF(first->width() / 2, first->height() / 2))
                          .toPoint());
    ui.settle();
    // The selection was 2, so tapping the first tab is a real change and reports 0.
    EXPECT_TRUE(ui.hasEvent("nav", "change", "0"));
}

// Renders both bars in one view for each theme mode. The empty view v1 below it gives the app bar
// something to go back to.
TEST(CupertinoBars, Screenshots)
{
    for (const char* mode : {"light", "dark"}) {
        SCOPED_TRACE(mode);
        PageFixture ui({420, 360});
        ui.startRouting();
        ordered_json tree = {
            {"page", wire("page", "", "page", {"v1", "v2"}, {{"thememode", mode}})},
            {"v1", wire("v1", "page", "view", {})},
            {"v2", wire("v2", "page", "view", {"bar", "body", "nav"}, {{"route", "/mail"}})},
            {"bar", wire("bar", "v2", "cupertinoappbar", {"m", "e"},
                         {{"previouspagetitle", "Mailboxes"}})},
            {"m", slotted(control("m", "text", "bar", {{"value", "Inbox"}}), "middle")},
            {"e", slotted(control("e", "text", "bar", {{"value", "Edit"}}), "trailing")},
            {"body", wire("body", "v2", "text", {}, {{"value", "Messages"}})},
            {"nav", wire("nav", "v2", "cupertinonavigationbar", {"d0", "d1", "d2"})}};
        const char* labels[] = {"Mail", "Search", "Settings"};
        const char* icons[] = {"cupertino_mail", "cupertino_search", "cupertino_settings"};
        for (int i = 0; i < 3; ++i)
            tree["d" + std::to_string(i)] =
                wire("d" + std::to_string(i), "nav", "navigationbardestination", {},
                     {{"label", labels[i]}, {"icon", icons[i]}});
        ui.registerSession(tree);
        // The picture is taken only once the page transition is over and the page theme has been
        // waited for, so it doesn't catch views in mid-move or colours still changing.
        ASSERT_TRUE(ui.waitUntil([&] { return !ui.page()->navigator()->isAnimating(); }));
        ui.waitForPageTheme();
        // The mode is part of the name, so the dark picture doesn't overwrite the light one.
        ui.screenshot(QStringLiteral("cupertino_bars_%1").arg(mode));
        EXPECT_DOUBLE_EQ(ui.rectOf("bar").height(), 44);
        EXPECT_DOUBLE_EQ(ui.rectOf("nav").height(), 50);
    }
}

} // namespace
} // namespace zarn
