/*
 * Turns the control tree of a line, bar or pie chart into plain data records. The line and bar
 * decoders first run decodeAxisChart for the part they share (axes, grid, border, tooltip style,
 * animation), then walk the children they pick by type down to points or rods; the pie decoder
 * reads its own smaller set. Optional numbers pass through finiteAttr and sizeAttr, so an unusable
 * value falls back like a missing one, while a data point or stack item lacking a required value
 * raises DecodeError and ends the decoding of the whole chart. Titles, labels and badges are kept
 * as control ids, not decoded. No state is kept between calls.
 */
#include "decode/chart_data.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/control.h"
#include "core/conventions.h"
#include "core/decode_error.h"
#include "core/view_models.h"

namespace zarn {

namespace {

using Tree = ControlTreeViewModel;

// A number attribute that reads as a finite number; absent otherwise.
std::optional<double> finiteAttr(const Control& control, std::string_view name)
{
    // An attribute can read as infinity, so being present is not enough; the finite test also
    // drops NaN.
    const auto value = control.attrDouble(name);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

// The default replaces infinite and NaN values too, not just a missing attribute.
double finiteAttr(const Control& control, std::string_view name, double defaultValue)
{
    return finiteAttr(control, name).value_or(defaultValue);
}

// A non-negative finite size attribute; absent otherwise.
std::optional<double> sizeAttr(const Control& control, std::string_view name)
{
    // Zero is kept, so a strokeWidth of 0 stays 0, while -1 becomes absent and the caller's
    // value_or makes it 2.0. NaN is already gone here, which leaves the comparison meaningful.
    const auto value = finiteAttr(control, name);
    return value && *value >= 0 ? value : std::nullopt;
}

// An empty `type` matches any type, but `name` is always compared. With duplicates the first child
// wins. The result points into `tree.children` and is valid only as long as the tree is; null
// means no match.
const Tree* firstChild(const Tree& tree, std::string_view type, std::string_view name)
{
    for (const Tree& child : tree.children)
        if ((type.empty() || child.control->type == type) && child.control->name == name)
            return &child;
    return nullptr;
}

// Called only for a side that has an "axis" child, which is why `present` is set without a test;
// the other sides never get here.
ChartAxis decodeAxis(const Tree& axis)
{
    const Control& control = *axis.control;
    ChartAxis out;
    out.present = true;
    out.id = control.id;
    if (const Tree* title = firstChild(axis, "", "t"))
        out.titleId = title->control->id;
    out.titleSize = sizeAttr(control, "titleSize").value_or(16.0);
    out.showLabels = control.attrBool("showLabels", true);
    out.labelsSize = sizeAttr(control, "labelsSize").value_or(22.0);
    // Zero or a negative interval is treated as not given, because steps of that size could never
    // advance along the axis.
    if (auto interval = finiteAttr(control, "labelsInterval"); interval && *interval > 0)
        out.labelsInterval = interval;
    // Unusable labels are skipped silently instead of failing the chart: a label needs the name
    // "l", a finite "value" and at least one child. The check for children also guards the front()
    // call below; further children of a label are ignored.
    for (const Tree& label : axis.children) {
        if (label.control->name != "l" || label.children.empty())
            continue;
        const auto value = finiteAttr(*label.control, "value");
        if (!value)
            continue;
        out.labels.push_back({*value, label.children.front().control->id});
    }
    return out;
}

ChartAxes decodeAxes(const Tree& chart)
{
    ChartAxes axes;
    // Pairs each child name with the slot it fills. The pointers refer to the local `axes`, so
    // they must not outlive this function. A side without a matching child keeps its
    // default-constructed ChartAxis.
    const std::pair<const char*, ChartAxis*> sides[] = {
        {"l", &axes.left}, {"t", &axes.top}, {"r", &axes.right}, {"b", &axes.bottom}};
    for (auto [name, axis] : sides)
        if (const Tree* child = firstChild(chart, "axis", name))
            *axis = decodeAxis(*child);
    return axes;
}

// The fallback background and the name of the width attribute are parameters because the chart
// kinds differ: line charts read "tooltipMaxContentWidth", bar charts "tooltipMaxWidth".
ChartTooltipStyle decodeTooltipStyle(const ColorScheme* theme, const Control& control,
                                     Color background, std::string_view maxWidthAttr)
{
    ChartTooltipStyle style;
    style.background = attrColor(control, "tooltipBgColor", theme).value_or(background);
    style.roundedRadius = sizeAttr(control, "tooltipRoundedRadius").value_or(4.0);
    style.margin = finiteAttr(control, "tooltipMargin", 16.0);
    // Assigned only when insets were decoded, so that otherwise the default padding of
    // ChartTooltipStyle survives.
    if (auto padding = parseEdgeInsets(control, "tooltipPadding"))
        style.padding = *padding;
    style.maxContentWidth = sizeAttr(control, maxWidthAttr).value_or(120.0);
    style.rotateAngle = finiteAttr(control, "tooltipRotateAngle", 0.0);
    style.horizontalOffset = finiteAttr(control, "tooltipHorizontalOffset", 0.0);
    style.border = parseBorderSide(theme, control, "tooltipBorderSide");
    style.fitInsideHorizontally = control.attrBool("tooltipFitInsideHorizontally", false);
    style.fitInsideVertically = control.attrBool("tooltipFitInsideVertically", false);
    style.showOnTopOfChartBoxArea = control.attrBool("tooltipShowOnTopOfChartBoxArea", false);
    // The dereference needs a value in every case, hence the default that is passed along; without
    // it, a missing attribute could leave nothing to dereference.
    style.direction = *parseTooltipDirection(choiceText(control.findAttr("tooltipDirection")),
                                             ChartTooltipDirection::automatic);
    return style;
}

// Fills the part common to line and bar charts in place, through a reference to the caller's
// larger record. Fields specific to one chart kind are left for the caller.
void decodeAxisChart(const ColorScheme* theme, const Tree& tree, AxisChartData& out,
                     Color tooltipBackground, std::string_view tooltipMaxWidthAttr)
{
    const Control& control = *tree.control;
    out.interactive = control.attrBool("interactive", true);
    out.disabled = control.isDisabled();
    out.bgcolor = attrColor(control, "bgcolor", theme);
    out.border = parseBorder(theme, control);
    out.grid = parseChartGridData(theme, control);
    out.tooltip = decodeTooltipStyle(theme, control, tooltipBackground, tooltipMaxWidthAttr);
    out.onChartEvent = control.attrBool("onChartEvent", false);
    // Two different fallbacks: 150 ms is the default handed to parseAnimation, while an absent
    // result, which animationFromJSON gives for false, becomes a duration of zero, so switching
    // the animation off does not bring back the 150 ms.
    out.animation = parseAnimation(control, "animate",
                                   ImplicitAnimationDetails{std::chrono::milliseconds(150)})
                        .value_or(ImplicitAnimationDetails{});
    out.axes = decodeAxes(tree);
}

// The tooltip line of a point or rod: absent with "showTooltip" false.
std::optional<ChartTooltipText> decodeTooltipText(const ColorScheme* theme, const Control& control,
                                                  std::string text)
{
    if (!control.attrBool("showTooltip", true))
        return std::nullopt;
    ChartTooltipText tooltip;
    tooltip.text = std::move(text);
    tooltip.style = parseTextStyle(theme, control, "tooltipStyle");
    tooltip.align = *parseTextAlign(choiceText(control.findAttr("tooltipAlign")), TextAlign::center);
    return tooltip;
}

// All attribute names are built from `prefix`: "aboveLine" reads "aboveLineBgcolor",
// "aboveLineGradient", "aboveLineCutoffY" and, for the line itself, plain "aboveLine". The prefix
// is copied to a string so that the suffixes can be appended.
LineChartArea decodeArea(const ColorScheme* theme, const Control& control, std::string_view prefix)
{
    const std::string p(prefix);
    LineChartArea area;
    area.color = attrColor(control, p + "Bgcolor", theme);
    area.gradient = parseGradient(theme, control, p + "Gradient");
    area.line = parseFlLine(theme, control, p);
    // A record with none of the keys still makes the area; its lines stay hidden.
    area.exists = area.color || area.gradient || control.findAttr(p);
    area.cutoffY = finiteAttr(control, p + "CutoffY");
    return area;
}

} // namespace

// Unlike most numbers here, "x" and "y" are read without the finite filter, so infinite or NaN
// coordinates reach the point; chartNumberText has words for them. A missing one throws, and since
// no caller here catches it, one bad point fails the line chart.
LineChartPoint decodeLineChartPoint(const ColorScheme* theme, const Control& control)
{
    const auto x = control.attrDouble("x");
    const auto y = control.attrDouble("y");
    if (!x || !y)
        throw DecodeError("data point " + control.id + " needs \"x\" and \"y\"");
    LineChartPoint point;
    point.id = control.id;
    point.x = *x;
    point.y = *y;
    // The tooltip is JSON text (a quoted string is decoded); text that is no JSON shows as it
    // stands rather than failing the whole chart.
    std::string text = chartNumberText(*y);
    if (const std::string* tooltip = control.findAttr("tooltip")) {
        // Attribute text "\"High\"" shows as High, 5 as 5, and an object as its dumped JSON. JSON
        // null keeps the text of y set above, so y = 3.0 shows as 3.
        try {
            const auto json = decodeJson(*tooltip, "tooltip");
            if (!json.is_null())
                text = json.is_string() ? json.get<std::string>() : json.dump();
        } catch (const DecodeError&) {
            text = *tooltip;
        }
    }
    point.tooltip = decodeTooltipText(theme, control, std::move(text));
    point.selected = control.attrBool("selected", false);
    // The series reads these same painter and line attributes for itself in decodeSeries. Both
    // results are stored separately, with no merging here.
    point.point = parseChartDotPainter(theme, control, "point");
    point.selectedPoint = parseChartSelectedDotPainter(theme, control, "selectedPoint");
    point.selectedBelowLine = parseSelectedFlLine(theme, control, "selectedBelowLine");
    point.showAboveLine = control.attrBool("showAboveLine", true);
    point.showBelowLine = control.attrBool("showBelowLine", true);
    return point;
}

namespace {

LineChartSeries decodeSeries(const ColorScheme* theme, const Tree& tree)
{
    const Control& control = *tree.control;
    LineChartSeries series;
    series.id = control.id;
    // Falls back to the colour the record was constructed with, so the default lives in
    // LineChartSeries alone.
    series.color = attrColor(control, "color", theme).value_or(series.color);
    series.gradient = parseGradient(theme, control, "gradient");
    series.strokeWidth = sizeAttr(control, "strokeWidth").value_or(2.0);
    series.curved = control.attrBool("curved", false);
    series.strokeCapRound = control.attrBool("strokeCapRound", false);
    series.preventCurveOverShooting = control.attrBool("preventCurveOverShooting", false);
    series.preventCurveOverShootingThreshold =
        sizeAttr(control, "preventCurveOverShootingThreshold").value_or(10.0);
    series.dashPattern = parseChartDashPattern(control, "dashPattern");
    // A series holds one shadow: the first of the list is used and the rest are dropped. The
    // emptiness test must come before front().
    if (auto shadows = parseBoxShadow(theme, control, "shadow"); shadows && !shadows->empty())
        series.shadow = shadows->front();
    series.above = decodeArea(theme, control, "aboveLine");
    series.below = decodeArea(theme, control, "belowLine");
    series.point = parseChartDotPainter(theme, control, "point");
    series.selectedPoint = parseChartSelectedDotPainter(theme, control, "selectedPoint");
    series.selectedBelowLine = parseSelectedFlLine(theme, control, "selectedBelowLine");
    series.points.reserve(tree.children.size());
    // Every child counts as a data point, whatever its type, so a child without "x" and "y" makes
    // the decoding throw.
    for (const Tree& child : tree.children)
        series.points.push_back(decodeLineChartPoint(theme, *child.control));
    return series;
}

BarRod decodeRod(const ColorScheme* theme, const Tree& tree)
{
    const Control& control = *tree.control;
    BarRod rod;
    rod.id = control.id;
    rod.fromY = finiteAttr(control, "fromY");
    rod.toY = control.attrDouble("toY", 0.0);
    rod.width = sizeAttr(control, "width");
    rod.color = attrColor(control, "color", theme);
    rod.gradient = parseGradient(theme, control, "gradient");
    rod.borderRadius = parseBorderRadius(control, "borderRadius");
    rod.borderSide = parseBorderSide(theme, control, "borderSide");
    BarBackgroundRod background;
    background.fromY = finiteAttr(control, "bgFromY");
    background.toY = finiteAttr(control, "bgToY");
    background.color = attrColor(control, "bgColor", theme);
    background.gradient = parseGradient(theme, control, "bgGradient");
    // Presence is tested, not value: a "bgFromY" of 0 is enough to create a background rod, while
    // with none of the four attributes the rod has none.
    if (background.fromY || background.toY || background.color || background.gradient)
        rod.background = background;
    // The rod's tooltip is plain text.
    rod.tooltip = decodeTooltipText(
        theme, control, control.attrString("tooltip").value_or(chartNumberText(rod.toY)));
    rod.selected = control.attrBool("selected", false);
    // Each child of a rod is a stack item. "fromY" and "color" are required, a "fromY" of 0 being
    // fine, while a missing "toY" reads as 0.
    for (const Tree& child : tree.children) {
        const Control& item = *child.control;
        const auto fromY = item.attrDouble("fromY");
        const auto color = attrColor(item, "color", theme);
        if (!fromY || !color)
            throw DecodeError("stack item " + item.id + " needs \"fromY\" and \"color\"");
        rod.stack.push_back(
            {*fromY, item.attrDouble("toY", 0.0), *color, parseBorderSide(theme, item, "borderSide")});
    }
    return rod;
}

} // namespace

// Bounds and baselines that are missing or not finite stay absent; no range is computed from the
// points here. Children that are not of type "data" are passed over, among them the axes, which
// decodeAxisChart has already read from the same list.
LineChartData decodeLineChart(const ColorScheme* theme, const Tree& tree)
{
    const Control& control = *tree.control;
    LineChartData out;
    decodeAxisChart(theme, tree, out, 0xFF607D8B, "tooltipMaxContentWidth");
    out.minX = finiteAttr(control, "minx");
    out.maxX = finiteAttr(control, "maxx");
    out.minY = finiteAttr(control, "miny");
    out.maxY = finiteAttr(control, "maxy");
    out.baselineX = finiteAttr(control, "baselinex");
    out.baselineY = finiteAttr(control, "baseliney");
    out.pointLineStart = finiteAttr(control, "pointLineStart");
    out.pointLineEnd = finiteAttr(control, "pointLineEnd");
    for (const Tree& child : tree.children)
        if (child.control->type == "data")
            out.series.push_back(decodeSeries(theme, child));
    return out;
}

BarChartData decodeBarChart(const ColorScheme* theme, const Tree& tree)
{
    const Control& control = *tree.control;
    BarChartData out;
    // `theme` may be null and its secondary colour unset; both cases use the fixed colour.
    const Color secondary = theme && theme->secondary ? *theme->secondary : 0xFF625B71;
    decodeAxisChart(theme, tree, out, secondary, "tooltipMaxWidth");
    out.minY = finiteAttr(control, "miny");
    out.maxY = finiteAttr(control, "maxy");
    out.baselineY = finiteAttr(control, "baseliney");
    out.groupsSpace = sizeAttr(control, "groupsSpace");
    for (const Tree& child : tree.children) {
        // Axis children sit in the same list as the groups, so other types are skipped rather than
        // rejected.
        if (child.control->type != "group")
            continue;
        const Control& g = *child.control;
        BarGroup group;
        group.id = g.id;
        // Groups stay in child order and are neither sorted nor merged by x; several without "x"
        // all get 0.
        group.x = g.attrInt("x", 0);
        group.barsSpace = sizeAttr(g, "barsSpace");
        group.groupVertically = g.attrBool("groupVertically", false);
        // Inside a group there is no type filter: every child becomes a rod.
        for (const Tree& rod : child.children)
            group.rods.push_back(decodeRod(theme, rod));
        out.groups.push_back(std::move(group));
    }
    return out;
}

// Does not use decodeAxisChart, since a pie has no axes, grid or tooltip style; the event flag and
// animation are therefore read here, with the same two animation fallbacks.
PieChartData decodePieChart(const ColorScheme* theme, const Tree& tree)
{
    const Control& control = *tree.control;
    PieChartData out;
    out.centerSpaceColor = attrColor(control, "centerSpaceColor", theme);
    out.centerSpaceRadius = sizeAttr(control, "centerSpaceRadius");
    out.sectionsSpace = sizeAttr(control, "sectionsSpace");
    out.startDegreeOffset = finiteAttr(control, "startDegreeOffset");
    out.onChartEvent = control.attrBool("onChartEvent", false);
    out.animation = parseAnimation(control, "animate",
                                   ImplicitAnimationDetails{std::chrono::milliseconds(150)})
                        .value_or(ImplicitAnimationDetails{});
    for (const Tree& child : tree.children) {
        if (child.control->type != "section")
            continue;
        const Control& s = *child.control;
        PieSection section;
        section.id = s.id;
        // A section with value 0 keeps 0, but a negative or non-finite value counts as missing and
        // becomes 10.0.
        section.value = sizeAttr(s, "value").value_or(10.0);
        section.color = attrColor(s, "color", theme);
        section.radius = sizeAttr(s, "radius");
        section.title = s.attrString("title", "");
        section.titleStyle = parseTextStyle(theme, s, "titleStyle");
        section.titlePosition = finiteAttr(s, "titlePosition", 0.5);
        section.borderSide = parseBorderSide(theme, s, "borderSide");
        section.badgePosition = finiteAttr(s, "badgePosition", 0.5);
        if (const Tree* badge = firstChild(child, "", "badge"))
            section.badgeId = badge->control->id;
        section.disabled = s.isDisabled();
        out.sections.push_back(std::move(section));
    }
    return out;
}

// Special values are handled before the conversion so that their wording is fixed.
std::string chartNumberText(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which compares equal to 0 and would otherwise come out as "-0".
    if (value == 0)
        return "0";
    // Without a precision, to_chars writes the shortest text that reads back as the same double:
    // 2.0 gives "2", 0.1 gives "0.1". That takes at most 24 characters, so 64 cannot overflow and
    // the error code needs no check. No terminator is written, hence the string is built up to
    // `result.ptr`.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace zarn
