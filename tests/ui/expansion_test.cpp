// Expansion tiles and expansion panel lists: opening and closing with their events, the kept or
// released controls, the required title, and the panels' written-back state.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/controls/buttons/button_box.h"
#include "ui/controls/lists/expansion_box.h"
#include "ui/controls/lists/expansion_panel_list_control.h"
#include "ui/controls/lists/expansion_tile_control.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::control;
using testing::slotted;
using testing::UiFixture;

// The controls of one tile "x": a title and two containers of 40 and 30, which make the 70 that an
// open tile adds to its header.
std::vector<ordered_json> expansionTile(ordered_json attrs, bool withTitle = true)
{
    std::vector<ordered_json> out = {
        control("x", "expansiontile", "v", attrs, {"x.t", "x.a", "x.b"}),
        slotted(control("x.a", "container", "x", {{"height", "40"}}), "controls"),
        slotted(control("x.b", "container", "x", {{"height", "30"}}), "controls"),
    };
    // Without a title the control is still sent but invisible, so the tests cover the "visible"
    // half of the requirement.
    out.push_back(slotted(control("x.t", "text", "x", {{"value", "More"}, {"visible", withTitle ? "true" : "false"}}),
                          "title"));
    return out;
}

ExpansionTileControl* tileOf(UiFixture& ui)
{
    return dynamic_cast<ExpansionTileControl*>(ui.host("x")->element());
}

// Waits for the opening or closing to finish, so that heights and released controls can be checked
// in their final state. A failed assertion leaves this helper alone; the calling test runs on.
void waitSettled(UiFixture& ui, ExpansionBox* box)
{
    ASSERT_TRUE(ui.waitUntil([&] { return !box->isAnimating(); }));
    ui.settle();
}

TEST(ExpansionTile, OpensAndClosesWithItsEvents)
{
    // `keepsControls` says whether the controls exist while the tile is closed, and `reports`
    // whether the click is expected to send a change event.
    struct Case {
        const char* what;
        ordered_json attrs;
        bool startsOpen;
        bool keepsControls;
        bool reports;
    };
    // The "maintain state" case does not subscribe to the change, so it opens without an event.
    // The disabled one subscribes but must neither open nor report.
    const Case cases[] = {
        {"plain", {{"onchange", "true"}}, false, false, true},
        {"initially expanded", {{"initiallyexpanded", "true"}, {"onchange", "true"}}, true, false, true},
        {"maintain state", {{"maintainstate", "true"}}, false, true, false},
        {"disabled", {{"disabled", "true"}, {"onchange", "true"}}, false, false, false},
    };
    for (const Case& c : cases) {
        UiFixture ui({400, 300});
        ui.loadView(expansionTile(c.attrs));
        ExpansionTileControl* tile = tileOf(ui);
        ASSERT_NE(tile, nullptr) << c.what;
        // Taken from the header's button, so the checks on the whole tile separate the header from
        // the body: 56 closed, 56 + 70 = 126 open.
        const qreal header = tile->buttonBox()->height();
        EXPECT_NEAR(header, 56, 0.5) << c.what;
        EXPECT_EQ(tile->expanded(), c.startsOpen) << c.what;
        EXPECT_NEAR(ui.rectOf("x").height(), header + (c.startsOpen ? 70 : 0), 0.5) << c.what;
        // A closed tile has no host for its controls unless it maintains their state, so a null
        // here is the expected result and not a failed load.
        EXPECT_EQ(ui.host("x.a") != nullptr, c.startsOpen || c.keepsControls) << c.what;

        // The click goes to the middle of the header's height, because a click on the body of an
        // open tile would not toggle it.
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {},
                          tile->buttonBox()->mapToScene({100, header / 2}).toPoint());
        waitSettled(ui, tile->expansionBox());
        const bool disabled = c.attrs.contains("disabled");
        // One click flips the state unless the tile is disabled, so "initially expanded" covers
        // closing and the other enabled cases cover opening.
        const bool open = disabled ? c.startsOpen : !c.startsOpen;
        EXPECT_EQ(tile->expanded(), open) << c.what;
        EXPECT_NEAR(ui.rectOf("x").height(), header + (open ? 70 : 0), 0.5) << c.what;
        // For the tile that closed this checks that its controls were released again, and for the
        // one that opened that they were built.
        EXPECT_EQ(ui.host("x.a") != nullptr, open || c.keepsControls) << c.what;
        if (!disabled && open)
            EXPECT_NEAR(ui.rectOf("x.b").top() - ui.rectOf("x.a").bottom(), 0, 0.5) << c.what;
        // The event carries the state after the click. Comparing with `reports` also proves that
        // no event is sent where none is due.
        EXPECT_EQ(ui.hasEvent("x", "change", open ? "true" : "false"), c.reports) << c.what;
    }
}

