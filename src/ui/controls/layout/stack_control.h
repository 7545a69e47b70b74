#pragma once
// The stack: visible children layered in order, the first at the bottom; children place
// themselves by the position wrapper's edges.

#include "ui/host/control_element.h"

namespace zarn {

namespace layout {
class StackBox;
}

class StackControl : public ControlElement {
public:
    explicit StackControl(ControlHost& host);
    ~StackControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    bool readsChildAttributes() const override { return false; }

private:
    layout::StackBox* m_box;
};

} // namespace zarn
