#pragma once
// Caps its child's size on an axis only where the parent leaves that axis unbounded.

#include "ui/layout/single_child_box.h"

namespace zarn::layout {

class LimitedBox : public SingleChildBox {
    Q_OBJECT
  public:
    explicit LimitedBox(QQuickItem* parent = nullptr);

    qreal maxWidth() const { return m_maxWidth; }
    qreal maxHeight() const { return m_maxHeight; }
    void setLimits(qreal maxWidth, qreal maxHeight);

  protected:
    QSizeF performLayout(const BoxConstraints& constraints) override;

  private:
    qreal m_maxWidth = kInfinity;
    qreal m_maxHeight = kInfinity;
};

} // namespace zarn::layout
