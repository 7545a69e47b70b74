#pragma once
// The page: shows the top visible view, filling the window.

#include "ui/app/control_element.h"

namespace zarn {

namespace layout {
class StackBox;
}

class PageControl : public ControlElement {
public:
    explicit PageControl(ControlHost& host);
    ~PageControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

private:
    layout::StackBox* m_box;
};

} // namespace zarn
