#pragma once
// The bottom app bar: its "content" child on a surface at the bottom of a view, padded, with a
// notch cut out around a floating action button docked on it ("shape": a circle, or the button's
// own shape, "notchMargin" wide).

#include <optional>
#include <vector>

#include <QtCore/QPointer>
#include <QtQuick/QQuickPaintedItem>

#include "decode/edge_insets.h"
#include "decode/notched_shapes.h"
#include "decode/shadows.h"
#include "ui/host/control_element.h"
#include "ui/layout/render_box.h"

namespace zarn {

class ScaffoldBox;

// The bar's surface: a rectangle less the notch around the scaffold's floating action button,
// over the shadows it casts (which follow the notch). The item reaches `outset()` beyond the
// bar on every side, for the shadows.
class NotchedSurfaceItem : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit NotchedSurfaceItem(QQuickItem* parent = nullptr);
    void setLook(QColor color, std::optional<NotchedShape> shape, double margin,
                 double buttonRadius);
    void setShadows(const std::vector<BoxShadow>& shadows);
    QColor color() const { return m_color; }
    const std::vector<BoxShadow>& shadows() const { return m_shadows; }
    double outset() const { return m_outset; }
    // The bar's rectangle in this item's coordinates.
    QRectF surfaceRect() const;
    // The notch in this item's coordinates as of the last paint; empty without one.
    QPainterPath notch() const;
    void paint(QPainter* painter) override;

private:
    ScaffoldBox* scaffold() const;
    void follow(QQuickItem* button);
    void paintShadow(QPainter* painter, const QPainterPath& shape, const BoxShadow& shadow) const;

    std::vector<BoxShadow> m_shadows;
    double m_outset = 0;
    QColor m_color;
    std::optional<NotchedShape> m_shape;
    double m_margin = 4;
    double m_buttonRadius = 16;
    QPointer<QQuickItem> m_button;
};

class BottomAppBarBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit BottomAppBarBox(QQuickItem* parent = nullptr);
    ~BottomAppBarBox() override;
    NotchedSurfaceItem* surface() const { return m_surface; }
    void setContent(layout::RenderBox* content);
    void setMetrics(double height, const EdgeInsets& padding);
    void setShadows(const std::vector<BoxShadow>& shadows);

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    NotchedSurfaceItem* m_surface;
    QPointer<layout::RenderBox> m_content;
    double m_height = 80;
    EdgeInsets m_padding{16, 12, 16, 12};
};

class BottomAppBarControl : public ControlElement {
public:
    explicit BottomAppBarControl(ControlHost& host);
    ~BottomAppBarControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    BottomAppBarBox* barBox() const { return m_box; }

private:
    BottomAppBarBox* m_box;
};

} // namespace zarn
