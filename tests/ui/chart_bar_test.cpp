// The bar chart: value ranges, rods placed in their groups side by side or over one another,
// the pixels of rods, stack items and background rods, touches reported with group, rod and
// stack item, tooltips of the touched and of the selected rods, animation, bad stack items and
// what screen readers hear.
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

// Checks the bar chart from its records to its pixels. barChart() flattens nested groups, rods and
// stack items into the record list that a UiFixture loads, and itemOf() then fetches the drawing
// item whose ranges, rod rectangles, image and tooltips are compared with expected values. The
// touch test also moves the pointer and reads back the events the backend recorded. Rod keeps a
// rod's attributes beside those of its stack items, so a test can write a whole chart as one
// nested literal. The view has to be loaded before itemOf() is used, because without the chart it
// gives null.
struct Rod {
    ordered_json attrs;
    std::vector<ordered_json> stack = {};
};

// A bar chart "bc" whose groups "g0", "g1", ... hold rods "g<i>r<j>" with stack items
// "g<i>r<j>s<k>".
std::vector<ordered_json> barChart(const ordered_json& attrs,
                                   const std::vector<std::pair<ordered_json, std::vector<Rod>>>& groups)
{
    std::vector<ordered_json> records;
    std::vector<std::string> groupIds;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::string gid = "g" + std::to_string(g);
        groupIds.push_back(gid);
        std::vector<std::string> rodIds;
        std::vector<ordered_json> rods;
        for (std::size_t r = 0; r < groups[g].second.size(); ++r) {
            const std::string rid = gid + "r" + std::to_string(r);
            rodIds.push_back(rid);
            std::vector<std::string> stackIds;
            for (std::size_t k = 0; k < groups[g].second[r].stack.size(); ++k) {
                stackIds.push_back(rid + "s" + std::to_string(k));
                rods.push_back(chartRecord(stackIds.back(), "stackitem", rid, groups[g].second[r].stack[k]));
            }
            // The rod's stack items are already at the end of the list, so the rod is put in front
            // of them to keep parents before children. With two stack items, end() - 2 is the
            // place just before the first.
            rods.insert(rods.end() - stackIds.size(),
                        chartRecord(rid, "rod", gid, groups[g].second[r].attrs, stackIds));
        }
        ordered_json ga = groups[g].first;
        // A group without its own x stands at its index, so the second group gets x = 1.
        if (!ga.contains("x"))
            ga["x"] = g;
        records.push_back(chartRecord(gid, "group", "bc", ga, rodIds));
        // The rods of the last group end the list, so records.back() is the last rod's last stack
        // item if it has one. The test of bad stack items relies on this order.
        records.insert(records.end(), rods.begin(), rods.end());
    }
    testing::prependChart(records, "bc", "barchart", attrs, groupIds, QSize(200, 100));
    return records;
}

BarChartItem* itemOf(UiFixture& ui)
{
    // Null when "bc" has no host or its element is not a BarChartControl, since the lookup goes
    // through a dynamic_cast.
    return testing::chartItemOf<BarChartControl>(ui, "bc");
}

