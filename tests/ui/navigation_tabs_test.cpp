// The tabs control: the tab bar (fixed and scrollable, primary and secondary indicators), the
// tab view, switching by click, keys, swipe and the Python side with "click" and "change", the
// controller made again when the tab ids change, bad indexes, and screenshots in light and dark.
#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtCore/QPointer>
#include <QtTest/QTest>

#include "core/debug_log.h"
#include "ui/controls/navigation/destination_box.h"
#include "ui/controls/navigation/tab_view_box.h"
#include "ui/controls/navigation/tabs_control.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/interaction_states.h"
#include "ui/look/material_tokens.h"
#include "button_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;
using testing::control;
using testing::slotted;

TabsControl* tabsOf(UiFixture& ui, const std::string& id = "tabs")
{
    ControlHost* h = ui.host(id);
    return h ? dynamic_cast<TabsControl*>(h->element()) : nullptr;
}

DestinationBox* tab(UiFixture& ui, int i) { return tabsOf(ui)->group().boxes().at(i); }

QPoint centerOf(QQuickItem* box)
{
    return box->mapToScene(QPointF(box->width() / 2, box->height() / 2)).toPoint();
}

// Three tabs with pages; the tabs fill the view.
std::vector<ordered_json> tabsView(ordered_json attrs = ordered_json::object(), int count = 3,
                                   bool pages = true)
{
    std::vector<ordered_json> records;
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) {
        const std::string id = "t" + std::to_string(i);
        ids.push_back(id);
        std::vector<std::string> children;
        if (pages)
            children.push_back("p" + std::to_string(i));
        records.push_back(control(id, "tab", "tabs", {{"text", "Tab " + std::to_string(i)}}, children));
        if (pages)
            records.push_back(slotted(control("p" + std::to_string(i), "text", id,
                                              {{"value", "Page " + std::to_string(i)}}),
                                      "content"));
    }
    if (pages)
        attrs["expand"] = "1";
    records.insert(records.begin(), control("tabs", "tabs", "v", attrs, ids));
    return records;
}

TEST(Tabs, FixedTabsShareTheWidthAndTheViewFillsTheRest)
{
    UiFixture ui({360, 300});
    ui.loadView(tabsView({{"scrollable", "false"}}));
    TabsControl* tabs = tabsOf(ui);
    ASSERT_TRUE(tabs);
    const QRectF rect = ui.rectOf("tabs");
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(tab(ui, i)->width(), rect.width() / 3, 0.01);
        EXPECT_EQ(tab(ui, i)->height(), 48);
    }
    EXPECT_TRUE(tab(ui, 0)->isSelected());
    EXPECT_TRUE(ui.box("p0")->isVisible());
    EXPECT_FALSE(ui.box("p1")->isVisible());
    EXPECT_EQ(ui.rectOf("p0").top(), rect.top() + 48);
    EXPECT_EQ(ui.rectOf("p0").bottom(), rect.bottom());
    // The primary indicator runs under the label, 3 high with rounded top corners.
    const QRectF indicator = tabs->tabsBox()->bar()->row()->indicatorRect();
    EXPECT_EQ(indicator.height(), 3);
    EXPECT_EQ(indicator.width(), tab(ui, 0)->faceRect().width());
    EXPECT_EQ(indicator.bottom(), 48);
}

