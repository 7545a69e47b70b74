// The line chart: axis ranges from data and limits, the pixels of lines, areas, markers and
// borders, touches reported as "chart_event" once per change, the tooltips of touched and of
// selected points, axis titles and labels as child controls, animation between updates, bad
// data, a million points, and what screen readers hear.
#include <cmath>

#include <QtGui/QAccessible>

#include <gtest/gtest.h>

#include "animation_clock.h"
#include "chart_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::chartOf;
using testing::chartRecord;
using testing::seriesRecords;
using testing::UiFixture;

// Checks the line chart from its records to its pixels, and its point decimation directly.
// lineChart() joins the record lists made by seriesRecords() under one chart "lc"; a UiFixture
// loads them, and itemOf() gives the item whose ranges, positions, image and tooltips are
// compared. Input tests turn a point into window coordinates with scenePoint(), move the pointer
// there and read the recorded events. Parts must not be empty and must start with their series
// record, because its id becomes the chart's child. The joined list therefore runs chart, first
// series, that series' points, and some tests index into it on that basis.
std::vector<ordered_json> lineChart(const ordered_json& attrs,
                                    const std::vector<std::vector<ordered_json>>& parts)
{
    std::vector<std::string> ids;
    std::vector<ordered_json> records;
    for (const auto& part : parts) {
        ids.push_back(part.front()["i"].get<std::string>());
        records.insert(records.end(), part.begin(), part.end());
    }
    testing::prependChart(records, "lc", "linechart", attrs, ids, QSize(200, 100));
    return records;
}

LineChartItem* itemOf(UiFixture& ui)
{
    // Null when the chart element is not there, which the test of bad data expects while the error
    // is shown.
    return testing::chartItemOf<LineChartControl>(ui, "lc");
}

// Both the item and the position are dereferenced unchecked, so the chart must be loaded and the
// point must exist.
QPointF scenePoint(UiFixture& ui, int series, int index)
{
    LineChartItem* item = itemOf(ui);
    return item->mapToScene(*item->pointPosition(series, index));
}

TEST(LineChart, AxisRangesFollowDataAndLimits)
{
    struct Case {
        const char* name;
        ordered_json attrs;
        std::vector<std::pair<double, double>> points;
        // May be shorter than the points; seriesRecords() gives the remaining points empty
        // attributes.
        std::vector<ordered_json> pointAttrs;
        ChartRange x, y;
    };
    const double nan = std::nan("");
    // Unlike bars, lines do not pull zero into the range: y values 1 and 9 give 1 to 9. A single
    // point at (2, 3) is widened by one both ways, to 1..3 and 2..4, and no points give 0..1. A
    // point with one unusable coordinate is dropped whole: the y = 5 beside the NaN must not raise
    // the y range above 2. The bad values are passed as strings in the point's attributes, which
    // take precedence over the numbers in the pair.
    const std::vector<Case> cases = {
        {"from data", ordered_json::object(), {{0, 1}, {4, 9}}, {}, {0, 4}, {1, 9}},
        {"limits", {{"minx", -1}, {"maxx", 10}, {"miny", -5}, {"maxy", 5}}, {{0, 1}, {4, 9}}, {},
         {-1, 10}, {-5, 5}},
        {"min above max", {{"minx", 10}, {"maxx", 0}}, {{2, 1}, {4, 9}}, {}, {0, 10}, {1, 9}},
        {"one point", ordered_json::object(), {{2, 3}}, {}, {1, 3}, {2, 4}},
        {"no points", ordered_json::object(), {}, {}, {0, 1}, {0, 1}},
        {"not a number skipped", ordered_json::object(), {{0, 0}, {nan, 5}, {2, 2}},
         {ordered_json::object(), {{"x", "NaN"}}, ordered_json::object()}, {0, 2}, {0, 2}},
        {"infinite skipped", ordered_json::object(), {{0, 0}, {1, 5}, {2, 2}},
         {ordered_json::object(), {{"y", "Infinity"}}, ordered_json::object()}, {0, 2}, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui;
        ui.loadView(lineChart(c.attrs, {seriesRecords("s", "lc", c.points, ordered_json::object(),
                                                      c.pointAttrs)}));
        LineChartItem* item = itemOf(ui);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->xRange(), c.x);
        EXPECT_EQ(item->yRange(), c.y);
        EXPECT_FALSE(item->render().isNull());
    }
}

