#pragma once
// Children layered on each other, the first at the bottom. Children that are not positioned are
// placed by the alignment; positioned children by their edges and size.

#include "ui/layout/multi_child_box.h"

namespace zarn::layout {

class StackBox : public MultiChildBox {
    Q_OBJECT
  public:
    // Clips its children by default.
    explicit StackBox(QQuickItem* parent = nullptr);

    // Where children that are not positioned, or positioned on neither edge of an axis, go.
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment);
    StackFit fit() const { return m_fit; }
    void setFit(StackFit fit);

  protected:
    QSizeF performLayout(const BoxConstraints& constraints) override;

  private:
    Alignment m_alignment = Alignment::topLeft();
    StackFit m_fit = StackFit::Loose;
};

} // namespace zarn::layout
