/*
 * Builds the map from highlight class name to text style, either by copying rows of a compiled-in
 * table or by decoding a JSON object. A JSON string leads back to the table lookup, so both routes
 * end in the same map type. The lookup is a binary search and needs the table kept sorted by
 * theme.
 */
#include "decode/markdown_code_theme.h"

#include <algorithm>
#include <cstdint>

#include "decode/json_util.h"
#include "decode/tooltips.h"

namespace zarn {

using decode_detail::Json;

namespace {

// One class of a built-in theme; a colour of 0 is unset.
struct BuiltInStyle {
    const char* theme;
    const char* name;
    std::uint32_t color;
    std::uint32_t background;
    int weight;
    bool italic;
    int decoration;
};

// Sorted by theme, then class.
constexpr BuiltInStyle kBuiltIn[] = {
#include "decode/code_themes.inc"
};

TextStyle styleOf(const BuiltInStyle& row)
{
    TextStyle style;
    if (row.color)
        style.color = row.color;
    if (row.background)
        style.backgroundColor = row.background;
    // Zero stands for unset here too, so the style keeps its default weight.
    if (row.weight)
        style.fontWeight = row.weight;
    if (row.italic)
        style.fontStyle = FontStyle::italic;
    if (row.decoration)
        style.decoration = row.decoration;
    return style;
}

std::string themeKey(std::string key)
{
    // Both special names are tested before the replacement, which would otherwise turn "built_in"
    // into "built-in"; "selector_tag" does become "selector-tag".
    if (key == "class_name")
        return "class";
    if (key == "built_in")
        return key;
    std::replace(key.begin(), key.end(), '_', '-');
    return key;
}

} // namespace

MarkdownCodeTheme builtInCodeTheme(std::string_view name)
{
    const std::string lower = toLowerAscii(name);
    const auto first = std::lower_bound(
        std::begin(kBuiltIn), std::end(kBuiltIn), lower,
        [](const BuiltInStyle& row, const std::string& theme) { return row.theme < theme; });
    MarkdownCodeTheme theme;
    // The rows of one theme are adjacent, so the walk stops at the first row of another; an
    // unknown name stops at once and leaves the map empty.
    for (auto row = first; row != std::end(kBuiltIn) && row->theme == lower; ++row)
        theme.emplace(row->name, styleOf(*row));
    return theme;
}

std::vector<std::string> builtInCodeThemeNames()
{
    std::vector<std::string> names;
    for (const BuiltInStyle& row : kBuiltIn)
        if (names.empty() || names.back() != row.theme)
            names.emplace_back(row.theme);
    return names;
}

MarkdownCodeTheme markdownCodeThemeFromJson(const ColorScheme* colors, const Json& value)
{
    if (value.is_string())
        return builtInCodeTheme(value.get_ref<const std::string&>());
    MarkdownCodeTheme theme;
    if (!value.is_object())
        return theme;
    for (const auto& [key, style] : value.items())
        if (auto decoded = textStyleFromJson(colors, style))
            theme[themeKey(key)] = *decoded;
    return theme;
}

MarkdownCodeTheme parseMarkdownCodeTheme(const Control& control, const ColorScheme* colors)
{
    // A bare name ("vs2015") reads as the JSON string of that name.
    auto json = attrJsonOrPlainText(control, "codeTheme");
    return json ? markdownCodeThemeFromJson(colors, *json) : MarkdownCodeTheme{};
}

} // namespace zarn
