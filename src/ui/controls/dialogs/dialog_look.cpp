/*
 * Turns theme values and component tokens into the looks that dialogs share: text styles, the
 * surface's decoration, the barrier colour and flat text or icon buttons. A button gets its look
 * again from its interaction states whenever they change, through a handler that setUpFlatButton
 * installs. The last function takes a picker's boxes apart in an order that fits their parent
 * links.
 */
#include "ui/controls/dialogs/dialog_look.h"

#include <string>

#include "core/control.h"
#include "decode/box_decoration.h"
#include "theme/theme.h"
#include "decode/icons.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/layout/card_control.h"
#include "ui/controls/layout/container_box.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"

namespace zarn {

// Looks up the tokens "<prefix>-font" and "<prefix>-color" of the component. A font token that
// names no text role falls back to bodyMedium, and without a colour token the role keeps its own
// colour.
TextStyle dialogLookStyle(const Theme& theme, std::string_view component, std::string_view prefix)
{
    const std::string font = std::string(prefix) + "-font";
    const std::string color = std::string(prefix) + "-color";
    const TextStyle* role = theme.textTheme.byName(look::tokenRole(component, font));
    TextStyle style = role ? *role : theme.textTheme.bodyMedium;
    if (auto value = look::tokenColor(theme.colorScheme, component, color))
        style.color = *value;
    return style;
}

void applySurfaceLook(ContainerBox& box, const SurfaceLook& look)
{
    BoxDecoration decoration;
    Color color = look.color;
    if (look.tint)
        color = tintedSurface(color, *look.tint, look.elevation);
    decoration.color = color;
    decoration.shadows = materialElevationShadows(look.elevation, look.shadowColor);
    if (!look.shape) {
        decoration.borderRadius = look.topCornersOnly
                                      ? BorderRadius{look.radius, look.radius, 0, 0}
                                      : BorderRadius::circular(look.radius);
    } else if (look.shape->kind == OutlinedBorderKind::circle) {
        decoration.shape = BoxShape::circle;
    } else if (look.shape->kind == OutlinedBorderKind::stadium) {
        decoration.borderRadius = BorderRadius::circular(1.0e4);
    } else {
        decoration.borderRadius = look.shape->radius;
    }
    // Starts from the box's present look, so only the decoration is replaced and its other
    // settings survive.
    ContainerLook container = box.look();
    container.decoration = decoration;
    box.setLook(container);
}

// The control's own barrierColor wins, then the colour from the theme, and last the scrim token at
// its opacity.
Color dialogBarrier(const Control& control, const Theme& theme, std::optional<Color> fromTheme)
{
    if (auto own = attrColor(control, "barrierColor", &theme.colorScheme))
        return *own;
    if (fromTheme)
        return *fromTheme;
    const Color scrim =
        look::tokenColor(theme.colorScheme, "scrim", "container-color").value_or(0xFF000000);
    // Adding 0.5 rounds to the nearest whole alpha: an opaque scrim at 0.32 gives 255 * 0.32 + 0.5
    // = 82.1, so 82, which is 0x52.
    return withAlpha(scrim, int(colorAlpha(scrim) *
                                    look::tokenNumber("scrim", "container-opacity", 0.32) +
                                0.5));
}

ButtonLook flatButtonLook(const ColorScheme& scheme, Color content, WidgetStates states, bool icon)
{
    ButtonLook look;
    look.content = states.contains(WidgetState::disabled)
                       ? look::withOpacity(content, look::kDisabledContentOpacity)
                       : content;
    look.stateLayer = look::stateLayerColor(content, states);
    // Uses the pressed opacity whatever the current states are, so a ripple keeps its strength
    // while the state layer changes.
    look.ripple = look::withOpacity(content, look::stateLayerOpacity({WidgetState::pressed}));
    look.focusRing = look::focusRingColor(scheme, states);
    look.height = 40;
    look.radius = 20;
    if (icon) {
        // Padding and icon add up to the minimum width, 8 + 24 + 8 = 40, which equals the height,
        // so with a radius of 20 an icon button is a circle.
        look.minWidth = 40;
        look.leading = look.trailing = 8;
        look.iconSize = 24;
    } else {
        look.minWidth = 48;
        look.leading = look.trailing = 12;
    }
    return look;
}

void setUpFlatButton(ButtonBox& button, const Theme& theme, const QString& label,
                     std::string_view iconName, Color content)
{
    const ColorScheme& scheme = theme.colorScheme;
    // An empty label makes it an icon button, whose spoken name then comes from the icon's name.
    const bool icon = label.isEmpty();
    if (icon) {
        button.setIcon(parseIcon(iconName));
        button.setLabel({}, {});
        button.setAccessibility(look::spokenIconName(std::string(iconName)));
    } else {
        button.setIcon(std::nullopt);
        button.setLabel(label, theme.textTheme.labelLarge);
        button.setAccessibility(label);
    }
    look::InteractionStates& states = button.states();
    states.setClickCursor(true);
    ButtonBox* target = &button;
    // The handler outlives this call, so it holds its own copy of the colours and not a reference
    // into the theme; a changed theme needs another call of this function.
    const ColorScheme copy = scheme;
    states.onChanged = [target, copy, content, icon] {
        target->setLook(flatButtonLook(copy, content, target->states().visualStates(), icon));
    };
    // Run once by hand, as the button would otherwise have no look until its first state change.
    states.onChanged();
}

// `surface` must not be in `owned`, or it would be deleted twice. All boxes are unparented before
// the first delete, so none is still a child item of another while they go, last entry first.
void deletePickerBoxes(ContainerBox* surface, std::vector<layout::RenderBox*>& owned)
{
    surface->setChild(nullptr);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        (*it)->setParentItem(nullptr);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        delete *it;
    owned.clear();
    delete surface;
}

} // namespace zarn
