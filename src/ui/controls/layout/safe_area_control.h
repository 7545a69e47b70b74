#pragma once
// The safe area: pads its content ("content", required) by the page's insets on the sides it is
// asked to, and at least by a minimum padding.

#include "core/page_media.h"
#include "ui/host/control_element.h"
#include "ui/host/zarn_store_mixin.h"

namespace zarn {

namespace layout {
class PaddingBox;
}

class SafeAreaControl : public ControlElement {
public:
    explicit SafeAreaControl(ControlHost& host);
    ~SafeAreaControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    layout::PaddingBox* paddingBox() const { return m_box; }

private:
    layout::PaddingBox* m_box;
    StoreConnectorPtr<PageMediaData> m_media;
};

} // namespace zarn
