#include "ui/controls/buttons/labelled_button.h"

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

// The token name of `base` in `states`: "hover-<base>", "pressed-<base>", ... as the tokens
// spell them; the plain name when the state has no token of its own.
std::string stateToken(const char* component, WidgetStates states, const std::string& base)
{
    // Disabled is tested before the other states, so a button that is disabled while hovered looks
    // up the disabled tokens.
    const std::string prefix = states.contains(WidgetState::disabled)
                                   ? "disabled-"
                                   : look::interactionTokenPrefix(states);
    if (!prefix.empty()) {
        // A name counts as existing when it has either a number or a colour role, because the same
        // lookup serves colours and elevations.
        std::string name = prefix + base;
        if (look::tokenNumber(component, name) || !look::tokenRole(component, name).empty())
            return name;
        // "with-icon-" tokens put the state after the prefix.
        if (base.rfind("with-icon-", 0) == 0) {
            // For example "with-icon-icon-color" when disabled becomes
            // "with-icon-disabled-icon-color": the 10 skips the length of "with-icon-".
            name = "with-icon-" + prefix + base.substr(10);
            if (!look::tokenRole(component, name).empty() || look::tokenNumber(component, name))
                return name;
        }
    }
    return base;
}

// Filled and filled tonal share one theme entry, although buttonTokenComponent() gives them
// separate tokens.
const ButtonKindTheme& componentTheme(const Theme& theme, LabelledButtonKind kind)
{
    switch (kind) {
    case LabelledButtonKind::filled:
    case LabelledButtonKind::filledTonal:
        return theme.components.filledButton;
    case LabelledButtonKind::outlined:
        return theme.components.outlinedButton;
    case LabelledButtonKind::text:
        return theme.components.textButton;
    case LabelledButtonKind::elevated:
        // Leaves the switch for the final return, which also serves a value outside the enum.
        break;
    }
    return theme.components.elevatedButton;
}

// The Material 2 defaults of the labelled buttons: corners of 4 for every kind; the filled kinds
// exist only in Material 3 and keep its colours and sizes. The elevated, outlined
// and text buttons are 36 high, at least 64 wide, with 16 (text: 8) at the sides; the elevated
// button in the primary colour at elevation 2
// (4 hovered or focused, 8 pressed), the others in primary on no fill, the outlined one with an
// on-surface outline at 12 %; the overlay in the content colour at 8 % hovered and 24 % focused
// or pressed for the elevated button, 4 % and 12 % for the others; disabled content on-surface
// at 38 %, a disabled container at 12 %.
void material2Look(LabelledButtonKind kind, const ColorScheme& scheme, WidgetStates states,
                   ButtonLook& out, double& elevation)
{
    out.radius = 4;
    if (kind == LabelledButtonKind::filled || kind == LabelledButtonKind::filledTonal)
        return;
    const bool disabled = states.contains(WidgetState::disabled);
    const bool pressed = states.contains(WidgetState::pressed);
    const bool focused = states.contains(WidgetState::focused);
    const bool hovered = states.contains(WidgetState::hovered);
    const Color primary = scheme.primary.value_or(0xFF2196F3);
    const Color onSurface = scheme.onSurface.value_or(0xFF000000);
    const bool elevated = kind == LabelledButtonKind::elevated;
    const Color content =
        disabled ? look::withOpacity(onSurface, 0.38)
                 : (elevated ? scheme.onPrimary.value_or(0xFFFFFFFF) : primary);
    out.height = 36;
    out.leading = out.trailing = kind == LabelledButtonKind::text ? 8 : 16;
    out.content = content;
    out.iconColor = content;
    out.container.reset();
    out.outline.reset();
    elevation = 0;
    if (elevated) {
        out.container = disabled ? look::withOpacity(onSurface, 0.12) : primary;
        elevation = disabled ? 0 : pressed ? 8 : (hovered || focused) ? 4 : 2;
    }
    if (kind == LabelledButtonKind::outlined)
        out.outline = BorderSide{look::withOpacity(onSurface, 0.12), 1};
    double layer = 0;
    if (!disabled) {
        if (pressed || focused)
            layer = elevated ? 0.24 : 0.12;
        else if (hovered)
            layer = elevated ? 0.08 : 0.04;
    }
    out.stateLayer = layer > 0 ? look::withOpacity(content, layer) : 0;
    out.ripple = look::withOpacity(content, elevated ? 0.24 : 0.12);
}

} // namespace

// The result is a string literal, so callers may keep the pointer without owning it.
const char* buttonTokenComponent(LabelledButtonKind kind)
{
    switch (kind) {
    case LabelledButtonKind::elevated:
        return "elevated-button";
    case LabelledButtonKind::filled:
        return "filled-button";
    case LabelledButtonKind::filledTonal:
        return "filled-tonal-button";
    case LabelledButtonKind::outlined:
        return "outlined-button";
    case LabelledButtonKind::text:
        return "text-button";
    }
    return "elevated-button";
}

LabelledButton::LabelledButton(ControlHost& host, LabelledButtonKind kind)
    : ControlElement(host), m_kind(kind), m_box(new ButtonBox()), m_face(host),
      m_events(std::make_unique<ButtonEvents>(host, m_box->states()))
{
    m_box->states().onChanged = [this] { refreshLook(); };
}

LabelledButton::~LabelledButton()
{
    delete m_box;
}

layout::RenderBox* LabelledButton::box() const
{
    return m_box;
}

