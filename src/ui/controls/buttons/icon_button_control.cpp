#include "ui/controls/buttons/icon_button_control.h"

#include <stdexcept>

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/icons.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {

constexpr const char* kComponent = "icon-button";

// "hover-", "pressed-", "focus-" or "" for the strongest interaction of `states`.
std::string interaction(WidgetStates states)
{
    if (states.contains(WidgetState::pressed))
        return "pressed-";
    if (states.contains(WidgetState::hovered))
        return "hover-";
    if (states.contains(WidgetState::focused))
        return "focus-";
    return "";
}

} // namespace

IconButtonControl::IconButtonControl(ControlHost& host)
    : ControlElement(host), m_box(new ButtonBox())
{
    look::InteractionStates& states = m_box->states();
    states.onChanged = [this] { refreshLook(); };
    states.onActivate = [this] {
        debugLog("Button ", controlId(), " clicked!");
        if (!m_url.empty())
            QDesktopServices::openUrl(QUrl(QString::fromStdString(m_url)));
        backend().triggerControlEvent(controlId(), "click");
    };
    states.onFocusChange = [this](bool focused) {
        backend().triggerControlEvent(controlId(), focused ? "focus" : "blur");
    };
}

IconButtonControl::~IconButtonControl()
{
    delete m_box;
}

layout::RenderBox* IconButtonControl::box() const
{
    return m_box;
}

void IconButtonControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const std::optional<IconData> icon = parseIcon(control.attrString("icon"));
    const std::optional<IconData> selectedIcon = parseIcon(control.attrString("selectedIcon"));
    const ControlPtr content = icon ? nullptr : childInSlot(model, "content");
    if (!icon && !content)
        throw std::runtime_error("IconButton must have either icon or a visible content specified.");

    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    m_iconColor = attrColor(control, "iconColor", &scheme);
    m_selectedIconColor = attrColor(control, "selectedIconColor", &scheme);
    m_bgColor = attrColor(control, "bgColor", &scheme);
    m_iconSize = control.attrDouble("iconSize");
    m_selected = control.attrBool("selected", false);
    m_url = control.attrString("url", "");

    m_box->setIcon(m_selected && selectedIcon ? selectedIcon : icon);
    m_box->setLabel({}, {});
    m_box->setContent(content ? childBox(content->id, childContext(model, context)) : nullptr);
    m_box->setAccessibleName(QString::fromStdString(control.attrString("tooltip", "")));

    look::InteractionStates& states = m_box->states();
    states.setDisabled(context.parentDisabled || control.isDisabled());
    states.setSelected(m_selected);
    refreshLook();

    const std::optional<std::string> token = control.attrString("focus");
    if ((!m_built && control.attrBool("autofocus", false)) ||
        (token && !token->empty() && token != m_focusToken))
        states.requestFocus();
    m_focusToken = token;
    m_built = true;
}

void IconButtonControl::refreshLook()
{
    if (!m_theme)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const WidgetStates states = m_box->states().states();
    const bool disabled = states.contains(WidgetState::disabled);
    const std::string selection = m_selected ? "selected-" : "unselected-";
    const std::string state = interaction(states);

    Color iconColor = look::tokenColor(scheme, kComponent, selection + state + "icon-color")
                          .value_or(look::tokenColor(scheme, kComponent,
                                                     selection + "icon-color")
                                        .value_or(0xFF49454F));
    if (m_selected && m_selectedIconColor)
        iconColor = *m_selectedIconColor;
    else if (!m_selected && m_iconColor)
        iconColor = *m_iconColor;
    if (disabled)
        iconColor = look::withOpacity(
            look::tokenColor(scheme, kComponent, "disabled-icon-color").value_or(iconColor),
            look::tokenNumber(kComponent, "disabled-icon-opacity", 0.38));
    const Color layerBase =
        look::tokenColor(scheme, kComponent,
                         selection + (state.empty() ? "hover-" : state) + "state-layer-color")
            .value_or(iconColor);

    ButtonLook out;
    out.height = look::tokenNumber(kComponent, "state-layer-height", 40);
    out.minWidth = look::tokenNumber(kComponent, "state-layer-width", 40);
    out.radius = look::tokenNumber(kComponent, "state-layer-shape", 9999);
    out.leading = out.trailing = 0;
    out.gap = 0;
    out.iconSize = m_iconSize.value_or(look::tokenNumber(kComponent, "icon-size", 24));
    out.container = m_bgColor;
    out.content = iconColor;
    out.iconColor = iconColor;
    out.stateLayer = disabled ? 0 : look::stateLayerColor(layerBase, states);
    out.ripple = look::withOpacity(layerBase, 0.12);
    if (m_box->states().focusVisible() && states.contains(WidgetState::focused))
        out.focusRing = scheme.secondary.value_or(0xFF625B71);
    m_box->setLook(out);
}

} // namespace zarn
