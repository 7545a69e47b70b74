#pragma once
// The window drag area: pressing and dragging anywhere on its "content" moves the desktop window
// through the window system's own move; a double tap maximises or restores the window unless
// "maximizable" is false. It sends no events.

#include <memory>

#include "ui/host/control_element.h"
#include "ui/layout/single_child_box.h"

namespace zarn {

namespace input {
class PointerRegion;
}

class WindowDragAreaControl : public ControlElement {
public:
    explicit WindowDragAreaControl(ControlHost& host);
    ~WindowDragAreaControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

private:
    layout::SingleChildBox* m_box;
    std::unique_ptr<input::PointerRegion> m_region;
    bool m_maximizable = true;
};

} // namespace zarn
