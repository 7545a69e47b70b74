#pragma once
// The iOS-style switch, also what an adaptive "switch" builds on iOS and macOS: a 51 by 31 track
// (green while on) with a 27-pixel white thumb that slides across and stretches while pressed,
// the whole switch at half opacity while disabled, a label on either side. It reads the material
// switch's attributes as well ("activeColor", "thumbColor", "trackColor", the outline) and
// behaves as it does: a tap, Space, Enter, a screen reader's press or a tap on an enclosing list
// tile flips it, writes "value" back and sends "change" ("true" or "false").

#include <memory>
#include <optional>

#include <QtCore/QVariantAnimation>

#include "decode/widget_state.h"
#include "ui/controls/toggles/toggle_box.h"
#include "ui/host/control_element.h"

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn::look {
class ThumbShadowItem;
}

namespace zarn {

class ButtonEvents;

class CupertinoSwitchControl : public ControlElement {
public:
    explicit CupertinoSwitchControl(ControlHost& host);
    ~CupertinoSwitchControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ToggleBox* toggleBox() const { return m_box; }
    bool value() const { return m_value; }
    // The track's and the thumb's rectangles in face coordinates, and their fills.
    QRectF trackRect() const;
    QRectF thumbRect() const;
    Color trackColor() const { return m_trackFill; }
    Color thumbColor() const { return m_thumbFill; }

private:
    void toggle();
    void refreshLook();
    void placeThumb();

    ToggleBox* m_box;
    std::unique_ptr<ButtonEvents> m_events;
    paint::DecoratedBoxItem* m_track;
    paint::DecoratedBoxItem* m_thumb;
    look::ThumbShadowItem* m_shadow;
    QVariantAnimation m_slide;   // thumb position, 0 (off) to 1 (on)
    QVariantAnimation m_stretch; // extra thumb width while pressed
    ThemePtr m_theme;
    bool m_value = false;
    ToggleAttributes m_common;
    std::optional<WidgetStateProperty<Color>> m_thumbColor, m_trackColor, m_outlineColor;
    std::optional<WidgetStateProperty<double>> m_outlineWidth;
    std::optional<Color> m_activeTrackColor, m_inactiveTrackColor, m_inactiveThumbColor;
    Color m_trackFill = 0, m_thumbFill = 0;
    double m_stretchTarget = 0;
};

} // namespace zarn