TEST(BarChart, ValueRangeIncludesZeroAndFollowsLimits)
{
    struct Case {
        const char* name;
        ordered_json attrs;
        std::vector<Rod> rods;
        ChartRange y;
    };
    // Zero belongs to the range even if no rod goes below it: 3 and 7 give 0 to 7, not 3 to 7.
    // Backgrounds count too, as bgToY 9 exceeds the rod's 2 and the stack item's 4. Limits given
    // the wrong way round, 10 and 0, come out as 0 to 10, and a chart without rods still gets a
    // range with an extent, -1 to 1.
    const std::vector<Case> cases = {
        {"positive", ordered_json::object(), {{{{"toY", 3}}}, {{{"toY", 7}}}}, {0, 7}},
        {"negative and from", ordered_json::object(), {{{{"toY", -2}}}, {{{"fromY", 1}, {"toY", 5}}}}, {-2, 5}},
        {"stack and background", ordered_json::object(),
         {{{{"toY", 2}, {"bgToY", 9}}, {{{"fromY", 0}, {"toY", 4}, {"color", "red"}}}}}, {0, 9}},
        {"limits", {{"miny", -10}, {"maxy", 10}}, {{{{"toY", 3}}}}, {-10, 10}},
        {"min above max", {{"miny", 10}, {"maxy", 0}}, {{{{"toY", 3}}}}, {0, 10}},
        {"no rods", ordered_json::object(), {}, {-1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui;
        ui.loadView(barChart(c.attrs, {{ordered_json::object(), c.rods}}));
        // The checks below dereference the item, so a null must end the test here.
        ASSERT_NE(itemOf(ui), nullptr);
        EXPECT_EQ(itemOf(ui)->yRange(), c.y);
        EXPECT_FALSE(itemOf(ui)->render().isNull());
    }
}

TEST(BarChart, RodsSitSideBySideOrOverOneAnother)
{
    for (bool vertically : {false, true}) {
        SCOPED_TRACE(vertically);
        UiFixture ui;
        const Rod rod{{{"toY", 5}, {"width", 10}}};
        ui.loadView(barChart({{"maxy", 10}},
                             {{{{"barsSpace", 6}, {"groupVertically", vertically}}, {rod, rod}},
                              {ordered_json::object(), {rod}}}));
        BarChartItem* item = itemOf(ui);
        // The first index is the group and the second the rod: a and b share group 0, c stands
        // alone in group 1.
        const QRectF a = *item->rodRect(0, 0), b = *item->rodRect(0, 1), c = *item->rodRect(1, 0);
        EXPECT_EQ(a.width(), 10);
        // Only maxy is set and the rods start at zero, so zero is the low end of the range and
        // lies on the plot's bottom edge.
        EXPECT_EQ(a.bottom(), item->plotRect().bottom());
        EXPECT_NEAR(a.top(), item->yToPixel(5), 1e-9);
        if (vertically)
            EXPECT_EQ(a, b);
        else
            EXPECT_DOUBLE_EQ(b.left() - a.right(), 6);
        // The groups spread evenly: equal room left of the first, between, and right of the last.
        const QRectF plot = item->plotRect();
        const double firstLeft = vertically ? a.left() : a.left();
        // Side by side the first group ends with its second rod and is 10 + 6 + 10 = 26 pixels
        // wide. Over one another it ends with the first rod and is 10 wide.
        const double firstRight = vertically ? a.right() : b.right();
        EXPECT_NEAR(firstLeft - plot.left(), c.left() - firstRight, 1e-6);
        EXPECT_NEAR(c.left() - firstRight, plot.right() - c.right(), 1e-6);
    }
}

TEST(BarChart, PaintsRodStackItemsAndBackground)
{
    UiFixture ui;
    ui.loadView(barChart(
        {{"miny", 0}, {"maxy", 10}},
        {{ordered_json::object(),
          {{{{"toY", 5}, {"width", 40}, {"color", "#ff0000"}, {"borderRadius", 0},
             {"bgToY", 10}, {"bgColor", "#00ff00"}},
            {{{"fromY", 0}, {"toY", 2}, {"color", "#0000ff"}}}}}}}));
    BarChartItem* item = itemOf(ui);
    const QImage image = item->render();
    const QRectF rod = *item->rodRect(0, 0);
    // The middle of a rod 40 pixels wide is far from its edges, so the samples meet no blended
    // edge pixels.
    const int x = int(rod.center().x());
    // Going up the same column, value 1 lies in the stack item (0 to 2), 4 in the rod above it (up
    // to 5) and 8 in the background, which reaches 10.
    EXPECT_EQ(image.pixelColor(x, int(item->yToPixel(1))), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(x, int(item->yToPixel(4))), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(x, int(item->yToPixel(8))), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(int(rod.right()) + 3, int(item->yToPixel(4))).alpha(), 0);
}

TEST(BarChart, TouchesReportGroupRodAndStackItem)
{
    // The window is larger than the 300 by 200 chart, which leaves a corner where the pointer is
    // off the chart.
    UiFixture ui(QSize(400, 300));
    ui.loadView(barChart({{"onChartEvent", true}, {"width", 300}, {"height", 200}, {"maxy", 10}},
                         {{ordered_json::object(), {{{{"toY", 4}, {"width", 20}}}}},
                          {ordered_json::object(),
                           {{{{"toY", 2}, {"width", 20}}},
                            {{{"toY", 8}, {"width", 20}},
                             {{{"fromY", 0}, {"toY", 3}, {"color", "red"}},
                              {{"fromY", 3}, {"toY", 8}, {"color", "blue"}}}}}}}));
    BarChartItem* item = itemOf(ui);
    const QRectF rod = *item->rodRect(1, 1);
    // Rod rectangles are in the item's coordinates, while the pointer helpers take window
    // coordinates.
    const auto at = [&](double y) { return item->mapToScene(QPointF(rod.center().x(), item->yToPixel(y))); };
    testing::hoverAt(ui, at(5));
    // 5 and 5.5 both lie in the stack item from 3 to 8, so this move must not send the same event
    // again.
    testing::moveTo(ui, at(5.5));
    auto events = testing::chartEvents(ui, "bc");
    ASSERT_FALSE(events.empty());
    // ordered_json keeps objects in insertion order and compares them that way, so the order of
    // the keys matters here as well.
    EXPECT_EQ(events.back(), (ordered_json{{"type", "PointerHoverEvent"}, {"group_index", 1},
                                           {"rod_index", 1}, {"stack_item_index", 1}}));
    for (std::size_t i = 1; i < events.size(); ++i)
        EXPECT_NE(events[i], events[i - 1]);
    testing::moveTo(ui, at(1));
    EXPECT_EQ(testing::chartEvents(ui, "bc").back()["stack_item_index"], 0);
    // Rendering first means the tooltips are read after a drawing made with the current touch.
    item->render();
    EXPECT_EQ(item->drawnTooltips().size(), 1u);

    testing::leaveWindowCorner(ui);
    events = testing::chartEvents(ui, "bc");
    EXPECT_EQ(events.back(), (ordered_json{{"type", "PointerExitEvent"}, {"group_index", nullptr},
                                           {"rod_index", nullptr}, {"stack_item_index", nullptr}}));
    item->render();
    EXPECT_TRUE(item->drawnTooltips().empty());
}

TEST(BarChart, SelectedRodsShowTooltipsOnlyWithoutInteraction)
{
    for (bool interactive : {true, false}) {
        SCOPED_TRACE(interactive);
        UiFixture ui;
        ui.loadView(barChart({{"interactive", interactive}},
                             {{ordered_json::object(),
                               {{{{"toY", 3}, {"selected", true}, {"tooltip", "5"}}},
                                {{{"toY", 4}}},
                                {{{"toY", 2}, {"selected", true}}}}}}));
        BarChartItem* item = itemOf(ui);
        item->render();
        // Nothing is touched here. An interactive chart therefore draws no tooltip, while the
        // other draws one for each of the two selected rods.
        EXPECT_EQ(item->drawnTooltips().size(), interactive ? 0u : 2u);
        // A rod's tooltip is its text as it stands; without one the value.
        EXPECT_EQ(item->data().groups[0].rods[0].tooltip->text, "5");
        EXPECT_EQ(item->data().groups[0].rods[1].tooltip->text, "4");
    }
}

TEST(BarChart, StackItemWithoutFromOrColourIsAnError)
{
    for (const char* missing : {"fromy", "color"}) {
        SCOPED_TRACE(missing);
        UiFixture ui;
        auto records = barChart(ordered_json::object(),
                                {{ordered_json::object(),
                                  {{{{"toY", 3}}, {{{"fromY", 0}, {"toY", 1}, {"color", "red"}}}}}}});
        // Keys are in wire form by now, hence "fromy" and not "fromY". The last record is the only
        // stack item.
        records.back().erase(missing);
        ui.loadView(records);
        // The error is looked up on the chart, although the bad record is two levels below it.
        EXPECT_FALSE(ui.shownError("bc").first.isEmpty());
    }
}

TEST(BarChart, UpdatesGrowTheRodsOverTheAnimation)
{
    // Declared before the fixture, so the clock is in place when the view loads and is destroyed
    // after it.
    testing::ManualClock clock;
    UiFixture ui;
    ui.loadView(barChart({{"miny", 0}, {"maxy", 10}, {"animate", 200}},
                         {{ordered_json::object(), {{{{"toY", 0}}}}}}));
    BarChartItem* item = itemOf(ui);
    ui.updateProps(ordered_json::array({{{"i", "g0r0"}, {"toy", "10"}}}));
    clock.advanceBy(ui, 0);
    clock.advanceBy(ui, 100);
    // 100 of the 200 have passed, so a rod growing from 0 to 10 should be near 5. The fixed limits
    // keep the scale still, which makes the pixel of value 5 a steady mark.
    EXPECT_NEAR(item->rodRect(0, 0)->top(), item->yToPixel(5), 3);
    // 100 + 150 = 250 is past the end of the animation, so the rod must stand at its final value.
    clock.advanceBy(ui, 150);
    EXPECT_NEAR(item->rodRect(0, 0)->top(), item->plotRect().top(), 0.01);
}

TEST(BarChart, ScreenReadersHearTheGroupsAndValues)
{
    UiFixture ui;
    ui.loadView(barChart(ordered_json::object(),
                         {{{{"x", 2020}}, {{{{"toY", 3}}}, {{{"toY", 4.5}}, {{{"fromY", 0}, {"toY", 1}, {"color", "red"}}}}}}}));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(itemOf(ui));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Chart);
    EXPECT_EQ(a->text(QAccessible::Name), "Bar chart");
    // The group is named by its x. The 1 in brackets comes from the second rod's stack item; the
    // first rod has none and gets no brackets.
    EXPECT_EQ(a->text(QAccessible::Description), "Group 2020: 3, 4.5 (1).");
}

} // namespace
} // namespace zarn