TEST(Tabs, ClickSendsClickThenChangeWhenSettled)
{
    UiFixture ui({360, 300});
    setDebugLogging(true);
    ::testing::internal::CaptureStderr();
    ui.loadView(tabsView({{"scrollable", "false"}, {"animationduration", "100"}}));
    TabsControl* tabs = tabsOf(ui);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, centerOf(tab(ui, 2)));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("tabs", "click", "2"));
    // No change while the controller moves.
    EXPECT_TRUE(tabs->isAnimating());
    EXPECT_FALSE(ui.hasEvent("tabs", "change", "2"));
    EXPECT_TRUE(ui.waitUntil([&] { return !tabs->isAnimating(); }));
    const std::string log = ::testing::internal::GetCapturedStderr();
    setDebugLogging(false);
    EXPECT_TRUE(ui.hasEvent("tabs", "change", "2"));
    EXPECT_NE(log.find("Selected index: 2"), std::string::npos);
    EXPECT_NE(log.find("tabs.length: 3"), std::string::npos);
    EXPECT_EQ(ui.backend.states.back().second, AttrMap({{"selectedIndex", "2"}}));
    EXPECT_TRUE(ui.box("p2")->isVisible());
    EXPECT_FALSE(ui.box("p0")->isVisible());
    EXPECT_EQ(tabs->tabPosition(), 2);

    // A tap on the current tab sends "click" but no "change".
    ui.backend.events.clear();
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, centerOf(tab(ui, 2)));
    ui.waitUntil([&] { return !tabs->isAnimating(); });
    EXPECT_TRUE(ui.hasEvent("tabs", "click", "2"));
    EXPECT_EQ(ui.backend.events.size(), 1u);
}

// A switch shows the other page as it was built: nothing under either page is built again.
TEST(Tabs, SwitchingRebuildsNeitherPage)
{
    UiFixture ui({360, 300});
    ui.loadView(tabsView({{"animationduration", "0"}}));
    ui.updateProps(ordered_json::array({{{"i", "tabs"}, {"selectedindex", "1"}}}));
    const int first = ui.host("p0")->buildCount();
    const int second = ui.host("p1")->buildCount();
    for (const char* index : {"0", "1", "0"})
        ui.updateProps(ordered_json::array({{{"i", "tabs"}, {"selectedindex", index}}}));
    EXPECT_EQ(ui.host("p0")->buildCount(), first);
    EXPECT_EQ(ui.host("p1")->buildCount(), second);
    EXPECT_TRUE(ui.box("p0")->isVisible());
}

TEST(Tabs, PythonSideSelectsInRangeOnly)
{
    UiFixture ui({360, 300});
    ui.loadView(tabsView({{"animationduration", "0"}}));
    TabsControl* tabs = tabsOf(ui);
    ui.updateProps(ordered_json::array({{{"i", "tabs"}, {"selectedindex", "1"}}}));
    EXPECT_EQ(tabs->controllerIndex(), 1);
    EXPECT_TRUE(ui.box("p1")->isVisible());
    // Out of range: the current tab stays.
    for (const char* bad : {"5", "-1"}) {
        ui.updateProps(ordered_json::array({{{"i", "tabs"}, {"selectedindex", bad}}}));
        EXPECT_EQ(tabs->controllerIndex(), 1) << bad;
    }
    // The Python side's own choice is not reported back.
    EXPECT_FALSE(ui.hasEvent("tabs", "change", "1"));
}

TEST(Tabs, NewTabIdsMakeANewControllerThatKeepsTheTab)
{
    UiFixture ui({360, 300});
    ui.loadView(tabsView({{"animationduration", "0"}, {"selectedindex", "2"}}));
    TabsControl* tabs = tabsOf(ui);
    EXPECT_EQ(tabs->controllerIndex(), 2);
    const int made = tabs->controllersMade();
    // Attributes that leave the tab ids alone keep the controller.
    ui.updateProps(ordered_json::array({{{"i", "t1"}, {"text", "Renamed"}}}));
    EXPECT_EQ(tabs->controllersMade(), made);
    // Adding a tab makes a new one; it stays on the tab shown.
    ui.send(ordered_json{{"action", "addPageControls"},
                         {"payload", {{"controls", {control("t3", "tab", "tabs", {{"text", "New"}})}},
                                      {"trimIDs", ordered_json::array()}}}}
                .dump());
    ASSERT_EQ(tabs->group().boxes().size(), 4u);
    EXPECT_GT(tabs->controllersMade(), made);
    EXPECT_EQ(tabs->controllerIndex(), 2);
    EXPECT_TRUE(ui.box("p2")->isVisible());
    // Removing tabs past the one shown falls back to the first.
    ui.send(R"({"action":"removeControl","payload":{"ids":["t2","t3"]}})");
    EXPECT_EQ(tabs->group().boxes().size(), 2u);
    EXPECT_EQ(tabs->controllerIndex(), 0);
    EXPECT_TRUE(ui.box("p0")->isVisible());
}

