// The pie chart: the angles and radii of its sections, their pixels with gaps and centre
// space, touches reported with section and position once per section, badges placed along
// their section, animation, and what screen readers hear.
#include <QtGui/QAccessible>

#include <gtest/gtest.h>

#include "animation_clock.h"
#include "chart_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::chartOf;
using testing::chartRecord;
using testing::UiFixture;

// Builds the flat record list loadView takes. Section i gets the id "s" plus i, and the chart goes
// in front of the sections, so section i ends up at records[i + 1]; the badge test counts on that.
// Records in `extra` are only appended: the caller must still add their ids to the parent's child
// list.
std::vector<ordered_json> pieChart(const ordered_json& attrs, const std::vector<ordered_json>& sections,
                                   const std::vector<ordered_json>& extra = {})
{
    std::vector<ordered_json> records;
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        ids.push_back("s" + std::to_string(i));
        records.push_back(chartRecord(ids.back(), "section", "pc", sections[i]));
    }
    // Comes after the loop because the chart record needs the full list of section ids. The 200 by
    // 200 box puts the local centre at (100, 100) with 100 to each edge, which the pixel and
    // position checks below take for granted.
    testing::prependChart(records, "pc", "piechart", attrs, ids, QSize(200, 200));
    records.insert(records.end(), extra.begin(), extra.end());
    return records;
}

PieChartItem* itemOf(UiFixture& ui)
{
    return testing::chartItemOf<PieChartControl>(ui, "pc");
}

