#pragma once
// The theme mode a page or a control asks for.

#include <optional>
#include <string_view>

namespace zarn {

enum class ThemeMode { system, light, dark };

// "system", "light" or "dark", ignoring case; absent or anything else gives absent.
std::optional<ThemeMode> parseThemeMode(std::optional<std::string_view> text);

} // namespace zarn
