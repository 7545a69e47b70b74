#pragma once
// The checkbox: an 18-pixel box that is outlined when off and filled with a check (on) or a dash
// (mixed, for a tristate box) that draws itself in; a label on either side; error colours; its
// own shape, side and colours per state. A tap, Space, Enter, a screen reader's press or a tap
// on an enclosing list tile moves it along its cycle (off, on, then mixed for a tristate box),
// writes "value" back ("true", "false", or empty for mixed) and sends "change" with the same
// text.

#include <memory>
#include <optional>
#include <string>

#include <QtCore/QVariantAnimation>

#include "decode/borders.h"
#include "decode/mouse_cursor.h"
#include "decode/visual_density.h"
#include "decode/widget_state.h"
#include "ui/controls/toggles/toggle_box.h"
#include "ui/host/control_element.h"

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn {

class ButtonEvents;

// The value a checkbox shows: its "value" leads; a tristate box without one is mixed (absent),
// any other box off.
std::optional<bool> checkboxValue(const Control& control, bool tristate);
// The next value of a checkbox's cycle: off, on, then mixed for a tristate box.
std::optional<bool> nextCheckboxValue(std::optional<bool> value, bool tristate);
// The value as written back and sent: "true", "false", or empty for mixed.
std::string checkboxValueText(std::optional<bool> value);

class CheckboxControl : public ControlElement {
public:
    explicit CheckboxControl(ControlHost& host);
    ~CheckboxControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ToggleBox* toggleBox() const { return m_box; }
    // The current value: true, false, or absent for mixed.
    std::optional<bool> value() const { return m_value; }

private:
    void toggle();
    void refreshLook();
    void placeMark();
    void updateAccessibility();

    ToggleBox* m_box;
    std::unique_ptr<ButtonEvents> m_events;
    paint::DecoratedBoxItem* m_container;
    paint::DecoratedBoxItem* m_short;
    paint::DecoratedBoxItem* m_long;
    QVariantAnimation m_mark; // 0 to 1: the check or dash drawing itself in
    ThemePtr m_theme;
    std::optional<bool> m_value = false;
    bool m_tristate = false;
    ToggleAttributes m_common;
    std::optional<OutlinedBorder> m_shape;
    std::optional<WidgetStateBorderSide> m_side;
    std::optional<WidgetStateProperty<Color>> m_fill;
    std::optional<Color> m_activeColor, m_checkColor;
    VisualDensity m_density = VisualDensity::standard;
};

} // namespace zarn
