#pragma once
// A menu item button: an entry of a menu bar or a submenu with its "content" face and "leading"
// and "trailing" boxes. Choosing it closes the menus ("closeOnClick") and sends the gated
// "click"; hovering it inside a menu closes the submenus opened beside it and, with
// "focusOnHover", gives it the keyboard focus.

#include "ui/controls/menus/menu_button_base.h"

namespace zarn {

class MenuItemButtonControl : public MenuButtonBase {
public:
    explicit MenuItemButtonControl(ControlHost& host);

    void build(const ControlViewModel& model, const BuildContext& context) override;

protected:
    void hovered(bool inside) override;

private:
    void activate();

    bool m_closeOnClick = true;
    bool m_focusOnHover = true;
    bool m_onClick = false;
};

} // namespace zarn
