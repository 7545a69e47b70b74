/*
 * Looks up a theme's text style by role name, ignoring ASCII case.
 */
#include "ui/controls/text/text_styles.h"

#include "core/conventions.h"
#include "ui/host/build_context.h"

namespace zarn {

std::optional<TextStyle> getTextStyle(const Theme& theme, std::string_view name)
{
    // The length is checked before lowercasing: 32 characters still pass, 33 give absent.
    if (name.empty() || name.size() > 32)
        return std::nullopt;
    if (const TextStyle* style = theme.textTheme.byName(toLowerAscii(name)))
        return *style;
    return std::nullopt;
}

std::optional<TextStyle> getTextStyle(const BuildContext& context, std::string_view name)
{
    return getTextStyle(themeOf(context), name);
}

} // namespace zarn
