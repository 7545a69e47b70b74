/*
 * Feeds a decoded bar chart record to a chart item and turns the item's touches into chart events.
 * build() decodes the record, gives the data to the item and finishes with a text description of
 * the values. touched(), reached through the item's onTouch callback, reads that same data back
 * from the item, as the control keeps no copy.
 */
#include "ui/controls/charts/bar_chart_control.h"

#include "theme/theme.h"
#include "ui/controls/charts/bar_chart_item.h"

namespace zarn {

namespace {

std::string barChartDescription(const BarChartData& data)
{
    std::string out;
    for (std::size_t g = 0; g < data.groups.size(); ++g) {
        std::vector<std::string> items;
        for (const BarRod& rod : data.groups[g].rods) {
            std::string item = chartNumberText(rod.toY);
            if (!rod.stack.empty()) {
                item += " (";
                // A stack item is told by its extent, not its end: one from 2 to 5 reads as 3.
                for (std::size_t k = 0; k < rod.stack.size(); ++k)
                    item += (k ? ", " : "") + chartNumberText(rod.stack[k].toY - rod.stack[k].fromY);
                item += ")";
            }
            items.push_back(item);
        }
        out += (out.empty() ? "" : " ") +
               chartValuesText("Group " + chartNumberText(double(data.groups[g].x)), items);
    }
    return out.empty() ? "No data." : out;
}

} // namespace

BarChartControl::BarChartControl(ControlHost& host)
    : ChartControlBase(host, new BarChartItem(), "BarChart"),
      m_item(static_cast<BarChartItem*>(chartBox()->chartItem()))
{
    m_item->onTouch = [this](ChartTouchKind kind, std::optional<QPointF> at) { touched(kind, at); };
}

void BarChartControl::build(const ControlViewModel& model, const BuildContext& context)
{
    logBuild();
    const Theme& theme = themeOf(context);
    BarChartData data = decodeBarChart(&theme.colorScheme, chartTree(model));
    data.disabled = data.disabled || context.parentDisabled;
    std::vector<ChartChild> children;
    addAxisChildren(data.axes, childContext(model, context), children);
    // Taken before `data` is moved into the item on the next line.
    const std::string description = barChartDescription(data);
    m_item->setData(std::move(data), chartLook(theme), m_built);
    finishBuild(std::move(children), "Bar chart", description);
}

void BarChartControl::touched(ChartTouchKind kind, std::optional<QPointF> at)
{
    std::optional<BarChartTouch> rod;
    if (at)
        rod = m_item->rodAt(*at);
    // An ending touch clears the touched rod, yet the event below still names the rod found at
    // `at`.
    if (m_item->data().interactive)
        m_item->setTouchedRod(endsChartTouch(kind) ? std::nullopt : rod);
    // Checked only after the touched rod is set, so that it follows the pointer without an event
    // handler too.
    if (!m_item->data().onChartEvent)
        return;
    BarChartEventData event{std::string(axisChartTouchName(kind)), {}, {}, {}};
    if (rod) {
        event.groupIndex = rod->group;
        event.rodIndex = rod->rod;
        event.stackItemIndex = rod->stackItem;
    }
    const std::string json = event.toJson();
    report(event.type, json, json);
}

} // namespace zarn
