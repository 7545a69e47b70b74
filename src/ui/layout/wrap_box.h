#pragma once
// Children in runs along one axis: a run is full when the next child would pass the box's
// extent, and the next run starts beside it.

#include <vector>

#include "ui/layout/multi_child_box.h"

namespace zarn::layout {

class WrapBox : public MultiChildBox {
    Q_OBJECT
  public:
    explicit WrapBox(QQuickItem* parent = nullptr);

    // Horizontal: runs are rows laid out top to bottom; vertical: columns left to right.
    Axis direction() const { return m_direction; }
    void setDirection(Axis direction);
    // Gap between children in a run.
    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);
    // Gap between runs.
    qreal runSpacing() const { return m_runSpacing; }
    void setRunSpacing(qreal spacing);
    // Placement of children within each run.
    WrapAlignment alignment() const { return m_alignment; }
    void setAlignment(WrapAlignment alignment);
    // Placement of the runs across the box.
    WrapAlignment runAlignment() const { return m_runAlignment; }
    void setRunAlignment(WrapAlignment alignment);
    // Placement of each child across its run.
    WrapCrossAlignment crossAlignment() const { return m_crossAlignment; }
    void setCrossAlignment(WrapCrossAlignment alignment);

    // Number of runs of the last layout.
    int runCount() const { return static_cast<int>(m_runs.size()); }

  protected:
    QSizeF performLayout(const BoxConstraints& constraints) override;

  private:
    struct Run {
        qreal mainExtent = 0;
        qreal crossExtent = 0;
        int count = 0;
    };

    Axis m_direction = Axis::Horizontal;
    qreal m_spacing = 0;
    qreal m_runSpacing = 0;
    WrapAlignment m_alignment = WrapAlignment::Start;
    WrapAlignment m_runAlignment = WrapAlignment::Start;
    WrapCrossAlignment m_crossAlignment = WrapCrossAlignment::Start;
    std::vector<Run> m_runs; // kept between passes to reuse its storage
};

} // namespace zarn::layout
