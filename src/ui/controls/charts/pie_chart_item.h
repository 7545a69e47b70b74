#pragma once
// The drawing of a pie chart: sections around the centre from the start angle, clockwise, each
// as wide as its share of the total and as deep as its radius, with gaps between them, an
// optional coloured centre space, their titles and outlines; badges (child controls) sit along
// each section's middle.

#include <optional>
#include <vector>

#include "decode/chart_data.h"
#include "ui/controls/charts/chart_axes.h"
#include "ui/controls/charts/chart_box.h"

namespace zarn {

class PieChartItem : public ChartItem {
    Q_OBJECT
public:
    explicit PieChartItem(QQuickItem* parent = nullptr);

    void setData(PieChartData data, const ChartLook& look, bool animate);
    const PieChartData& data() const { return m_data; }

    // The section under `at` (item coordinates), or -1 when it is on none.
    int sectionAt(QPointF at) const;

    // Where a section lies now: start angle and sweep in degrees clockwise from three o'clock,
    // inner and outer radius.
    struct Slice {
        double start = 0, sweep = 0, inner = 0, outer = 0;
    };
    std::vector<Slice> slices() const;
    QPointF centre() const { return QPointF(width() / 2, height() / 2); }

    std::optional<QPointF> placeChild(const ChartChild& child, QSizeF size) const override;

    static constexpr double kDefaultRadius = 40;
    static constexpr double kDefaultSectionsSpace = 2;

protected:
    void paintChart(QPainter& painter) const override;
    void finishTransition() override;

private:
    PieChartData shown() const;
    std::vector<Slice> slicesOf(const PieChartData& data) const;
    double centerSpace(const PieChartData& data) const;

    PieChartData m_data;
    std::optional<PieChartData> m_from;
    ChartLook m_look;
};

} // namespace zarn
