#pragma once
// Insets around its child (also serves as margin).

#include <QtCore/QMarginsF>

#include "ui/layout/single_child_box.h"

namespace zarn::layout {

class PaddingBox : public SingleChildBox {
    Q_OBJECT
  public:
    explicit PaddingBox(QQuickItem* parent = nullptr);

    QMarginsF padding() const { return m_padding; }
    void setPadding(const QMarginsF& padding);

  protected:
    QSizeF performLayout(const BoxConstraints& constraints) override;

  private:
    QMarginsF m_padding;
};

} // namespace zarn::layout
