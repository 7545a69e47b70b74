#pragma once
// The circle avatar: a filled circle with a background image, a foreground image over it and a
// content child (initials, an icon) centred in it; reports an image that fails to load.

#include <memory>

#include "ui/host/control_element.h"
#include "ui/host/face_content.h"
#include "ui/host/zarn_store_mixin.h"
#include "ui/layout/single_child_box.h"

namespace zarn {

namespace paint {
class ImageItem;
}

// The circle, its images and the centred content, sized between a smallest and a largest
// diameter.
class CircleAvatarBox : public layout::SingleChildBox {
    Q_OBJECT
public:
    explicit CircleAvatarBox(QQuickItem* parent = nullptr);

    void setDiameters(qreal minDiameter, qreal maxDiameter);
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    paint::ImageItem* background() const { return m_background; }
    paint::ImageItem* foreground() const { return m_foreground; }

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    qreal m_minDiameter = 40, m_maxDiameter = 40;
    QColor m_color;
    paint::ImageItem* m_background;
    paint::ImageItem* m_foreground;
};

class CircleAvatarControl : public ControlElement {
public:
    explicit CircleAvatarControl(ControlHost& host);
    ~CircleAvatarControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    CircleAvatarBox* avatarBox() const { return m_box; }

private:
    void showImage(paint::ImageItem* item, const std::string& src, const AssetLocation& pageArgs,
                   const char* which);

    CircleAvatarBox* m_box;
    FaceContent m_face;
    StoreConnectorPtr<PageArgsModel> m_pageArgs;
};

} // namespace zarn
