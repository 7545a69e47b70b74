/*
 * Turns the model of a pie chart into what its item draws and reports touches back. Each build
 * decodes the data against the current theme, makes a child box for each badge, composes a text
 * description of the shares and hands the data to the item. The item calls back through onTouch,
 * and touched() asks it which section lies under the position before reporting.
 */
#include "ui/controls/charts/pie_chart_control.h"

#include <cmath>

#include "theme/theme.h"
#include "ui/controls/charts/pie_chart_item.h"

namespace zarn {

namespace {

std::string pieChartDescription(const PieChartData& data)
{
    double total = 0;
    for (const PieSection& s : data.sections)
        total += std::isfinite(s.value) ? s.value : 0;
    std::vector<std::string> items;
    for (std::size_t i = 0; i < data.sections.size(); ++i) {
        const PieSection& s = data.sections[i];
        const std::string name = s.title.empty() ? "section " + std::to_string(i + 1) : s.title;
        // Rounds the share to one decimal: 1 of a total of 3 gives 333.3, then 333, then 33.3. A
        // total of 0 gives 0 instead of a division by zero.
        const double share = total > 0 ? std::round(s.value / total * 1000) / 10 : 0;
        items.push_back(name + " " + chartNumberText(s.value) + " (" + chartNumberText(share) + " %)");
    }
    return items.empty() ? "No data." : chartValuesText("Sections", items);
}

} // namespace

PieChartControl::PieChartControl(ControlHost& host)
    : ChartControlBase(host, new PieChartItem(), "PieChart"),
      m_item(static_cast<PieChartItem*>(chartBox()->chartItem()))
{
    m_item->onTouch = [this](ChartTouchKind kind, std::optional<QPointF> at) { touched(kind, at); };
}

void PieChartControl::build(const ControlViewModel& model, const BuildContext& context)
{
    logBuild();
    const Theme& theme = themeOf(context);
    PieChartData data = decodePieChart(&theme.colorScheme, chartTree(model));
    std::vector<ChartChild> children;
    const BuildContext childCtx = childContext(model, context);
    for (std::size_t i = 0; i < data.sections.size(); ++i) {
        if (!data.sections[i].badgeId)
            continue;
        BuildContext badgeCtx = childCtx;
        badgeCtx.parentDisabled = badgeCtx.parentDisabled || data.sections[i].disabled;
        // The child carries its section's index, not its place among the badges, because
        // placeChild reads it back to find the slice.
        children.push_back({childBox(*data.sections[i].badgeId, badgeCtx), ChartChild::Kind::badge,
                            ChartSide::bottom, double(i)});
    }
    // Has to be made before the move below empties data.
    const std::string description = pieChartDescription(data);
    m_item->setData(std::move(data), chartLook(theme), m_built);
    finishBuild(std::move(children), "Pie chart", description);
}

void PieChartControl::touched(ChartTouchKind kind, std::optional<QPointF> at)
{
    if (!m_item->data().onChartEvent)
        return;
    PieChartEventData event{std::string(pieChartTouchName(kind)), {}, {}, {}};
    // Without a position only the type is filled in, and the key ends in "-".
    if (at) {
        event.sectionIndex = m_item->sectionAt(*at);
        event.lx = at->x();
        event.ly = at->y();
    }
    // Moves within one section are the same touch.
    const std::string key = event.type + ":" + (event.sectionIndex ? std::to_string(*event.sectionIndex) : "-");
    report(event.type, key, event.toJson());
}

} // namespace zarn
