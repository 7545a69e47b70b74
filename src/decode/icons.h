#pragma once
// Icons by name: a glyph of one of the shipped icon fonts.

#include <cstdint>
#include <optional>
#include <cstddef>
#include <string_view>


namespace zarn {

// The fonts the icon tables point into.
enum class IconFont : std::uint8_t {
    material,         // "Material Icons"
    materialOutlined, // "Material Icons Outlined"
    materialRounded,  // "Material Icons Round"
    materialSharp,    // "Material Icons Sharp"
    cupertino,        // the iOS-style icon font
};

// The family name under which the font of `font` is registered with the text engine.
const char* iconFontFamily(IconFont font);

struct IconData {
    char32_t codePoint = 0;
    IconFont font = IconFont::material;
    bool matchTextDirection = false; // mirrored in right-to-left text
    bool operator==(const IconData&) const = default;
};

// The icon of `name`, matched without regard to case: first among the Material icons (plain
// names and the "_outlined", "_rounded" and "_sharp" variants; names that begin with a digit are
// spelled out, "ten_k", and the class icon is "class_"), then among the iOS-style icons
// ("cupertino_" followed by the name). Absent and unknown names give absent.
std::optional<IconData> parseIcon(std::optional<std::string_view> name);

// Number of names in each table.
std::size_t materialIconCount();
std::size_t cupertinoIconCount();

} // namespace zarn
