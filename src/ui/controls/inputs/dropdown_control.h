#pragma once
// The drop-down in its Material 3 menu form: a text-field frame showing the chosen option's
// label (typed into when "editable", which filters the options with "enableFilter") and an arrow
// that turns while the menu of options ("dropdownoption" children) is open. Choosing an option
// writes "value" back and sends "change"; focus changes send "focus" and "blur".
//
// The classic form (DropdownM2Control) is the same element with its own look and events.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QPointer>

#include "decode/alignment.h"
#include "decode/borders.h"
#include "decode/button_style.h"
#include "ui/controls/inputs/input_decoration.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/host/control_element.h"

namespace zarn {

class IconBox;
class TextEditorBox;
namespace look {
class InteractionStates;
}

// One option as the drop-down lists it.
struct DropdownOption {
    std::string id;
    std::string value; // "key", else "text", else the id
    QString label;     // "text", else "key", else the id
    std::optional<IconData> leadingIcon, trailingIcon;
    // The option's own children: shown instead of the label, before and after it.
    layout::RenderBox* content = nullptr;
    layout::RenderBox* leading = nullptr;
    layout::RenderBox* trailing = nullptr;
    // The option's "style", over the menu entry's look.
    std::optional<ButtonStyle> style;
    bool disabled = false;
    std::string alignment; // the classic form's "alignment" text
};

class DropdownControl : public ControlElement {
public:
    explicit DropdownControl(ControlHost& host, bool classic = false);
    ~DropdownControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    InputDecorationBox* decorationBox() const { return m_box; }
    TextEditorBox* editorBox() const { return m_editor; }
    // The arrow the drop-down shows when no child fills its trailing or select icon slot.
    IconBox* arrowBox() const;
    bool isOpen() const { return m_open; }
    const std::optional<std::string>& value() const { return m_value; }
    // The menu's entries in option order (those the filter leaves).
    std::vector<MenuItemBox*> entries() const;
    void openMenu(bool focusFirst);
    void closeMenu();

private:
    void choose(const std::string& optionId);
    void refreshLook(bool animate);
    void refreshEntries();
    MenuItemLook entryLook(const MenuItemBox& entry) const;
    void setFocused(bool focused);
    void settleFocus();
    void send(const char* name, std::optional<std::string> data = std::nullopt);
    QString selectedLabel() const;

    bool m_classic;
    InputDecorationBox* m_box;
    std::unique_ptr<InputDecoration> m_decoration;
    TextEditorBox* m_editor;
    look::InteractionStates* m_states;
    ThemePtr m_theme;
    std::vector<DropdownOption> m_options;
    std::map<std::string, MenuItemBox*> m_entries; // by option id
    std::map<std::string, IconBox*> m_trailing;    // by option id
    std::optional<std::string> m_value;
    std::optional<std::string> m_lastValueAttr;
    std::optional<std::string> m_focusToken;
    std::optional<IconData> m_arrow, m_openArrow;
    QPointer<IconBox> m_arrowBox;
    std::optional<Color> m_menuColor, m_textColor;
    std::optional<double> m_elevation, m_menuWidth, m_menuHeight, m_textSize, m_itemHeight;
    double m_arrowSize = 24;
    std::optional<Color> m_arrowColor, m_arrowDisabledColor, m_focusedTextColor;
    std::optional<BorderRadius> m_menuRadius;
    std::optional<Alignment> m_alignment;
    std::optional<TextStyle> m_textStyle;
    QMetaObject::Connection m_focusWatch;
    bool m_editable = false;
    bool m_filter = false;
    bool m_filtering = false; // the text was typed since the menu opened
    bool m_open = false;
    bool m_focused = false;
    bool m_hovered = false;
    bool m_disabled = false;
    bool m_built = false;
    bool m_rtl = false;
};

} // namespace zarn
