#pragma once
// The vertical divider: a thin line down the height it is given, centred in its width.

#include "ui/host/control_element.h"

namespace zarn {

class DividerBox;

class VerticalDividerControl : public ControlElement {
public:
    explicit VerticalDividerControl(ControlHost& host);
    ~VerticalDividerControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::base; }

    DividerBox* dividerBox() const { return m_box; }

private:
    DividerBox* m_box;
};

} // namespace zarn
