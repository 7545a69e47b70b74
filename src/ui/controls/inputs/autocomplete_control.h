#pragma once
// The autocomplete box: a text field whose suggestions ("suggestions", key and value pairs) show
// in a menu under it while the user types, those whose key contains the text, ignoring case, in
// list order (none while the text is empty), at most "suggestionsMaxHeight" tall. Down moves into
// them; choosing one (click, Enter, Space) puts its key in the field, writes "selectedIndex"
// (its place in the whole list) back and sends "select" with {"key", "value"}.

#include <memory>
#include <vector>

#include "decode/input_decoration.h"
#include "ui/controls/inputs/input_decoration.h"
#include "ui/host/control_element.h"

namespace zarn {

class MenuItemBox;
class TextEditorBox;

class AutocompleteControl : public ControlElement {
public:
    explicit AutocompleteControl(ControlHost& host);
    ~AutocompleteControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::base; }

    TextEditorBox* editorBox() const { return m_editor; }
    bool isOpen() const { return m_open; }
    // The offered suggestions' indices in the whole list, in order.
    const std::vector<int>& offered() const { return m_offered; }
    std::vector<MenuItemBox*> entries() const;

private:
    void match();
    void showMenu();
    void closeMenu();
    void choose(int index);
    void refreshLook(bool animate);

    InputDecorationBox* m_box;
    std::unique_ptr<InputDecoration> m_decoration;
    TextEditorBox* m_editor = nullptr;
    ThemePtr m_theme;
    std::vector<AutoCompleteSuggestion> m_suggestions;
    std::vector<int> m_offered;
    std::vector<MenuItemBox*> m_entries; // one per suggestion
    double m_maxHeight = 200;
    bool m_open = false;
    bool m_focused = false;
    bool m_hovered = false;
    bool m_disabled = false;
};

} // namespace zarn
