#pragma once
// "linechart": series of data points drawn as lines over axes, with touches reported as
// "chart_event" and the built-in tooltips and indicators (or, when not interactive, those of
// the points marked selected).

#include <unordered_map>

#include "ui/controls/charts/chart_control_base.h"

namespace zarn {

class LineChartItem;

class LineChartControl : public ChartControlBase {
public:
    explicit LineChartControl(ControlHost& host);

    void build(const ControlViewModel& model, const BuildContext& context) override;
    LineChartItem* chartItem() const { return m_item; }

protected:
    // Changed points are decoded alone and moved to in place.
    bool updateDescendants(const AppState& state, const std::vector<std::string>& ids) override;

private:
    void touched(ChartTouchKind kind, std::optional<QPointF> at);

    LineChartItem* m_item;
    // Where each point record of the last build sits: series and index.
    std::unordered_map<std::string, std::pair<int, int>> m_points;
    ThemePtr m_theme;
};

} // namespace zarn
