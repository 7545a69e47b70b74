#include "ui/controls/charts/chart_control_base.h"

#include "core/debug_log.h"
#include "ui/app/zarn_app_services.h"
#include "ui/host/control_host.h"

namespace zarn {

ChartControlBase::ChartControlBase(ControlHost& host, ChartItem* item, std::string label)
    : ControlElement(host), m_box(new ChartBox(item)), m_label(label), m_reporter(std::move(label))
{
}

ChartControlBase::~ChartControlBase()
{
    m_tree.reset();
    delete m_box;
}

layout::RenderBox* ChartControlBase::box() const
{
    return m_box;
}

void ChartControlBase::logBuild() const
{
    debugLog(m_label, " build: ", controlId());
}

ControlTreeViewModel ChartControlBase::chartTree(const ControlViewModel& model)
{
    if (!m_tree)
        m_tree = ZarnStoreMixin::withControlTree(services().store(), controlId(),
                                                 [this](const ControlTreeViewModel&) {
                                                     host().rebuild();
                                                 });
    if (m_tree->value() && m_tree->value()->control == model.control)
        return *m_tree->value();
    return ControlTreeViewModel::fromState(services().store().state(), model.control);
}

void ChartControlBase::addAxisChildren(const ChartAxes& axes, const BuildContext& context,
                                       std::vector<ChartChild>& children)
{
    if (!axes.titlesShown())
        return;
    const std::pair<const ChartAxis*, ChartSide> sides[] = {{&axes.left, ChartSide::left},
                                                            {&axes.top, ChartSide::top},
                                                            {&axes.right, ChartSide::right},
                                                            {&axes.bottom, ChartSide::bottom}};
    for (auto [axis, side] : sides) {
        if (!axis->present)
            continue;
        if (axis->titleId)
            children.push_back({childBox(*axis->titleId, context), ChartChild::Kind::title, side, 0});
        if (!axis->showLabels)
            continue;
        for (const ChartAxisLabel& label : axis->labels)
            children.push_back(
                {childBox(label.contentId, context), ChartChild::Kind::label, side, label.value});
    }
}

void ChartControlBase::report(const std::string& type, const std::string& key,
                              const std::string& json)
{
    m_reporter.report(backend(), controlId(), type, key, json);
}

std::string chartValuesText(const std::string& title, const std::vector<std::string>& items,
                            std::size_t maxItems)
{
    std::string out = title + ":";
    for (std::size_t i = 0; i < items.size() && i < maxItems; ++i)
        out += (i ? ", " : " ") + items[i];
    if (items.size() > maxItems)
        out += ", and " + std::to_string(items.size() - maxItems) + " more";
    if (items.empty())
        out += " no values";
    return out + ".";
}

} // namespace zarn
