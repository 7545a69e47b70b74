#include "ui/controls/buttons/icon_button_control.h"

#include <algorithm>
#include <stdexcept>

#include "decode/icons.h"
#include "decode/mouse_cursor.h"
#include "ui/host/mouse_cursors.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/buttons/button_events.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {

constexpr const char* kStandard = "icon-button";

// The filled looks are made with a fill rather than chosen by name: a fill of the primary colour
// takes the filled icon button's content colours, one of the secondary container the tonal
// one's. Other fills keep the standard content colours.
const char* filledComponent(const ColorScheme& scheme, std::optional<Color> fill)
{
    if (!fill)
        return nullptr;
    if (fill == scheme.primary)
        return "filled-icon-button";
    if (fill == scheme.secondaryContainer)
        return "filled-tonal-icon-button";
    return nullptr;
}

} // namespace

IconButtonControl::IconButtonControl(ControlHost& host)
    : ControlElement(host), m_box(new ButtonBox()), m_face(host),
      m_events(std::make_unique<ButtonEvents>(host, m_box->states()))
{
    m_box->states().onChanged = [this] { refreshLook(); };
}

IconButtonControl::~IconButtonControl()
{
    // The box (and its interaction states) goes first, then the events wired onto them.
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
    // The "style" attribute leads the attributes, which lead the theme's icon button style.
    m_style = parseButtonStyle(&scheme, control);
    m_themeStyle = buttonStyleFromFlat(m_theme->components.iconButton);
    m_iconColor = attrColor(control, "iconColor", &scheme);
    m_selectedIconColor = attrColor(control, "selectedIconColor", &scheme);
    m_bgColor = attrColor(control, "bgColor", &scheme);
    m_disabledColor = attrColor(control, "disabledColor", &scheme);
    m_hoverColor = attrColor(control, "hoverColor", &scheme);
    m_focusColor = attrColor(control, "focusColor", &scheme);
    m_highlightColor = attrColor(control, "highlightColor", &scheme);
    m_splashColor = attrColor(control, "splashColor", &scheme);
    m_iconSize = control.attrDouble("iconSize");
    m_splashRadius = control.attrDouble("splashRadius");
    m_padding = parseEdgeInsets(control, "padding");
    m_alignment = parseAlignment(control, "alignment");
    m_sizeConstraints = parseBoxConstraints(control, "sizeConstraints");
    std::optional<VisualDensity> density =
        parseVisualDensity(choiceText(control.findAttr("visualDensity")));
    if (!density && m_style)
        density = m_style->visualDensity;
    if (!density)
        density = m_themeStyle.visualDensity;
    m_density = density.value_or(m_theme->visualDensity);
    m_selected = control.attrBool("selected", false);

    m_box->setIcon(m_selected && selectedIcon ? selectedIcon : icon);
    m_box->setLabel({}, {});
    m_face.setChild(content ? content->id : std::string(), childContext(model, context));
    // A button with a selected state is a toggle for screen readers.
    const bool toggle = selectedIcon || control.attrBool("selected").has_value();
    // Named by the tooltip, else by the content's text, else by the icon shown.
    const std::string shownIcon = control.attrString(
        m_selected && selectedIcon ? "selectedIcon" : "icon", "");
    m_box->setAccessibility(QString::fromStdString(control.attrString("tooltip", "")),
                            toggle ? std::optional(m_selected) : std::nullopt,
                            {look::spokenIconName(shownIcon)});

    look::InteractionStates& states = m_box->states();
    states.setDisabled(context.parentDisabled || control.isDisabled());
    states.setSelected(m_selected);
    m_cursor = parseMouseCursor(control.attrString("mouseCursor"));
    refreshLook();
    m_box->setContent(m_face.mount());
    m_events->update(control, {});
}

