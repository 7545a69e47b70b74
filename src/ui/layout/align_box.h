#pragma once
// Places its child at an alignment inside itself. Along an axis with a size factor, or with
// unbounded room, it is its child's size times the factor (1 when none); otherwise it takes all
// the room.

#include <optional>

#include "ui/layout/single_child_box.h"

namespace zarn::layout {

class AlignBox : public SingleChildBox {
    Q_OBJECT
  public:
    explicit AlignBox(QQuickItem* parent = nullptr);

    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment);
    std::optional<qreal> widthFactor() const { return m_widthFactor; }
    std::optional<qreal> heightFactor() const { return m_heightFactor; }
    void setFactors(std::optional<qreal> widthFactor, std::optional<qreal> heightFactor);

  protected:
    QSizeF performLayout(const BoxConstraints& constraints) override;

  private:
    Alignment m_alignment;
    std::optional<qreal> m_widthFactor;
    std::optional<qreal> m_heightFactor;
};

} // namespace zarn::layout
