#pragma once
// What the three chart controls share: the chart box, the control tree they read their data
// from (the chart follows changes anywhere below it), the axis titles and labels they mount as
// child controls, and the reporter of their "chart_event" events.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "decode/chart_data.h"
#include "ui/controls/charts/chart_box.h"
#include "ui/controls/charts/chart_events.h"
#include "ui/host/control_element.h"
#include "ui/host/zarn_store_mixin.h"

namespace zarn {

class ChartControlBase : public ControlElement {
public:
    // `label` names the chart in the log ("LineChart").
    ChartControlBase(ControlHost& host, ChartItem* item, std::string label);
    ~ChartControlBase() override;

    layout::RenderBox* box() const override;
    ChartBox* chartBox() const { return m_box; }

protected:
    // The chart with its visible descendants, as the store holds them now. The chart follows
    // changes of these records from then on.
    ControlTreeViewModel chartTree(const ControlViewModel& model);
    // Records below the chart (`ids`) changed while the chart's own record did not: true when
    // the element took the change without a whole build.
    virtual bool updateDescendants(const AppState& state, const std::vector<std::string>& ids)
    {
        (void)state;
        (void)ids;
        return false;
    }
    // Mounts the titles and labels of the axes that show and lists them for the box.
    void addAxisChildren(const ChartAxes& axes, const BuildContext& context,
                         std::vector<ChartChild>& children);
    void logBuild() const;
    // Ends a build: the box takes `children`, screen readers hear `name` and `description`, and
    // later builds animate.
    void finishBuild(std::vector<ChartChild> children, const char* name, const std::string& description);
    void report(const std::string& type, const std::string& key, const std::string& json);

    // Whether the chart has been built before: later builds animate.
    bool m_built = false;

private:
    void storeChanged(const AppState& state, const ChangedIds& changed);

    ChartBox* m_box;
    std::string m_label;
    // The tree of the last build and the ids in it below the chart.
    std::optional<ControlTreeViewModel> m_tree;
    std::unordered_set<std::string> m_below;
    ZarnStore::SubscriptionId m_subscription = 0;
    ChartEventReporter m_reporter;
};

// What a screen reader hears of one series: "<title>: <item>, <item>, and 12 more." with the
// first `maxItems` items.
std::string chartValuesText(const std::string& title, const std::vector<std::string>& items,
                            std::size_t maxItems = 50);

} // namespace zarn
