#pragma once
// The switch: a 52 by 32 track with a round thumb that slides across and grows when on (16 to
// 24 pixels; 28 while pressed; 24 with an icon), an outline on the track while off, an optional
// icon on the thumb per state, a label on either side, colours per state, and a stretched form
// for a given width or height. A tap, Space, Enter, a screen reader's press or a tap on an
// enclosing list tile flips it, writes "value" back and sends "change" ("true" or "false").

#include <memory>
#include <optional>
#include <string>

#include <QtCore/QVariantAnimation>

#include "decode/mouse_cursor.h"
#include "decode/widget_state.h"
#include "ui/controls/toggles/toggle_box.h"
#include "ui/host/control_element.h"

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn {

class ButtonEvents;
class IconBox;

class SwitchControl : public ControlElement {
public:
    explicit SwitchControl(ControlHost& host);
    ~SwitchControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ToggleBox* toggleBox() const { return m_box; }
    bool value() const { return m_value; }
    // The thumb's current rectangle in face coordinates.
    QRectF thumbRect() const;

private:
    void toggle();
    void refreshLook();
    void placeThumb();

    ToggleBox* m_box;
    std::unique_ptr<ButtonEvents> m_events;
    paint::DecoratedBoxItem* m_track;
    paint::DecoratedBoxItem* m_thumb;
    IconBox* m_icon = nullptr;
    QVariantAnimation m_slide; // thumb position, 0 (off) to 1 (on)
    QVariantAnimation m_grow;  // thumb diameter
    ThemePtr m_theme;
    bool m_value = false;
    ToggleAttributes m_common;
    std::optional<double> m_width, m_height;
    std::optional<WidgetStateProperty<Color>> m_thumbColor, m_trackColor, m_outlineColor;
    std::optional<WidgetStateProperty<double>> m_outlineWidth;
    std::optional<WidgetStateProperty<std::string>> m_thumbIcon;
    std::optional<Color> m_activeColor, m_activeTrackColor, m_inactiveThumbColor,
        m_inactiveTrackColor;
    double m_thumbTarget = 0;
};

} // namespace zarn
