#pragma once
// The standard icon button: a 40-pixel round state layer around a 24-pixel icon (or a content
// child), with a selected state that swaps in "selectedIcon" and the selected colours, and the
// click and focus events of the buttons.

#include <optional>
#include <string>

#include "ui/app/control_element.h"

namespace zarn {

class ButtonBox;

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
    ThemePtr m_theme;
    std::optional<Color> m_iconColor, m_selectedIconColor, m_bgColor;
    std::optional<double> m_iconSize;
    bool m_selected = false;
    std::string m_url;
    std::optional<std::string> m_focusToken;
    bool m_built = false;
};

} // namespace zarn
