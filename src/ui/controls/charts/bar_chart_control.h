#pragma once
// "barchart": groups of rods over axes, with stack items and background rods; touches are
// reported as "chart_event" with the touched group, rod and stack item, and the built-in
// tooltip follows the pointer (or, when not interactive, the rods marked selected show theirs).

#include "ui/controls/charts/chart_control_base.h"

namespace zarn {

class BarChartItem;

class BarChartControl : public ChartControlBase {
public:
    explicit BarChartControl(ControlHost& host);

    void build(const ControlViewModel& model, const BuildContext& context) override;
    BarChartItem* chartItem() const { return m_item; }

private:
    void touched(ChartTouchKind kind, std::optional<QPointF> at);

    BarChartItem* m_item;
};

} // namespace zarn
