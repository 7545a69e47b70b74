#pragma once
// The box of a canvas: its shapes painted in order over the whole box, and an optional content
// box laid out on top. The shapes are painted into an image kept until they or the size change.

#include <functional>
#include <vector>

#include <QtQuick/QQuickPaintedItem>

#include "ui/controls/canvas/canvas_shape.h"
#include "ui/layout/single_child_box.h"

namespace zarn {

class CanvasPaintItem : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit CanvasPaintItem(QQuickItem* parent = nullptr);

    void setShapes(std::shared_ptr<const CanvasShapes> shapes);
    void paint(QPainter* painter) override;
    // The drawing at the item's size, as the canvas paints it.
    QImage render(qreal devicePixelRatio = 1.0) const;

private:
    std::shared_ptr<const CanvasShapes> m_shapes;
    QImage m_cache;
};

class CanvasBox : public layout::SingleChildBox {
    Q_OBJECT
public:
    explicit CanvasBox(QQuickItem* parent = nullptr);

    CanvasPaintItem* paintItem() const { return m_paint; }
    void setShapes(std::shared_ptr<const CanvasShapes> shapes);
    // Called with the box size after each layout.
    std::function<void(QSizeF)> onSize;

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    CanvasPaintItem* m_paint;
};

} // namespace zarn
