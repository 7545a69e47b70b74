#pragma once
// Decoding a theme object (the "theme" and "darkTheme" attributes) into a complete Theme.

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/control.h"
#include "decode/named_choices.h"
#include "theme/theme.h"

namespace zarn {

// A complete theme from a theme object; never fails on content: keys of the wrong type, unknown
// keys and unresolvable colours leave the base value (logged with debugLog). A value that is not
// an object (including null) gives the base theme unchanged.
// Base theme: with `parentTheme` the parent itself (then "primary_swatch", "color_scheme_seed",
// "font_family" and "use_material3" have no effect); otherwise a fresh theme of `brightness`
// from the seed ("color_scheme_seed"; default the blue swatch primary 0xFF2196F3) or, when no
// seed is given, from the Material 2 swatch named by "primary_swatch". "use_material3" defaults
// to true, false when a swatch is in effect. Every further key is decoded against the base
// theme (its colour names resolve against the base scheme) and replaces one value.
Theme themeFromJson(const nlohmann::ordered_json& value, Brightness brightness,
                    const Theme* parentTheme);

// The attribute `attrName` of `control` decoded as JSON and passed to themeFromJson. An absent
// attribute gives the base theme. Text that is not JSON raises DecodeError.
Theme parseTheme(const Control& control, std::string_view attrName, Brightness brightness,
                 const Theme* parentTheme = nullptr);

// The base theme's scheme with each role key of `value` replaced; absent for a null value.
std::optional<ColorScheme> parseColorScheme(const Theme& theme,
                                            const nlohmann::ordered_json& value);

// `base` with each role key ("body_large", ..., "title_small") of `value` replaced by its whole
// text style; absent for a null value.
std::optional<TextTheme> parseTextTheme(const Theme& theme, const TextTheme& base,
                                        const nlohmann::ordered_json& value);

// Null gives `defaultValue`; an object gives a new table whose platforms ("android", "ios",
// "linux", "macos", "windows") read parseTransitionsBuilder with the standard defaults.
PageTransitions parsePageTransitions(const nlohmann::ordered_json& value,
                                     const PageTransitions& defaultValue);
// "fadeupwards", "openupwards", "cupertino", "zoom", "none", "predictive" (any case).
PageTransition parseTransitionsBuilder(ChoiceText text, PageTransition defaultValue);

// The iOS-style theme the toolkit derives from a material theme: its brightness, primary and
// on-primary colours, scaffold background, the iOS text styles coloured for the brightness.
CupertinoTheme cupertinoThemeFromMaterial(const Theme& theme);
// `cupertinoTheme` with the navigation title coloured on-surface, the bar background the
// scheme's surface, and applied to every iOS-style control.
CupertinoTheme fixCupertinoTheme(const CupertinoTheme& cupertinoTheme, const Theme& theme);
// parseTheme without parent, then its iOS-style theme (fixCupertinoTheme).
CupertinoTheme parseCupertinoTheme(const Control& control, std::string_view attrName,
                                   Brightness brightness);

} // namespace zarn
