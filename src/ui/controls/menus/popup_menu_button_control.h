#pragma once
// The pop-up menu button: a 40-pixel round button showing its content child or an icon (three
// vertical dots by default) that opens a Material 3 menu of its other visible children, the
// "popupmenuitem" controls. Opening sends "open", a choice sends "click" on the item (with the
// opposite of a checked item's "checked") and "select" with the item's id on the button, and
// closing without a choice sends "cancel".

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QPointer>

#include "decode/button_style.h"
#include "decode/edge_insets.h"
#include "ui/host/control_element.h"
#include "ui/host/face_content.h"

namespace zarn {

class ButtonBox;
class MenuItemBox;
class TooltipBox;
class MenuLayer;
struct MenuRequest;

class PopupMenuButtonControl : public ControlElement {
public:
    explicit PopupMenuButtonControl(ControlHost& host);
    ~PopupMenuButtonControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ButtonBox* buttonBox() const { return m_button; }
    // Whether the menu shows.
    bool isOpen() const;
    void openMenu(bool focusFirst);

private:
    void refreshLook();
    void choose(const std::string& itemId);
    // Decodes the menu's looks and placement (at build: decoding errors show the error element).
    std::unique_ptr<MenuRequest> decodeMenu();
    MenuLayer* layer() const;

    TooltipBox* m_tooltip;
    ButtonBox* m_button;
    FaceContent m_face;
    ThemePtr m_theme;
    // The items of the last build, in order.
    std::vector<std::string> m_itemIds;
    std::map<std::string, ControlPtr> m_items;
    std::vector<layout::RenderBox*> m_itemBoxes;
    // The item boxes whose activation chooses through this button.
    std::vector<QPointer<MenuItemBox>> m_chooses;
    ControlPtr m_control;
    std::unique_ptr<MenuRequest> m_menu;
    std::optional<ButtonStyle> m_style;
    std::optional<Color> m_iconColor;
    std::optional<double> m_iconSize;
    EdgeInsets m_padding = EdgeInsets::all(8);
    bool m_hasContent = false;
    bool m_rightToLeft = false;
    std::optional<std::string> m_focusToken;
    bool m_built = false;
};

} // namespace zarn
