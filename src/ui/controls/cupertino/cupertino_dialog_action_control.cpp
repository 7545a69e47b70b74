/*
 * Shows one dialog action as a ButtonBox whose look follows its interaction states. A build reads
 * the attributes into members, hands the content child to the face and passes the disabled state
 * to the box; refreshLook then works out label style and highlight from those members. The same
 * refreshLook runs again whenever the box reports a state change, so a press or focus change
 * restyles the action without a new build.
 */
#include "ui/controls/cupertino/cupertino_dialog_action_control.h"

#include "core/control.h"
#include "theme/theme.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/buttons/button_events.h"
#include "ui/look/cupertino_look.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"

namespace zarn {

namespace {

constexpr double kMinHeight = 45;
constexpr double kSidePadding = 8;
// The highlight under a pressed action.
constexpr Color kPressedLight = 0xFFE1E1E1, kPressedDark = 0xFF2E2E2E;

} // namespace

CupertinoDialogActionControl::CupertinoDialogActionControl(ControlHost& host)
    : ControlElement(host), m_box(new ButtonBox()), m_face(host),
      m_events(std::make_unique<ButtonEvents>(host, m_box->states(), "CupertinoDialogAction"))
{
    // The box's states already exist here and were given to the event helper in the initializer
    // list, which relies on m_box being declared before m_events.
    m_box->states().onChanged = [this] { refreshLook(); };
}

CupertinoDialogActionControl::~CupertinoDialogActionControl()
{
    delete m_box;
}

layout::RenderBox* CupertinoDialogActionControl::box() const
{
    return m_box;
}

void CupertinoDialogActionControl::build(const ControlViewModel& model,
                                         const BuildContext& context)
{
    const Control& control = *model.control;
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ControlPtr content = childInSlot(model, "content");
    // A content child takes the place of the text, which is then left empty for both the label and
    // the accessible name.
    m_text = content ? QString() : QString::fromStdString(control.attrString("text", ""));
    m_ownStyle = parseTextStyle(&m_theme->colorScheme, control, "textStyle");
    m_default = control.attrBool("isDefaultAction", false);
    m_destructive = control.attrBool("isDestructiveAction", false);
    m_face.setChild(content ? content->id : std::string(), childContext(model, context));
    m_box->setIcon(std::nullopt);
    m_box->setAccessibility(m_text);
    m_box->states().setDisabled(context.parentDisabled || control.isDisabled());
    // Forgetting the last style makes the comparison in refreshLook fail, so the label is set
    // again even when just the text has changed.
    m_labelStyle.reset();
    refreshLook();
    m_box->setContent(m_face.mount());
    m_events->update(control, {});
}

void CupertinoDialogActionControl::refreshLook()
{
    // The theme comes with the first build, so a state change before that has nothing to style
    // with.
    if (!m_theme)
        return;
    const CupertinoTheme& ios = m_theme->cupertino;
    const WidgetStates states = m_box->states().visualStates();
    const bool disabled = states.contains(WidgetState::disabled);
    const bool dark = m_theme->brightness == Brightness::dark;

    TextStyle label = ios.textTheme.actionTextStyle;
    label.color = m_destructive ? look::cupertinoPalette(ios).systemRed : ios.primaryColor;
    if (m_default)
        label.fontWeight = 600;
    // The action's own style is merged after the default and destructive choices, so it can
    // override their weight and colour.
    if (m_ownStyle)
        label = label.merge(*m_ownStyle);
    // Fading comes last so that it applies to the colour that won, including one from "textStyle".
    if (disabled)
        label.color = look::withOpacity(label.color.value_or(ios.primaryColor),
                                        look::kDisabledControlOpacity);

    ButtonLook out;
    if (states.contains(WidgetState::pressed))
        out.container = dark ? kPressedDark : kPressedLight;
    out.content = *label.color;
    out.height = kMinHeight;
    out.leading = out.trailing = kSidePadding;
    if (states.contains(WidgetState::focused) && !disabled)
        out.focusRing = look::focusRingFor(*label.color);
    m_box->setLook(out);
    m_face.setStyle(label, *label.color, 24);
    if (label != m_labelStyle) {
        m_labelStyle = label;
        m_box->setLabel(m_text, label);
    }
}

} // namespace zarn
