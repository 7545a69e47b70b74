#pragma once
// Adds constraints of its own to those from the parent (a sized box is tight on its width and
// height). Without a child it is as small as the combined constraints allow.

#include "ui/layout/single_child_box.h"

namespace zarn::layout {

class ConstrainedBox : public SingleChildBox {
    Q_OBJECT
  public:
    explicit ConstrainedBox(QQuickItem* parent = nullptr);

    const BoxConstraints& additionalConstraints() const { return m_additional; }
    // Bad values are made usable first (see BoxConstraints::normalized).
    void setAdditionalConstraints(const BoxConstraints& constraints);
    // Shorthand for tight constraints on the given axes.
    void setFixedSize(std::optional<qreal> width, std::optional<qreal> height)
    {
        setAdditionalConstraints(BoxConstraints::tightFor(width, height));
    }

  protected:
    QSizeF performLayout(const BoxConstraints& constraints) override;

  private:
    BoxConstraints m_additional;
};

} // namespace zarn::layout
