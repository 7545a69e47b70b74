#pragma once
// The drawing of a line chart: its series as straight, curved or stepped-free lines with their
// areas, vertical lines, markers and shadows over the axis frame; the touched or selected points
// with their indicators and tooltips. A series of more points than the plot has pixel columns
// draws what can be seen of it: per run of points in one column, the first, lowest, highest and
// last.

#include <optional>
#include <vector>

#include "decode/chart_data.h"
#include "ui/controls/charts/chart_axes.h"
#include "ui/controls/charts/chart_events.h"

namespace zarn {

// The points of `pixels` (in drawing order) that a polyline needs to look the same: all of them
// while consecutive points fall in different pixel columns, else per run in one column the
// first, the lowest, the highest and the last, in their order. Indices into `pixels`.
std::vector<int> decimatedIndices(const std::vector<QPointF>& pixels);

class LineChartItem : public AxisChartItem {
    Q_OBJECT
public:
    explicit LineChartItem(QQuickItem* parent = nullptr);

    // Shows `data`; with `animate`, moving from what is drawn now over the data's animation.
    void setData(LineChartData data, const ChartLook& look, bool animate);
    const LineChartData& data() const { return m_data; }
    // Replaces single points (series, index, point), moving to them as setData does.
    struct PointChange {
        int series = 0, index = 0;
        LineChartPoint point;
    };
    void updatePoints(std::vector<PointChange> changes, bool animate);

    ChartRange xRange() const override;
    ChartRange yRange() const override;

    // The point of each series nearest to `at` by horizontal distance, within the touch
    // threshold.
    std::vector<LineChartEventDataSpot> spotsAt(QPointF at) const;
    // The spots the built-in touch shows (interactive charts).
    void setTouchedSpots(std::vector<LineChartEventDataSpot> spots);
    const std::vector<LineChartEventDataSpot>& touchedSpots() const { return m_touched; }
    // Where a point is drawn now, in item coordinates; absent for a point not drawn.
    std::optional<QPointF> pointPosition(int series, int index) const;

    // How many points the last drawing of each series went through, and the tooltips it drew.
    const std::vector<int>& drawnPointCounts() const { return m_drawnCounts; }
    const std::vector<QRectF>& drawnTooltips() const { return m_drawnTooltips; }

    static constexpr double kTouchThreshold = 10;

protected:
    void paintChart(QPainter& painter) const override;
    void finishTransition() override;
    qreal edgeRoom() const override { return m_edgeRoom; }
    double xBaseline() const override { return m_data.baselineX.value_or(0); }
    double yBaseline() const override { return m_data.baselineY.value_or(0); }

private:
    struct Shown {
        ChartRange x, y;
        std::vector<std::vector<QPointF>> points;
    };
    Shown shown() const;
    // The axis ranges of m_to's points and the data's limits.
    void computeRanges();
    QPointF valueAt(const Shown& s, int series, int index) const;
    void paintSeries(QPainter& painter, const Shown& s, int index) const;
    void paintMarks(QPainter& painter, const Shown& s) const;

    LineChartData m_data;
    Shown m_from, m_to;
    std::vector<LineChartEventDataSpot> m_touched;
    qreal m_edgeRoom = 0;
    mutable std::vector<int> m_drawnCounts;
    mutable std::vector<QRectF> m_drawnTooltips;
};

} // namespace zarn