void IconButtonControl::refreshLook()
{
    if (!m_theme)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const WidgetStates states = m_box->states().visualStates();
    const bool disabled = states.contains(WidgetState::disabled);
    const std::string selection = m_selected ? "selected-" : "unselected-";
    const std::string state = look::interactionTokenPrefix(states);

    const auto own = [&](const std::optional<WidgetStateProperty<Color>>& p) {
        return p ? p->resolve(states) : std::nullopt;
    };
    const ButtonStyle none;
    const ButtonStyle& style = m_style ? *m_style : none;

    // The fill: the style's background in this state, else "bgColor", else the theme's.
    std::optional<Color> fill = own(style.backgroundColor);
    if (!fill)
        fill = m_bgColor;
    if (!fill)
        fill = own(m_themeStyle.backgroundColor);

    // Content colour from the tokens of the look the fill makes, then the theme, the attributes
    // and the style.
    Color iconColor = 0xFF49454F;
    if (const char* filled = filledComponent(scheme, fill)) {
        iconColor = look::tokenColor(scheme, filled, state + "icon-color")
                        .value_or(look::tokenColor(scheme, filled, "icon-color").value_or(iconColor));
    } else {
        iconColor = look::tokenColor(scheme, kStandard, selection + state + "icon-color")
                        .value_or(look::tokenColor(scheme, kStandard, selection + "icon-color")
                                      .value_or(iconColor));
    }
    if (auto v = own(m_themeStyle.foregroundColor))
        iconColor = *v;
    if (m_selected && (m_selectedIconColor || m_iconColor))
        iconColor = m_selectedIconColor.value_or(*m_iconColor);
    else if (!m_selected && m_iconColor)
        iconColor = *m_iconColor;
    if (auto v = own(style.foregroundColor))
        iconColor = *v;
    // Every icon button variant's state layer is in its content colour.
    const Color layerBase = iconColor;
    if (disabled)
        iconColor = m_disabledColor.value_or(look::withOpacity(
            look::tokenColor(scheme, kStandard, "disabled-icon-color").value_or(iconColor),
            look::tokenNumber(kStandard, "disabled-icon-opacity", 0.38)));

    ButtonLook out;
    out.height = look::tokenNumber(kStandard, "state-layer-height", 40);
    out.minWidth = look::tokenNumber(kStandard, "state-layer-width", 40);
    out.radius = look::tokenNumber(kStandard, "state-layer-shape", 9999);
    // A Material 2 icon button is the 48 pixel square of the least touch target, with corners
    // of 4.
    if (!m_theme->useMaterial3) {
        out.height = out.minWidth = 48;
        out.radius = 4;
    }
    out.leading = out.trailing = out.vertical = 8;
    out.gap = 0;
    out.iconSize = look::tokenNumber(kStandard, "icon-size", 24);
    double elevation = 0;
    Color shadowColor = scheme.shadow.value_or(0xFF000000);
    // Sizes, shape and side: the theme's, then the attributes, then the style's.
    applyButtonStyle(out, m_themeStyle, states, elevation, shadowColor);
    if (m_padding) {
        out.leading = m_padding->left;
        out.trailing = m_padding->right;
        out.vertical = std::max(m_padding->top, m_padding->bottom);
    }
    if (m_iconSize)
        out.iconSize = *m_iconSize;
    out.ripple = m_splashColor.value_or(look::withOpacity(
        layerBase, look::tokenNumber(kStandard, selection + "pressed-state-layer-opacity", 0.12)));
    applyButtonStyle(out, style, states, elevation, shadowColor);

    out.container = fill;
    if (fill && disabled)
        out.container = look::withOpacity(
            look::tokenColor(scheme, "filled-icon-button", "disabled-container-color")
                .value_or(*fill),
            look::tokenNumber("filled-icon-button", "disabled-container-opacity", 0.12));
    out.content = iconColor;
    out.iconColor = iconColor;

    // The state layer: the style's overlay, else the button's own colour for the state, else
    // the theme's overlay, else the content colour at the state's opacity.
    std::optional<Color> layer;
    if (look::stateLayerOpacity(states) > 0) {
        layer = own(style.overlayColor);
        if (!layer) {
            if (states.contains(WidgetState::pressed))
                layer = m_highlightColor;
            else if (states.contains(WidgetState::hovered))
                layer = m_hoverColor;
            else if (states.contains(WidgetState::focused))
                layer = m_focusColor;
        }
        if (!layer)
            layer = own(m_themeStyle.overlayColor);
    }
    out.stateLayer = disabled ? 0 : layer.value_or(look::stateLayerColor(layerBase, states));
    out.shadows = look::elevationShadows(elevation, shadowColor);
    // A Material 2 icon button's highlight and splash are a circle of 35 about its centre, wider
    // than the button itself.
    out.splashRadius = m_splashRadius ? m_splashRadius
                                      : (m_theme->useMaterial3 ? std::nullopt
                                                               : std::optional<double>(35.0));
    if (m_alignment) {
        out.alignX = m_alignment->x;
        out.alignY = m_alignment->y;
    }
    if (m_sizeConstraints) {
        const BoxConstraints c = m_sizeConstraints->normalized();
        out.minWidth = c.minWidth;
        out.height = c.minHeight;
        out.maxWidth = c.maxWidth;
        out.maxHeight = c.maxHeight;
    }
    applyVisualDensity(out, m_density);
    out.focusRing = look::focusRingColor(scheme, states);
    m_box->setLook(out);
    // A content child draws in the icon's colour and size, disabled too.
    TextStyle label = m_theme->textTheme.labelLarge;
    if (auto own = style.textStyle ? style.textStyle->resolve(states) : std::nullopt)
        label = label.merge(*own);
    label.color = iconColor;
    m_face.setStyle(std::move(label), iconColor, out.iconSize);
    std::optional<MouseCursor> cursor = m_cursor;
    for (const ButtonStyle* from : {&style, static_cast<const ButtonStyle*>(&m_themeStyle)})
        if (!cursor && from->mouseCursor)
            cursor = from->mouseCursor->resolve(states);
    m_box->states().setCursor(cursor ? std::optional(toQtCursorShape(*cursor)) : std::nullopt);
}

} // namespace zarn
