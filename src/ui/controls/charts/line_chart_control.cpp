/*
 * Decodes a line chart's record for its chart item, keeps a text description for accessibility and
 * reports touches as events. A build decodes everything and notes where each point id sits; later
 * changes to points alone go through that index to the item. Touches arrive through a callback,
 * and the item tells which points they hit.
 */
#include "ui/controls/charts/line_chart_control.h"

#include "core/decode_error.h"
#include "theme/theme.h"
#include "ui/controls/charts/line_chart_item.h"

namespace zarn {

namespace {

std::string lineChartDescription(const LineChartData& data)
{
    std::string out;
    for (std::size_t i = 0; i < data.series.size(); ++i) {
        std::vector<std::string> items;
        items.reserve(std::min<std::size_t>(data.series[i].points.size(), 51));
        for (const LineChartPoint& p : data.series[i].points) {
            // Tested before the push, so 51 items are collected at most; a series of 200 points
            // then has its text's last character replaced by " (200 points).".
            if (items.size() > 50)
                break;
            items.push_back("x " + chartNumberText(p.x) + " y " + chartNumberText(p.y));
        }
        std::string text = chartValuesText("Series " + std::to_string(i + 1), items);
        if (data.series[i].points.size() > 51)
            text = text.substr(0, text.size() - 1) + " (" +
                   std::to_string(data.series[i].points.size()) + " points).";
        out += (out.empty() ? "" : " ") + text;
    }
    return out.empty() ? "No data." : out;
}

} // namespace

// The item is created inside the base's argument, so it has to be fetched back from the chart box
// once the base exists.
LineChartControl::LineChartControl(ControlHost& host)
    : ChartControlBase(host, new LineChartItem(), "LineChart"),
      m_item(static_cast<LineChartItem*>(chartBox()->chartItem()))
{
    m_item->onTouch = [this](ChartTouchKind kind, std::optional<QPointF> at) { touched(kind, at); };
}

void LineChartControl::build(const ControlViewModel& model, const BuildContext& context)
{
    logBuild();
    const Theme& theme = themeOf(context);
    LineChartData data = decodeLineChart(&theme.colorScheme, chartTree(model));
    data.disabled = data.disabled || context.parentDisabled;
    std::vector<ChartChild> children;
    addAxisChildren(data.axes, childContext(model, context), children);
    // Taken, like the index of points below, before data is moved into the item.
    const std::string description = lineChartDescription(data);
    m_points.clear();
    for (int s = 0; s < int(data.series.size()); ++s)
        for (int i = 0; i < int(data.series[s].points.size()); ++i)
            m_points.emplace(data.series[s].points[i].id, std::pair{s, i});
    // Kept because updateDescendants gets no build context but needs the colour scheme to decode
    // points.
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    m_item->setData(std::move(data), chartLook(theme), m_built);
    finishBuild(std::move(children), "Line chart", description);
}

// All or nothing: changes are only collected in the loop, so returning false at any id leaves the
// item as it was.
bool LineChartControl::updateDescendants(const AppState& state, const std::vector<std::string>& ids)
{
    std::vector<LineChartItem::PointChange> changes;
    for (const std::string& id : ids) {
        const auto at = m_points.find(id);
        const Control* record = state.controls.get(id);
        // Anything but a point that is still where it was, and shown, takes a whole build.
        if (at == m_points.end() || !record || !record->isVisible() || !record->childIds.empty() ||
            record->pid != m_item->data().series[at->second.first].id)
            return false;
        try {
            changes.push_back({at->second.first, at->second.second,
                               decodeLineChartPoint(&m_theme->colorScheme, *record)});
        } catch (const DecodeError&) {
            return false;
        }
    }
    m_item->updatePoints(std::move(changes), true);
    // Describes the item's own data, so it must follow updatePoints.
    m_item->setAccessibleText("Line chart", QString::fromStdString(lineChartDescription(m_item->data())));
    return true;
}

void LineChartControl::touched(ChartTouchKind kind, std::optional<QPointF> at)
{
    std::vector<LineChartEventDataSpot> spots;
    if (at)
        spots = m_item->spotsAt(*at);
    // An ending touch clears the highlight, but the event below still carries the spots. They are
    // copied here, which leaves them free to be moved into the event.
    if (m_item->data().interactive)
        m_item->setTouchedSpots(endsChartTouch(kind) ? std::vector<LineChartEventDataSpot>{} : spots);
    if (!m_item->data().onChartEvent)
        return;
    const LineChartEventData event{std::string(axisChartTouchName(kind)), std::move(spots)};
    const std::string json = event.toJson();
    report(event.type, json, json);
}

} // namespace zarn
