/*
 * Ties a chart to the records it is built from. chartTree subscribes to the store on its first
 * call, keeps a snapshot of the tree and collects the ids below the chart. Later store changes are
 * sorted by those ids: they are left alone, offered to updateDescendants, or answered with a
 * rebuild. A build also mounts axis titles and labels through addAxisChildren, and finishBuild
 * hands the finished children to the box.
 */
#include "ui/controls/charts/chart_control_base.h"

#include <algorithm>

#include "core/debug_log.h"
#include "ui/app/zarn_app_services.h"
#include "ui/host/control_host.h"

namespace zarn {

// m_label must stay declared before m_reporter: members are initialised in declaration order, and
// the label has to be copied before it is moved from.
ChartControlBase::ChartControlBase(ControlHost& host, ChartItem* item, std::string label)
    : ControlElement(host), m_box(new ChartBox(item)), m_label(label), m_reporter(std::move(label))
{
}

ChartControlBase::~ChartControlBase()
{
    // The subscription's callback captures this, so it is cancelled before the element goes. An id
    // of 0 means chartTree never subscribed.
    if (m_subscription)
        services().store().unsubscribe(m_subscription);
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

void ChartControlBase::finishBuild(std::vector<ChartChild> children, const char* name,
                                   const std::string& description)
{
    m_box->setChartChildren(std::move(children));
    m_box->chartItem()->setAccessibleText(QString::fromUtf8(name), QString::fromStdString(description));
    // Set at the end, so code that runs earlier in the first build still reads false.
    m_built = true;
}

ControlTreeViewModel ChartControlBase::chartTree(const ControlViewModel& model)
{
    // Rebuilds call this again, and the check keeps the element at a single subscription.
    if (!m_subscription)
        m_subscription = services().store().subscribe(
            [this](const AppState& state, const ChangedIds& changed) { storeChanged(state, changed); });
    ControlTreeViewModel tree = ControlTreeViewModel::fromState(services().store().state(), model.control);
    m_below.clear();
    // An explicit stack walks the tree. Its pointers refer into the local tree, which must not
    // change until the walk is over. The chart's own id is never added, as the walk starts from
    // its children.
    std::vector<const ControlTreeViewModel*> open;
    for (const ControlTreeViewModel& child : tree.children)
        open.push_back(&child);
    while (!open.empty()) {
        const ControlTreeViewModel* node = open.back();
        open.pop_back();
        m_below.insert(node->control->id);
        // Hidden children are not in the tree; their records still matter once shown.
        for (const std::string& id : node->control->childIds)
            m_below.insert(id);
        for (const ControlTreeViewModel& child : node->children)
            open.push_back(&child);
    }
    m_tree = tree;
    return tree;
}

void ChartControlBase::storeChanged(const AppState& state, const ChangedIds& changed)
{
    // Until the first chartTree call there is no snapshot to compare with.
    if (!m_tree)
        return;
    // Many changes at once: compare the whole tree.
    if (changed.size() > 256) {
        // A chart that is no longer in the store asks for no rebuild.
        const ControlPtr chart = state.controls.find(controlId());
        if (chart && !(ControlTreeViewModel::fromState(state, chart) == *m_tree))
            host().rebuild();
        return;
    }
    // The chart's own record and its children are the host's to follow.
    const std::vector<std::string>& children = m_tree->control->childIds;
    std::vector<std::string> below;
    bool own = false;
    // Take a chart with child a, which has child p. A change of p alone lands in below and is
    // offered to updateDescendants. A change of a and p together sets own, and nothing is done
    // here. Ids found in neither place are ignored.
    changed.forEach([&](const std::string& id) {
        if (id == controlId() || std::find(children.begin(), children.end(), id) != children.end())
            own = true;
        else if (m_below.count(id))
            below.push_back(id);
    });
    if (below.empty() || own || updateDescendants(state, below))
        return;
    // The build may drop this element: nothing of it is touched after.
    host().rebuild();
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
    // Within a side, the order of the labels is the order in which the box places them, so an
    // earlier label wins over a later one that overlaps it. A title is mounted even when the axis
    // hides its labels.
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

// With the title "Sales", items a, b and c and a limit of 2 the text is "Sales: a, b, and 1
// more."; without items it is "Sales: no values."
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