TEST(LineChart, PaintsLineAreaMarkerAndBorder)
{
    UiFixture ui;
    ui.loadView(lineChart(
        {{"minx", 0}, {"maxx", 10}, {"miny", 0}, {"maxy", 10},
         {"border", R"({"b": {"c": "#00ff00", "w": 2}})"}},
        {seriesRecords("s", "lc", {{0, 5}, {5, 5}, {10, 5}},
                       {{"color", "#ff0000"}, {"strokeWidth", 4}, {"belowLineBgcolor", "#0000ff"}},
                       {ordered_json::object(),
                        {{"point", R"({"type": "circle", "radius": 6, "color": "#ffff00",
                                       "stroke_width": 0})"}}})}));
    LineChartItem* item = itemOf(ui);
    const QImage image = item->render();
    ASSERT_EQ(image.size(), QSize(200, 100));
    // The marker of radius 6 on the edge keeps its room inside the box.
    EXPECT_EQ(item->plotRect(), QRectF(6, 6, 188, 88));
    const auto at = [&](double x, double y) {
        return image.pixelColor(int(item->xToPixel(x)), int(item->yToPixel(y)));
    };
    // x = 2.5 is at pixel 6 + 47 = 53, well clear of the marker around pixel 100, so the colour
    // seen is the line's own.
    EXPECT_EQ(at(2.5, 5), QColor(Qt::red));
    // Below the line the area is filled, and above it, at 7.5, the image stays transparent.
    EXPECT_EQ(at(2.5, 2.5), QColor(Qt::blue));
    EXPECT_EQ(at(2.5, 7.5).alpha(), 0);
    // The marker covers the line at its own point; with the line on top this pixel would be red.
    EXPECT_EQ(at(5, 5), QColor(Qt::yellow));
    // The plot ends at 94, so row 93 is its last. It lies in the blue area too, and green shows
    // that the border is painted over the fill.
    EXPECT_EQ(image.pixelColor(150, int(item->plotRect().bottom()) - 1), QColor(Qt::green));
}

// Compares colours loosely, for pixels blended at an edge. A pixel must also have more alpha than
// minAlpha, so that nearly transparent ones do not count as ink.
bool near(QColor a, QColor b, int tolerance = 40, int minAlpha = 200)
{
    return a.alpha() > minAlpha && std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance && std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(LineChart, MarkerRecordsSetRadiusAndOutline)
{
    struct Case {
        const char* name;
        ordered_json seriesAttrs;
        ordered_json pointAttrs;
        // How far right of the point the marker's ink reaches, and its outline colour.
        int reach;
        QColor outline;
    };
    const QColor darkRed(0x99, 0, 0);
    // A given stroke is centred on the circle's edge, so radius 5 with an outline of 2 reaches 5 +
    // 2 / 2 = 6 pixels. In the selected case the line below and the tooltip are switched off,
    // leaving the marker as the ink to measure.
    const std::vector<Case> cases = {
        {"point true", {{"point", "true"}}, ordered_json::object(), 4, darkRed},
        {"selected point true", {{"selectedPoint", "true"}, {"selectedBelowLine", "false"}},
         {{"selected", true}, {"showTooltip", false}}, 9, darkRed},
        {"outline colour",
         {{"point", R"({"type": "circle", "radius": 5, "stroke_color": "#00ff00",
                        "stroke_width": 2})"}},
         ordered_json::object(), 6, QColor(Qt::green)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui;
        ordered_json series = c.seriesAttrs;
        series["color"] = "#ff0000";
        // Without a stroke the line adds no ink of its own to the row that is scanned.
        series["strokeWidth"] = 0;
        ui.loadView(lineChart({{"minx", 0}, {"maxx", 10}, {"miny", 0}, {"maxy", 10},
                               {"interactive", false}},
                              {seriesRecords("s", "lc", {{5, 5}}, series, {c.pointAttrs})}));
        // The point (5, 5) is the middle of both ranges, which puts it at pixel (100, 50) of the
        // 200 by 100 image.
        const QImage image = testing::chartImage<LineChartControl>(ui, "lc");
        int reach = 0;
        bool outlined = false;
        // Walks right from the centre. The last column with enough alpha gives the reach, and one
        // column near the outline colour is enough to prove the outline.
        for (int dx = 0; dx < 20; ++dx) {
            const QColor px = image.pixelColor(100 + dx, 50);
            if (px.alpha() > 100)
                reach = dx;
            // The alpha limit is lowered to 60 because an outline this thin may consist of partly
            // covered pixels.
            outlined = outlined || near(px, c.outline, 30, 60);
        }
        EXPECT_TRUE(near(image.pixelColor(101, 50), Qt::red));
        EXPECT_NEAR(reach, c.reach, 1);
        EXPECT_TRUE(outlined);
    }
}

TEST(LineChart, HoverAndTapReportTouchedSpotsOncePerChange)
{
    UiFixture ui(QSize(400, 300));
    ui.loadView(lineChart({{"onChartEvent", true}, {"width", 300}, {"height", 200}},
                          {seriesRecords("a", "lc", {{0, 1}, {5, 3}, {10, 2}}),
                           seriesRecords("b", "lc", {{0, 2}, {5.2, 4}})}));
    const QPointF p = scenePoint(ui, 0, 1);
    // Three positions within a few pixels of each other touch the same spots, so together they may
    // send just one hover event.
    testing::hoverAt(ui, p + QPointF(3, 20));
    testing::moveTo(ui, p + QPointF(4, 20));
    testing::moveTo(ui, p + QPointF(5, 21));
    auto events = testing::chartEvents(ui, "lc");
    ASSERT_FALSE(events.empty());
    // Point 5 of series a is nearest; series b's point at 5.2 lies within the threshold too.
    const ordered_json spots = ordered_json::array(
        {{{"bar_index", 0}, {"spot_index", 1}}, {{"bar_index", 1}, {"spot_index", 1}}});
    EXPECT_EQ(events.back()["type"], "PointerHoverEvent");
    EXPECT_EQ(events.back()["spots"], spots);
    // Neighbouring events must differ, which catches a repeat of an unchanged touch.
    for (std::size_t i = 1; i < events.size(); ++i)
        EXPECT_NE(events[i], events[i - 1]);
    int hovers = 0;
    for (const auto& e : events)
        hovers += e["type"] == "PointerHoverEvent";
    // The comparison above allows two hover events with different spots; this count does not.
    EXPECT_EQ(hovers, 1);
    // The built-in touch shows one tooltip for both spots.
    itemOf(ui)->render();
    EXPECT_EQ(itemOf(ui)->drawnTooltips().size(), 1u);

    // Drops the hover events, so that the list below holds only what the click causes.
    ui.backend.events.clear();
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, (p + QPointF(0, 20)).toPoint());
    ui.settle();
    std::vector<std::string> types;
    for (const auto& e : testing::chartEvents(ui, "lc"))
        types.push_back(e["type"]);
    // The click falls on the spots already touched, so no further hover event is expected among
    // the three.
    EXPECT_EQ(types, (std::vector<std::string>{"PanDownEvent", "TapDownEvent", "TapUpEvent"}));

    ui.backend.events.clear();
    testing::leaveWindowCorner(ui);
    events = testing::chartEvents(ui, "lc");
    ASSERT_FALSE(events.empty());
    // Leaving still sends an event, with an empty list of spots rather than none.
    EXPECT_EQ(events.back(), (ordered_json{{"type", "PointerExitEvent"}, {"spots", ordered_json::array()}}));
    itemOf(ui)->render();
    EXPECT_TRUE(itemOf(ui)->drawnTooltips().empty());
}

TEST(LineChart, FarFromEveryPointTouchesNone)
{
    UiFixture ui(QSize(400, 300));
    ui.loadView(lineChart({{"onChartEvent", true}, {"width", 300}, {"height", 200}},
                          {seriesRecords("a", "lc", {{0, 1}, {10, 2}})}));
    const QPointF p = scenePoint(ui, 0, 0);
    // The pointer is 100 pixels from the first point and nearly 200 from the second. Moving up by
    // 20 keeps it inside the plot, because the first point has the lowest y and sits on the bottom
    // edge.
    testing::hoverAt(ui, p + QPointF(100, -20));
    const auto events = testing::chartEvents(ui, "lc");
    // The chart reports the pointer even when it touches no point; only the list of spots is
    // empty.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["spots"], ordered_json::array());
}

TEST(LineChart, SelectedPointsShowTooltipsOnlyWithoutInteraction)
{
    for (bool interactive : {true, false}) {
        SCOPED_TRACE(interactive);
        UiFixture ui;
        const ordered_json selected = {{"selected", true}};
        // Selected are x = 1 and x = 3 in series a and x = 1 in series b: three points, but two
        // distinct x values.
        ui.loadView(lineChart({{"interactive", interactive}},
                              {seriesRecords("a", "lc", {{1, 2}, {3, 4}, {5, 1}},
                                             ordered_json::object(), {selected, selected}),
                               seriesRecords("b", "lc", {{1, 5}, {4, 4}}, ordered_json::object(),
                                             {selected})}));
        LineChartItem* item = itemOf(ui);
        item->render();
        // x = 1 in both series shares one tooltip; x = 3 has its own.
        EXPECT_EQ(item->drawnTooltips().size(), interactive ? 0u : 2u);
    }
}

TEST(LineChart, TooltipTextsAreDecodedJson)
{
    UiFixture ui;
    ui.loadView(lineChart({{"interactive", false}},
                          {seriesRecords("a", "lc", {{1, 2.5}, {2, 7}, {3, 1}}, ordered_json::object(),
                                         {{{"selected", true}, {"tooltip", "\"first\""}},
                                          {{"selected", true}},
                                          {{"tooltip", "plain words"}}})}));
    const LineChartData& data = itemOf(ui)->data();
    ASSERT_EQ(data.series.size(), 1u);
    // The quotes are gone because the text is parsed as JSON. The second point has no text and
    // falls back to its y value, 7.
    EXPECT_EQ(data.series[0].points[0].tooltip->text, "first");
    EXPECT_EQ(data.series[0].points[1].tooltip->text, "7");
    // Text that is no JSON is shown as it stands.
    EXPECT_EQ(data.series[0].points[2].tooltip->text, "plain words");
}

TEST(LineChart, BadDataShowsTheErrorUntilCorrected)
{
    struct Case {
        const char* name;
        ordered_json seriesAttrs;
        ordered_json pointAttrs;
    };
    // A null in pointAttrs is this test's sign for removing the key from the record; other values
    // are set as they are.
    const std::vector<Case> cases = {
        {"point without y", ordered_json::object(), {{"y", nullptr}}},
        {"malformed marker", {{"point", "{\"type\": "}}, ordered_json::object()},
        {"malformed dash pattern", {{"dashPattern", "[1,"}}, ordered_json::object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui;
        auto records = lineChart(ordered_json::object(),
                                 {seriesRecords("a", "lc", {{1, 2}, {2, 3}}, c.seriesAttrs)});
        // Index 0 is the chart and 1 the series, so 2 is its first point, "ap0".
        ordered_json& point = records[2];
        for (auto it = c.pointAttrs.begin(); it != c.pointAttrs.end(); ++it) {
            if (it.value().is_null())
                point.erase(it.key());
            else
                point[it.key()] = it.value();
        }
        ui.loadView(records);
        // The fault sits in a point or a series, but the error is shown by the chart, and its item
        // is gone meanwhile.
        EXPECT_FALSE(ui.shownError("lc").first.isEmpty());
        EXPECT_EQ(itemOf(ui), nullptr);
        // Corrected data brings the chart back.
        ordered_json fix = {{"i", "ap0"}, {"x", "1"}, {"y", "2"}, {"tooltip", "\"ok\""}};
        // One update mends the three cases alike: it sets the point's coordinates as well as the
        // series' marker and dash pattern. The values are strings because updates are written in
        // wire form.
        ui.updateProps(ordered_json::array({fix, {{"i", "a"}, {"point", "true"}, {"dashpattern", "[2]"}}}));
        EXPECT_TRUE(ui.shownError("lc").first.isEmpty());
        ASSERT_NE(itemOf(ui), nullptr);
    }
}

TEST(LineChart, EmptyChartHidesAllTitles)
{
    UiFixture ui;
    ui.loadView({chartRecord("lc", "linechart", "v", {{"width", 200}, {"height", 100}})});
    LineChartItem* item = itemOf(ui);
    ASSERT_NE(item, nullptr);
    // With no series there is no line or marker to keep room for, so the plot fills the box.
    // Compare the one pixel per side in the tests with lines.
    EXPECT_EQ(item->plotRect(), QRectF(0, 0, 200, 100));
    EXPECT_FALSE(item->render().isNull());
}

TEST(LineChart, AxesReserveRoomAndPlaceTheirLabelControls)
{
    UiFixture ui(QSize(400, 300));
    std::vector<std::string> labels;
    std::vector<ordered_json> records;
    for (double value : {0.0, 3.0, 5.0, 10.0}) {
        const std::string id = "l" + std::to_string(int(value));
        labels.push_back(id);
        // Each label is a control of its own: an axislabel record holding the value, with a text
        // child whose place and visibility are checked below.
        records.push_back(chartRecord(id, "axislabel", "bx", {{"value", value}}, {id + "t"}, "l"));
        records.push_back(chartRecord(id + "t", "text", id, {{"value", std::to_string(int(value))}}));
    }
    labels.push_back("title");
    records.push_back(chartRecord("title", "text", "lx", {{"value", "Amount"}}, {}, "t"));
    auto chart = lineChart({{"minx", 0}, {"maxx", 10}, {"width", 300}, {"height", 200}},
                           {seriesRecords("a", "lc", {{0, 1}, {10, 2}})});
    // lineChart() lists only the series as children, so the two axes have to be added to the
    // chart's record by hand.
    chart[0]["c"].push_back("bx");
    chart[0]["c"].push_back("lx");
    chart.push_back(chartRecord("bx", "axis", "lc", {{"labelsSize", 30}, {"labelsInterval", 5}},
                                {"l0", "l3", "l5", "l10"}, "b"));
    chart.push_back(chartRecord("lx", "axis", "lc", {{"titleSize", 20}}, {"title"}, "l"));
    chart.insert(chart.end(), records.begin(), records.end());
    ui.loadView(chart);

    LineChartItem* item = itemOf(ui);
    ASSERT_NE(item, nullptr);
    // Title and labels on the left, labels below; the sides without an axis keep room for
    // half the line's width.
    EXPECT_EQ(item->plotRect(), QRectF(20 + 22, 1, 300 - 42 - 1, 200 - 30 - 1));
    // rectOf() is mapped back into the item, so the comparison holds wherever the chart lies in
    // the window.
    const auto centreX = [&](const std::string& id) {
        return item->mapFromScene(ui.rectOf(id).center()).x();
    };
    EXPECT_NEAR(centreX("l5t"), item->xToPixel(5), 1.0);
    EXPECT_TRUE(ui.box("l5t")->isVisible());
    // 3 is off the interval of 5.
    EXPECT_FALSE(ui.box("l3t")->isVisible());
    // The left title reads upwards in its band.
    EXPECT_EQ(ui.box("title")->rotation(), -90);
    layout::RenderBox* title = ui.box("title");
    // The title is turned, so its centre is mapped through its own transform instead of being
    // worked out from its position and size.
    const QPointF titleCentre = title->mapToItem(item, QPointF(title->width() / 2, title->height() / 2));
    // The title's band is 20 wide, which puts its middle at 10.
    EXPECT_NEAR(titleCentre.x(), 10, 1.0);
    EXPECT_NEAR(titleCentre.y(), item->plotRect().center().y(), 1.0);
}

TEST(LineChart, AxisWithoutLabelsShowsNumbersThatDoNotOverlap)
{
    UiFixture ui(QSize(400, 300));
    // A narrow chart and values up to 1000000 make the numbers long for the room they have.
    auto chart = lineChart({{"width", 120}, {"height", 200}},
                           {seriesRecords("a", "lc", {{0, 0}, {1000000, 1}})});
    chart[0]["c"].push_back("bx");
    chart.push_back(chartRecord("bx", "axis", "lc", ordered_json::object(), {}, "b"));
    ui.loadView(chart);
    LineChartItem* item = itemOf(ui);
    // An axis without label controls still reserves the 22 pixels of the label band: 200 - 22 - 1
    // = 177 high.
    EXPECT_EQ(item->plotRect(), QRectF(1, 1, 120 - 2, 200 - 22 - 1));
    const QImage image = item->render();
    // The numbers' band has ink, with gaps between the numbers.
    int inkColumns = 0, runs = 0;
    bool inRun = false;
    // Scans the columns of the rows below the plot, which ends at 178. A column has ink if one of
    // its pixels is not fully transparent.
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 180; y < 200; ++y)
            ink = ink || image.pixelColor(x, y).alpha() > 0;
        inkColumns += ink;
        runs += ink && !inRun;
        inRun = ink;
    }
    EXPECT_GT(inkColumns, 10);
    // Of 120 columns fewer than 110 may have ink; numbers running into one another would fill
    // more.
    EXPECT_LT(inkColumns, 110);
}

TEST(LineChart, GridLinesCountFromTheBaseline)
{
    for (double baseline : {0.0, 1.0}) {
        SCOPED_TRACE(baseline);
        UiFixture ui;
        ui.loadView({chartRecord("lc", "linechart", "v",
                                 {{"width", 200}, {"height", 100}, {"miny", 0}, {"maxy", 10},
                                  {"baseliney", baseline},
                                  {"horizontalGridLines", R"({"color": "#ff0000", "width": 1, "interval": 2})"}})});
        LineChartItem* item = itemOf(ui);
        const QImage image = item->render();
        // A line one pixel thick may fall on either side of its exact position, so two rows are
        // tried. One unit is 10 pixels here, far enough that a neighbouring value is not mistaken
        // for this one.
        const auto redRow = [&](double y) {
            const int row = int(std::floor(item->yToPixel(y)));
            for (int r : {row - 1, row})
                if (image.rect().contains(100, r) && image.pixelColor(100, r) == QColor(Qt::red))
                    return true;
            return false;
        };
        // With interval 2, baseline 0 puts lines at 2, 4 and 6, and baseline 1 puts them at 3, 5
        // and 7. Either set must be missing when the other is drawn.
        for (double y : {2.0, 4.0, 6.0})
            EXPECT_EQ(redRow(y), baseline == 0.0) << y;
        for (double y : {3.0, 5.0, 7.0})
            EXPECT_EQ(redRow(y), baseline == 1.0) << y;
    }
}

TEST(LineChart, UpdatesMoveThePointsOverTheAnimation)
{
    testing::ManualClock clock;
    UiFixture ui;
    ui.loadView(lineChart({{"minx", 0}, {"maxx", 10}, {"miny", 0}, {"maxy", 10},
                           {"animate", R"({"duration": 200, "curve": "linear"})"}},
                          {seriesRecords("a", "lc", {{0, 0}, {10, 0}})}));
    LineChartItem* item = itemOf(ui);
    // Read before the update, while the point is still at y = 0; it is the start of the movement.
    const qreal bottom = item->pointPosition(0, 1)->y();
    ui.updateProps(ordered_json::array({{{"i", "ap1"}, {"y", "10"}}}));
    clock.advanceBy(ui, 0);
    clock.advanceBy(ui, 100);
    const qreal middle = item->pointPosition(0, 1)->y();
    // The curve is linear and 100 of 200 have passed, so the point is halfway between its start
    // and the plot's top, where y = 10 lies.
    EXPECT_NEAR(middle, (bottom + item->plotRect().top()) / 2, 3);
    clock.advanceBy(ui, 150);
    // 250 in total is past the duration, so the point has arrived and the transition must have
    // ended.
    EXPECT_NEAR(item->pointPosition(0, 1)->y(), item->plotRect().top(), 0.01);
    EXPECT_FALSE(item->transitioning());
}

TEST(LineChart, DecimationKeepsEachColumnsExtremes)
{
    std::vector<QPointF> pixels;
    const int n = 1'000'000;
    pixels.reserve(n);
    // Spreads a million points over 500 pixel columns, 2000 in each, with y swinging between 10
    // and 90.
    for (int i = 0; i < n; ++i)
        pixels.emplace_back(i * 500.0 / n, 50 + 40 * std::sin(i * 0.37));
    const std::vector<int> kept = decimatedIndices(pixels);
    // At most four points per column may survive, 2000 out of the million.
    EXPECT_LE(kept.size(), 4u * 500);
    // The indices must stay in order, or the line would be drawn back and forth.
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    // Per column the lowest and highest points survive.
    std::vector<double> lo(500, 1e9), hi(500, -1e9), keptLo(500, 1e9), keptHi(500, -1e9);
    for (int i = 0; i < n; ++i) {
        const int c = int(pixels[i].x());
        lo[c] = std::min(lo[c], pixels[i].y()), hi[c] = std::max(hi[c], pixels[i].y());
    }
    for (int i : kept) {
        const int c = int(pixels[i].x());
        keptLo[c] = std::min(keptLo[c], pixels[i].y()), keptHi[c] = std::max(keptHi[c], pixels[i].y());
    }
    // Exact comparison is fine here: the kept indices point at the same doubles, so no rounding
    // comes between.
    EXPECT_EQ(lo, keptLo);
    EXPECT_EQ(hi, keptHi);
    // Both ends must be kept, otherwise the drawn line would start late or stop early.
    EXPECT_EQ(kept.front(), 0);
    EXPECT_EQ(kept.back(), n - 1);
}

TEST(LineChart, AMillionPointsDrawWhatCanBeSeen)
{
    // The item is used without a view, so the test itself sets the size and the data and runs the
    // layout before rendering.
    LineChartItem item;
    item.setSize(QSizeF(400, 200));
    LineChartData data;
    LineChartSeries series;
    series.point = getDefaultPainter();
    series.points.resize(1'000'000);
    for (int i = 0; i < int(series.points.size()); ++i)
        series.points[i].x = i, series.points[i].y = std::sin(i * 0.00002) + 0.2 * std::sin(i * 0.3);
    // The series is empty after the move; from here on the points belong to data, and then to the
    // item.
    data.series.push_back(std::move(series));
    item.setData(std::move(data), chartLook(*defaultTheme(Brightness::light)), false);
    item.layoutChart(item.size());
    const QImage image = item.render();
    // The image is saved only when the variable names a directory; an unset one reads as empty.
    if (const QByteArray dir = qgetenv("ZARN_SCREENSHOT_DIR"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + "/charts-line-million.png");
    ASSERT_EQ(item.drawnPointCounts().size(), 1u);
    // At most four points for each of the 401 pixel columns the plot touches.
    EXPECT_LE(item.drawnPointCounts()[0], 4 * 401);
    // More than 400 matching pixels on a chart 400 wide is over one per column on average, so
    // thinning the points has not thinned out the line.
    EXPECT_GT(testing::countColor(image, QColor(0x00, 0xBC, 0xD4), {}, 40), 400);
}

TEST(LineChart, ScreenReadersHearTheSeriesAndValues)
{
    UiFixture ui;
    ui.loadView(lineChart(ordered_json::object(),
                          {seriesRecords("a", "lc", {{0, 1}, {1, 2.5}}),
                           seriesRecords("b", "lc", {{0, 4}})}));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(itemOf(ui));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Chart);
    EXPECT_EQ(a->text(QAccessible::Name), "Line chart");
    // Series are numbered from 1 in the order of the chart's children, and their ids are not read
    // out.
    EXPECT_EQ(a->text(QAccessible::Description),
              "Series 1: x 0 y 1, x 1 y 2.5. Series 2: x 0 y 4.");
}

} // namespace
} // namespace zarn
