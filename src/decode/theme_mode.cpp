/*
 * Turns the text of a theme mode into its enum value by looking it up in a fixed name table.
 */
#include "decode/theme_mode.h"

#include "core/conventions.h"

namespace zarn {

namespace {
constexpr NamedValue<ThemeMode> kThemeModes[] = {
    {"system", ThemeMode::system},
    {"light", ThemeMode::light},
    {"dark", ThemeMode::dark},
};
} // namespace

std::optional<ThemeMode> parseThemeMode(std::optional<std::string_view> text)
{
    return matchName<ThemeMode>(text, kThemeModes);
}

} // namespace zarn
