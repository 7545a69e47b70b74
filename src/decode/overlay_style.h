#pragma once
// The system overlay style (status and navigation bar looks). A desktop has neither bar: the
// style is decoded and kept on the theme so views and app bars can hand it on.

#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "core/colors.h"
#include "core/page_media.h"
#include "decode/named_choices.h"

namespace zarn {

struct SystemOverlayStyle {
    std::optional<Color> statusBarColor;
    std::optional<Color> systemNavigationBarColor;
    std::optional<Color> systemNavigationBarDividerColor;
    std::optional<bool> enforceSystemStatusBarContrast;
    std::optional<bool> enforceSystemNavigationBarContrast;
    std::optional<Brightness> statusBarBrightness;
    std::optional<Brightness> statusBarIconBrightness;
    std::optional<Brightness> systemNavigationBarIconBrightness;
    bool operator==(const SystemOverlayStyle&) const = default;
};

// "dark" or "light" (any case); anything else, and absent, gives `defaultValue`.
std::optional<Brightness> parseBrightness(ChoiceText text,
                                          std::optional<Brightness> defaultValue = {});

// Null gives absent. Colours "status_bar_color", "system_navigation_bar_color",
// "system_navigation_bar_divider_color"; booleans "enforce_system_status_bar_contrast",
// "enforce_system_navigation_bar_contrast"; brightnesses "status_bar_brightness" (default
// `brightness`), "status_bar_icon_brightness" and "system_navigation_bar_icon_brightness"
// (default the inverse of `brightness`). A value of the wrong JSON type raises DecodeError.
std::optional<SystemOverlayStyle> overlayStyleFromJson(const ColorScheme* scheme,
                                                       const nlohmann::ordered_json& value,
                                                       std::optional<Brightness> brightness);

} // namespace zarn
