#pragma once
// The image control: an image from an address, an asset, a file, Base64 bytes or SVG markup,
// with fit, repeat, tint, rounded corners, a semantics label and the "error_content" child
// shown while it cannot load.

#include "ui/host/control_element.h"
#include "ui/host/zarn_store_mixin.h"

namespace zarn {

class ImageBox;

class ImageControl : public ControlElement {
public:
    explicit ImageControl(ControlHost& host);
    ~ImageControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ImageBox* imageBox() const { return m_box; }

private:
    ImageBox* m_box;
    StoreConnectorPtr<PageArgsModel> m_pageArgs;
};

// The page's address and assets directory, followed for rebuilds by `connector`, made on the
// first call.
AssetLocation followPageArgs(StoreConnectorPtr<PageArgsModel>& connector, ZarnStore& store,
                             ControlHost& host);

} // namespace zarn
