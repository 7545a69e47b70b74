// List tiles: the Material 3 list item heights and part positions, taps and long presses gated
// by their flags, the selected colours, and screenshots in light and dark.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/controls/buttons/button_box.h"
#include "ui/controls/lists/list_tile_control.h"
#include "ui/look/interaction_states.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::control;
using testing::slotted;
using testing::UiFixture;

// A tile `id` in column "col" with a text title and, as asked, a subtitle and icons at the sides.
std::vector<ordered_json> tile(const std::string& id, ordered_json attrs, bool subtitle,
                               bool sides)
{
    std::vector<std::string> children = {id + ".t"};
    std::vector<ordered_json> out;
    out.push_back(slotted(control(id + ".t", "text", id, {{"value", "Title " + id}}), "title"));
    if (subtitle) {
        children.push_back(id + ".s");
        out.push_back(slotted(control(id + ".s", "text", id, {{"value", "Supporting text"}}),
                              "subtitle"));
    }
    if (sides) {
        children.push_back(id + ".l");
        children.push_back(id + ".r");
        out.push_back(slotted(control(id + ".l", "icon", id, {{"name", "person"}}), "leading"));
        out.push_back(slotted(control(id + ".r", "icon", id, {{"name", "more_vert"}}), "trailing"));
    }
    // The tile's record is put ahead of its parts, though made last, because its child ids are
    // known only now. `column` reads the tile's id from this first place.
    out.insert(out.begin(), control(id, "listtile", "col", attrs, children));
    return out;
}

// Joins the tiles into one flat list of records and takes each tile's id from the front of its
// group, so no group may be empty. The column goes in at index 0, which leaves the first tile at
// index 1.
std::vector<ordered_json> column(const std::vector<std::vector<ordered_json>>& tiles)
{
    std::vector<ordered_json> controls;
    std::vector<std::string> ids;
    for (const auto& parts : tiles) {
        ids.push_back(parts.front()["i"]);
        controls.insert(controls.end(), parts.begin(), parts.end());
    }
    controls.insert(controls.begin(), control("col", "column", "v", {{"spacing", "0"}}, ids));
    return controls;
}

// Gives null if the control `id` was built as another kind of element; the tests use the result
// directly, so they must name a tile.
ListTileControl* tileOf(UiFixture& ui, const std::string& id)
{
    return dynamic_cast<ListTileControl*>(ui.host(id)->element());
}

TEST(ListTile, HeightsAndPartsFollowTheListTokens)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        bool subtitle;
        qreal height;
    };
    // The three-line case has the same short subtitle as the two-line one: the flag alone lifts
    // the height from 72 to 88. A minimum height of 100 overrides the 56 that a one-line tile
    // would take.
    const Case cases[] = {
        {"one line", ordered_json::object(), false, 56},
        {"two lines", ordered_json::object(), true, 72},
        {"three lines", {{"isthreeline", "true"}}, true, 88},
        {"dense", {{"dense", "true"}}, false, 48},
        {"compact", {{"visualdensity", "compact"}}, false, 48},
        {"min height", {{"minheight", "100"}}, false, 100},
    };
    for (const Case& c : cases) {
        UiFixture ui({400, 300});
        ui.loadView(column({tile("a", c.attrs, c.subtitle, true)}));
        const QRectF tileRect = ui.rectOf("a");
        // Half a pixel of tolerance allows for rounding of positions.
        EXPECT_NEAR(tileRect.height(), c.height, 0.5) << c.what;
        // Leading at the start padding, the title 24 + 16 further, trailing at the end padding.
        EXPECT_NEAR(ui.rectOf("a.l").left() - tileRect.left(), 16, 0.5) << c.what;
        // The start padding, the icon and the gap add up to 16 + 24 + 16 = 56, and this holds for
        // the dense and compact tiles too.
        EXPECT_NEAR(ui.rectOf("a.t").left() - tileRect.left(), 56, 0.5) << c.what;
        EXPECT_NEAR(tileRect.right() - ui.rectOf("a.r").right(), 16, 0.5) << c.what;
        // The subtitle has a record only in the cases that ask for it, so its place can be checked
        // only there.
        if (c.subtitle)
            EXPECT_NEAR(ui.rectOf("a.s").top(), ui.rectOf("a.t").bottom(), 0.5) << c.what;
    }
}