TEST(Tabs, SwipeMovesBetweenPages)
{
    UiFixture ui({360, 300});
    ui.loadView(tabsView({{"scrollable", "false"}, {"animationduration", "50"}}));
    TabsControl* tabs = tabsOf(ui);
    TabViewBox* view = tabs->tabsBox()->view();
    const QPoint start = centerOf(view);
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, start);
    for (int dx = 10; dx <= 240; dx += 10)
        QTest::mouseMove(ui.window.get(), start - QPoint(dx, 0), 5);
    ui.settle();
    // Part way to the next page: both show.
    EXPECT_GT(tabs->tabPosition(), 0.5);
    EXPECT_TRUE(ui.box("p1")->isVisible());
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, start - QPoint(240, 0), 5);
    EXPECT_TRUE(ui.waitUntil([&] { return !tabs->isAnimating() && tabs->tabPosition() == 1; }));
    EXPECT_TRUE(ui.hasEvent("tabs", "change", "1"));
    EXPECT_FALSE(ui.hasEvent("tabs", "click", "1"));
    EXPECT_FALSE(ui.box("p0")->isVisible());
}

TEST(Tabs, KeysMoveFocusAndChoose)
{
    UiFixture ui({360, 300});
    ui.loadView(tabsView({{"animationduration", "0"}}));
    EXPECT_TRUE(tab(ui, 0)->activeFocusOnTab());
    EXPECT_FALSE(tab(ui, 1)->activeFocusOnTab());
    tab(ui, 0)->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(ui.window.get(), Qt::Key_Right);
    EXPECT_TRUE(tab(ui, 1)->hasActiveFocus());
    QTest::keyClick(ui.window.get(), Qt::Key_Enter);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("tabs", "click", "1"));
    EXPECT_TRUE(ui.hasEvent("tabs", "change", "1"));
}

TEST(Tabs, TabBarOnlyWithoutPagesAndSecondaryLooks)
{
    UiFixture ui({360, 300});
    ui.loadView(tabsView({{"issecondary", "true"}, {"scrollable", "false"}}, 2, false));
    TabsControl* tabs = tabsOf(ui);
    EXPECT_FALSE(tabs->tabsBox()->view()->isVisible());
    EXPECT_EQ(ui.rectOf("tabs").height(), 48);
    // The secondary indicator spans the whole tab, 2 high.
    const QRectF indicator = tabs->tabsBox()->bar()->row()->indicatorRect();
    EXPECT_EQ(indicator.height(), 2);
    EXPECT_EQ(indicator.width(), tab(ui, 0)->width());
    const ColorScheme& scheme = defaultTheme(Brightness::light)->colorScheme;
    EXPECT_EQ(tab(ui, 0)->look().labelStyle.color, scheme.onSurface);
    EXPECT_EQ(tab(ui, 1)->look().labelStyle.color, scheme.onSurfaceVariant);
}

// Scrollable tabs sit at the start, after the start offset, or in the middle, at their own widths.
TEST(Tabs, ScrollableTabsAlignment)
{
    struct Case {
        const char* alignment;
        double firstLeft;
    };
    for (const Case& c : {Case{"start", 0}, Case{"startOffset", 52}, Case{"center", -1}}) {
        UiFixture ui({360, 300});
        ui.loadView(tabsView({{"tabalignment", c.alignment}}, 2, false));
        const double left = tab(ui, 0)->x();
        const double right = tab(ui, 1)->x() + tab(ui, 1)->width();
        if (c.firstLeft >= 0)
            EXPECT_EQ(left, c.firstLeft) << c.alignment;
        else
            EXPECT_NEAR(left, ui.rectOf("tabs").width() - right, 1) << c.alignment;
        EXPECT_LT(tab(ui, 0)->width(), 180) << c.alignment;
    }
}

