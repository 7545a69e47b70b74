#pragma once
// The iOS-style button, also what the material buttons build under the adaptive rule: a face of
// icon and text (or a content child) in the iOS action style, an optional filled background with
// rounded corners, no state layer: the whole button fades while pressed. It reads the material
// buttons' "style", "icon", "iconColor", "selected" and "selectedIcon" as well, and sends
// "click", "longPress", "focus" and "blur".

#include <memory>
#include <optional>

#include <QtCore/QString>

#include "decode/button_style.h"
#include "decode/edge_insets.h"
#include "decode/icons.h"
#include "ui/host/control_element.h"
#include "ui/host/face_content.h"

namespace zarn {

class ButtonBox;
class ButtonEvents;

namespace look {
class PressedFade;
}

class CupertinoButtonControl : public ControlElement {
public:
    explicit CupertinoButtonControl(ControlHost& host);
    ~CupertinoButtonControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ButtonBox* buttonBox() const { return m_box; }
    // The opacity the button fades to (the pressed opacity while pressed, else 1).
    double opacityTarget() const;

private:
    void refreshLook();

    ButtonBox* m_box;
    FaceContent m_face;
    std::unique_ptr<ButtonEvents> m_events;
    look::PressedFade* m_fade;
    ThemePtr m_theme;
    // What the build decoded, for the looks of later state changes.
    struct Face {
        std::optional<Color> color, bgColor, disabledBgColor, iconColor, focusColor;
        std::optional<ButtonStyle> style;
        std::optional<EdgeInsets> padding;
        BorderRadius radius = BorderRadius::circular(8);
        double minSize = 44;
        double iconSize = 24;
        double alignX = 0, alignY = 0;
        double opacityOnClick = 0.4;
        bool selected = false;
        bool hasIcon = false;
        QString text;
    } m_state;
    std::optional<TextStyle> m_labelStyle;
};

} // namespace zarn
