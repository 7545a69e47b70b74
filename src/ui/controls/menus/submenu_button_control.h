#pragma once
// A submenu button: an entry of a menu bar or a menu that opens a menu of its "controls"
// children, under itself in a bar and beside itself in a menu (moved by "alignmentOffset",
// looking as "menuStyle" says). A click toggles the submenu; hovering opens it inside a menu and
// in a bar while another entry's menu is open; Down (in a bar) or Right (in a menu) opens it with
// the focus on its first entry. Gated events: "open", "close", "hover".

#include <vector>

#include "decode/geometry.h"
#include "ui/controls/menus/menu_button_base.h"

namespace zarn {

class MenuSurfaceBox;

class SubmenuButtonControl : public MenuButtonBase {
public:
    explicit SubmenuButtonControl(ControlHost& host);
    ~SubmenuButtonControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;

    bool isOpen() const;
    void openSubmenu(bool focusFirst);
    void closeSubmenu();

protected:
    void hovered(bool inside) override;
    bool highlighted() const override { return isOpen(); }

private:
    // The menu bar this entry sits in, or null.
    MenuSurfaceBox* bar() const;
    void barStep(int step);

    std::vector<layout::RenderBox*> m_entries;
    std::optional<MenuStyle> m_menuStyle;
    Offset m_offset;
    bool m_rightToLeft = false;
    bool m_onOpen = false;
    bool m_onClose = false;
};

} // namespace zarn
