#pragma once
// Children in a line along one axis (a row or a column): fixed children take their own size,
// flexible ones share what is left by their flex factors.

#include <QtCore/QString>

#include "ui/layout/multi_child_box.h"

namespace zarn::layout {

class FlexBox : public MultiChildBox {
    Q_OBJECT
  public:
    explicit FlexBox(QQuickItem* parent = nullptr);

    Axis direction() const { return m_direction; }
    void setDirection(Axis direction);
    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);
    MainAxisAlignment mainAxisAlignment() const { return m_mainAlignment; }
    void setMainAxisAlignment(MainAxisAlignment alignment);
    CrossAxisAlignment crossAxisAlignment() const { return m_crossAlignment; }
    void setCrossAxisAlignment(CrossAxisAlignment alignment);
    MainAxisSize mainAxisSize() const { return m_mainSize; }
    void setMainAxisSize(MainAxisSize size);

    // Non-empty after a layout that could not honour its children: flexible children in an
    // unbounded main axis (they are then laid out at their own size).
    const QString& layoutError() const { return m_error; }
    // How far the children reach past the main size of the box (0 when they fit).
    qreal overflow() const { return m_overflow; }

  signals:
    // Emitted from the event loop after the pass that changed layoutError(), so that a handler
    // may replace the box.
    void layoutErrorChanged();

  protected:
    QSizeF performLayout(const BoxConstraints& constraints) override;

  private:
    void setLayoutError(const QString& error);

    Axis m_direction = Axis::Horizontal;
    qreal m_spacing = 0;
    MainAxisAlignment m_mainAlignment = MainAxisAlignment::Start;
    CrossAxisAlignment m_crossAlignment = CrossAxisAlignment::Center;
    MainAxisSize m_mainSize = MainAxisSize::Max;
    qreal m_overflow = 0;
    QString m_error;
};

} // namespace zarn::layout
