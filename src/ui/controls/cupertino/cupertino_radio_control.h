#pragma once
// The iOS-style radio, also what an adaptive "radio" builds on iOS and macOS: a 14-pixel circle,
// filled in the accent colour with a white dot while selected (or, with "useCheckmarkStyle", a
// check alone), white with a grey edge otherwise, at half opacity while disabled. It is the
// material radio's group logic with this look: it belongs to the nearest radio group, writes
// the group's "value" back and sends "change" on the group, and moves with the arrow keys.

#include <optional>
#include <string>

#include "ui/controls/toggles/radio_control.h"

namespace zarn {

class IconBox;

class CupertinoRadioControl : public RadioControl {
public:
    explicit CupertinoRadioControl(ControlHost& host);

    void build(const ControlViewModel& model, const BuildContext& context) override;

    // The circle's rectangle (face coordinates) and look, the dot's rectangle, and the check's
    // colour (absent while it is not shown).
    QRectF circleRect() const;
    const std::optional<BoxDecoration>& circleLook() const;
    QRectF dotRect() const;
    std::optional<Color> checkColor() const;

protected:
    void refreshLook() override;
    void placeDot() override;
    std::string missingGroupError() const override
    {
        return "CupertinoRadio control must be enclosed with RadioGroup.";
    }

private:
    IconBox* m_check = nullptr;
    std::optional<Color> m_inactiveColor;
    bool m_checkmarkStyle = false;
};

} // namespace zarn
