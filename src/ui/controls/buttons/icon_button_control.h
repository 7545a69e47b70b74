#pragma once
// The icon button: a 40-pixel round state layer around a 24-pixel icon (or a content child),
// with a selected state that swaps in "selectedIcon" and the selected colours, an optional filled
// circle behind it ("bgColor", or a "style" background: the filled looks), its own hover, focus,
// press, splash and disabled colours, and the click and focus events of the buttons.

#include <memory>
#include <optional>
#include <string>

#include "decode/box_constraints.h"
#include "decode/visual_density.h"
#include "decode/button_style.h"
#include "decode/edge_insets.h"
#include "ui/host/control_element.h"
#include "ui/host/face_content.h"

namespace zarn {

class ButtonBox;
class ButtonEvents;

class IconButtonControl : public ControlElement {
public:
    explicit IconButtonControl(ControlHost& host);
    ~IconButtonControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ButtonBox* buttonBox() const { return m_box; }

private:
    void refreshLook();

    ButtonBox* m_box;
    FaceContent m_face;
    std::optional<MouseCursor> m_cursor; // "mouseCursor"
    std::unique_ptr<ButtonEvents> m_events;
    ThemePtr m_theme;
    std::optional<ButtonStyle> m_style;
    ButtonStyle m_themeStyle;
    std::optional<Color> m_iconColor, m_selectedIconColor, m_bgColor, m_disabledColor;
    std::optional<Color> m_hoverColor, m_focusColor, m_highlightColor, m_splashColor;
    std::optional<double> m_iconSize, m_splashRadius;
    std::optional<EdgeInsets> m_padding;
    std::optional<Alignment> m_alignment;
    std::optional<BoxConstraints> m_sizeConstraints;
    VisualDensity m_density = VisualDensity::standard;
    bool m_selected = false;
};

} // namespace zarn
