/*
 * Turns JSON attributes of chart controls into plain line, grid, marker and dash records, and
 * works out the colour a marker takes from its series. The functions that take a control fetch the
 * attribute with attrJson and pass the value to the matching FromJSON function, so both ways in
 * follow the same rules. Colours and sizes go through two shared helpers that replace unusable
 * values with a fallback, while a dash pattern of the wrong JSON type throws. An empty optional
 * means the record gave nothing usable, which leaves the choice of a default to the caller.
 */
#include "decode/chart_records.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/control.h"
#include "core/conventions.h"
#include "core/decode_error.h"

namespace zarn {

namespace {

constexpr Color kGreen = 0xFF4CAF50;
constexpr Color kBlack = 0xFF000000;

// A colour key of a record: absent when the key is, `unreadable` when its text is no colour.
std::optional<Color> recordColor(const ColorScheme* theme, const nlohmann::ordered_json& object,
                                 std::string_view key, Color unreadable)
{
    const nlohmann::ordered_json& value = jsonField(object, key);
    if (value.is_null())
        return std::nullopt;
    // The fallback is both passed in and returned from the catch, so a bad colour ends the same
    // way whether colorFromJson falls back or throws, and does not stop the decoding of the chart.
    try {
        return colorFromJson(theme, value, unreadable);
    } catch (const DecodeError&) {
        return unreadable;
    }
}

// A finite, non-negative size; otherwise `defaultValue`.
double recordSize(const nlohmann::ordered_json& object, std::string_view key, double defaultValue)
{
    const double value = parseDouble(jsonField(object, key), defaultValue);
    // Zero is kept, since a width or radius of 0 is a valid way to hide something; -3, NaN and
    // infinity give the default.
    return std::isfinite(value) && value >= 0 ? value : defaultValue;
}

} // namespace

std::vector<int> chartDashPatternFromJSON(const nlohmann::ordered_json& value)
{
    std::vector<int> out;
    if (value.is_null())
        return out;
    if (!value.is_array())
        throw DecodeError("dash pattern must be an array of integers");
    for (const auto& entry : value) {
        if (entry.is_number_integer()) {
            // The range is checked on the wide type before narrowing to int. Dropped entries close
            // up: [5, 2.5, 3] becomes [5, 3], so the 3 moves from a dash to a gap.
            const long long n = entry.get<long long>();
            if (n >= 0 && n <= 1'000'000)
                out.push_back(int(n));
        }
    }
    // A pattern of only zeros draws nothing and would never advance.
    bool any = false;
    for (int n : out)
        any = any || n > 0;
    // [0, 0] comes out empty, which means a solid line, while [0, 4] is kept as it is.
    if (!any)
        out.clear();
    return out;
}

std::vector<int> parseChartDashPattern(const Control& control, std::string_view attrName)
{
    const auto json = attrJson(control, attrName);
    return json ? chartDashPatternFromJSON(*json) : std::vector<int>{};
}

std::optional<ChartLine> flineFromJSON(const ColorScheme* theme, const nlohmann::ordered_json& value)
{
    if (!value.is_object())
        return std::nullopt;
    // A grid record such as {"interval": 5} has none of these keys, so its line stays absent and
    // the chart's own grid line applies.
    if (!value.contains("color") && !value.contains("width") && !value.contains("dash_pattern"))
        return std::nullopt;
    ChartLine line;
    line.color = recordColor(theme, value, "color", kBlack).value_or(kBlack);
    line.width = recordSize(value, "width", 2.0);
    line.dashPattern = chartDashPatternFromJSON(jsonField(value, "dash_pattern"));
    return line;
}

std::optional<ChartLine> parseFlLine(const ColorScheme* theme, const Control& control,
                                     std::string_view attrName)
{
    const auto json = attrJson(control, attrName);
    return json ? flineFromJSON(theme, *json) : std::nullopt;
}

ChartGridData parseChartGridData(const ColorScheme* theme, const Control& control,
                                 std::string_view horizontalAttr, std::string_view verticalAttr)
{
    const auto read = [&](std::string_view name) -> std::optional<ChartGridLines> {
        // Presence of the attribute alone turns the direction on: from here a ChartGridLines is
        // returned even when the value yields neither a line nor an interval.
        if (!control.findAttr(name))
            return std::nullopt;
        ChartGridLines lines;
        if (const auto json = attrJson(control, name)) {
            lines.line = flineFromJSON(theme, *json);
            if (json->is_object()) {
                // The default 0.0 stands for a missing interval and fails the test below, as
                // negative numbers do, so the field stays absent.
                const double interval = parseDouble(jsonField(*json, "interval"), 0.0);
                if (std::isfinite(interval) && interval > 0)
                    lines.interval = interval;
            }
        }
        return lines;
    };
    ChartGridData grid;
    grid.horizontal = read(horizontalAttr);
    grid.vertical = read(verticalAttr);
    return grid;
}

std::optional<ChartIndicatorLine> selectedFlLineFromJSON(const ColorScheme* theme,
                                                         const nlohmann::ordered_json& value)
{
    // Here false gives a present record of width 0, not an absent one, so callers can tell "no
    // line" from "nothing said". The colour stays unset and follows the point.
    if (value.is_boolean()) {
        ChartIndicatorLine line;
        line.width = value.get<bool>() ? 3.0 : 0.0;
        return line;
    }
    if (!value.is_object())
        return std::nullopt;
    ChartIndicatorLine line;
    // Unlike in flineFromJSON, a missing colour stays absent and so means the point's colour; only
    // an unreadable one becomes black. An empty object also gives a record here, with width 2.
    line.color = recordColor(theme, value, "color", kBlack);
    line.width = recordSize(value, "width", 2.0);
    line.dashPattern = chartDashPatternFromJSON(jsonField(value, "dash_pattern"));
    return line;
}

std::optional<ChartIndicatorLine> parseSelectedFlLine(const ColorScheme* theme,
                                                      const Control& control,
                                                      std::string_view attrName)
{
    const auto json = attrJson(control, attrName);
    return json ? selectedFlLineFromJSON(theme, *json) : std::nullopt;
}

ChartDotPainter getDefaultPainter()
{
    // The values are positional: shape, colour, size, stroke colour, stroke width. Reordering the
    // fields of ChartDotPainter would silently swap the two doubles here and in the two functions
    // below.
    return ChartDotPainter{ChartDotShape::circle, std::nullopt, 4.0, std::nullopt, 1.0};
}

ChartDotPainter getDefaultSelectedPainter()
{
    return ChartDotPainter{ChartDotShape::circle, std::nullopt, 8.0, std::nullopt, 2.0};
}

ChartDotPainter getInvisiblePainter()
{
    // Both numbers must be 0, because visible() holds as soon as either is above it.
    return ChartDotPainter{ChartDotShape::circle, std::nullopt, 0.0, std::nullopt, 0.0};
}

std::optional<ChartDotPainter> chartDotPainterFromJSON(const ColorScheme* theme,
                                                       const nlohmann::ordered_json& value,
                                                       bool selected)
{
    if (value.is_boolean()) {
        if (!value.get<bool>())
            return getInvisiblePainter();
        // `selected` matters only for true; a marker given as an object gets the same default
        // sizes either way.
        return selected ? getDefaultSelectedPainter() : getDefaultPainter();
    }
    if (!value.is_object())
        return std::nullopt;
    const auto type = jsonText(jsonField(value, "type"));
    if (!type)
        return std::nullopt;
    ChartDotPainter dot;
    if (*type == "circle" || *type == "square") {
        dot.shape = *type == "circle" ? ChartDotShape::circle : ChartDotShape::square;
        dot.color = recordColor(theme, value, "color", kGreen);
        // The key depends on the shape, and so does the meaning: a size of 4 makes a circle 8
        // across but a square 4 across.
        dot.size = recordSize(value, *type == "circle" ? "radius" : "size", 4.0);
        dot.strokeColor = recordColor(theme, value, "stroke_color", kGreen);
        dot.strokeWidth = recordSize(value, "stroke_width", 1.0);
        return dot;
    }
    if (*type == "cross") {
        dot.shape = ChartDotShape::cross;
        dot.color = recordColor(theme, value, "color", kGreen);
        dot.size = recordSize(value, "size", 8.0);
        // A cross reads its line width from "width", not "stroke_width", and leaves strokeColor
        // absent.
        dot.strokeWidth = recordSize(value, "width", 2.0);
        return dot;
    }
    return std::nullopt;
}

std::optional<ChartDotPainter> parseChartDotPainter(const ColorScheme* theme,
                                                    const Control& control,
                                                    std::string_view attrName)
{
    const auto json = attrJson(control, attrName);
    return json ? chartDotPainterFromJSON(theme, *json, false) : std::nullopt;
}

std::optional<ChartDotPainter> parseChartSelectedDotPainter(const ColorScheme* theme,
                                                            const Control& control,
                                                            std::string_view attrName)
{
    const auto json = attrJson(control, attrName);
    return json ? chartDotPainterFromJSON(theme, *json, true) : std::nullopt;
}

Color defaultGetPointColor(const std::optional<Gradient>& gradient, Color color, double percent)
{
    // The check for an empty colour list also protects the front() call at the end.
    if (!gradient || gradient->colors.empty())
        return color;
    if (gradient->kind == GradientKind::linear && gradient->colors.size() > 1) {
        // Maps percent to 0..1: 25 gives 0.25 and 150 is held at 1. NaN would pass through clamp
        // unchanged, so non-finite input starts at 0.
        const double t = std::isfinite(percent) ? std::clamp(percent / 100.0, 0.0, 1.0) : 0.0;
        return lerpGradient(gradient->colors, getSafeColorStops(*gradient), t);
    }
    // Reached by non-linear gradients and by a linear one with a single colour, which has nothing
    // to blend.
    return gradient->colors.front();
}

Color defaultGetDotStrokeColor(const std::optional<Gradient>& gradient, Color color,
                               double percent)
{
    return darken(defaultGetPointColor(gradient, color, percent));
}

std::optional<ChartTooltipDirection>
parseTooltipDirection(ChoiceText text, std::optional<ChartTooltipDirection> defaultValue)
{
    if (!text)
        return defaultValue;
    if (auto value = matchName<ChartTooltipDirection>(*text, {{"auto", ChartTooltipDirection::automatic},
                                                              {"top", ChartTooltipDirection::top},
                                                              {"bottom", ChartTooltipDirection::bottom}}))
        return value;
    return defaultValue;
}

} // namespace zarn
