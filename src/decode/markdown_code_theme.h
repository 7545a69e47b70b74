#pragma once
// Code themes of the markdown view's code blocks: a text style per highlight class name
// ("keyword", "string", "built_in", ...; "root" styles the whole block).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "decode/text_style.h"

namespace zarn {

class Control;

using MarkdownCodeTheme = std::map<std::string, TextStyle, std::less<>>;

// One of the code highlighter's built-in themes by its lower-case name ("atom-one-dark",
// "github-gist", "monokai-sublime", "vs2015", "kimbie.dark", ...); an unknown name gives an empty
// theme.
MarkdownCodeTheme builtInCodeTheme(std::string_view name);
// The names of every built-in theme, sorted.
std::vector<std::string> builtInCodeThemeNames();

// A JSON string names a built-in theme (any case); a JSON object maps class names to text style
// objects, each key transformed: "class_name" becomes "class", "built_in" stays, every other "_"
// becomes "-"; entries whose style is null are dropped. An unknown name or another JSON type gives
// an empty theme; a malformed style raises DecodeError.
MarkdownCodeTheme markdownCodeThemeFromJson(const ColorScheme* theme,
                                            const nlohmann::ordered_json& value);
// The attribute "codeTheme", where a text that is not JSON is a theme name; absent gives an empty
// theme.
MarkdownCodeTheme parseMarkdownCodeTheme(const Control& control, const ColorScheme* theme);

} // namespace zarn
