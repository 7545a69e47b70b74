#pragma once
// What the line and bar charts share: the plot area inside the reserved room of the axes, the
// mapping of values to it, the numbers or label controls along the axes, the grid, the
// background and the border, in the colours and text styles of the page theme.

#include <optional>
#include <vector>

#include <QtGui/QColor>
#include <QtGui/QFont>

#include "decode/chart_data.h"
#include "ui/controls/charts/chart_box.h"

namespace zarn {

struct Theme;

struct ChartRange {
    double min = 0, max = 1;
    double span() const { return max - min; }
    bool operator==(const ChartRange&) const = default;
};

// The look of a chart under a theme.
struct ChartLook {
    QColor gridColor;
    QColor labelColor;
    QFont labelFont;
    // The tooltips' text; the colour comes from the series or rod.
    TextStyle tooltipText;
    // The colours series, rods and sections take when they set none.
    std::vector<Color> palette;
    // A background rod that sets no colour.
    Color rodBackground = 0;
    bool operator==(const ChartLook&) const = default;
};
ChartLook chartLook(const Theme& theme);

// A range of the data values `values` covers, with the fixed ends `min` and `max` where given:
// an empty range widens to one unit around its value, ends given the wrong way round are
// swapped (logged under `what`).
ChartRange chartRange(std::optional<double> min, std::optional<double> max, double dataMin,
                      double dataMax, const char* what);

// Where labels or grid lines stand: `origin` plus the multiples of `interval` within `range` (an
// interval that would give more than `maxCount` values gives none).
std::vector<double> chartAxisValues(ChartRange range, double interval, double origin = 0,
                                    int maxCount = 2000);
// A round interval (1, 2, 2.5 or 5 times a power of ten) that puts values at least
// `minSpacing` pixels apart along `pixels`.
double niceChartInterval(ChartRange range, double pixels, double minSpacing);
// A value as an axis writes it, rounded to the precision of `interval`.
QString chartAxisText(double value, double interval);

class AxisChartItem : public ChartItem {
    Q_OBJECT
public:
    explicit AxisChartItem(QQuickItem* parent = nullptr);

    void setFrame(const AxisChartData& frame, const ChartLook& look);
    const QRectF& plotRect() const { return m_plot; }

    void layoutChart(QSizeF size) override;
    std::optional<QPointF> placeChild(const ChartChild& child, QSizeF size) const override;
    QSizeF childRoom(const ChartChild& child) const override;

    // The ranges drawn now (between the old and new ones during a transition).
    virtual ChartRange xRange() const = 0;
    virtual ChartRange yRange() const = 0;
    virtual double xToPixel(double x) const;
    double yToPixel(double y) const;
    double pixelToX(double px) const;

protected:
    // The values the bottom and top axes number when they have no label controls.
    virtual std::vector<double> xAxisValues(double interval) const;
    // The interval of the numbers along an axis and of the grid lines across it.
    double xInterval() const;
    double yInterval() const;

    // The values the grid and the numbers count their intervals from.
    virtual double xBaseline() const { return 0; }
    virtual double yBaseline() const { return 0; }
    // Room the data needs past the plot on sides that have no axis band (markers on the edge).
    virtual qreal edgeRoom() const { return 0; }

    // Background and grid, under the data.
    void paintFrameBelow(QPainter& painter) const;
    // Border and the axis numbers, over the data.
    void paintFrameAbove(QPainter& painter) const;

    AxisChartData m_frame;
    ChartLook m_look;

private:
    const ChartAxis& axis(ChartSide side) const;
    double labelsBand(ChartSide side) const;
    double titleBand(ChartSide side) const;
    void paintNumbers(QPainter& painter, ChartSide side) const;

    QRectF m_plot;
};

} // namespace zarn
