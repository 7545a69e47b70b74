#pragma once
// The drawing of a bar chart: groups of rods side by side (or over one another) along the
// bottom, each rod from its base to its value with rounded ends, its background rod, its stack
// items and outline; the touched rod's tooltip, or those of the rods marked selected.

#include <optional>
#include <vector>

#include "decode/chart_data.h"
#include "ui/controls/charts/chart_axes.h"
#include "ui/controls/charts/chart_events.h"

namespace zarn {

struct BarChartTouch {
    int group = 0, rod = 0;
    // -1 outside every stack item.
    int stackItem = -1;
    bool operator==(const BarChartTouch&) const = default;
};

class BarChartItem : public AxisChartItem {
    Q_OBJECT
public:
    explicit BarChartItem(QQuickItem* parent = nullptr);

    void setData(BarChartData data, const ChartLook& look, bool animate);
    const BarChartData& data() const { return m_data; }

    ChartRange xRange() const override;
    ChartRange yRange() const override;
    // A group's x stands for the middle of the group.
    double xToPixel(double x) const override;

    // The rod under `at`, within a few pixels of its ends and sides.
    std::optional<BarChartTouch> rodAt(QPointF at) const;
    void setTouchedRod(std::optional<BarChartTouch> touch);
    // Where a rod is drawn now (its background rod not included).
    std::optional<QRectF> rodRect(int group, int rod) const;
    const std::vector<QRectF>& drawnTooltips() const { return m_drawnTooltips; }

    static constexpr double kDefaultRodWidth = 8;
    static constexpr double kDefaultBarsSpace = 4;
    static constexpr double kTouchMargin = 4;

protected:
    void paintChart(QPainter& painter) const override;
    void finishTransition() override;
    std::vector<double> xAxisValues(double interval) const override;
    double yBaseline() const override { return m_data.baselineY.value_or(0); }

private:
    // The data drawn now: between the old and the new values during a transition.
    BarChartData shown() const;
    // The middle of each group in item coordinates.
    std::vector<double> groupCentres(const BarChartData& data) const;
    // A rod's rectangle among its group's rods centred at `centre`.
    QRectF rodBox(const BarChartData& data, int group, int rod, double centre, double fromY,
                  double toY) const;
    double rodWidth(const BarRod& rod) const;

    BarChartData m_data;
    std::optional<BarChartData> m_from;
    ChartRange m_fromY, m_toY;
    std::optional<BarChartTouch> m_touched;
    mutable std::vector<QRectF> m_drawnTooltips;
};

} // namespace zarn
