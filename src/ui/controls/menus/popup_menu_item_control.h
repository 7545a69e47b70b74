#pragma once
// One item of a pop-up menu: a check column when "checked" is set, an icon and its text (or a
// content child), or a 16-pixel divider when it has neither content nor text. The pop-up menu
// button that lists it places it in its menu and decides what choosing it sends.

#include <optional>

#include "decode/text_style.h"
#include "ui/host/control_element.h"
#include "ui/host/face_content.h"

namespace zarn {

class MenuItemBox;

class PopupMenuItemControl : public ControlElement {
public:
    explicit PopupMenuItemControl(ControlHost& host);
    ~PopupMenuItemControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    MenuItemBox* itemBox() const { return m_box; }
    bool isDivider() const { return m_divider; }
    bool isEnabled() const { return m_enabled; }
    // The item's "checked": absent for a plain item.
    std::optional<bool> checked() const { return m_checked; }

private:
    void refreshLook();

    MenuItemBox* m_box;
    FaceContent m_face;
    ThemePtr m_theme;
    TextStyle m_labelStyle;
    std::optional<bool> m_checked;
    double m_height = 48;
    std::optional<EdgeInsets> m_padding;
    bool m_divider = false;
    bool m_enabled = true;
};

} // namespace zarn
