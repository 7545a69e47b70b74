#pragma once
// The floating action button: a square button of an icon (small with "mini", regular), an
// extended button of icon and label, a text or a content child, in the primary container colours
// with an elevation per interaction state. The view or pagelet that holds it places it.

#include <memory>
#include <optional>

#include <QtCore/QPointer>

#include "decode/borders.h"
#include "decode/mouse_cursor.h"
#include "decode/text_style.h"
#include "ui/host/control_element.h"
#include "ui/host/face_content.h"

namespace zarn {

class ButtonBox;
class ButtonEvents;

// The sizes of the button, each with its own component tokens.
enum class FabKind { small, regular, large, extended };

// The token component of a kind ("fab-primary-small", ...).
const char* fabTokenComponent(FabKind kind);

class FloatingActionButtonControl : public ControlElement {
public:
    explicit FloatingActionButtonControl(ControlHost& host);
    ~FloatingActionButtonControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ButtonBox* buttonBox() const { return m_box; }
    FabKind kind() const { return m_kind; }

private:
    void refreshLook();

    ButtonBox* m_box;
    FaceContent m_face;
    ThemePtr m_theme;
    TextStyle m_labelStyle;
    std::optional<MouseCursor> m_cursor; // "mouseCursor"
    FabKind m_kind = FabKind::regular;
    bool m_textOnly = false;
    // The record's own values; absent ones come from the theme, then the tokens.
    std::optional<Color> m_background, m_foreground, m_splash, m_hover, m_focus;
    std::optional<double> m_elevation, m_hoverElevation, m_pressedElevation, m_focusElevation,
        m_disabledElevation;
    std::optional<OutlinedBorder> m_shape;
    std::unique_ptr<ButtonEvents> m_events;
    // The content box this button clips ("clipBehavior"), to unclip when that changes.
    QPointer<layout::RenderBox> m_clippedContent;
};

} // namespace zarn
