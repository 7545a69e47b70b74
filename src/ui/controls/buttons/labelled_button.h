#pragma once
// The element shared by the five labelled buttons (elevated, filled, filled tonal, outlined,
// text): the face of icon and label (or a content child), Material 3 colours, elevation, outline
// and state layer per interaction state from the component tokens, the "style" attribute and the
// theme's component style on top, and the events: click, long press, hover, focus and blur.

#include <memory>
#include <optional>
#include <string>

#include <QtCore/QString>

#include "decode/button_style.h"
#include "decode/visual_density.h"
#include "ui/host/control_element.h"
#include "ui/host/face_content.h"

namespace zarn {

class ButtonBox;
class ButtonEvents;

enum class LabelledButtonKind { elevated, filled, filledTonal, outlined, text };

// The token component of a kind ("elevated-button", ...).
const char* buttonTokenComponent(LabelledButtonKind kind);

class LabelledButton : public ControlElement {
public:
    LabelledButton(ControlHost& host, LabelledButtonKind kind);
    ~LabelledButton() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ButtonBox* buttonBox() const { return m_box; }
    LabelledButtonKind kind() const { return m_kind; }

private:
    void refreshLook();

    LabelledButtonKind m_kind;
    ButtonBox* m_box;
    FaceContent m_face;
    ThemePtr m_theme;
    std::optional<ButtonStyle> m_style;
    std::optional<Color> m_iconColor;
    VisualDensity m_density = VisualDensity::standard;
    bool m_hasIcon = false;
    QString m_text;
    // The label style last shown (absent: none yet in this build).
    std::optional<TextStyle> m_labelStyle;
    std::unique_ptr<ButtonEvents> m_events;
};

} // namespace zarn
