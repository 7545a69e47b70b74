#pragma once
// The shader mask: its content drawn with a gradient blended over it (the gradient the source,
// the content the destination, in the given blend mode), clipped to rounded corners. All of it is
// painted on the CPU, so it draws under the software scene graph: the content's nodes render
// into a layer, and the mask is blended into the layer's image.

#include <optional>

#include <QtCore/QPointer>
#include <QtGui/QImage>

#include "decode/gradients.h"
#include "decode/named_choices.h"
#include "ui/host/control_element.h"
#include "ui/layout/single_child_box.h"
#include "ui/paint/decoration_geometry.h"

namespace zarn {

class ShaderMaskBox : public layout::SingleChildBox {
    Q_OBJECT
public:
    explicit ShaderMaskBox(QQuickItem* parent = nullptr);
    ~ShaderMaskBox() override;

    struct Mask {
        Gradient gradient;
        BlendMode mode = BlendMode::modulate;
        paint::CornerRadii radii;
    };
    void setMask(const Mask& mask);
    // The content: drawn only through the mask.
    void setContent(layout::RenderBox* content);
    // The image drawn by the frame before the last one (empty before the second frame).
    const QImage& maskedImage() const { return m_lastImage; }

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    void release();

    Mask m_mask;
    QPointer<layout::RenderBox> m_hidden;
    bool m_maskChanged = true;
    QImage m_lastImage;
};

class ShaderMaskControl : public ControlElement {
public:
    explicit ShaderMaskControl(ControlHost& host);
    ~ShaderMaskControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ShaderMaskBox* maskBox() const { return m_box; }

private:
    ShaderMaskBox* m_box;
};

// `gradient` blended with `mode` onto `content` (premultiplied ARGB, the box's pixels at
// `devicePixelRatio`), then cut to the rounded rectangle of `radii`.
QImage maskImage(QImage content, const Gradient& gradient, BlendMode mode,
                 const paint::CornerRadii& radii, double devicePixelRatio);

} // namespace zarn
