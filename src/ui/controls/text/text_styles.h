#pragma once
// Text styles by the names of the Material 3 type scale roles.

#include <optional>
#include <string_view>

#include "decode/text_style.h"

namespace zarn {

struct BuildContext;
struct Theme;

// "displayLarge" ... "labelSmall" in any case: the theme's style of that role (the fifteen roles
// of the type scale); anything else gives absent.
std::optional<TextStyle> getTextStyle(const Theme& theme, std::string_view name);
std::optional<TextStyle> getTextStyle(const BuildContext& context, std::string_view name);

} // namespace zarn
