// The chart records: line, grid, indicator-line and marker records with their defaults and the
// readings of bad values, point colours along a gradient, tooltip directions, and the event
// records' JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/control.h"
#include "core/decode_error.h"
#include "decode/chart_data.h"
#include "decode/chart_records.h"
#include "ui/controls/charts/chart_events.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;

// The value is the attribute's raw text, which the parsers decode themselves, so a case can hand
// them malformed JSON as well.
Control withAttr(const std::string& name, const std::string& value)
{
    Control c;
    c.id = "c";
    c.type = "data";
    c.attrs[name] = value;
    return c;
}

// Colours are packed with alpha first, so "#ff0000" reads as 0xFFFF0000. Black is what a line
// falls back to; green is what a marker takes for a colour that cannot be read.
constexpr Color kBlack = 0xFF000000;
constexpr Color kGreen = 0xFF4CAF50;

TEST(ChartRecords, LineRecords)
{
    struct Case {
        const char* text;
        std::optional<ChartLine> expected;
    };
    // A record counts as a line once it has a colour, width or dash key, even with a bad value:
    // "#zz" still yields a line, in black and 2 wide. An interval alone, an empty object or a bare
    // true yields none. Dash entries that are not whole numbers are dropped one by one, so [3,
    // 1.5, "x", 2] becomes {3, 2}.
    const std::vector<Case> cases = {
        {R"({"color": "#ff0000", "width": 3, "dash_pattern": [4, 2]})",
         ChartLine{0xFFFF0000, 3, {4, 2}}},
        {R"({"width": 1})", ChartLine{kBlack, 1, {}}},
        {R"({"color": "#zz"})", ChartLine{kBlack, 2, {}}},
        {R"({"dash_pattern": [3, 1.5, "x", 2]})", ChartLine{kBlack, 2, {3, 2}}},
        {R"({"interval": 5})", std::nullopt},
        {"{}", std::nullopt},
        {"true", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseFlLine(nullptr, withAttr("l", c.text), "l"), c.expected);
    }
    // Text that is not JSON throws, while valid JSON that describes no line gives an empty result.
    EXPECT_THROW(parseFlLine(nullptr, withAttr("l", "{\"color\":"), "l"), DecodeError);
}

TEST(ChartRecords, GridDirectionsShowWhenTheirAttributeIs)
{
    // An interval without line keys is enough to switch the direction on.
    Control c = withAttr("horizontalgridlines", R"({"interval": 2.5})");
    ChartGridData grid = parseChartGridData(nullptr, c);
    ASSERT_TRUE(grid.horizontal);
    EXPECT_FALSE(grid.vertical);
    EXPECT_EQ(grid.horizontal->interval, 2.5);
    // No line keys: the chart's own grid line.
    EXPECT_FALSE(grid.horizontal->line);

    // The horizontal attribute stays set, so this adds a second direction. The negative interval
    // is dropped by itself and leaves the line's colour and default width of 2 intact.
    c.attrs["verticalgridlines"] = R"({"color": "#0000ff", "interval": -1})";
    grid = parseChartGridData(nullptr, c);
    ASSERT_TRUE(grid.vertical);
    EXPECT_EQ(grid.vertical->line, (ChartLine{0xFF0000FF, 2, {}}));
    EXPECT_FALSE(grid.vertical->interval);

    // A control with neither attribute shows no grid.
    EXPECT_FALSE(parseChartGridData(nullptr, Control{}).show());
}

TEST(ChartRecords, IndicatorLines)
{
    struct Case {
        const char* text;
        std::optional<ChartIndicatorLine> expected;
    };
    // An explicit false gives a line of width 0, which differs from the empty result for a value
    // of the wrong kind such as 12. A bare true means width 3, whereas an object without a width
    // gets 2. An unset colour stays empty here instead of turning black, leaving the choice to
    // whoever draws it.
    const std::vector<Case> cases = {
        {"false", ChartIndicatorLine{std::nullopt, 0, {}}},
        {"true", ChartIndicatorLine{std::nullopt, 3, {}}},
        {R"({"width": 1, "dash_pattern": [2, 2]})", ChartIndicatorLine{std::nullopt, 1, {2, 2}}},
        {R"({"color": "#00ff00"})", ChartIndicatorLine{0xFF00FF00, 2, {}}},
        {"12", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseSelectedFlLine(nullptr, withAttr("l", c.text), "l"), c.expected);
    }
}

TEST(ChartRecords, MarkerRecords)
{
    struct Case {
        const char* text;
        bool selected;
        std::optional<ChartDotPainter> expected;
    };
    using S = ChartDotShape;
    // The painter's fields read shape, colour, size, stroke colour, stroke width. For a bare true
    // the selected reading doubles the plain one: 8 and 2 against 4 and 1. An absent colour stays
    // empty, but one that cannot be read becomes green. An object needs a known "type": without
    // one, or with "star", there is no painter at all.
    const std::vector<Case> cases = {
        {"true", false, ChartDotPainter{S::circle, std::nullopt, 4, std::nullopt, 1}},
        {"true", true, ChartDotPainter{S::circle, std::nullopt, 8, std::nullopt, 2}},
        {"false", true, ChartDotPainter{S::circle, std::nullopt, 0, std::nullopt, 0}},
        {R"({"type": "circle", "radius": 6, "stroke_color": "#0000ff"})", false,
         ChartDotPainter{S::circle, std::nullopt, 6, 0xFF0000FF, 1}},
        {R"({"type": "circle", "color": "#nothex", "stroke_color": "#nothex"})", false,
         ChartDotPainter{S::circle, kGreen, 4, kGreen, 1}},
        {R"({"type": "square", "size": 5, "stroke_width": 0})", false,
         ChartDotPainter{S::square, std::nullopt, 5, std::nullopt, 0}},
        {R"({"type": "cross", "color": "#ff0000"})", false,
         ChartDotPainter{S::cross, 0xFFFF0000, 8, std::nullopt, 2}},
        {R"({"type": "star"})", false, std::nullopt},
        {R"({"radius": 3})", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Control control = withAttr("p", c.text);
        // The two parsers differ in their defaults, so each case says which one it is for.
        EXPECT_EQ(c.selected ? parseChartSelectedDotPainter(nullptr, control, "p")
                             : parseChartDotPainter(nullptr, control, "p"),
                  c.expected);
    }
}

TEST(ChartRecords, PointColoursFollowTheSeriesGradient)
{
    Gradient linear;
    linear.colors = {0xFF000000, 0xFFFFFFFF};
    // Copied after the colours are set, so the two gradients differ in kind alone.
    Gradient radial = linear;
    radial.kind = GradientKind::radial;
    // The last argument is a percentage along the gradient; without a gradient the series colour
    // is returned as it is.
    EXPECT_EQ(defaultGetPointColor(std::nullopt, 0xFF123456, 50), 0xFF123456u);
    EXPECT_EQ(defaultGetPointColor(linear, 0xFF123456, 0), 0xFF000000u);
    EXPECT_EQ(defaultGetPointColor(linear, 0xFF123456, 100), 0xFFFFFFFFu);
    // Half way between 0 and 255 is 127.5, which rounds up to 0x80 in each channel. The radial
    // gradient on the next line does not blend at all and gives its first colour.
    EXPECT_EQ(defaultGetPointColor(linear, 0xFF123456, 50), 0xFF808080u);
    EXPECT_EQ(defaultGetPointColor(radial, 0xFF123456, 50), 0xFF000000u);
    // The stroke is the point's colour darkened to 60 %: 255 * 0.6 = 153, or 0x99, with alpha left
    // at full.
    EXPECT_EQ(defaultGetDotStrokeColor(std::nullopt, 0xFFFF0000, 0), 0xFF990000u);
}

TEST(ChartRecords, TooltipDirections)
{
    // Letter case is ignored. A word that names no direction gives an empty result, and a missing
    // value gives the default passed in.
    EXPECT_EQ(parseTooltipDirection("AUTO"), ChartTooltipDirection::automatic);
    EXPECT_EQ(parseTooltipDirection("Top"), ChartTooltipDirection::top);
    EXPECT_EQ(parseTooltipDirection("bottom"), ChartTooltipDirection::bottom);
    EXPECT_EQ(parseTooltipDirection("left"), std::nullopt);
    EXPECT_EQ(parseTooltipDirection(std::nullopt, ChartTooltipDirection::top),
              ChartTooltipDirection::top);
}

TEST(ChartRecords, NumbersAsChartsWriteThem)
{
    // Whole numbers carry no ".0", and others are written with as many digits as it takes to read
    // the same double back, so 0.1 + 0.2 shows its rounding error.
    EXPECT_EQ(chartNumberText(5), "5");
    EXPECT_EQ(chartNumberText(2.5), "2.5");
    EXPECT_EQ(chartNumberText(-0.125), "-0.125");
    EXPECT_EQ(chartNumberText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(chartNumberText(std::nan("")), "NaN");
}

TEST(ChartRecords, EventRecordsAsJson)
{
    // Both sides are parsed before comparing, so spacing and forms such as 20 against 20.0 do not
    // matter, but the order of the keys does.
    EXPECT_EQ(ordered_json::parse(LineChartEventData{"TapUpEvent", {{0, 2}, {1, 0}}}.toJson()),
              ordered_json::parse(R"({"type": "TapUpEvent", "spots": [
                  {"bar_index": 0, "spot_index": 2}, {"bar_index": 1, "spot_index": 0}]})"));
    // Empty indices are written as null and not left out, so the record keeps the same keys for
    // each event.
    EXPECT_EQ(ordered_json::parse(BarChartEventData{"PointerExitEvent", {}, {}, {}}.toJson()),
              ordered_json::parse(R"({"type": "PointerExitEvent", "group_index": null,
                  "rod_index": null, "stack_item_index": null})"));
    EXPECT_EQ(ordered_json::parse(PieChartEventData{"tapDown", 1, 10.5, 20}.toJson()),
              ordered_json::parse(
                  R"({"type": "tapDown", "section_index": 1, "lx": 10.5, "ly": 20})"));
    // The same touch is spelled with a small first letter for pie charts and a capital for axis
    // charts; the two tables must not be mixed up.
    EXPECT_EQ(pieChartTouchName(ChartTouchKind::longPressMoveUpdate), "longPressMoveUpdate");
    EXPECT_EQ(axisChartTouchName(ChartTouchKind::longPressMoveUpdate), "LongPressMoveUpdate");
    // A value outside the enumeration must still give a name.
    EXPECT_EQ(pieChartTouchName(ChartTouchKind(99)), "undefined");
}

} // namespace
} // namespace zarn
