// The iOS-style list tile in a real window: its parts and metrics in both looks, when it takes
// taps and what a tap does, and the adaptive rule that turns a list tile into it.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/controls/buttons/button_box.h"
#include "ui/controls/cupertino/cupertino_list_tile_control.h"
#include "ui/controls/cupertino/cupertino_switch_control.h"
#include "ui/controls/lists/list_tile_control.h"
#include "ui/look/cupertino_look.h"
#include "button_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace testing;

template <typename Element>
Element* elementOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<Element*>(host->element()) : nullptr;
}

std::vector<ordered_json> tileRecords(const std::string& type, ordered_json attrs)
{
    return {control("t", type, "v", std::move(attrs), {"lead", "title", "sub", "info", "trail"}),
            slotted(control("lead", "icon", "t", {{"name", "cupertino_wifi"}}), "leading"),
            slotted(control("title", "text", "t", {{"value", "Wi-Fi"}}), "title"),
            slotted(control("sub", "text", "t", {{"value", "Connected"}}), "subtitle"),
            slotted(control("info", "text", "t", {{"value", "Home"}}), "additionalInfo"),
            slotted(control("trail", "icon", "t", {{"name", "cupertino_right_chevron"}}),
                    "trailing")};
}

// Leading, title over subtitle, then the additional info and the trailing control in a row;
// the leading place is "leadingSize" wide (28, notched 30) and "leadingToTitle" from the title
// (16, notched 12); the subtitle and the info in the secondary label colour.
TEST(CupertinoListTile, PartsAndMetricsInBothLooks)
{
    struct Case {
        const char* name;
        ordered_json attrs;
        double leading, gap, start;
    };
    const std::vector<Case> cases = {
        {"plain", ordered_json::object(), 28, 16, 20},
        {"notched", {{"notched", "true"}}, 30, 12, 14},
        {"own sizes", {{"leadingsize", "40"}, {"leadingtotitle", "8"}}, 40, 8, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui({400, 200});
        ui.loadView(tileRecords("cupertinolisttile", c.attrs));
        ASSERT_TRUE(elementOf<CupertinoListTileControl>(ui, "t"));
        const QRectF tile = ui.rectOf("t"), lead = ui.rectOf("lead"), title = ui.rectOf("title");
        const QRectF sub = ui.rectOf("sub"), info = ui.rectOf("info"), trail = ui.rectOf("trail");
        EXPECT_GE(tile.height(), 55);
        EXPECT_NEAR(lead.left() - tile.left(), c.start, 0.5);
        EXPECT_NEAR(title.left() - tile.left(), c.start + c.leading + c.gap, 0.5);
        EXPECT_GT(sub.top(), title.top());
        EXPECT_LT(info.right(), trail.left());
        EXPECT_NEAR(tile.right() - trail.right(), 14, 0.5);
        EXPECT_NEAR(info.center().y(), tile.center().y(), 1);
    }
}

// A tile takes taps only when enabled with "onclick", "toggleInputs" or a url; with
// "toggleInputs" a tap flips the switch inside it; "click" goes out when "onclick" is set.
TEST(CupertinoListTile, TapsClickAndToggleInputs)
{
    UiFixture ui({400, 300});
    ui.loadView({control("col", "column", "v", {}, {"click", "toggle", "none", "off"}),
                 control("click", "cupertinolisttile", "col", {{"onclick", "true"}}, {"a"}),
                 slotted(control("a", "text", "click", {{"value", "Click"}}), "title"),
                 control("toggle", "cupertinolisttile", "col", {{"toggleinputs", "true"}},
                         {"b", "sw"}),
                 slotted(control("b", "text", "toggle", {{"value", "Toggle"}}), "title"),
                 slotted(control("sw", "cupertinoswitch", "toggle"), "trailing"),
                 control("none", "cupertinolisttile", "col", {}, {"c"}),
                 slotted(control("c", "text", "none", {{"value", "None"}}), "title"),
                 control("off", "cupertinolisttile", "col",
                         {{"onclick", "true"}, {"disabled", "true"}}, {"d"}),
                 slotted(control("d", "text", "off", {{"value", "Off"}}), "title")});
    for (const char* id : {"click", "toggle", "none", "off"}) {
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {},
                          ui.rectOf(id).topLeft().toPoint() + QPoint(30, 10));
        ui.settle();
    }
    EXPECT_TRUE(ui.hasEvent("click", "click", std::nullopt));
    EXPECT_TRUE(ui.hasEvent("sw", "change", "true"));
    EXPECT_FALSE(ui.hasEvent("toggle", "click", std::nullopt));
    EXPECT_FALSE(ui.hasEvent("none", "click", std::nullopt));
    EXPECT_FALSE(ui.hasEvent("off", "click", std::nullopt));

    // Pressed, an interactive tile darkens to the grey 4 (or "bgcolorActivated").
    ButtonBox* box = elementOf<CupertinoListTileControl>(ui, "click")->buttonBox();
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("click"));
    ui.settle();
    EXPECT_EQ(box->look().container, look::cupertinoPalette(Brightness::light).systemGrey4);
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("click"));
}

// An adaptive list tile on macOS is the iOS-style one from the same record, and a material one
// elsewhere.
TEST(CupertinoListTile, AdaptiveListTileBecomesIt)
{
    UiFixture ui({400, 200});
    std::vector<ordered_json> records = tileRecords("listtile", {{"adaptive", "true"},
                                                                 {"onclick", "true"}});
    ui.loadView(records);
    EXPECT_TRUE(elementOf<ListTileControl>(ui, "t"));
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"platform", "macos"}}}));
    ASSERT_TRUE(elementOf<CupertinoListTileControl>(ui, "t"));
    EXPECT_TRUE(ui.rectOf("info").width() > 0);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("t"));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("t", "click", std::nullopt));
}

TEST(CupertinoListTile, Screenshots)
{
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        const bool dark = brightness == Brightness::dark;
        UiFixture ui({400, 200});
        ui.window->setColor(dark ? Qt::black : Qt::white);
        std::vector<ordered_json> records = tileRecords(
            "cupertinolisttile", {{"notched", "true"}, {"bgcolor", "secondarysystemgroupedbackground"},
                                  {"onclick", "true"}});
        ui.loadView(records, {{"thememode", dark ? "dark" : "light"}, {"bgcolor", "systemgroupedbackground"}});
        ui.waitForPageTheme();
        saveScreenshot(ui.window->grabWindow(),
                       dark ? "cupertino_list_tile_dark" : "cupertino_list_tile_light");
        EXPECT_TRUE(elementOf<CupertinoListTileControl>(ui, "t"));
    }
}

} // namespace
} // namespace zarn
