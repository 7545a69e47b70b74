#pragma once
// Builds a text-entry control's decoration from its record: label, hint, helper and error,
// counter, icon, prefix and suffix icons and texts (a child in a slot wins over the attribute of
// the same purpose), the fill and borders, dense and collapsed layouts and content padding, all
// in the Material 3 filled or outlined text-field looks for the control's state. The text field,
// the drop-downs, the autocomplete box and the search view share it.
//
//   m_decoration = std::make_unique<InputDecoration>(box);   // the decoration box to fill
//   build(): m_decoration->build(control, context, children, state);

#include <functional>
#include <optional>
#include <string>

#include <QtCore/QPointer>

#include "core/control.h"
#include "decode/edge_insets.h"
#include "decode/icons.h"
#include "decode/input_decoration.h"
#include "decode/text_style.h"
#include "ui/controls/inputs/input_decoration_box.h"
#include "ui/host/build_context.h"

namespace zarn {

class IconBox;
class TextBox;

// The child controls found in the decoration's slots, each mounted by the control (null: none).
struct InputDecorationChildren {
    layout::RenderBox* label = nullptr;
    layout::RenderBox* helper = nullptr;
    layout::RenderBox* error = nullptr;
    layout::RenderBox* counter = nullptr;
    layout::RenderBox* icon = nullptr;
    layout::RenderBox* prefixIcon = nullptr;
    layout::RenderBox* suffixIcon = nullptr;
    layout::RenderBox* prefix = nullptr;
    layout::RenderBox* suffix = nullptr;
};

// The control's state as the decoration shows it.
struct InputDecorationState {
    bool disabled = false;
    bool focused = false;
    bool hovered = false;
    // The input holds text (the label floats, the hint hides).
    bool hasText = false;
    long long valueLength = 0;
    std::optional<long long> maxLength;
    // The suffix icon when the control names none (a password's reveal button).
    layout::RenderBox* revealPasswordButton = nullptr;
};

// The slot names a decoration reads, in the order the controls list them.
inline constexpr const char* kDecorationSlots[] = {"label", "helper", "error", "counter", "icon",
                                                   "prefix_icon", "suffix_icon", "prefix",
                                                   "suffix"};

class InputDecoration {
public:
    explicit InputDecoration(InputDecorationBox* box) : m_box(box) {}
    ~InputDecoration();
    InputDecoration(const InputDecoration&) = delete;
    InputDecoration& operator=(const InputDecoration&) = delete;

    // Reads the decoration attributes of `control` (decoding errors are thrown). Call once per
    // build, then refresh() whenever the state changes.
    void build(const Control& control, const BuildContext& context,
               const InputDecorationChildren& children);
    // The prefix icon when the control names it otherwise (a drop-down's "leadingIcon"); a
    // "prefix_icon" child still wins.
    void setPrefixIcon(std::optional<IconData> icon)
    {
        if (!m_children.prefixIcon)
            m_prefixIcon = icon;
    }
    // Lays out the parts and colours for `state`; `animate` moves the label.
    void refresh(const InputDecorationState& state, bool animate = true);

    // The colours and styles of the current state, for the input the control shows.
    const TextStyle& inputStyle() const { return m_inputStyle; }
    Color caretColor() const { return m_caretColor; }
    bool hasError() const { return m_hasError; }
    // The token component the look comes from ("filled-text-field", "outlined-text-field").
    const char* component() const;
    // The label and hint as texts (empty when absent or given as a control): screen readers.
    const QString& labelText() const { return m_label; }
    const QString& hintText() const { return m_hint; }
    const QString& helperText() const { return m_helper; }
    const QString& errorText() const { return m_error; }

private:
    TextBox* text(QPointer<TextBox>& slot);
    IconBox* icon(QPointer<IconBox>& slot);

    InputDecorationBox* m_box;
    ThemePtr m_theme;
    bool m_rtl = false;
    InputDecorationChildren m_children;
    InputBorders m_borders;
    bool m_filled = false;
    // The fill unfocused and focused.
    std::optional<Color> m_fillColor, m_focusedFill, m_hoverColor, m_focusColor;
    std::optional<EdgeInsets> m_contentPadding;
    bool m_dense = false, m_collapsed = false, m_alignLabelWithHint = false;
    std::optional<TextStyle> m_labelStyle, m_hintStyle, m_helperStyle, m_errorStyle,
        m_counterStyle, m_prefixStyle, m_suffixStyle;
    std::optional<long long> m_hintMaxLines, m_helperMaxLines, m_errorMaxLines;
    QString m_label, m_hint, m_helper, m_error, m_counter, m_prefix, m_suffix;
    bool m_hasCounterText = false;
    std::optional<IconData> m_icon, m_prefixIcon, m_suffixIcon;
    std::string m_counterPattern;
    bool m_hasError = false;
    TextStyle m_inputStyle;
    Color m_caretColor = 0xFF6750A4;
    QPointer<TextBox> m_labelBox, m_hintBox, m_supportingBox, m_counterBox, m_prefixBox,
        m_suffixBox;
    QPointer<IconBox> m_iconBox, m_prefixIconBox, m_suffixIconBox;
};

} // namespace zarn
