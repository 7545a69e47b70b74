#pragma once
// The menu bar: its visible children side by side on a menu surface, each built with the bar's
// disabled state and adaptive flag; Left and Right move the focus along it, and a menu opened
// from one of its entries lets hover and clicks on the other entries switch menus.

#include <optional>

#include "decode/button_style.h"
#include "ui/host/control_element.h"

namespace zarn {

class MenuSurfaceBox;

class MenuBarControl : public ControlElement {
public:
    explicit MenuBarControl(ControlHost& host);
    ~MenuBarControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    bool readsChildAttributes() const override { return false; }

    MenuSurfaceBox* barBox() const { return m_box; }

private:
    MenuSurfaceBox* m_box;
};

} // namespace zarn
