/*
 * Turns an icon name into a glyph by binary search in two generated tables, and gives each font
 * its family name. The name is lower-cased once, then sought in the Material table and, if missing
 * there, in the Cupertino one, so a name in both gives the Material glyph.
 */
#include "decode/icons.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/conventions.h"
#include "decode/icon_tables.h"

namespace zarn {

namespace {

using icon_tables::IconEntry;

const IconEntry* findIn(const IconEntry* begin, std::size_t count, const std::string& key)
{
    const IconEntry* end = begin + count;
    // Needs a table sorted in strcmp order. lower_bound stops at the first name not below the key,
    // which may be a mere neighbour, so equality is tested afterwards.
    const IconEntry* it = std::lower_bound(begin, end, key, [](const IconEntry& e, const std::string& k) {
        return std::strcmp(e.name, k.c_str()) < 0;
    });
    return it != end && key == it->name ? it : nullptr;
}

} // namespace

const char* iconFontFamily(IconFont font)
{
    switch (font) {
    case IconFont::material: return "Material Icons";
    case IconFont::materialOutlined: return "Material Icons Outlined";
    case IconFont::materialRounded: return "Material Icons Round";
    case IconFont::materialSharp: return "Material Icons Sharp";
    case IconFont::cupertino: return "Framework7 Icons";
    }
    return "Material Icons";
}

std::optional<IconData> parseIcon(std::optional<std::string_view> name)
{
    if (!name || name->empty() || name->size() > 128)
        return std::nullopt;
    const std::string key = toLowerAscii(*name);
    const IconEntry* entry =
        findIn(icon_tables::kMaterialIcons, icon_tables::kMaterialIconsCount, key);
    if (!entry)
        entry = findIn(icon_tables::kCupertinoIcons, icon_tables::kCupertinoIconsCount, key);
    if (!entry)
        return std::nullopt;
    // The byte is cast unchecked, so table numbers must follow the order of IconFont: 0 is
    // material, 4 is cupertino.
    return IconData{entry->codePoint, IconFont(entry->font), entry->mirrored};
}

std::size_t materialIconCount() { return icon_tables::kMaterialIconsCount; }
std::size_t cupertinoIconCount() { return icon_tables::kCupertinoIconsCount; }

} // namespace zarn
