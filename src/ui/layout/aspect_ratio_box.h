#pragma once
// Gives its child the largest size of a given width-to-height ratio that the constraints allow.

#include "ui/layout/single_child_box.h"

namespace zarn::layout {

class AspectRatioBox : public SingleChildBox {
    Q_OBJECT
  public:
    explicit AspectRatioBox(QQuickItem* parent = nullptr);

    qreal aspectRatio() const { return m_ratio; }
    // A ratio that is not a positive finite number leaves the constraints as they are.
    void setAspectRatio(qreal ratio);

  protected:
    QSizeF performLayout(const BoxConstraints& constraints) override;

  private:
    QSizeF sizeFor(const BoxConstraints& constraints) const;

    qreal m_ratio = 1;
};

} // namespace zarn::layout
