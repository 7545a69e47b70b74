#pragma once
// What submenu buttons and menu item buttons share: a menu entry box with the "content" face
// and the "leading" and "trailing" slots, the button "style" with the menu buttons' defaults,
// the gated "hover" event, the focus token and "autofocus", and the "focus" and "blur" events.

#include <optional>
#include <string>

#include "decode/button_style.h"
#include "ui/host/control_element.h"
#include "ui/host/face_content.h"

namespace zarn {

class MenuItemBox;
class MenuLayer;

class MenuButtonBase : public ControlElement {
public:
    explicit MenuButtonBase(ControlHost& host);
    ~MenuButtonBase() override;

    layout::RenderBox* box() const override;
    MenuItemBox* itemBox() const { return m_box; }

protected:
    // Reads the shared attributes and slots; returns the context for the children.
    BuildContext buildEntry(const ControlViewModel& model, const BuildContext& context);
    void refreshLook();
    bool isDisabled() const;
    // The menu layer of the window, if any.
    MenuLayer* layer() const;
    // The level of the open menu holding this entry, or -1 (in a bar or on the page).
    int menuLevel() const;
    // The pointer entered (true) or left the entry; called after the "hover" event.
    virtual void hovered(bool inside) { (void)inside; }
    // Shown as hovered whatever the pointer does (a submenu entry while its submenu is open).
    virtual bool highlighted() const { return false; }

    MenuItemBox* m_box;
    ThemePtr m_theme;
    ControlPtr m_control;
    std::optional<ButtonStyle> m_style;
    bool m_onHover = false;

private:
    // The "content", "leading" and "trailing" children.
    FaceContent m_face, m_leadingFace, m_trailingFace;
    std::optional<std::string> m_focusToken;
    bool m_built = false;
};

} // namespace zarn
