// Screenshots of each chart kind in the light and the dark page theme, with axes, grids, titles
// and labels; the axis numbers and grid take their colours from the theme.
#include <gtest/gtest.h>

#include "chart_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::chartRecord;
using testing::seriesRecords;
using testing::UiFixture;

// The name ends up in the trace and in the screenshot's file name, so it must differ between shots
// or one picture would replace the other.
struct Shot {
    const char* name;
    Brightness brightness;
};

const Shot kShots[] = {{"light", Brightness::light}, {"dark", Brightness::dark}};

ordered_json pageIn(Brightness brightness)
{
    return {{"thememode", brightness == Brightness::dark ? "dark" : "light"}};
}

// Appends an axis `side` of `chart` with an optional title text.
void addAxis(std::vector<ordered_json>& records, const std::string& chart, const std::string& side,
             const ordered_json& attrs, const std::string& title = {})
{
    // The id is fixed by chart and side, such as "bc-axis-b". The bar chart test names that id as
    // the parent of its labels before the axis exists, so the pattern must stay in step with it.
    const std::string id = chart + "-axis-" + side;
    std::vector<std::string> children;
    if (!title.empty()) {
        children.push_back(id + "-t");
        records.push_back(chartRecord(id + "-t", "text", id, {{"value", title}, {"size", 12}}, {}, "t"));
    }
    // The chart must be the first record. Inserting right behind it keeps it at the front, so the
    // next line can add the axis to its children. The title record was appended at the end and is
    // found through its id, not its place.
    records.insert(records.begin() + 1, chartRecord(id, "axis", chart, attrs, children, side));
    records.front()["c"].push_back(id);
}

TEST(ChartScreens, LineChartInLightAndDark)
{
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        UiFixture ui(QSize(480, 300));
        std::vector<ordered_json> records = {chartRecord(
            "lc", "linechart", "v",
            {{"height", 260}, {"horizontalGridLines", "{}"}, {"verticalGridLines", "{}"},
             {"miny", 0}, {"maxy", 12}, {"interactive", false},
             {"border", R"({"b": {"c": "outlinevariant", "w": 1}, "l": {"c": "outlinevariant", "w": 1}})"}},
            {"a", "b"})};
        // The list of per-point attributes runs in step with the points and may be shorter. Its
        // sixth entry, the only filled one, selects the point (5, 9) and gives it a tooltip.
        const auto a = seriesRecords(
            "a", "lc", {{0, 3}, {1, 5}, {2, 4}, {3, 7.5}, {4, 6}, {5, 9}, {6, 8}, {7, 11}},
            {{"color", "primary"}, {"strokeWidth", 3}, {"curved", true},
             {"belowLineGradient",
              R"({"type": "linear", "begin": {"x": 0, "y": -1}, "end": {"x": 0, "y": 1},
                  "colors": ["primary,0.35", "primary,0.0"]})"},
             {"point", "true"}},
            {{}, {}, {}, {}, {}, {{"selected", true}, {"tooltip", "\"Peak 9\""}}});
        const auto b = seriesRecords("b", "lc", {{0, 1}, {1, 2}, {2, 2.5}, {3, 2}, {4, 4}, {5, 3}, {6, 5}, {7, 6}},
                                     {{"color", "tertiary"}, {"strokeWidth", 2},
                                      {"dashPattern", "[6, 4]"}});
        // The chart already names "a" and "b" as children, so their records can simply follow. The
        // axes come later and are inserted at the front, which leaves the series in order.
        records.insert(records.end(), a.begin(), a.end());
        records.insert(records.end(), b.begin(), b.end());
        addAxis(records, "lc", "l", {{"labelsSize", 30}}, "Sales");
        addAxis(records, "lc", "b", ordered_json::object(), "Month");
        ui.loadView(records, pageIn(shot.brightness));
        const QImage image = ui.screenshot(QStringLiteral("charts-line-%1").arg(shot.name));
        // Expected colours are read from the theme of the same brightness as the page, so a chart
        // that kept its light colours on a dark page would fall short of the counts.
        const ColorScheme& scheme = defaultTheme(shot.brightness)->colorScheme;
        // The numbers are written in the theme's on-surface-variant colour.
        EXPECT_GT(testing::countColor(image, QColor::fromRgba(*scheme.onSurfaceVariant), {}, 20), 10);
        // The series asks for "primary" by name, so this count shows that the name was resolved
        // against the page's theme. The threshold is low because a thin curve has many blended
        // edge pixels.
        EXPECT_GT(testing::countColor(image, QColor::fromRgba(*scheme.primary), {}, 10), 100);
    }
}