void LabelledButton::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const std::string text = control.attrString("text", "");
    const std::optional<IconData> icon = parseIcon(control.attrString("icon"));
    const bool disabled = context.parentDisabled || control.isDisabled();
    const bool iconNeedsText =
        m_kind != LabelledButtonKind::text && m_kind != LabelledButtonKind::outlined;
    if (icon && text.empty() && iconNeedsText)
        throw ControlBuildError("Error displaying ElevatedButton",
                                "\"icon\" must be specified together with \"text\"");

    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    m_style = parseButtonStyle(&scheme, control);
    ButtonStyle fromTheme = buttonStyleFromFlat(componentTheme(*m_theme, m_kind));
    if (m_style)
        fillButtonStyle(*m_style, fromTheme);
    else if (!(fromTheme == ButtonStyle{}))
        m_style = fromTheme;
    m_iconColor = attrColor(control, "iconColor", &scheme);
    m_density = buttonDensity(std::nullopt, m_style, m_theme->visualDensity);

    // Face: the icon and text, else the content child, else the text. The content takes the
    // label's style and the colours of the button's state.
    const ControlPtr content = icon ? nullptr : childInSlot(model, "content");
    m_hasIcon = icon.has_value();
    m_text = content ? QString() : QString::fromStdString(text);
    m_labelStyle.reset();
    m_face.setChild(content ? content->id : std::string(), childContext(model, context));
    m_box->setIcon(icon);
    // Named by the face's text, else by the tooltip, else by the icon.
    m_box->setAccessibility(QString::fromStdString(content ? "" : text), std::nullopt,
                            {QString::fromStdString(control.attrString("tooltip", "")),
                             look::spokenIconName(control.attrString("icon", ""))});

    m_box->states().setDisabled(disabled);
    refreshLook();
    m_box->setContent(m_face.mount());
    m_events->update(control, {.hover = control.attrBool("onHover", false),
                               .longPress = control.attrBool("onLongPress", false)});
}

void LabelledButton::refreshLook()
{
    if (!m_theme)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const char* comp = buttonTokenComponent(m_kind);
    const WidgetStates states = m_box->states().visualStates();
    const bool disabled = states.contains(WidgetState::disabled);
    const auto color = [&](const std::string& base) {
        return look::tokenColor(scheme, comp, stateToken(comp, states, base));
    };

    ButtonLook out;
    out.height = look::tokenNumber(comp, "container-height", 40);
    // Container.
    std::optional<Color> container = color("container-color");
    if (container && disabled)
        container = look::withOpacity(*container, look::tokenNumber(comp,
                                                   "disabled-container-opacity", 0.12));
    // Label and icon.
    Color content = color("label-text-color").value_or(0xFF000000);
    if (disabled)
        content = look::withOpacity(content, look::tokenNumber(comp, "disabled-label-text-opacity",
                                                               0.38));
    std::optional<Color> iconColor = color("with-icon-icon-color");
    if (iconColor && disabled)
        iconColor = look::withOpacity(*iconColor,
                                      look::tokenNumber(comp, "with-icon-disabled-icon-opacity",
                                                        0.38));
    // State layer in the state's colour and opacity.
    const Color layerBase = color("state-layer-color").value_or(content);
    Color layer = look::stateLayerColor(layerBase, states);
    // Elevation.
    double elevation = look::tokenNumber(comp, stateToken(comp, states, "container-elevation"), 0);
    Color shadowColor = scheme.shadow.value_or(0xFF000000);
    // Outline.
    std::optional<BorderSide> outline;
    if (const std::optional<Color> c = color("outline-color")) {
        Color side = *c;
        if (disabled)
            side = look::withOpacity(side, look::tokenNumber(comp, "disabled-outline-opacity",
                                                             0.12));
        outline = BorderSide{side, look::tokenNumber(comp, "outline-width", 1)};
    }
    double radius = look::tokenNumber(comp, "container-shape", 0);
    const bool icon = m_hasIcon;
    out.leading = look::tokenNumber(comp, icon ? "with-leading-icon-leading-space"
                                               : "leading-space", 24);
    out.trailing = look::tokenNumber(comp, icon ? "with-leading-icon-trailing-space"
                                                : "trailing-space", 24);
    out.iconSize = look::tokenNumber(comp, "with-icon-icon-size", 18);

    out.container = container;
    out.content = content;
    out.iconColor = iconColor;
    out.stateLayer = layer;
    out.outline = outline;
    out.radius = radius;
    out.ripple = look::withOpacity(layerBase, look::tokenNumber(comp, "pressed-state-layer-opacity",
                                                                0.12));
    if (!m_theme->useMaterial3)
        material2Look(m_kind, scheme, states, out, elevation);
    // The style attribute and the theme's component style.
    if (m_style)
        applyButtonStyle(out, *m_style, states, elevation, shadowColor);
    if (m_iconColor)
        out.iconColor = disabled ? look::withOpacity(*m_iconColor, 0.38) : *m_iconColor;
    if (disabled)
        out.stateLayer = 0;
    out.shadows = look::elevationShadows(elevation, shadowColor);
    out.minWidth = 64;
    applyVisualDensity(out, m_density);
    out.focusRing = look::focusRingColor(scheme, states);
    m_box->setLook(out);

    // The label (or the content) in the label style of the state, and the style's cursor.
    TextStyle label = m_theme->textTheme.labelLarge;
    if (m_style && m_style->textStyle)
        if (auto own = m_style->textStyle->resolve(states))
            label = label.merge(*own);
    TextStyle faceLabel = label;
    faceLabel.color = out.content;
    m_face.setStyle(std::move(faceLabel), out.iconColor.value_or(out.content), out.iconSize);
    if (label != m_labelStyle) {
        m_labelStyle = label;
        m_box->setLabel(m_text, label);
    }
    std::optional<Qt::CursorShape> cursor;
    if (m_style && m_style->mouseCursor)
        if (auto c = m_style->mouseCursor->resolve(states))
            cursor = toQtCursorShape(*c);
    m_box->states().setCursor(cursor);
}

} // namespace zarn
