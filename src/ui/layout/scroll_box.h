#pragma once
// The layout side of a scroll view: gives its child unbounded room along the scroll axis, is
// itself as large as the parent allows around it, and shows the child from a scroll offset.
// Input handling and scrollbars belong to the scrollable wrapper built on it.

#include "ui/layout/single_child_box.h"

namespace zarn::layout {

class ScrollBox : public SingleChildBox {
    Q_OBJECT
  public:
    // Clips its child.
    explicit ScrollBox(QQuickItem* parent = nullptr);

    Axis axis() const { return m_axis; }
    void setAxis(Axis axis);

    // Distance scrolled from the start, kept within [0, maxScrollExtent()].
    qreal scrollOffset() const { return m_offset; }
    // Moves the child without a layout pass.
    void setScrollOffset(qreal offset);
    // Sets the offset from inside the child's layout, which knows the content better than the
    // last pass did (a lazy list that measured its items): kept as it is until this box clamps it
    // at the end of the pass.
    void correctScrollOffset(qreal offset);
    // Child extent and own extent along the axis, as of the last layout.
    qreal contentExtent() const { return m_contentExtent; }
    qreal viewportExtent() const { return m_viewportExtent; }
    qreal maxScrollExtent() const { return std::max<qreal>(0, m_contentExtent - m_viewportExtent); }

  signals:
    // The offset, content extent or viewport extent changed. Emitted during the layout pass:
    // handlers may move the offset but must not change the tree of boxes.
    void scrollMetricsChanged();

  protected:
    QSizeF performLayout(const BoxConstraints& constraints) override;

  private:
    void placeChild();

    Axis m_axis = Axis::Vertical;
    qreal m_offset = 0;
    qreal m_contentExtent = 0;
    qreal m_viewportExtent = 0;
    bool m_corrected = false;
};

} // namespace zarn::layout
