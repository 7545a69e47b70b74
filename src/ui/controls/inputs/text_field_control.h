#pragma once
// The text field: one line, several lines (between "minLines" and "maxLines", or Enter submitting
// in "shiftEnter" mode), a password with its reveal button, read-only; the input filter,
// capitalisation and maximum length applied to every edit; the Material 3 decoration. Every edit
// writes "value" back, then sends "change" when "onChange" is set; Enter sends "submit", a tap
// "click", focus changes "focus" and "blur". A "value" from the program replaces the text with
// the caret at its end; echoes of the user's own edits, even late ones, leave the text alone.

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "ui/controls/inputs/input_decoration.h"
#include "ui/host/control_element.h"

namespace zarn {

class ButtonBox;
class TextEditorBox;

class TextFieldControl : public ControlElement {
public:
    explicit TextFieldControl(ControlHost& host);
    ~TextFieldControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    TextEditorBox* editorBox() const { return m_editor; }
    InputDecorationBox* decorationBox() const { return m_box; }
    ButtonBox* revealButton() const { return m_reveal; }
    bool passwordRevealed() const { return m_revealed; }

private:
    void makeEditor(bool multiline);
    void edited(const QString& text);
    void refreshLook(bool animate);
    void applyStrut(const TextStyle& textStyle);
    void applyValue(const Control& control);
    void send(const char* name, std::optional<std::string> data = std::nullopt);

    InputDecorationBox* m_box;
    std::unique_ptr<InputDecoration> m_decoration;
    TextEditorBox* m_editor = nullptr;
    ButtonBox* m_reveal = nullptr;
    ThemePtr m_theme;
    std::string m_lastValue;
    // What this field wrote back since the program last set "value", as length and hash (a
    // long text is not kept hundreds of times): a late echo of one of them is not a new value.
    struct Written {
        std::size_t size;
        std::size_t hash;
        bool operator==(const Written&) const = default;
    };
    static Written written(const std::string& value);
    std::deque<Written> m_written;
    std::optional<std::string> m_focusToken;
    bool m_built = false;
    bool m_focused = false;
    bool m_hovered = false;
    bool m_disabled = false;
    bool m_onChange = false;
    bool m_password = false;
    bool m_canReveal = false;
    bool m_revealed = false;
    bool m_multiline = false;
    std::optional<long long> m_maxLength;
    std::optional<Color> m_color, m_focusedColor, m_cursorColor, m_selectionColor;
    std::optional<double> m_textSize;
    std::optional<TextStyle> m_textStyle;
    std::optional<StrutStyle> m_strut;
};

} // namespace zarn
