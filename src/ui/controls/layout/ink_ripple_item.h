#pragma once
// The ink ripple of an interactive container: a translucent circle that grows from the press
// point over the box, clipped to the box's shape, and fades out after the release.

#include <QtCore/QVariantAnimation>
#include <QtGui/QColor>
#include <QtGui/QPainterPath>
#include <QtQuick/QQuickPaintedItem>

namespace zarn {

class InkRippleItem : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit InkRippleItem(QQuickItem* parent = nullptr);

    void setColor(const QColor& color);
    // Clip shape in item coordinates.
    void setShape(const QPainterPath& shape);

    // A new ripple from `point` (item coordinates); a running one is replaced.
    void press(QPointF point);
    // The ripple finishes growing and fades out.
    void release();

    // True from a press until the ripple has faded.
    bool isActive() const { return m_active; }
    qreal radius() const { return m_radius; }

    void paint(QPainter* painter) override;

signals:
    // The ripple has faded out (it is no longer active).
    void faded();

private:
    QColor m_color;
    QPainterPath m_shape;
    QPointF m_center;
    qreal m_radius = 0;
    qreal m_opacity = 0;
    bool m_active = false;
    bool m_released = false;
    QVariantAnimation m_grow;
    QVariantAnimation m_fade;
};

} // namespace zarn
