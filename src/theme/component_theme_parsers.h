/*
 * Declares how a theme's JSON object is laid over a base theme, one component at a time.
 * applyComponentThemes() looks up the component keys and calls the matching parser, and an absent
 * result leaves that component of `out` as it was. The parsers depend on the base theme and their
 * own JSON value alone, so they can also be called singly and in any order.
 */
#pragma once
// One parser per component theme. Each takes the base theme and the component's JSON object and
// gives absent for null, otherwise the base theme's component theme with the object's keys
// replaced (values decoded against the base theme's colour scheme). Bad values are logged and
// leave the base value; a non-object keeps the whole base component theme.

#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "theme/theme.h"

namespace zarn {

using ThemeJson = nlohmann::ordered_json;

std::optional<AppBarTheme> parseAppBarTheme(const Theme& base, const ThemeJson& value);
std::optional<BadgeTheme> parseBadgeTheme(const Theme& base, const ThemeJson& value);
std::optional<BannerTheme> parseBannerTheme(const Theme& base, const ThemeJson& value);
std::optional<BottomAppBarTheme> parseBottomAppBarTheme(const Theme& base, const ThemeJson& value);
std::optional<BottomSheetTheme> parseBottomSheetTheme(const Theme& base, const ThemeJson& value);
// Read from "button_theme". It fills its own type, not the ButtonKindTheme of the elevated,
// filled, outlined, text and icon buttons, and may hold a nested "color_scheme".
std::optional<LegacyButtonTheme> parseButtonTheme(const Theme& base, const ThemeJson& value);
std::optional<CardTheme> parseCardTheme(const Theme& base, const ThemeJson& value);
std::optional<CheckboxTheme> parseCheckboxTheme(const Theme& base, const ThemeJson& value);
std::optional<ChipTheme> parseChipTheme(const Theme& base, const ThemeJson& value);
std::optional<DataTableTheme> parseDataTableTheme(const Theme& base, const ThemeJson& value);
// Besides the plain values this reads a "locale" object, whose language, country and script codes
// are replaced together.
std::optional<DatePickerTheme> parseDatePickerTheme(const Theme& base, const ThemeJson& value);
std::optional<DialogTheme> parseDialogTheme(const Theme& base, const ThemeJson& value);
std::optional<DividerTheme> parseDividerTheme(const Theme& base, const ThemeJson& value);
// Reads two keys, "menu_style" and "text_style"; what is inside a given style replaces the base
// style as a whole.
std::optional<DropdownMenuTheme> parseDropdownMenuTheme(const Theme& base, const ThemeJson& value);
// The elevated, filled, outlined and text buttons accept the same keys and differ in the base
// component theme they start from.
std::optional<ButtonKindTheme> parseElevatedButtonTheme(const Theme& base, const ThemeJson& value);
std::optional<ExpansionTileTheme> parseExpansionTileTheme(const Theme& base,
                                                          const ThemeJson& value);
std::optional<ButtonKindTheme> parseFilledButtonTheme(const Theme& base, const ThemeJson& value);
std::optional<FloatingActionButtonTheme> parseFloatingActionButtonTheme(const Theme& base,
                                                                        const ThemeJson& value);
// Differs from the other button kinds in its keys: it reads the focus, highlight and hover
// colours, and ignores "icon_color", "disabled_icon_color" and "text_style".
std::optional<ButtonKindTheme> parseIconButtonTheme(const Theme& base, const ThemeJson& value);
std::optional<IconTheme> parseIconTheme(const Theme& base, const ThemeJson& value);
std::optional<ListTileTheme> parseListTileTheme(const Theme& base, const ThemeJson& value);
std::optional<NavigationBarTheme> parseNavigationBarTheme(const Theme& base,
                                                          const ThemeJson& value);
std::optional<NavigationDrawerTheme> parseNavigationDrawerTheme(const Theme& base,
                                                                const ThemeJson& value);
// "label_type" takes the names "none", "selected" and "all".
std::optional<NavigationRailTheme> parseNavigationRailTheme(const Theme& base,
                                                            const ThemeJson& value);
std::optional<ButtonKindTheme> parseOutlinedButtonTheme(const Theme& base, const ThemeJson& value);
std::optional<PopupMenuTheme> parsePopupMenuTheme(const Theme& base, const ThemeJson& value);
std::optional<ProgressIndicatorTheme> parseProgressIndicatorTheme(const Theme& base,
                                                                  const ThemeJson& value);
std::optional<RadioTheme> parseRadioTheme(const Theme& base, const ThemeJson& value);
// The JSON key is "scrollbar_theme", one word, although the function name has a capital B.
std::optional<ScrollbarTheme> parseScrollBarTheme(const Theme& base, const ThemeJson& value);
std::optional<SearchBarTheme> parseSearchBarTheme(const Theme& base, const ThemeJson& value);
std::optional<SearchViewTheme> parseSearchViewTheme(const Theme& base, const ThemeJson& value);
// Reads two keys, "selected_icon" and "style".
std::optional<SegmentedButtonTheme> parseSegmentedButtonTheme(const Theme& base,
                                                              const ThemeJson& value);
std::optional<SliderTheme> parseSliderTheme(const Theme& base, const ThemeJson& value);
// The JSON key is "snackbar_theme", without a second underscore.
std::optional<SnackBarTheme> parseSnackBarTheme(const Theme& base, const ThemeJson& value);
std::optional<SwitchTheme> parseSwitchTheme(const Theme& base, const ThemeJson& value);
// "tabs_theme".
std::optional<TabBarTheme> parseTabBarTheme(const Theme& base, const ThemeJson& value);
std::optional<ButtonKindTheme> parseTextButtonTheme(const Theme& base, const ThemeJson& value);
std::optional<TimePickerTheme> parseTimePickerTheme(const Theme& base, const ThemeJson& value);
std::optional<TooltipTheme> parseTooltipTheme(const Theme& base, const ThemeJson& value);

// Applies every component key of a theme object to `out` (the base theme's component themes).
void applyComponentThemes(const Theme& base, const ThemeJson& object, ComponentThemes& out);

} // namespace zarn
