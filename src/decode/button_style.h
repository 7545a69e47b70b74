#pragma once
// Button styles and menu styles: state-dependent appearance values a button or menu takes from
// its "style" attribute (or a theme), each unset value leaving the control's own default.

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/conventions.h"
#include "decode/alignment.h"
#include "decode/visual_density.h"
#include "decode/widget_state.h"

namespace zarn {

class Control;

// The appearance of a button. Every field is optional: an unset field means the button kind's
// own default in every state. State-dependent fields are resolved with the button's current
// WidgetStates (see WidgetStateProperty::resolve).
struct ButtonStyle {
    std::optional<WidgetStateProperty<TextStyle>> textStyle;
    std::optional<WidgetStateProperty<Color>> backgroundColor;
    std::optional<WidgetStateProperty<Color>> foregroundColor;
    std::optional<WidgetStateProperty<Color>> overlayColor;
    std::optional<WidgetStateProperty<Color>> shadowColor;
    std::optional<WidgetStateProperty<Color>> surfaceTintColor;
    std::optional<WidgetStateProperty<Color>> iconColor;
    std::optional<WidgetStateProperty<double>> elevation;
    std::optional<WidgetStateProperty<double>> iconSize;
    std::optional<WidgetStateProperty<EdgeInsets>> padding;
    std::optional<WidgetStateBorderSide> side;
    std::optional<WidgetStateProperty<OutlinedBorder>> shape;
    std::optional<WidgetStateProperty<MouseCursor>> mouseCursor;
    // Plain values.
    std::optional<VisualDensity> visualDensity;
    std::optional<Duration> animationDuration;
    std::optional<bool> enableFeedback;
    std::optional<Alignment> alignment;

    bool operator==(const ButtonStyle&) const = default;
};

// The caller's defaults: each fills the states that a present key of the style leaves open (it
// becomes that property's fallback). A key that is absent stays unset whatever its default.
struct ButtonStyleDefaults {
    std::optional<Color> foregroundColor; // also the icon colour's fallback
    std::optional<Color> backgroundColor;
    std::optional<Color> overlayColor;
    std::optional<Color> shadowColor;
    std::optional<Color> surfaceTintColor;
    std::optional<double> elevation;
    std::optional<EdgeInsets> padding;
    std::optional<BorderSide> borderSide;
    std::optional<OutlinedBorder> shape;
};

// Null gives absent; otherwise an object with "color" (foreground), "bgcolor", "overlay_color",
// "shadow_color", "surface_tint_color", "icon_color" (state-dependent colours), "elevation"
// (state-dependent real, 0.0 for an unreadable value), "padding" (state-dependent insets),
// "side" (state-dependent border side, default side colour the scheme's outline), "shape"
// (state-dependent outlined border), "text_style", "icon_size", "mouse_cursor"
// (state-dependent, no fallback), "animation_duration" (milliseconds), "alignment",
// "enable_feedback", "visual_density". A value of the wrong JSON type raises DecodeError.
std::optional<ButtonStyle> buttonStyleFromJSON(const ColorScheme* scheme,
                                               const nlohmann::ordered_json& value,
                                               const ButtonStyleDefaults& defaults = {});
// The attribute "style" (absent gives absent; malformed JSON raises DecodeError).
std::optional<ButtonStyle> parseButtonStyle(const ColorScheme* scheme, const Control& control,
                                            const ButtonStyleDefaults& defaults = {},
                                            std::string_view attrName = "style");

// The appearance of a menu's surface. No fallbacks: unset values are the menu's own defaults.
struct MenuStyle {
    std::optional<WidgetStateProperty<Color>> backgroundColor;
    std::optional<WidgetStateProperty<Color>> shadowColor;
    std::optional<WidgetStateProperty<Color>> surfaceTintColor;
    std::optional<WidgetStateProperty<double>> elevation;
    std::optional<WidgetStateProperty<EdgeInsets>> padding;
    std::optional<WidgetStateBorderSide> side;
    std::optional<WidgetStateProperty<OutlinedBorder>> shape;
    std::optional<WidgetStateProperty<MouseCursor>> mouseCursor;
    std::optional<Alignment> alignment;

    bool operator==(const MenuStyle&) const = default;
};

// Null gives absent; otherwise "alignment", "bgcolor", "shadow_color", "surface_tint_color",
// "elevation" (0.0 for an unreadable value), "padding", "side", "shape", "mouse_cursor".
std::optional<MenuStyle> menuStyleFromJSON(const ColorScheme* scheme,
                                           const nlohmann::ordered_json& value);
std::optional<MenuStyle> parseMenuStyle(const ColorScheme* scheme, const Control& control,
                                        std::string_view attrName);

} // namespace zarn
