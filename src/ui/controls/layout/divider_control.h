#pragma once
// The horizontal divider: a thin line across the width it is given, centred in its height, with
// indents at its start and end. DividerBox also draws the vertical divider.

#include <QtGui/QColor>

#include "ui/host/control_element.h"
#include "ui/layout/layout_types.h"
#include "ui/layout/render_box.h"

namespace zarn {

// A line along `axis` through the middle of the box: the box takes all the room along the line
// and `extent` across it.
class DividerBox : public layout::RenderBox {
    Q_OBJECT
  public:
    explicit DividerBox(layout::Axis axis, QQuickItem* parent = nullptr);

    struct Look {
        qreal extent = 16;   // the box's size across the line
        qreal thickness = 1; // the line's
        qreal leadingIndent = 0;
        qreal trailingIndent = 0;
        QColor color;
        bool rightToLeft = false; // horizontal only: the leading indent is on the right
        bool operator==(const Look&) const = default;
    };
    void setLook(const Look& look);
    const Look& look() const { return m_look; }
    // The line's rectangle in box coordinates.
    QRectF lineRect() const;

  protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

  private:
    layout::Axis m_axis;
    Look m_look;
};

class DividerControl : public ControlElement {
public:
    explicit DividerControl(ControlHost& host);
    ~DividerControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::base; }

    DividerBox* dividerBox() const { return m_box; }

private:
    DividerBox* m_box;
};

// The look of a divider control from its attributes: `extentAttr` is "height" or "width".
DividerBox::Look dividerLook(const Control& control, const BuildContext& context,
                             const char* extentAttr);

} // namespace zarn
