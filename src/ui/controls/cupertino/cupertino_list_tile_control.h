#pragma once
// The iOS-style list tile, also what an adaptive "listtile" builds on iOS and macOS: a leading
// control in a square of "leadingSize", the title in the iOS body style over a grey subtitle,
// then the "additionalInfo" in grey and the trailing control, at least 44 high; "notched" gives
// the inset grouped look. The background darkens to "bgcolorActivated" while pressed. It takes
// taps when enabled and "onclick", "toggleInputs" or a "url" is given: a tap operates the first
// checkbox, switch or radio inside it (with "toggleInputs"), opens the url and sends "click".

#include <array>
#include <memory>
#include <optional>

#include "ui/host/control_element.h"
#include "ui/host/face_content.h"

namespace zarn::layout {
class FlexBox;
}

namespace zarn {

class ButtonBox;
class ButtonEvents;
class ListTileLayoutBox;

class CupertinoListTileControl : public ControlElement {
public:
    explicit CupertinoListTileControl(ControlHost& host);
    ~CupertinoListTileControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ButtonBox* buttonBox() const { return m_box; }
    ListTileLayoutBox* layoutBox() const { return m_layout; }

private:
    void refreshLook();

    ButtonBox* m_box;
    ListTileLayoutBox* m_layout;
    layout::FlexBox* m_trailingRow;
    // leading, title, subtitle, additional info, trailing
    std::array<FaceContent, 5> m_faces;
    std::unique_ptr<ButtonEvents> m_events;
    ThemePtr m_theme;
    std::optional<Color> m_bgColor, m_activatedColor;
    bool m_interactive = false;
    bool m_toggleInputs = false;
    bool m_notched = false;
};

} // namespace zarn
