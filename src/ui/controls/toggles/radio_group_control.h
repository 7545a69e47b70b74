#pragma once
// The radio group: holds the value of the selected radio ("value") for the radios under its
// content, which it shows as it is, without the common wrappers. The radios write the group's
// value and send its "change".

#include "ui/host/control_element.h"

namespace zarn::layout {
class SingleChildBox;
}

namespace zarn {

class RadioGroupControl : public ControlElement {
public:
    explicit RadioGroupControl(ControlHost& host);
    ~RadioGroupControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }
    bool readsChildAttributes() const override { return false; }

private:
    layout::SingleChildBox* m_box;
};

} // namespace zarn
