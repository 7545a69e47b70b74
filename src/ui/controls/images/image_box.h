#pragma once
// The box of an image element: sizes the image as the constraints allow, keeping its aspect
// ratio, clips it to rounded corners or a circle, and shows another box in its place while the
// image cannot load.

#include <memory>
#include <optional>

#include <QtCore/QPointer>

#include "ui/layout/render_box.h"
#include "ui/paint/decoration_geometry.h"
#include "ui/paint/image_item.h"

namespace zarn {

// An image item that paints inside a rounded rectangle or a circle.
class ClippedImageItem : public paint::ImageItem {
    Q_OBJECT
public:
    explicit ClippedImageItem(QQuickItem* parent = nullptr);
    void setClip(const paint::CornerRadii& radii, bool circle);
    void paint(QPainter* painter) override;

protected:
    bool paintsMore() const override { return m_circle || !m_radii.isZero(); }

private:
    paint::CornerRadii m_radii;
    bool m_circle = false;
};

class ImageBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit ImageBox(QQuickItem* parent = nullptr);
    ~ImageBox() override;

    ClippedImageItem* image() const { return m_image; }
    // Shown instead of the image while it fails to load; not owned (its host owns it).
    void setErrorBox(layout::RenderBox* box);
    layout::RenderBox* errorBox() const { return m_errorBox; }
    // The size the image asks for on either axis, within the constraints.
    void setRequestedSize(std::optional<qreal> width, std::optional<qreal> height);
    bool showsError() const;

signals:
    void loadFailed();

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    void settled(bool failed);

    ClippedImageItem* m_image;
    QPointer<layout::RenderBox> m_errorBox;
    std::optional<qreal> m_width, m_height;
    bool m_failed = false;
};

// `natural` fitted into `constraints`, keeping its aspect ratio where the constraints allow.
QSizeF constrainPreservingAspect(const layout::BoxConstraints& constraints, QSizeF natural);

// The device pixels of a logical pixel on the primary screen.
double primaryDevicePixelRatio();

} // namespace zarn
