#pragma once
// "piechart": sections of a whole around a centre, each with its title and badge; touches are
// always followed and reported as "chart_event" with the touched section and position.

#include "ui/controls/charts/chart_control_base.h"

namespace zarn {

class PieChartItem;

class PieChartControl : public ChartControlBase {
public:
    explicit PieChartControl(ControlHost& host);

    void build(const ControlViewModel& model, const BuildContext& context) override;
    PieChartItem* chartItem() const { return m_item; }

private:
    void touched(ChartTouchKind kind, std::optional<QPointF> at);

    PieChartItem* m_item;
};

} // namespace zarn
