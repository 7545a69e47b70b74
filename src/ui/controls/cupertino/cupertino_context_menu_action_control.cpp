/*
 * Shows one row of a context menu and, when pressed, sends "click" and closes the top-most dialog
 * route. build works out a single text style and colour and applies them to the text, the trailing
 * icon and the defaults handed to a "content" child, so the row looks the same whichever it shows.
 * The drawing and the press itself belong to the CupertinoActionBox.
 */
#include "ui/controls/cupertino/cupertino_context_menu_action_control.h"

#include "core/control.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/icons.h"
#include "theme/theme.h"
#include "ui/controls/cupertino/cupertino_action_box.h"
#include "ui/controls/cupertino/cupertino_action_sheet_action_control.h"
#include "ui/controls/cupertino/cupertino_wheel_box.h"
#include "ui/controls/dialogs/dialog_layer.h"
#include "ui/look/cupertino_look.h"

namespace zarn {

namespace {

// The iOS menu row: 17 text, 16 in from the sides, at least 44 high, a 20 icon at the end.
constexpr double kTextSize = 17;
constexpr double kPadX = 16, kPadY = 11, kMinHeight = 44, kIconSize = 20;

} // namespace

CupertinoContextMenuActionControl::CupertinoContextMenuActionControl(ControlHost& host)
    : ControlElement(host), m_box(new CupertinoActionBox())
{
    // The event goes out before the menu closes. Closing is skipped when the box is in no window
    // or the window has no dialog layer; the click is still sent.
    m_box->onPress = [this] {
        backend().triggerControlEvent(controlId(), "click");
        // The menu this action lists is the top-most route.
        if (QQuickWindow* window = m_box->window())
            if (DialogLayer* layer = DialogLayer::existing(window))
                DialogLayer::close(layer->top());
    };
}

CupertinoContextMenuActionControl::~CupertinoContextMenuActionControl()
{
    // The content's box comes from childBox and not from this class, so it is let go before m_box
    // is deleted.
    m_box->releaseContent();
    delete m_box;
}

layout::RenderBox* CupertinoContextMenuActionControl::box() const { return m_box; }

void CupertinoContextMenuActionControl::build(const ControlViewModel& model,
                                              const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("CupertinoContextMenuAction build (", static_cast<const void*>(this), "): ",
             controlId());
    const Theme& theme = themeOf(context);
    // Only a destructive action asks cupertinoActionColor for its colour; the rest use the
    // palette's plain label colour for this brightness.
    const bool destructive = control.attrBool("isDestructiveAction", false);
    const Color color = destructive ? cupertinoActionColor(control, theme, context.brightness)
                                    : look::cupertinoPalette(context.brightness).label;
    TextStyle style = theme.cupertino.textTheme.textStyle;
    style.fontSize = kTextSize;
    style.fontWeight = control.attrBool("isDefaultAction", false) ? 600 : 400;
    style.color = color;
    m_box->setText(QString::fromStdString(control.attrString("text", "")), style, color, false);
    m_box->setTrailingIcon(parseIcon(control.attrString("trailingIcon", "")), kIconSize, color);
    if (const ControlPtr content = childInSlot(model, "content")) {
        // The child inherits the row's style and colour as defaults, so plain text or an icon
        // inside it matches a row built from "text".
        BuildContext children = childContext(model, context);
        children.defaultTextStyle = std::make_shared<const TextStyle>(style);
        children.defaultIconColor = color;
        m_box->setContent(childBox(content->id, children));
    } else {
        // Clears content left by an earlier build, so the row falls back to its text when the
        // child goes away.
        m_box->setContent(nullptr);
    }
    m_box->setMetrics(kPadX, kPadY, kMinHeight);
    m_box->setHighlight(look::cupertinoPalette(context.brightness).systemGrey4);
    m_box->setFocusRingColor(theme.cupertino.primaryColor);
    m_box->setDisabled(context.parentDisabled || control.isDisabled());
}

} // namespace zarn
