/*
 * Gives a menu entry its box, pointer and focus events, label slots and look, leaving what
 * hovering does and when the entry is highlighted to `hovered` and `highlighted`. The constructor
 * hooks the box's interaction states, so a state change leads back to `refreshLook` without a
 * rebuild. `buildEntry` stores the theme and parsed style, fills the three faces, sets the
 * disabled state and then mounts the faces into the box. `refreshLook` works from that stored
 * theme and style, so it does nothing until the first build.
 */
#include "ui/controls/menus/menu_button_base.h"

#include <QtGui/QAccessible>
#include <QtQuick/QQuickWindow>

#include "core/zarn_control_backend.h"
#include "ui/controls/buttons/button_events.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/controls/text/text_styles.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"

namespace zarn {

MenuButtonBase::MenuButtonBase(ControlHost& host)
    : ControlElement(host), m_box(new MenuItemBox()), m_face(host), m_leadingFace(host),
      m_trailingFace(host)
{
    look::InteractionStates& states = m_box->states();
    states.onChanged = [this] { refreshLook(); };
    states.onHover = [this](bool inside) {
        if (isDisabled())
            return;
        if (m_onHover)
            backend().triggerControlEvent(controlId(), "hover", inside ? "true" : "false");
        // Runs even when no "hover" event was asked for; `m_onHover` gates only the event to the
        // backend.
        hovered(inside);
    };
    states.onFocusChange = [this](bool focused) {
        backend().triggerControlEvent(controlId(), focused ? "focus" : "blur");
    };
}

MenuButtonBase::~MenuButtonBase()
{
    // The box's last state changes (its focus going with it) no longer reach this element.
    look::InteractionStates& states = m_box->states();
    // These callbacks capture `this`, so they are cleared before the box is deleted; `onActivate`
    // is cleared too, though this class does not set it.
    states.onChanged = nullptr;
    states.onHover = nullptr;
    states.onFocusChange = nullptr;
    states.onActivate = nullptr;
    delete m_box;
}

layout::RenderBox* MenuButtonBase::box() const
{
    return m_box;
}

bool MenuButtonBase::isDisabled() const
{
    return m_box->states().has(WidgetState::disabled);
}

MenuLayer* MenuButtonBase::layer() const
{
    return MenuLayer::existing(m_box->window());
}

int MenuButtonBase::menuLevel() const
{
    const MenuLayer* menus = layer();
    // -1 stands for a window that has no menu layer yet.
    return menus ? menus->levelContaining(m_box) : -1;
}

BuildContext MenuButtonBase::buildEntry(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    m_control = model.control;
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    const BuildContext inner = childContext(model, context);
    const ControlPtr content = childInSlot(model, "content");
    const ControlPtr leading = childInSlot(model, "leading");
    const ControlPtr trailing = childInSlot(model, "trailing");
    // No defaults: each state the style leaves out keeps the entry's own list-token look (a
    // style naming only the hovered colour keeps the resting label colour and padding).
    m_style = parseButtonStyle(&scheme, control, ButtonStyleDefaults{});
    // The slots take the entry's label style and colours (see refreshLook).
    m_face.setChild(content ? content->id : std::string(), inner);
    m_leadingFace.setChild(leading ? leading->id : std::string(), inner);
    m_trailingFace.setChild(trailing ? trailing->id : std::string(), inner);
    m_onHover = control.attrBool("onHover", false);
    // Read by screen readers: the label given for them, else the face's text.
    std::string name = control.attrString("semanticsLabel", "");
    // With no "semanticsLabel", a content child whose "value" is "Save" names the entry "Save";
    // "text" is the fallback when "value" is absent.
    if (name.empty() && content)
        name = content->attrString("value", content->attrString("text", ""));
    look::setAccessible(m_box, QAccessible::MenuItem, QString::fromStdString(name));

    look::InteractionStates& states = m_box->states();
    // Set before `refreshLook`, which reads the disabled state, and after the theme and style it
    // resolves against.
    states.setDisabled(context.parentDisabled || control.isDisabled());
    refreshLook();
    m_box->setContent(m_face.mount());
    m_box->setLeading(m_leadingFace.mount());
    m_box->setTrailing(m_trailingFace.mount());
    // `m_built` is still false during the first build, so this call can tell it from a rebuild;
    // set the flag only afterwards.
    if (focusRequested(control, !m_built, m_focusToken))
        states.requestFocus();
    m_built = true;
    return inner;
}

void MenuButtonBase::refreshLook()
{
    if (!m_theme)
        return;
    const look::InteractionStates& states = m_box->states();
    WidgetStates shown = states.visualStates();
    // A highlighted entry takes the hovered look even with the pointer elsewhere, but a disabled
    // one stays plainly disabled.
    if (highlighted() && !shown.contains(WidgetState::disabled))
        shown = shown.with(WidgetState::hovered, true);
    MenuItemLook look =
        menuEntryLook(m_theme->colorScheme, shown, m_style ? &*m_style : nullptr);
    // A Material 2 menu entry is a button with corners of 4.
    if (!m_theme->useMaterial3 && !(m_style && m_style->shape))
        look.radius = 4;
    m_box->setLook(look);
    TextStyle label = getTextStyle(*m_theme, "bodyLarge").value_or(TextStyle{});
    if (m_style && m_style->textStyle)
        if (auto own = m_style->textStyle->resolve(shown))
            label = label.merge(*own);
    // Assigned after the merge, so a colour in the style's text style gives way to the look's
    // content colour, while its other merged settings stay.
    label.color = look.content;
    for (FaceContent* face : {&m_face, &m_leadingFace, &m_trailingFace})
        face->setStyle(label, look.icon, look.iconSize);
}

} // namespace zarn
