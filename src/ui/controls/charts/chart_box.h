#pragma once
// The box every chart draws in: a painted chart item over the whole box and the chart's child
// controls (axis titles, axis labels, pie badges) laid out where the chart places them. The
// item animates between data updates on Qt's animation clock and turns pointer input into the
// chart's touch kinds.

#include <functional>
#include <optional>
#include <vector>

#include <QtCore/QVariantAnimation>
#include <QtQuick/QQuickPaintedItem>

#include "decode/animations.h"
#include "ui/controls/charts/chart_events.h"
#include "ui/layout/multi_child_box.h"

namespace zarn {

namespace input {
class PointerRegion;
}

enum class ChartSide { left, top, right, bottom };

// A child control of a chart and what it shows.
struct ChartChild {
    enum class Kind { title, label, badge };
    layout::RenderBox* box = nullptr;
    Kind kind = Kind::label;
    ChartSide side = ChartSide::bottom;
    // A label's value; a badge's section index.
    double value = 0;
};

class ChartItem : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit ChartItem(QQuickItem* parent = nullptr);
    ~ChartItem() override;

    // Touches on the chart, with the position in the item (absent for the kinds without one).
    std::function<void(ChartTouchKind, std::optional<QPointF>)> onTouch;
    // Each step of a transition; the box lays its children out again.
    std::function<void()> onStep;

    // Moves from what is drawn now to the data just set, over `animation` (a zero duration
    // jumps).
    void startTransition(const ImplicitAnimationDetails& animation);
    // How far the transition has come, after its curve: 0 at the start, 1 at rest.
    double progress() const { return m_progress; }
    bool transitioning() const;

    // Called by the box with its size before the children are placed.
    virtual void layoutChart(QSizeF size) { (void)size; }
    // Where a child of `size` goes in the item (its top-left corner before the box turns the
    // titles of the left and right axes about their centre); absent hides it.
    virtual std::optional<QPointF> placeChild(const ChartChild& child, QSizeF size) const
    {
        (void)child;
        (void)size;
        return std::nullopt;
    }
    // The room a child may take.
    virtual QSizeF childRoom(const ChartChild& child) const
    {
        (void)child;
        return QSizeF(width(), height());
    }

    // What screen readers hear: the chart's kind and a description of its series and values.
    void setAccessibleText(const QString& name, const QString& description);

    void paint(QPainter* painter) override;
    // The drawing at the item's size, as the chart paints it.
    QImage render(qreal devicePixelRatio = 1.0) const;

protected:
    virtual void paintChart(QPainter& painter) const = 0;
    // The data drawn at rest takes over from the one the transition started from.
    virtual void finishTransition() {}

private:
    void step(double t);

    QVariantAnimation m_motion;
    Curve m_curve = Curve::linear;
    double m_progress = 1.0;
    input::PointerRegion* m_region;
};

class ChartBox : public layout::MultiChildBox {
    Q_OBJECT
public:
    // The box takes ownership of `item`.
    explicit ChartBox(ChartItem* item, QQuickItem* parent = nullptr);

    ChartItem* chartItem() const { return m_item; }
    void setChartChildren(std::vector<ChartChild> children);
    const std::vector<ChartChild>& chartChildren() const { return m_children; }

    // Without a bounded height the chart is this tall.
    static constexpr qreal kUnboundedHeight = 300;
    static constexpr qreal kUnboundedWidth = 300;

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    ChartItem* m_item;
    std::vector<ChartChild> m_children;
};

} // namespace zarn