TEST(ExpansionTile, RefusesAMissingTitleAndBaselineAlignment)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        bool withTitle;
        const char* message;
    };
    // Each case breaks one rule alone: the first has no alignment set, and the second has a
    // visible title, so the expected message cannot come from the other check.
    const Case cases[] = {
        {"no title", ordered_json::object(), false,
         "ExpansionTile.title must be provided and visible"},
        {"baseline", {{"crossaxisalignment", "baseline"}}, true,
         "CrossAxisAlignment.baseline is not supported since the expanded controls are aligned "
         "in a column, not a row. Try aligning the controls differently."},
    };
    for (const Case& c : cases) {
        UiFixture ui({400, 300});
        ui.loadView(expansionTile(c.attrs, c.withTitle));
        EXPECT_EQ(ui.shownError("x").first, QString(c.message)) << c.what;
    }
}

// A list "pl" with panels "p0" to "p2", each with a text header ".h" and a content ".c" 80 high.
// `secondExpanded` opens "p1" and leaves the others closed.
std::vector<ordered_json> panelList(ordered_json listAttrs, bool secondExpanded)
{
    std::vector<ordered_json> out = {control("pl", "expansionpanellist", "v", listAttrs, {"p0", "p1", "p2"})};
    for (int i = 0; i < 3; ++i) {
        const std::string id = "p" + std::to_string(i);
        ordered_json attrs = {{"expanded", i == 1 && secondExpanded ? "true" : "false"}};
        out.push_back(slotted(control(id, "expansionpanel", "pl", attrs, {id + ".h", id + ".c"}),
                              "expansionpanel"));
        out.push_back(slotted(control(id + ".h", "text", id, {{"value", "Panel " + id}}), "header"));
        out.push_back(slotted(control(id + ".c", "container", id, {{"height", "80"}}), "content"));
    }
    return out;
}

TEST(ExpansionPanelList, TogglingAPanelWritesItsStateAndReportsItsIndex)
{
    UiFixture ui({400, 500});
    ui.loadView(panelList(ordered_json::object(), false));
    auto* list = dynamic_cast<ExpansionPanelListControl*>(ui.host("pl")->element());
    ASSERT_NE(list, nullptr);
    // Measured with all panels closed, as the base for the open height; the header heights then
    // need no fixed numbers.
    const qreal closedHeight = ui.rectOf("pl").height();
    ButtonBox* toggle = list->toggleOf("p1");
    ASSERT_NE(toggle, nullptr);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {},
                      toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint());
    ui.settle();
    // The event names the panel by its index in the list, "1", while the state below is written
    // under the panel's own id, "p1".
    EXPECT_TRUE(ui.hasEvent("pl", "change", "1"));
    // Asserted because `back()` on an empty list is undefined.
    ASSERT_FALSE(ui.backend.states.empty());
    EXPECT_EQ(ui.backend.states.back().first, "p1");
    EXPECT_EQ(ui.backend.states.back().second.find("expanded")->second, "true");

    // The store takes the written state: the panel opens, with gaps around it.
    ui.updateProps(ordered_json::array({{{"i", "p1"}, {"expanded", "true"}}}));
    // Open: the content, a gap of 16 on each side, and the header's 16 above and below.
    const qreal headerGrowth = std::max<qreal>(0, ui.rectOf("p1.h").height() + 32 - 48);
    const qreal openHeight = closedHeight + 80 + 2 * 16 + headerGrowth;
    // The result is not checked here, because the comparison after it fails with the actual height
    // if the panel never gets there.
    ui.waitUntil([&] { return ui.rectOf("pl").height() >= openHeight - 0.5; });
    ui.settle();
    EXPECT_NEAR(ui.rectOf("pl").height(), openHeight, 0.5);
    EXPECT_NE(ui.host("p1.c"), nullptr);

    // A disabled list toggles nothing.
    UiFixture off({400, 500});
    off.loadView(panelList({{"disabled", "true"}}, false));
    auto* offList = dynamic_cast<ExpansionPanelListControl*>(off.host("pl")->element());
    ButtonBox* offToggle = offList->toggleOf("p0");
    QTest::mouseClick(off.window.get(), Qt::LeftButton, {},
                      offToggle->mapToScene(QPointF(offToggle->width() / 2, offToggle->height() / 2)).toPoint());
    off.settle();
    // Both ways out are checked: no event is sent, and no state is written back for the panel.
    EXPECT_FALSE(off.hasEvent("pl", "change", "0"));
    EXPECT_TRUE(off.backend.states.empty());
}

// Draws an open panel and an open tile together in each theme. It has no expectations of its own;
// the pictures are its result.
TEST(ExpansionScreenshots, LightAndDark)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({420, 520});
        std::vector<ordered_json> controls = panelList(ordered_json::object(), true);
        // Both helpers put their outermost control first, so index 0 is the list here and the tile
        // below. They are moved from the view into the column, and this must happen before the
        // column is inserted at the front and takes index 0.
        controls[0]["p"] = "col";
        std::vector<ordered_json> tileOpen = expansionTile({{"initiallyexpanded", "true"}});
        tileOpen[0]["p"] = "col";
        controls.insert(controls.end(), tileOpen.begin(), tileOpen.end());
        // The column lists "x" before "pl", so the tile is shown above the list although its
        // controls come later in the vector.
        controls.insert(controls.begin(), control("col", "column", "v", {{"spacing", "12"}}, {"x", "pl"}));
        ui.loadView(controls, {{"thememode", mode}});
        ui.screenshot(QString("expansion_") + mode);
    }
}

} // namespace
} // namespace zarn