TEST(ListTile, TapsAndLongPressesFollowTheirFlags)
{
    UiFixture ui({400, 300});
    ui.loadView(column({tile("click", {{"onclick", "true"}, {"onlongpress", "true"}}, false, false),
                        tile("plain", ordered_json::object(), false, false),
                        tile("off", {{"onclick", "true"}, {"disabled", "true"}}, false, false)}));
    // The three tiles are clicked first and checked afterwards, so one run shows that a click
    // reaches the tile with a handler and leaves no event on its neighbours.
    for (const char* id : {"click", "plain", "off"})
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf(id));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("click", "click", std::nullopt));
    EXPECT_FALSE(ui.hasEvent("plain", "click", std::nullopt));
    // This tile does have `onclick`; being disabled outweighs it.
    EXPECT_FALSE(ui.hasEvent("off", "click", std::nullopt));
    // Without a handler the tile shows no pointing hand and no state layer.
    EXPECT_EQ(tileOf(ui, "plain")->buttonBox()->look().stateLayer, 0u);

    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("click"));
    // The button is held until the event arrives, with no fixed delay, and is released only after
    // that; an earlier release would make this a tap.
    ASSERT_TRUE(ui.waitUntil([&] { return ui.hasEvent("click", "long_press", std::nullopt); }));
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("click"));

    // The keyboard: Tab to the tile and Enter clicks it.
    ui.backend.events.clear();
    // Focus is handed straight to the tile's interaction states, so what follows tests the key on
    // a focused tile and does not depend on the tab order.
    tileOf(ui, "click")->buttonBox()->states().requestFocus();
    QTest::keyClick(ui.window.get(), Qt::Key_Return);
    ui.settle();
    // The mouse click above recorded an equal event, so this check means something only because
    // the events were cleared before the key press.
    EXPECT_TRUE(ui.hasEvent("click", "click", std::nullopt));
}

TEST(ListTile, ATapTogglesTheInputInside)
{
    // With "toggleInputs" a tap anywhere on the tile operates its checkbox, as a tap on the box.
    for (bool toggles : {true, false}) {
        UiFixture ui({400, 300});
        std::vector<ordered_json> controls = column({tile(
            "t", {{"toggleinputs", toggles ? "true" : "false"}, {"onclick", "true"}}, false, false)});
        // Index 0 is the column and index 1 the tile, as `column` and `tile` order them. The
        // checkbox has to be named among the tile's children as well as point to the tile as its
        // parent.
        controls[1]["c"].push_back("t.cb");
        controls.push_back(slotted(control("t.cb", "checkbox", "t", {{"value", "false"}}), "trailing"));
        ui.loadView(controls);
        // The tap lands on the title, away from the checkbox, so a change of the box can come only
        // through the tile.
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.rectOf("t.t").center().toPoint());
        ui.settle();
        // The box starts at false, so one toggle reports "true"; without `toggleinputs` it must
        // report nothing.
        EXPECT_EQ(ui.hasEvent("t.cb", "change", "true"), toggles) << toggles;
        // The tile's own click is expected in both runs: operating the input does not replace it.
        EXPECT_TRUE(ui.hasEvent("t", "click", std::nullopt)) << toggles;
    }
}

TEST(ListTile, SelectedAndHoveredLooks)
{
    UiFixture ui({400, 300});
    // The hovered tile needs a click handler, since a tile without one shows no state layer at
    // all.
    ui.loadView(column({tile("sel", {{"selected", "true"}, {"onclick", "true"}}, false, true),
                        tile("hov", {{"onclick", "true"}}, false, true)}));
    const ColorScheme& scheme = defaultTheme(Brightness::light)->colorScheme;
    // The selected tile's title and icons take the primary colour.
    EXPECT_EQ(tileOf(ui, "sel")->buttonBox()->look().content, *scheme.primary);
    QTest::mouseMove(ui.window.get(), ui.centerOf("hov"));
    ui.settle();
    const Color layer = tileOf(ui, "hov")->buttonBox()->look().stateLayer;
    // The hover layer has an opacity of 8 percent: 0.08 * 255 + 0.5 = 20.9, cut to an alpha of 20.
    EXPECT_EQ(colorAlpha(layer), int(0.08 * 255 + 0.5));
}

TEST(ListTile, ScreenshotsLightAndDark)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({420, 360});
        ui.loadView(column({tile("one", {{"onclick", "true"}}, false, true),
                            tile("two", {{"onclick", "true"}}, true, true),
                            tile("three", {{"isthreeline", "true"}, {"onclick", "true"}}, true, true),
                            tile("sel", {{"selected", "true"}, {"onclick", "true"}}, true, true),
                            tile("hov", {{"onclick", "true"}}, false, true)}),
                    {{"thememode", mode}});
        QTest::mouseMove(ui.window.get(), ui.centerOf("one"));
        // The pointer passes over the first tile and then rests on this one, so the first is back
        // to its plain look when the picture is taken and can serve as the reference.
        QTest::mouseMove(ui.window.get(), ui.centerOf("hov"));
        ui.settle();
        const QImage image = ui.screenshot(QString("list_tiles_") + mode);
        // The hovered tile's state layer tints it against the tile above.
        const QPoint hovered(int(ui.rectOf("hov").right()) - 60, int(ui.rectOf("hov").center().y()));
        // Both samples share one x, 60 pixels in from the right edge, which is clear of the
        // trailing icon that ends 16 from it. The two tiles have the same parts and height, so the
        // colours can differ only by the state layer.
        const QPoint plain(hovered.x(), int(ui.rectOf("one").center().y()));
        EXPECT_NE(image.pixelColor(hovered), image.pixelColor(plain)) << mode;
    }
}

} // namespace
} // namespace zarn