TEST(ChartScreens, BarChartInLightAndDark)
{
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        UiFixture ui(QSize(480, 300));
        std::vector<ordered_json> records = {chartRecord(
            "bc", "barchart", "v",
            {{"height", 260}, {"horizontalGridLines", "{}"}, {"maxy", 20}, {"interactive", false}},
            {})};
        const char* quarters[] = {"Q1", "Q2", "Q3", "Q4"};
        // Each row holds the plain rod, then the two parts of the stacked one. For Q1 the first
        // rod reaches 8 and the second stacks 0 to 5 and 5 to 8. The tallest value, 15, stays
        // under the chart's maximum of 20.
        const double values[][3] = {{8, 5, 3}, {12, 6, 4}, {9, 7, 6}, {15, 8, 5}};
        // Kept aside until the bottom axis they belong to has been added.
        std::vector<ordered_json> labels;
        for (int g = 0; g < 4; ++g) {
            const std::string gid = "g" + std::to_string(g);
            // The chart is reached through front() on each round because pushing records may move
            // them in memory, which would leave a stored reference dangling.
            records.front()["c"].push_back(gid);
            std::vector<std::string> rods;
            std::vector<ordered_json> rodRecords;
            for (int r = 0; r < 2; ++r) {
                const std::string rid = gid + "r" + std::to_string(r);
                rods.push_back(rid);
                ordered_json attrs = {{"width", 16}, {"toY", values[g][r]}};
                std::vector<std::string> stack;
                if (r == 1) {
                    // The second rod stacks two parts.
                    attrs["toY"] = values[g][1] + values[g][2];
                    stack = {rid + "a", rid + "b"};
                    rodRecords.push_back(chartRecord(rid + "a", "stackitem", rid,
                                                     {{"fromY", 0}, {"toY", values[g][1]}, {"color", "tertiary"}}));
                    rodRecords.push_back(chartRecord(rid + "b", "stackitem", rid,
                                                     {{"fromY", values[g][1]}, {"toY", values[g][1] + values[g][2]},
                                                      {"color", "tertiarycontainer"}}));
                }
                if (g == 3 && r == 0)
                    attrs["selected"] = true;
                // Puts the rod ahead of its own stack items, which were pushed just before. With
                // two parts it goes in two places from the end; with none, this is a plain append.
                rodRecords.insert(rodRecords.end() - stack.size(), chartRecord(rid, "rod", gid, attrs, stack));
            }
            // The group goes in before its rods, so parents precede their children in the list.
            records.push_back(chartRecord(gid, "group", "bc", {{"x", g}, {"barsSpace", 4}}, rods));
            records.insert(records.end(), rodRecords.begin(), rodRecords.end());
            const std::string lid = "lab" + std::to_string(g);
            labels.push_back(chartRecord(lid, "axislabel", "bc-axis-b", {{"value", g}}, {lid + "t"}, "l"));
            labels.push_back(chartRecord(lid + "t", "text", lid, {{"value", quarters[g]}}));
        }
        addAxis(records, "bc", "l", {{"labelsSize", 30}, {"labelsInterval", 5}});
        addAxis(records, "bc", "b", ordered_json::object(), "Quarter");
        // addAxis gives the axis its title as the only child, so the labels are added afterwards.
        // The record is looked up by id, which does not depend on where the insertions have put
        // it.
        for (ordered_json& r : records)
            if (r["i"] == "bc-axis-b")
                for (int g = 0; g < 4; ++g)
                    r["c"].push_back("lab" + std::to_string(g));
        records.insert(records.end(), labels.begin(), labels.end());
        ui.loadView(records, pageIn(shot.brightness));
        const QImage image = ui.screenshot(QStringLiteral("charts-bar-%1").arg(shot.name));
        const ColorScheme& scheme = defaultTheme(shot.brightness)->colorScheme;
        // The first rods name no colour, so this count checks the fallback to primary; the
        // tertiary one checks the lower stacked parts, which ask for theirs by name.
        EXPECT_GT(testing::countColor(image, QColor::fromRgba(*scheme.primary), {}, 10), 500);
        EXPECT_GT(testing::countColor(image, QColor::fromRgba(*scheme.tertiary), {}, 10), 300);
        // Each label's text must be shown, so none of the four may be dropped for lack of room.
        for (int g = 0; g < 4; ++g)
            EXPECT_TRUE(ui.box("lab" + std::to_string(g) + "t")->isVisible());
    }
}

TEST(ChartScreens, PieChartInLightAndDark)
{
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        UiFixture ui(QSize(480, 300));
        // The offset of -90 starts the first section at twelve o'clock. The widest section reaches
        // 50 + 70 = 120 from the centre, which fits the 130 that half the height allows.
        std::vector<ordered_json> records = {chartRecord(
            "pc", "piechart", "v", {{"height", 260}, {"centerSpaceRadius", 50}, {"sectionsSpace", 3},
                                    {"startDegreeOffset", -90}},
            {"s0", "s1", "s2", "s3"})};
        const char* titles[] = {"40%", "30%", "20%", "10%"};
        // The values add up to 100, so one unit is 3.6 degrees: 144, 108, 72 and 36 degrees in
        // turn. The second section gets a radius of 70 against 60 and so stands out by 10.
        const double values[] = {40, 30, 20, 10};
        const char* colors[] = {"primary", "tertiary", "secondary", "error"};
        for (int i = 0; i < 4; ++i) {
            ordered_json attrs = {{"value", values[i]}, {"title", titles[i]}, {"color", colors[i]},
                                  {"radius", i == 1 ? 70 : 60}};
            records.push_back(chartRecord("s" + std::to_string(i), "section", "pc", attrs));
        }
        ui.loadView(records, pageIn(shot.brightness));
        const QImage image = ui.screenshot(QStringLiteral("charts-pie-%1").arg(shot.name));
        const ColorScheme& scheme = defaultTheme(shot.brightness)->colorScheme;
        // The ring from 50 to 110 covers about 30000 square units, of which the first section has
        // 40 % and the last 10 %. The thresholds lie far below these shares to leave room for
        // titles, gaps and blended edges.
        EXPECT_GT(testing::countColor(image, QColor::fromRgba(*scheme.primary), {}, 10), 2000);
        EXPECT_GT(testing::countColor(image, QColor::fromRgba(*scheme.error), {}, 10), 300);
    }
}

} // namespace
} // namespace zarn
