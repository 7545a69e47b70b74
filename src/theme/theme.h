#pragma once
// The theme: colours, type, density, transitions and component defaults of a subtree.
// Qt-free; built by themeFromJson (theme_decoder.h) and handed down the control tree.
//
// Reading it from a control element:
//     const Theme& theme = themeOf(context);                  // ui/host/build_context.h
//     Color fill = *theme.colorScheme.primary;                 // every role is set
//     TextStyle label = theme.textTheme.labelLarge;            // every role is set
//     const ButtonKindTheme& flat = theme.components.elevatedButton;   // all optional
//     ButtonStyle fromTheme = buttonStyleFromFlat(flat);       // state-dependent form
//     auto own = parseButtonStyle(context.colorScheme, control, defaults);  // "style" attribute
//     Color bg = own && own->backgroundColor
//                    ? own->backgroundColor->resolve(states).value_or(tokenBg) : tokenBg;
// Precedence for a value: the control's own attribute or style, then the component theme, then
// the Material 3 token default of the control.

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/colors.h"
#include "core/page_media.h"
#include "decode/text_style.h"
#include "decode/overlay_style.h"
#include "decode/visual_density.h"
#include "theme/component_themes.h"
#include "theme/cupertino_theme.h"
#include "theme/page_transitions.h"

namespace zarn {

// The fifteen roles of the Material 3 type scale.
struct TextTheme {
    TextStyle displayLarge, displayMedium, displaySmall, headlineLarge, headlineMedium,
        headlineSmall, titleLarge, titleMedium, titleSmall, bodyLarge, bodyMedium, bodySmall,
        labelLarge, labelMedium, labelSmall;

    // The role by its lower-case name without separators ("bodymedium", "titlelarge");
    // null for an unknown name.
    const TextStyle* byName(std::string_view lowerName) const;
    TextStyle* byName(std::string_view lowerName);

    bool operator==(const TextTheme&) const = default;
};

// Horizontal and vertical density adjustment in logical pixel steps (standard 0/0, comfortable
// -1/-1, compact -2/-2); adaptivePlatformDensity resolves to compact on the desktop.
struct DensityOffset {
    double horizontal = 0;
    double vertical = 0;
};
DensityOffset effectiveDensity(VisualDensity density);

// The theme's single colours (legacy, Material 2 era names; Material 3 controls use the colour
// scheme instead). Always set in a complete theme.
struct ThemeColors {
    Color primary = 0, primaryLight = 0, primaryDark = 0;
    Color canvas = 0, scaffoldBackground = 0, card = 0, divider = 0, dialogBackground = 0;
    Color splash = 0, highlight = 0, hover = 0, focus = 0;
    Color indicator = 0, hint = 0, shadow = 0, secondaryHeader = 0;
    Color unselectedControl = 0, disabled = 0;
    bool operator==(const ThemeColors&) const = default;
};

struct Theme {
    Brightness brightness = Brightness::light;
    bool useMaterial3 = true;
    // Every role set.
    ColorScheme colorScheme;
    // Every style sets colour, font family, size, weight, style, letter spacing, height and
    // baseline. textTheme is coloured for the surface, primaryTextTheme for the primary colour.
    TextTheme textTheme, primaryTextTheme;
    std::optional<std::string> fontFamily;
    VisualDensity visualDensity = VisualDensity::adaptivePlatformDensity;
    PageTransitions pageTransitions;
    ThemeColors colors;
    // Per-component defaults; unset values are the components' own Material defaults.
    ComponentThemes components;
    // The iOS-style theme derived from this theme (fixCupertinoTheme).
    CupertinoTheme cupertino;
    // The theme extension `SystemUiOverlayStyleTheme`: the "system_overlay_style" key, absent
    // when the key is absent.
    std::optional<SystemOverlayStyle> systemOverlayStyle;
};

using ThemePtr = std::shared_ptr<const Theme>;

// Every colour role of a scheme under its key in theme objects ("primary", "on_primary", ...;
// "surface_variant" is the surface-container-highest role).
struct ColorSchemeRole {
    std::string_view key;
    std::optional<Color> ColorScheme::*role;
};
std::span<const ColorSchemeRole> colorSchemeRoles();

// The theme on the way from `a` to `b` at `t` (0 to 1): the colours of the scheme, the single
// colours and the colours of both text themes mixed channel by channel; everything else is
// `b`'s.
Theme lerpTheme(const Theme& a, const Theme& b, double t);

// The default theme: seed = blue swatch primary 0xFF2196F3, Material 3, the given brightness.
// Cached: the same pointer on every call for a brightness.
ThemePtr defaultTheme(Brightness brightness);

// The Material 3 type scale (Roboto, sizes, weights, tracking and line heights of the design
// tokens) with every role coloured `color`, in `fontFamily` when given.
TextTheme materialTypeScale(Color color, const std::optional<std::string>& fontFamily);

} // namespace zarn
