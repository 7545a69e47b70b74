/*
 * Gives a built menu entry its behaviour. Activation closes the menus and then reports the click,
 * while a pointer entering the entry trims the menus beyond its own and may move the focus to it.
 * The flags read in build() steer both paths, and a negative menu level keeps both away from the
 * layer.
 */
#include "ui/controls/menus/menu_item_button_control.h"

#include <QtGui/QAccessible>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/named_choices.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/look/interaction_states.h"

namespace zarn {

MenuItemButtonControl::MenuItemButtonControl(ControlHost& host) : MenuButtonBase(host)
{
    m_box->states().onActivate = [this] { activate(); };
}

void MenuItemButtonControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    buildEntry(model, context);
    m_closeOnClick = control.attrBool("closeOnClick", true);
    m_focusOnHover = control.attrBool("focusOnHover", true);
    m_onClick = control.attrBool("onClick", false);
    // Read for completeness: the entry lays its row out horizontally and clips nothing.
    (void)parseAxis(control.attrString("overflowAxis"), Axis::horizontal);
    refreshLook();
}

void MenuItemButtonControl::activate()
{
    if (isDisabled())
        return;
    if (m_closeOnClick)
        if (MenuLayer* menus = layer(); menus && menuLevel() >= 0)
            menus->closeAll();
    debugLog("Menu item ", controlId(), " clicked!");
    if (m_onClick)
        backend().triggerControlEvent(controlId(), "click");
}

void MenuItemButtonControl::hovered(bool inside)
{
    if (!inside)
        return;
    // Closing starts at level + 1, so the entry's own menu stays: at level 0 the menus from level
    // 1 on go, without counting as dismissed.
    const int level = menuLevel();
    if (level < 0)
        return;
    // Another entry of the same menu: submenus opened beside it close.
    layer()->closeFrom(level + 1, false);
    if (m_focusOnHover)
        m_box->forceActiveFocus(Qt::MouseFocusReason);
}

} // namespace zarn
