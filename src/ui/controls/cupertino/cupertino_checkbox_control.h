#pragma once
// The iOS-style checkbox, also what an adaptive "checkbox" builds on iOS and macOS: a 14-pixel
// box with corners of 4, outlined when off and filled with a check (on) or a dash (mixed, for a
// tristate box) in the accent colour, the whole face at half opacity while disabled, a label on
// either side. No state layer, density or error colours. It reads the material checkbox's
// attributes as well and follows its cycle: a tap, Space, Enter, a screen reader's press or a
// tap on an enclosing list tile moves it on, writes "value" back and sends "change".

#include <memory>
#include <optional>

#include "decode/borders.h"
#include "decode/widget_state.h"
#include "ui/controls/toggles/toggle_box.h"
#include "ui/host/control_element.h"

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn {

class ButtonEvents;
class IconBox;

class CupertinoCheckboxControl : public ControlElement {
public:
    explicit CupertinoCheckboxControl(ControlHost& host);
    ~CupertinoCheckboxControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ToggleBox* toggleBox() const { return m_box; }
    // True, false, or absent for mixed.
    std::optional<bool> value() const { return m_value; }
    // The box's rectangle in face coordinates and what it shows.
    QRectF boxRect() const;
    const std::optional<BoxDecoration>& boxLook() const;
    // The mark's glyph colour; absent while off.
    std::optional<Color> markColor() const;

private:
    void toggle();
    void refreshLook();
    void updateAccessibility();

    ToggleBox* m_box;
    std::unique_ptr<ButtonEvents> m_events;
    paint::DecoratedBoxItem* m_container;
    IconBox* m_mark;
    ThemePtr m_theme;
    std::optional<bool> m_value = false;
    bool m_tristate = false;
    ToggleAttributes m_common;
    QString m_semanticsLabel;
    std::optional<OutlinedBorder> m_shape;
    std::optional<WidgetStateBorderSide> m_side;
    std::optional<WidgetStateProperty<Color>> m_fill;
    std::optional<Color> m_activeColor, m_checkColor;
};

} // namespace zarn
