#pragma once
// The icon name tables, generated at build time from the icon fonts (scripts/gen_icon_tables.py).
// Each table is sorted by name; names are lower-case.

#include <cstddef>
#include <cstdint>

namespace zarn::icon_tables {

struct IconEntry {
    const char* name;
    char32_t codePoint;
    std::uint8_t font; // index into kIconFontFamilies
    bool mirrored;     // drawn mirrored in right-to-left text
};

extern const IconEntry kMaterialIcons[];
extern const std::size_t kMaterialIconsCount;
extern const IconEntry kCupertinoIcons[];
extern const std::size_t kCupertinoIconsCount;

} // namespace zarn::icon_tables
