#pragma once
// The data of the line, bar and pie charts, read from the chart's control tree: axes with their
// titles and labels (child controls the chart mounts), series of points, groups of rods with
// their stack items, pie sections with their badges. Plain values; the charts draw them.

#include <optional>
#include <string>
#include <vector>

#include "core/colors.h"
#include "decode/animations.h"
#include "decode/borders.h"
#include "decode/chart_records.h"
#include "decode/edge_insets.h"
#include "decode/gradients.h"
#include "decode/shadows.h"
#include "decode/text_style.h"

namespace zarn {

class Control;
struct ControlTreeViewModel;

struct ChartAxisLabel {
    double value = 0;
    // The label's content control.
    std::string contentId;
    bool operator==(const ChartAxisLabel&) const = default;
};

struct ChartAxis {
    bool present = false;
    std::string id;
    std::optional<std::string> titleId;
    double titleSize = 16.0;
    bool showLabels = true;
    double labelsSize = 22.0;
    std::optional<double> labelsInterval;
    // With labels, the values that have content; without, the chart's numbers show.
    std::vector<ChartAxisLabel> labels;

    bool showsLabels() const { return present && showLabels; }
    bool operator==(const ChartAxis&) const = default;
};

struct ChartAxes {
    ChartAxis left, top, right, bottom;
    // When no axis shows labels the whole titles area is off.
    bool titlesShown() const
    {
        return left.showsLabels() || top.showsLabels() || right.showsLabels() ||
               bottom.showsLabels();
    }
    bool operator==(const ChartAxes&) const = default;
};

struct ChartTooltipStyle {
    Color background = 0xFF607D8B;
    double roundedRadius = 4.0;
    double margin = 16.0;
    EdgeInsets padding{16, 8, 16, 8};
    double maxContentWidth = 120.0;
    double rotateAngle = 0.0;
    double horizontalOffset = 0.0;
    std::optional<BorderSide> border;
    bool fitInsideHorizontally = false;
    bool fitInsideVertically = false;
    bool showOnTopOfChartBoxArea = false;
    ChartTooltipDirection direction = ChartTooltipDirection::automatic;
    bool operator==(const ChartTooltipStyle&) const = default;
};

// One line of a tooltip.
struct ChartTooltipText {
    std::string text;
    // Absent colour: the series' or rod's colour.
    std::optional<TextStyle> style;
    TextAlign align = TextAlign::center;
    bool operator==(const ChartTooltipText&) const = default;
};

struct LineChartPoint {
    std::string id;
    double x = 0, y = 0;
    // Absent with "showTooltip" false.
    std::optional<ChartTooltipText> tooltip;
    bool selected = false;
    std::optional<ChartDotPainter> point, selectedPoint;
    std::optional<ChartIndicatorLine> selectedBelowLine;
    bool showAboveLine = true, showBelowLine = true;
    bool operator==(const LineChartPoint&) const = default;
};

struct LineChartArea {
    bool exists = false;
    std::optional<Color> color;
    std::optional<Gradient> gradient;
    // The vertical lines from each point to the area's edge; absent: not drawn.
    std::optional<ChartLine> line;
    std::optional<double> cutoffY;
    bool operator==(const LineChartArea&) const = default;
};

struct LineChartSeries {
    std::string id;
    Color color = 0xFF00BCD4;
    std::optional<Gradient> gradient;
    double strokeWidth = 2.0;
    bool curved = false;
    bool strokeCapRound = false;
    bool preventCurveOverShooting = false;
    double preventCurveOverShootingThreshold = 10.0;
    std::vector<int> dashPattern;
    std::optional<BoxShadow> shadow;
    LineChartArea above, below;
    std::optional<ChartDotPainter> point, selectedPoint;
    std::optional<ChartIndicatorLine> selectedBelowLine;
    std::vector<LineChartPoint> points;
    bool operator==(const LineChartSeries&) const = default;
};

// What the two axis charts share.
struct AxisChartData {
    bool interactive = true;
    bool disabled = false;
    std::optional<Color> bgcolor;
    std::optional<Border> border;
    ChartGridData grid;
    ChartTooltipStyle tooltip;
    bool onChartEvent = false;
    ImplicitAnimationDetails animation;
    ChartAxes axes;
    bool operator==(const AxisChartData&) const = default;
};

struct LineChartData : AxisChartData {
    std::optional<double> minX, maxX, minY, maxY;
    std::optional<double> baselineX, baselineY;
    std::optional<double> pointLineStart, pointLineEnd;
    std::vector<LineChartSeries> series;
    bool operator==(const LineChartData&) const = default;
};

struct BarStackItem {
    double fromY = 0, toY = 0;
    Color color = 0;
    std::optional<BorderSide> borderSide;
    bool operator==(const BarStackItem&) const = default;
};

struct BarBackgroundRod {
    std::optional<double> fromY, toY;
    std::optional<Color> color;
    std::optional<Gradient> gradient;
    bool operator==(const BarBackgroundRod&) const = default;
};

struct BarRod {
    std::string id;
    std::optional<double> fromY;
    double toY = 0;
    std::optional<double> width;
    std::optional<Color> color;
    std::optional<Gradient> gradient;
    std::optional<BorderRadius> borderRadius;
    std::optional<BorderSide> borderSide;
    std::optional<BarBackgroundRod> background;
    std::optional<ChartTooltipText> tooltip;
    bool selected = false;
    std::vector<BarStackItem> stack;
    bool operator==(const BarRod&) const = default;
};

struct BarGroup {
    std::string id;
    long long x = 0;
    std::optional<double> barsSpace;
    bool groupVertically = false;
    std::vector<BarRod> rods;
    bool operator==(const BarGroup&) const = default;
};

struct BarChartData : AxisChartData {
    std::optional<double> minY, maxY, baselineY;
    std::optional<double> groupsSpace;
    std::vector<BarGroup> groups;
    bool operator==(const BarChartData&) const = default;
};

struct PieSection {
    std::string id;
    double value = 10.0;
    std::optional<Color> color;
    std::optional<double> radius;
    std::string title;
    std::optional<TextStyle> titleStyle;
    double titlePosition = 0.5;
    std::optional<BorderSide> borderSide;
    double badgePosition = 0.5;
    std::optional<std::string> badgeId;
    bool disabled = false;
    bool operator==(const PieSection&) const = default;
};

struct PieChartData {
    std::optional<Color> centerSpaceColor;
    std::optional<double> centerSpaceRadius, sectionsSpace, startDegreeOffset;
    bool onChartEvent = false;
    ImplicitAnimationDetails animation;
    std::vector<PieSection> sections;
    bool operator==(const PieChartData&) const = default;
};

// The chart of `tree` (a "linechart", "barchart" or "piechart" record with its visible
// descendants). A point without "x" or "y", a stack item without "fromY" or "color", and
// malformed JSON in a record attribute raise DecodeError. `theme` may be null.
LineChartData decodeLineChart(const ColorScheme* theme, const ControlTreeViewModel& tree);
BarChartData decodeBarChart(const ColorScheme* theme, const ControlTreeViewModel& tree);
PieChartData decodePieChart(const ColorScheme* theme, const ControlTreeViewModel& tree);

// One point of a line chart series; a point without "x" or "y" raises DecodeError.
LineChartPoint decodeLineChartPoint(const ColorScheme* theme, const Control& control);

// A number as a chart writes it: the shortest text that reads back as the same double, without
// a trailing ".0" ("5", "2.5", "-0.125", "1e+21"); "NaN", "Infinity", "-Infinity" otherwise.
std::string chartNumberText(double value);

} // namespace zarn