// A section's sweep is its value over the sum of the values, times 360. With 1, 1 and 2 the sum is
// 4, so the sweeps are 90, 90 and 180, each starting where the last one ended.
TEST(PieChart, SectionsShareTheTurnByValue)
{
    struct Case {
        const char* name;
        ordered_json attrs;
        std::vector<ordered_json> sections;
        std::vector<PieChartItem::Slice> expected;
    };
    // Expected slices read start, sweep, inner, outer. Without radii the ring runs from 60 to 100,
    // the edge of the box. With a centre space of 20, radii of 30 and 50 give outer edges of 50
    // and 70; the radius is a thickness, not a distance from the centre. A sum of zero must give a
    // sweep of 0 rather than the result of dividing by zero.
    const std::vector<Case> cases = {
        {"defaults fill the box", ordered_json::object(),
         {{{"value", 1}}, {{"value", 1}}, {{"value", 2}}},
         {{0, 90, 60, 100}, {90, 90, 60, 100}, {180, 180, 60, 100}}},
        {"centre space and radius", {{"centerSpaceRadius", 20}, {"startDegreeOffset", -90}},
         {{{"value", 3}, {"radius", 30}}, {{"value", 1}, {"radius", 50}}},
         {{-90, 270, 20, 50}, {180, 90, 20, 70}}},
        {"nothing to share", ordered_json::object(), {{{"value", 0}}}, {{0, 0, 60, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui(QSize(300, 300));
        ui.loadView(pieChart(c.attrs, c.sections));
        const auto slices = itemOf(ui)->slices();
        // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
        ASSERT_EQ(slices.size(), c.expected.size());
        for (std::size_t i = 0; i < slices.size(); ++i) {
            EXPECT_NEAR(slices[i].start, c.expected[i].start, 1e-9);
            EXPECT_NEAR(slices[i].sweep, c.expected[i].sweep, 1e-9);
            EXPECT_NEAR(slices[i].inner, c.expected[i].inner, 1e-9);
            EXPECT_NEAR(slices[i].outer, c.expected[i].outer, 1e-9);
        }
        // Rendering is tried for the zero-sum chart too, so a section with no sweep must still
        // yield an image.
        EXPECT_FALSE(itemOf(ui)->render().isNull());
    }
}

TEST(PieChart, PaintsSectionsGapsAndCentre)
{
    UiFixture ui(QSize(300, 300));
    ui.loadView(pieChart({{"centerSpaceRadius", 20}, {"centerSpaceColor", "#00ff00"}, {"sectionsSpace", 10}},
                         {{{"value", 1}, {"radius", 60}, {"color", "#ff0000"}},
                          {{"value", 1}, {"radius", 60}, {"color", "#0000ff"}}}));
    const QImage image = itemOf(ui)->render();
    // Angles grow clockwise from three o'clock, so the first half turn lies below the centre.
    // (140, 120) is about 45 from the centre, inside the ring from 20 to 80, and far enough from
    // the boundary to miss the gap of 10.
    EXPECT_EQ(image.pixelColor(100 + 40, 100 + 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(100 - 40, 100 - 20), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::green));
    // The gap along the boundary at three o'clock.
    EXPECT_EQ(image.pixelColor(100 + 50, 100).alpha(), 0);
    // About 92 from the centre, past the outer edge at 80, so nothing is painted there.
    EXPECT_EQ(image.pixelColor(100 + 90, 100 + 20).alpha(), 0);
}

TEST(PieChart, TouchesReportSectionAndPositionOncePerSection)
{
    UiFixture ui(QSize(300, 300));
    ui.loadView(pieChart({{"onChartEvent", true}, {"centerSpaceRadius", 20}},
                         {{{"value", 1}, {"radius", 60}}, {{"value", 1}, {"radius", 60}}}));
    PieChartItem* item = itemOf(ui);
    // The pointer helpers take scene positions while events report positions local to the chart,
    // so points are written locally and mapped here.
    const auto at = [&](QPointF local) { return item->mapToScene(local); };
    testing::hoverAt(ui, at({140, 120}));
    testing::moveTo(ui, at({145, 125}));
    testing::moveTo(ui, at({150, 130}));
    auto events = testing::chartEvents(ui, "pc");
    ASSERT_FALSE(events.empty());
    // The first hover within the section is sent, the later ones over it are not.
    EXPECT_EQ(events.back()["type"], "pointerHover");
    EXPECT_EQ(events.back()["section_index"], 0);
    EXPECT_NEAR(events.back()["lx"].get<double>(), 145, 1);
    EXPECT_NEAR(events.back()["ly"].get<double>(), 125, 1);
    int hovers = 0;
    // Counts over the whole list, since checking only the last event would not show a repeated
    // hover.
    for (const auto& e : events)
        hovers += e["type"] == "pointerHover";
    EXPECT_EQ(hovers, 1);

    // Crossing into the upper half changes the section, which is what lets another event through.
    testing::moveTo(ui, at({60, 80}));
    EXPECT_EQ(testing::chartEvents(ui, "pc").back()["section_index"], 1);
    // The centre space belongs to no section.
    testing::moveTo(ui, at({101, 101}));
    // About 1.4 from the centre, well inside the centre space of 20. The pointer is still over the
    // chart, so the index is -1 and not null.
    EXPECT_EQ(testing::chartEvents(ui, "pc").back()["section_index"], -1);

    // Leaving the chart gives nulls for section and position. The comparison is between ordered
    // objects, so the order of the keys counts as well.
    testing::leaveWindowCorner(ui);
    EXPECT_EQ(testing::chartEvents(ui, "pc").back(),
              (ordered_json{{"type", "pointerExit"}, {"section_index", nullptr}, {"lx", nullptr},
                            {"ly", nullptr}}));
}

TEST(PieChart, BadgesSitAlongTheirSection)
{
    UiFixture ui(QSize(300, 300));
    auto records = pieChart({{"centerSpaceRadius", 20}},
                            {{{"value", 1}, {"radius", 60}, {"badgePosition", 1.0}},
                             {{"value", 1}, {"radius", 60}, {"disabled", true}}},
                            {chartRecord("b0", "container", "s0", {{"width", 10}, {"height", 10}}, {}, "badge"),
                             chartRecord("b1", "container", "s1", {{"width", 10}, {"height", 10}}, {}, "badge")});
    // pieChart listed no children for the sections, so the badges are hooked in here. Index 0 is
    // the chart, 1 is s0 and 2 is s1.
    records[1]["c"].push_back("b0");
    records[2]["c"].push_back("b1");
    ui.loadView(records);
    PieChartItem* item = itemOf(ui);
    // Centres are compared because the middle of the badge, not its corner, sits on the computed
    // point. The distance is inner + radius * position: 20 + 60 * 1.0 = 80 for the first, and 20 +
    // 60 * 0.5 = 50 for the second, which gives no position.
    const QPointF b0 = item->mapFromScene(ui.rectOf("b0").center());
    const QPointF b1 = item->mapFromScene(ui.rectOf("b1").center());
    // Section 0 spans 0 to 180 degrees: its middle points straight down, at the outer edge.
    EXPECT_NEAR(b0.x(), 100, 1);
    EXPECT_NEAR(b0.y(), 100 + 80, 1);
    // Section 1's middle points up, half way along its radius.
    EXPECT_NEAR(b1.x(), 100, 1);
    EXPECT_NEAR(b1.y(), 100 - 50, 1);
}

TEST(PieChart, UpdatesTurnTheSectionsOverTheAnimation)
{
    // Declared before the fixture, so it is in place when the view loads and outlives the fixture.
    testing::ManualClock clock;
    UiFixture ui(QSize(300, 300));
    ui.loadView(pieChart({{"animate", 200}}, {{{"value", 1}}, {{"value", 1}}}));
    PieChartItem* item = itemOf(ui);
    ui.updateProps(ordered_json::array({{{"i", "s0"}, {"value", "3"}}}));
    clock.advanceBy(ui, 0);
    clock.advanceBy(ui, 100);
    // Half way from 1:1 to 3:1 is 2:1.
    EXPECT_NEAR(item->slices()[0].sweep, 240, 3);
    clock.advanceBy(ui, 150);
    // 250 ms in all is past the 200 ms duration, so the sweep must rest on exactly 3/4 of the
    // turn, hence the tight tolerance.
    EXPECT_NEAR(item->slices()[0].sweep, 270, 1e-6);
}

TEST(PieChart, TitlesShowOnlyWhenGiven)
{
    // The empty title is the counter-check: it must leave no white ink, which also shows that the
    // counted pixels come from the title.
    for (const char* title : {"", "Big"}) {
        SCOPED_TRACE(title);
        UiFixture ui(QSize(300, 300));
        ui.loadView(pieChart(ordered_json::object(),
                             {{{"value", 1}, {"color", "#000000"}, {"title", title},
                               {"titleStyle", R"({"size": 20})"}}}));
        // A single section sweeps the full turn, so its middle is at 180 degrees. Half way from 60
        // to 100 is 80 left of the centre, at (20, 100), and the counted rectangle is laid around
        // that point.
        const QImage image = itemOf(ui)->render();
        // White title ink on the black section, half way along its radius at its middle (left).
        EXPECT_EQ(testing::countColor(image, Qt::white, QRect(0, 80, 45, 40), 60) > 0,
                  std::string(title) != "");
    }
}

TEST(PieChart, ScreenReadersHearTheSections)
{
    UiFixture ui;
    // The shares come from the sum of 4: 1 is 25 % and 3 is 75 %. A section without a title is
    // spoken by its position counted from one, so the second becomes "section 2".
    ui.loadView(pieChart(ordered_json::object(), {{{"value", 1}, {"title", "Rent"}}, {{"value", 3}}}));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(itemOf(ui));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Chart);
    EXPECT_EQ(a->text(QAccessible::Name), "Pie chart");
    EXPECT_EQ(a->text(QAccessible::Description), "Sections: Rent 1 (25 %), section 2 3 (75 %).");
}

} // namespace
} // namespace zarn
