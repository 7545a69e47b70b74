#pragma once
// The small JSON records of the charts: lines (grid lines, the vertical lines under and over a
// series), the indicator line of a touched point, point markers, and the point colours a series
// hands to its markers.

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/colors.h"
#include "decode/gradients.h"
#include "decode/named_choices.h"

namespace zarn {

class Control;

struct ChartLine {
    Color color = 0xFF000000;
    double width = 2.0;
    // Dash and gap lengths; empty for a solid line.
    std::vector<int> dashPattern;
    bool operator==(const ChartLine&) const = default;
};

// One direction of the grid: its line (absent: the chart's own grid line) and the distance
// between lines (absent: the chart's own interval).
struct ChartGridLines {
    std::optional<ChartLine> line;
    std::optional<double> interval;
    bool operator==(const ChartGridLines&) const = default;
};

struct ChartGridData {
    // Absent directions are not drawn; with both absent there is no grid.
    std::optional<ChartGridLines> horizontal;
    std::optional<ChartGridLines> vertical;
    bool show() const { return horizontal || vertical; }
    bool operator==(const ChartGridData&) const = default;
};

// The line from a touched or selected point down to the chart's foot.
struct ChartIndicatorLine {
    // Absent: the colour of the point.
    std::optional<Color> color;
    double width = 2.0;
    std::vector<int> dashPattern;
    bool operator==(const ChartIndicatorLine&) const = default;
};

enum class ChartDotShape { circle, square, cross };

// How one point is marked. Absent colours follow the point: `color` the point colour (for a
// cross the default stroke colour), `strokeColor` the default stroke colour.
struct ChartDotPainter {
    ChartDotShape shape = ChartDotShape::circle;
    std::optional<Color> color;
    // The circle's radius, the square's side, the cross's size.
    double size = 4.0;
    std::optional<Color> strokeColor;
    // A cross's line width for the cross.
    double strokeWidth = 1.0;
    bool visible() const { return size > 0 || strokeWidth > 0; }
    bool operator==(const ChartDotPainter&) const = default;
};

enum class ChartTooltipDirection { automatic, top, bottom };

// An array of integers (null: empty); entries that are not integers are dropped. Another JSON
// type raises DecodeError.
std::vector<int> chartDashPatternFromJSON(const nlohmann::ordered_json& value);
// The attribute's JSON text as a dash pattern; absent attribute: empty.
std::vector<int> parseChartDashPattern(const Control& control, std::string_view attrName);

// An object with "color" (default black; a colour that does not read is black), "width"
// (default 2.0) and "dash_pattern". An object with none of the three keys, null, or another JSON
// type gives absent.
std::optional<ChartLine> flineFromJSON(const ColorScheme* theme, const nlohmann::ordered_json& value);
// The attribute's JSON text as a line record. Malformed JSON raises DecodeError.
std::optional<ChartLine> parseFlLine(const ColorScheme* theme, const Control& control,
                                     std::string_view attrName);

// The two grid attributes: each direction present exactly when its attribute is, with its line
// (absent when the record has none of the line keys) and its "interval".
ChartGridData parseChartGridData(const ColorScheme* theme, const Control& control,
                                 std::string_view horizontalAttr = "horizontalGridLines",
                                 std::string_view verticalAttr = "verticalGridLines");

// false: no line (width 0); true: width 3 in the point colour; an object: "color" (default the
// point colour), "width" (default 2.0), "dash_pattern". null and other JSON give absent.
std::optional<ChartIndicatorLine> selectedFlLineFromJSON(const ColorScheme* theme,
                                                         const nlohmann::ordered_json& value);
std::optional<ChartIndicatorLine> parseSelectedFlLine(const ColorScheme* theme,
                                                      const Control& control,
                                                      std::string_view attrName);

// Circle of radius 4, stroke 1, in the point colours.
ChartDotPainter getDefaultPainter();
// Circle of radius 8, stroke 2, in the point colours.
ChartDotPainter getDefaultSelectedPainter();
// Circle of radius 0, stroke 0.
ChartDotPainter getInvisiblePainter();

// false: the invisible marker; true: the default marker (`selected`: the default selected one);
// an object whose "type" is "circle", "square" or "cross" with their keys. Any other value, or
// another type, gives absent.
std::optional<ChartDotPainter> chartDotPainterFromJSON(const ColorScheme* theme,
                                                       const nlohmann::ordered_json& value,
                                                       bool selected);
std::optional<ChartDotPainter> parseChartDotPainter(const ColorScheme* theme,
                                                    const Control& control,
                                                    std::string_view attrName);
std::optional<ChartDotPainter> parseChartSelectedDotPainter(const ColorScheme* theme,
                                                            const Control& control,
                                                            std::string_view attrName);

// The colour of a series at `percent` (0 to 100) along it: a linear gradient's colour there,
// another gradient's first colour, else `color`.
Color defaultGetPointColor(const std::optional<Gradient>& gradient, Color color, double percent);
// The point colour darkened.
Color defaultGetDotStrokeColor(const std::optional<Gradient>& gradient, Color color,
                               double percent);

// "auto", "top", "bottom" in any case; anything else gives `defaultValue`.
std::optional<ChartTooltipDirection>
parseTooltipDirection(ChoiceText text,
                      std::optional<ChartTooltipDirection> defaultValue = std::nullopt);

} // namespace zarn