TEST(Tabs, AccessibleAsTabs)
{
    UiFixture ui({360, 300});
    testing::importQtQuick(ui);
    ui.loadView(tabsView());
    QObject* second = testing::accessibleOf(tab(ui, 1));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->property("role").toInt(), int(QAccessible::PageTab));
    EXPECT_EQ(second->property("name").toString(), "Tab 1");
    EXPECT_FALSE(second->property("selected").toBool());
    QObject* list = testing::accessibleOf(tabsOf(ui)->tabsBox()->bar()->row());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->property("role").toInt(), int(QAccessible::PageTabList));
}

// The tabs take the cursor of their state and round their state layer by "splashBorderRadius".
TEST(Tabs, CursorAndSplashRadius)
{
    struct Case {
        ordered_json attrs;
        Qt::CursorShape cursor;
        double radius;
    };
    const Case cases[] = {
        {ordered_json::object(), Qt::PointingHandCursor, 0},
        {{{"mousecursor", "help"}, {"splashborderradius", "12"}}, Qt::WhatsThisCursor, 12},
        {{{"mousecursor", R"({"hovered": "move", "default": "basic"})"}}, Qt::ArrowCursor, 0},
    };
    for (const Case& c : cases) {
        UiFixture ui({360, 300});
        ui.loadView(tabsView(c.attrs));
        EXPECT_EQ(tab(ui, 1)->states().region()->cursor(), c.cursor) << c.attrs.dump();
        EXPECT_EQ(tab(ui, 1)->look().stateLayerRadius, c.radius) << c.attrs.dump();
    }
    // Hovered, the hovered entry of the map decides.
    UiFixture ui({360, 300});
    ui.loadView(tabsView(cases[2].attrs));
    QTest::mouseMove(ui.window.get(), centerOf(tab(ui, 1)));
    ui.settle();
    EXPECT_EQ(tab(ui, 1)->states().region()->cursor(), Qt::SizeAllCursor);
}

// Two tabs whose pages are columns of `rows` texts ("r<tab>_<row>"), the first page shown.
std::vector<ordered_json> longPagesView(int rows, ordered_json attrs = ordered_json::object())
{
    attrs["animationduration"] = "0";
    attrs["expand"] = "1";
    std::vector<ordered_json> records{control("tabs", "tabs", "v", attrs, {"t0", "t1"})};
    for (int t = 0; t < 2; ++t) {
        const std::string tab = "t" + std::to_string(t), column = "col" + std::to_string(t);
        std::vector<std::string> ids;
        for (int r = 0; r < rows; ++r)
            ids.push_back("r" + std::to_string(t) + "_" + std::to_string(r));
        records.push_back(control(tab, "tab", "tabs", {{"text", "Tab " + std::to_string(t)}}, {column}));
        records.push_back(slotted(control(column, "column", tab, {{"spacing", "0"}}, ids)));
        for (const std::string& id : ids)
            records.push_back(control(id, "text", column, {{"value", id}}));
    }
    return records;
}

void selectTab(UiFixture& ui, int index)
{
    ui.updateProps({{{"i", "tabs"}, {"selectedindex", std::to_string(index)}}});
}

