#pragma once
// One view of the page: its content controls in a padded column.

#include "ui/app/control_element.h"

namespace zarn {

namespace layout {
class FlexBox;
class PaddingBox;
} // namespace layout

class ViewControl : public ControlElement {
public:
    explicit ViewControl(ControlHost& host);
    ~ViewControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

private:
    layout::PaddingBox* m_box;
    layout::FlexBox* m_column;
};

} // namespace zarn
