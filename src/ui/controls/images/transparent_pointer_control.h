#pragma once
// The pointer-transparent wrapper: its content takes the pointer as usual, and whatever lies
// beneath it takes it too.

#include "ui/host/control_element.h"
#include "ui/layout/single_child_box.h"

namespace zarn {

class TransparentPointerControl : public ControlElement {
public:
    explicit TransparentPointerControl(ControlHost& host);
    ~TransparentPointerControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

private:
    layout::SingleChildBox* m_box;
};

} // namespace zarn