// The rows of a page far below the view leave the scene (what a switch to the page pays for is
// what is near the view); the rows near it, and those the page's layout brings near, show.
TEST(Tabs, PagesHideTheirRowsFarOutsideTheView)
{
    UiFixture ui({360, 300});
    ui.loadView(longPagesView(300));
    TabViewBox* view = tabsOf(ui)->tabsBox()->view();
    EXPECT_TRUE(ui.box("r0_0")->isVisible());
    EXPECT_FALSE(ui.box("r0_299")->isVisible());
    EXPECT_GT(view->culledItems(ui.box("col0")), 250);
    // The page not shown yet has laid nothing out and hidden nothing.
    EXPECT_FALSE(ui.box("col1")->isVisible());
    EXPECT_EQ(ui.box("col1")->layoutCount(), 0);

    for (int index : {1, 0, 1}) {
        selectTab(ui, index);
        const std::string shown = std::to_string(index), hidden = std::to_string(1 - index);
        SCOPED_TRACE("tab " + shown);
        EXPECT_TRUE(ui.box("r" + shown + "_0")->isVisible());
        EXPECT_FALSE(ui.box("r" + shown + "_299")->isVisible());
        EXPECT_FALSE(ui.box("col" + hidden)->isVisible());
        EXPECT_FALSE(ui.box("r" + hidden + "_0")->isVisible());
    }
    // A page shown again is not laid out again.
    const int layouts = ui.box("col1")->layoutCount();
    selectTab(ui, 0);
    selectTab(ui, 1);
    EXPECT_EQ(ui.box("col1")->layoutCount(), layouts);

    // Rows taken away above bring the last rows up into the view.
    ordered_json ids = ordered_json::array();
    for (int r = 0; r < 290; ++r)
        ids.push_back("r1_" + std::to_string(r));
    ui.send(ordered_json{{"action", "removeControl"}, {"payload", {{"ids", ids}}}}.dump());
    EXPECT_TRUE(ui.box("r1_299")->isVisible());
    EXPECT_EQ(view->culledItems(ui.box("col1")), 0);
}

// Without the view's clip every row may show, so none is hidden; a row the view hid shows again
// wherever it goes.
TEST(Tabs, HiddenRowsComeBack)
{
    UiFixture ui({360, 300});
    ui.loadView(longPagesView(100));
    TabViewBox* view = tabsOf(ui)->tabsBox()->view();
    ASSERT_GT(view->culledItems(ui.box("col0")), 0);
    ui.updateProps({{{"i", "tabs"}, {"clipbehavior", "none"}}});
    EXPECT_EQ(view->culledItems(ui.box("col0")), 0);
    EXPECT_TRUE(ui.box("r0_99")->isVisible());
    ui.updateProps({{{"i", "tabs"}, {"clipbehavior", "hardEdge"}}});
    ASSERT_FALSE(ui.box("r0_99")->isVisible());

    QPointer<layout::RenderBox> moved = ui.box("r0_98");
    moved->setParentItem(ui.window->contentItem());
    EXPECT_TRUE(moved->isVisible());
    moved->setParentItem(ui.box("col0"));
}

TEST(Tabs, Screenshots)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({400, 300});
        std::vector<ordered_json> records{
            control("col", "column", "v", {}, {"primary", "secondary", "scrolling"}),
            control("primary", "tabs", "col", {{"scrollable", "false"}, {"selectedindex", "1"}}, {"a0", "a1", "a2"}),
            control("a0", "tab", "primary", {{"text", "Flights"}, {"icon", "flight"}}),
            control("a1", "tab", "primary", {{"text", "Trips"}, {"icon", "luggage"}}),
            control("a2", "tab", "primary", {{"text", "Explore"}, {"icon", "explore"}}),
            control("secondary", "tabs", "col", {{"scrollable", "false"}, {"issecondary", "true"}}, {"b0", "b1"}),
            control("b0", "tab", "secondary", {{"text", "Overview"}}),
            control("b1", "tab", "secondary", {{"text", "Specifications"}}),
            control("scrolling", "tabs", "col", {}, {"c0", "c1", "c2", "c3", "c4", "c5"})};
        for (int i = 0; i < 6; ++i)
            records.push_back(control("c" + std::to_string(i), "tab", "scrolling",
                                      {{"text", "Scrollable " + std::to_string(i)}}));
        ui.loadView(records, {{"thememode", mode}});
        ui.waitForPageTheme();
        ui.waitUntil([&] { return false; }, 150);
        ui.screenshot(QString("tabs-%1").arg(mode));
    }
}

} // namespace
} // namespace zarn
