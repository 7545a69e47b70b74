#pragma once
// An action of an iOS-style alert dialog: its text (or content child) centred in the iOS action
// style, bold for the default action, red for a destructive one, at half opacity while
// disabled, on a grey highlight while pressed; at least 45 high. A press sends "click".

#include <memory>
#include <optional>

#include <QtCore/QString>

#include "decode/text_style.h"
#include "ui/host/control_element.h"
#include "ui/host/face_content.h"

namespace zarn {

class ButtonBox;
class ButtonEvents;

class CupertinoDialogActionControl : public ControlElement {
public:
    explicit CupertinoDialogActionControl(ControlHost& host);
    ~CupertinoDialogActionControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::base; }

    ButtonBox* buttonBox() const { return m_box; }
    // The label style in the current states.
    const std::optional<TextStyle>& labelStyle() const { return m_labelStyle; }

private:
    void refreshLook();

    ButtonBox* m_box;
    FaceContent m_face;
    std::unique_ptr<ButtonEvents> m_events;
    ThemePtr m_theme;
    QString m_text;
    std::optional<TextStyle> m_ownStyle;
    bool m_default = false;
    bool m_destructive = false;
    std::optional<TextStyle> m_labelStyle;
};

} // namespace zarn
