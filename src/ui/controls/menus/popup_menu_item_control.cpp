/*
 * Shows one menu entry, either a row with a label or content child, or a divider. A build decodes
 * the attributes into members, hands them to the box and computes the look, which is computed
 * again from those members when the interaction state changes. Activation is not handled here: the
 * button that lists the item sets that callback on the item's box.
 */
#include "ui/controls/menus/popup_menu_item_control.h"

#include <QtGui/QAccessible>

#include "decode/edge_insets.h"
#include "decode/icons.h"
#include "decode/mouse_cursor.h"
#include "ui/host/mouse_cursors.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/controls/text/text_styles.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"

namespace zarn {

PopupMenuItemControl::PopupMenuItemControl(ControlHost& host)
    : ControlElement(host), m_box(new MenuItemBox()), m_face(host)
{
    m_box->states().onChanged = [this] { refreshLook(); };
}

PopupMenuItemControl::~PopupMenuItemControl()
{
    delete m_box;
}

layout::RenderBox* PopupMenuItemControl::box() const
{
    return m_box;
}

void PopupMenuItemControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const std::string text = control.attrString("text", "");
    const std::optional<IconData> icon = parseIcon(control.attrString("icon"));
    const ControlPtr content = childInSlot(model, "content");
    // Three states: true, false, or empty when the attribute is absent, in which case there is no
    // check to show.
    m_checked = control.attrString("checked") ? std::optional(control.attrBool("checked", false))
                                              : std::nullopt;
    m_height = control.attrDouble("height", 48);
    // A negative or non-finite height falls back to 48, while 0 is kept.
    if (!std::isfinite(m_height) || m_height < 0)
        m_height = 48;
    m_padding = parseEdgeInsets(control, "padding");
    // An icon does not count: an item with only an icon is still a divider.
    m_divider = !content && text.empty();
    m_enabled = !control.attrBool("disabled", false);

    m_box->setDivider(m_divider);
    m_box->setCheck(m_divider ? std::nullopt : m_checked);
    m_box->setIcon(content ? std::nullopt : icon);
    m_labelStyle = getTextStyle(*m_theme, "bodyLarge").value_or(TextStyle{});
    m_box->setLabel(content ? QString() : QString::fromStdString(text), m_labelStyle);
    m_face.setChild(content ? content->id : std::string(), childContext(model, context));

    look::InteractionStates& states = m_box->states();
    // A divider is disabled as well, so it does not act as a choice.
    states.setDisabled(m_divider || !m_enabled);
    if (auto cursor = parseMouseCursor(control.attrString("mouseCursor")))
        states.region()->setCursor(toQtCursorShape(*cursor));
    else
        states.setClickCursor(!m_divider);
    look::setAccessible(m_box, m_divider ? QAccessible::Separator : QAccessible::MenuItem,
                         QString::fromStdString(text), m_divider ? std::nullopt : m_checked);
    refreshLook();
    m_box->setContent(m_face.mount());
}

void PopupMenuItemControl::refreshLook()
{
    if (!m_theme)
        return;
    const look::InteractionStates& states = m_box->states();
    MenuItemLook look =
        menuEntryLook(m_theme->colorScheme, states.visualStates(), nullptr);
    // A divider ignores the "height" attribute.
    look.height = m_divider ? 16 : m_height;
    if (m_padding) {
        look.leading = m_padding->left;
        look.trailing = m_padding->right;
        // The look has one vertical value, so the larger side counts: a top of 4 and a bottom of
        // 10 give 10.
        look.vertical = std::max(m_padding->top, m_padding->bottom);
    }
    m_box->setLook(look);
    // A content child takes the label's style and the entry's colours.
    TextStyle label = m_labelStyle;
    // The label style is copied first, so that the colour of one state does not stick to
    // m_labelStyle.
    label.color = look.content;
    m_face.setStyle(std::move(label), look.icon, look.iconSize);
}

} // namespace zarn
