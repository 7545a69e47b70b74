/*
 * Turns the attributes of one sheet action into the state of a pressable row. build() first checks
 * that there is something to show, then derives the colour and text style and pushes them, with
 * the content and metrics, into a box that lives as long as the control. Presses travel the other
 * way: the box's onPress sends a "click" for this control's id to the backend.
 */
#include "ui/controls/cupertino/cupertino_action_sheet_action_control.h"

#include "core/control.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "theme/theme.h"
#include "ui/controls/cupertino/cupertino_action_box.h"
#include "ui/controls/cupertino/cupertino_wheel_box.h"
#include "ui/look/interaction_states.h"
#include "ui/look/cupertino_look.h"

namespace zarn {

namespace {

constexpr const char* kNothing =
    "CupertinoActionSheetAction must have at minimum text or (visible) content provided";
// The iOS sheet action: 20 high text in a row 57 high, 16 in from its sides.
constexpr double kTextSize = 20;
constexpr double kPadX = 16, kPadY = 10, kMinHeight = 57;

} // namespace

// The red is picked for the given brightness, while the ordinary colour is taken from the theme as
// it stands.
Color cupertinoActionColor(const Control& control, const Theme& theme, Brightness brightness)
{
    return control.attrBool("isDestructiveAction", false)
               ? look::cupertinoPalette(brightness).systemRed
               : theme.cupertino.primaryColor;
}

CupertinoActionSheetActionControl::CupertinoActionSheetActionControl(ControlHost& host)
    : ControlElement(host), m_box(new CupertinoActionBox())
{
    // The callback captures this control, which is sound because the control deletes the box in
    // its destructor.
    m_box->onPress = [this] {
        debugLog("CupertinoActionSheetAction ", controlId(), " clicked!");
        backend().triggerControlEvent(controlId(), "click");
    };
}

CupertinoActionSheetActionControl::~CupertinoActionSheetActionControl()
{
    // The content box is borrowed from the child, so it is detached before the row is deleted.
    m_box->releaseContent();
    delete m_box;
}

layout::RenderBox* CupertinoActionSheetActionControl::box() const { return m_box; }

void CupertinoActionSheetActionControl::build(const ControlViewModel& model,
                                              const BuildContext& context)
{
    const Control& control = *model.control;
    const Theme& theme = themeOf(context);
    const ControlPtr content = childInSlot(model, "content");
    const std::optional<std::string> text = control.attrString("text");
    // Only an absent text counts as missing: one that is present but empty passes and gives a
    // blank row.
    if (!content && !text)
        throw ControlBuildError(kNothing, "");
    const Color color = cupertinoActionColor(control, theme, context.brightness);
    TextStyle style = theme.cupertino.textTheme.actionTextStyle;
    style.fontSize = kTextSize;
    style.fontWeight = control.attrBool("isDefaultAction", false) ? 600 : 400;
    style.color = color;
    // The text is set even when there is content, with an empty string standing in if it is
    // absent. The setContent() call below decides which of the two is seen.
    m_box->setText(QString::fromStdString(text.value_or("")), style, color, true);
    if (content) {
        // The content inherits the action's own style and colour as defaults, so text and icons
        // inside it match a plain text action.
        BuildContext children = childContext(model, context);
        children.defaultTextStyle = std::make_shared<const TextStyle>(style);
        children.defaultIconColor = color;
        m_box->setContent(childBox(content->id, children));
    } else {
        m_box->setContent(nullptr);
    }
    m_box->setMetrics(kPadX, kPadY, kMinHeight);
    m_box->setHighlight(look::cupertinoPalette(context.brightness).systemGrey4);
    m_box->setFocusRingColor(theme.cupertino.primaryColor);
    // A disabled parent disables the action whatever its own state is.
    m_box->setDisabled(context.parentDisabled || control.isDisabled());
}

} // namespace zarn
