// When hosts build: once per frame however many messages change them, and a parent stays as it
// was built when only attributes of a child that it does not read change.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;

// A row of `count` small containers "b0", "b1", ... in the view.
std::vector<ordered_json> rowOf(int count)
{
    std::vector<ordered_json> controls;
    ordered_json ids = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        const std::string id = "b" + std::to_string(i);
        ids.push_back(id);
        controls.push_back({{"i", id},
                            {"p", "row"},
                            {"t", "container"},
                            {"width", "4"},
                            {"height", "4"},
                            {"bgcolor", "red"}});
    }
    const ordered_json row = {{"i", "row"}, {"t", "row"}, {"c", ids}};
    controls.insert(controls.begin(), row);
    return controls;
}

// Applies a message to the store without a layout pass.
void dispatch(UiFixture& ui, const ordered_json& message)
{
    if (auto action = actionForText(message.dump(), nullptr))
        ui.services->store().dispatch(std::move(*action));
}

ordered_json update(const std::string& id, const std::string& name, const std::string& value)
{
    return {{"action", "updateControlProps"},
            {"payload", {{"props", {{{"i", id}, {name, value}}}}}}};
}

TEST(BuildScheduling, ABurstOfUpdatesBuildsTheControlOnceBeforeTheNextLayout)
{
    UiFixture ui;
    ui.loadView(rowOf(20));
    ControlHost* target = ui.host("b7");
    ASSERT_NE(target, nullptr);
    const int before = target->buildCount();
    const int rowBefore = ui.host("row")->buildCount();

    for (int i = 0; i < 1000; ++i)
        dispatch(ui, update("b7", "bgcolor", i % 2 ? "#00ff00" : "#0000ff"));
    // The store has every change at once; the build waits for the layout pass.
    EXPECT_EQ(ui.services->store().state().controls.find("b7")->attrString("bgcolor"), "#00ff00");
    EXPECT_EQ(target->buildCount(), before);
    ui.main->layoutNow();
    EXPECT_EQ(target->buildCount(), before + 1);
    EXPECT_EQ(target->control()->attrString("bgcolor"), "#00ff00");
    EXPECT_EQ(ui.host("row")->buildCount(), rowBefore);

    // The frame shows the last colour.
    const QImage shot = ui.screenshot("build_scheduling_burst");
    const QPointF centre = ui.rectOf("b7").center();
    EXPECT_EQ(shot.pixelColor(centre.toPoint()), QColor("#00ff00"));
}

TEST(BuildScheduling, AParentIsBuiltAgainOnlyForWhatItReadsOfItsChildren)
{
    struct Case {
        const char* what;
        const char* name;
        const char* value;
        bool rowBuilds;
    };
    const Case cases[] = {
        {"a colour", "bgcolor", "blue", false},
        {"a size", "width", "9", false},
        {"the visibility", "visible", "false", true},
        {"a height", "height", "7", false},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ui.loadView(rowOf(30));
        const int rowBefore = ui.host("row")->buildCount();
        const int childBefore = ui.host("b3")->buildCount();
        ui.updateProps(ordered_json::array({{{"i", "b3"}, {c.name, c.value}}}));
        EXPECT_EQ(ui.host("row")->buildCount() > rowBefore, c.rowBuilds) << c.what;
        if (!c.rowBuilds)
            EXPECT_EQ(ui.host("b3")->buildCount(), childBefore + 1) << c.what;
        // Hidden, the row has dropped it.
        EXPECT_EQ(ui.host("row")->childHost("b3") != nullptr, !c.rowBuilds) << c.what;
    }

    // A child that is added or removed is mounted or dropped alone: its siblings keep their
    // builds.
    UiFixture ui;
    ui.loadView(rowOf(30));
    const int siblingBefore = ui.host("b5")->buildCount();
    ui.send(R"({"action":"addPageControls","payload":{"controls":[
        {"i":"new","p":"row","t":"container","c":[],"width":"4","height":"4"}],"trimIDs":[]}})");
    ASSERT_NE(ui.host("row")->childHost("new"), nullptr);
    ui.send(R"({"action":"removeControl","payload":{"ids":["b9"]}})");
    EXPECT_EQ(ui.host("row")->childHost("b9"), nullptr);
    EXPECT_EQ(ui.host("b5")->buildCount(), siblingBefore);
}

TEST(BuildScheduling, LookupsSeeTheTreeTheStoreDescribes)
{
    UiFixture ui;
    ui.loadView(rowOf(3));
    dispatch(ui, {{"action", "addPageControls"},
                  {"payload",
                   {{"controls",
                     {{{"i", "late"},
                       {"p", "row"},
                       {"t", "container"},
                       {"c", ordered_json::array()}}}},
                    {"trimIDs", ordered_json::array()}}}});
    // No layout pass yet: asking for the host builds what is pending first.
    ASSERT_NE(ui.host("late"), nullptr);
    EXPECT_EQ(ui.host("late")->control()->type, "container");
}

} // namespace
} // namespace zarn
