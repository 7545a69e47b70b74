#pragma once
// A box with at most one child box. As it stands it passes its constraints through and takes the
// child's size; the single-child boxes build on it.

#include "ui/layout/render_box.h"

namespace zarn::layout {

class SingleChildBox : public RenderBox {
    Q_OBJECT
  public:
    explicit SingleChildBox(QQuickItem* parent = nullptr);

    // The first box among the child items, unless set here.
    RenderBox* child() const { return m_child; }
    // Makes `child` the child item of this box; the previous child is detached, not deleted.
    void setChild(RenderBox* child);

    std::optional<qreal> baseline() const override;

  protected:
    QSizeF performLayout(const BoxConstraints& constraints) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

  private:
    RenderBox* m_child = nullptr;
};

} // namespace zarn::layout
