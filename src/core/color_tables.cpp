/*
 * Holds four constant colour tables and finds their rows by key. Each table stays in its listing
 * order, which the span functions expose, while a separate array of row indices, sorted by key
 * during compilation, serves the binary search in findRow. Static assertions check each table's
 * keys before the lookups rely on them, so nothing is built or verified at run time. To add a
 * colour, add its row and raise the array's count; the sorted order follows by itself.
 */
#include "core/color_tables.h"

#include <algorithm>
#include <cstdint>

namespace zarn {

namespace {

// The top byte is the opacity and the rest is red, green and blue: white10 has 0x1A, which is 26
// of 255 or about 10 percent, and black54 has 0x8A, 138 of 255 or about 54 percent. The rows need
// not be sorted, but their order is what plainColors() shows.
constexpr std::array<PlainColor, 17> _plainColors{{
    {"white10", 0x1AFFFFFF},
    {"white12", 0x1FFFFFFF},
    {"white24", 0x3DFFFFFF},
    {"white30", 0x4DFFFFFF},
    {"white38", 0x62FFFFFF},
    {"white54", 0x8AFFFFFF},
    {"white60", 0x99FFFFFF},
    {"white70", 0xB3FFFFFF},
    {"white", 0xFFFFFFFF},
    {"black12", 0x1F000000},
    {"black26", 0x42000000},
    {"black38", 0x61000000},
    {"black45", 0x73000000},
    {"black54", 0x8A000000},
    {"black87", 0xDD000000},
    {"black", 0xFF000000},
    {"transparent", 0x00000000},
}};

// Shades 50..900 without 350 and 850.
constexpr ColorSwatch primary(std::string_view key, Color s50, Color s100, Color s200, Color s300,
                              Color s400, Color s500, Color s600, Color s700, Color s800,
                              Color s900)
{
    // The positions must follow ColorSwatch::shadeKeys. The zeros fall at indices 4 and 10, the
    // places of 350 and 850, and s500 lands at index 6, where the main shade 500 is found.
    return {key, 500, {s50, s100, s200, s300, 0, s400, s500, s600, s700, s800, 0, s900}};
}

// Spreads the four accent shades over the same twelve positions as a primary swatch, so that one
// shade() lookup serves both kinds.
constexpr ColorSwatch accent(std::string_view key, Color a100, Color a200, Color a400, Color a700)
{
    // Indices 1, 2, 5 and 8 stand for 100, 200, 400 and 700. The main shade must be one of those
    // filled in, because ColorSwatch::color() dereferences the result of shade() without checking
    // it.
    return {key, 200, {0, a100, a200, 0, 0, a400, 0, 0, a700, 0, 0, 0}};
}

// The arguments run from shade 50 to 900, so red gives 0xFFF44336, its sixth colour, as shade 500
// and as its color(). Grey is written out in full because primary() has no parameters for 350 and
// 850.
constexpr std::array<ColorSwatch, 19> _materialColors{{
    primary("red", 0xFFFFEBEE, 0xFFFFCDD2, 0xFFEF9A9A, 0xFFE57373, 0xFFEF5350, 0xFFF44336,
            0xFFE53935, 0xFFD32F2F, 0xFFC62828, 0xFFB71C1C),
    primary("pink", 0xFFFCE4EC, 0xFFF8BBD0, 0xFFF48FB1, 0xFFF06292, 0xFFEC407A, 0xFFE91E63,
            0xFFD81B60, 0xFFC2185B, 0xFFAD1457, 0xFF880E4F),
    primary("purple", 0xFFF3E5F5, 0xFFE1BEE7, 0xFFCE93D8, 0xFFBA68C8, 0xFFAB47BC, 0xFF9C27B0,
            0xFF8E24AA, 0xFF7B1FA2, 0xFF6A1B9A, 0xFF4A148C),
    primary("deeppurple", 0xFFEDE7F6, 0xFFD1C4E9, 0xFFB39DDB, 0xFF9575CD, 0xFF7E57C2, 0xFF673AB7,
            0xFF5E35B1, 0xFF512DA8, 0xFF4527A0, 0xFF311B92),
    primary("indigo", 0xFFE8EAF6, 0xFFC5CAE9, 0xFF9FA8DA, 0xFF7986CB, 0xFF5C6BC0, 0xFF3F51B5,
            0xFF3949AB, 0xFF303F9F, 0xFF283593, 0xFF1A237E),
    primary("blue", 0xFFE3F2FD, 0xFFBBDEFB, 0xFF90CAF9, 0xFF64B5F6, 0xFF42A5F5, 0xFF2196F3,
            0xFF1E88E5, 0xFF1976D2, 0xFF1565C0, 0xFF0D47A1),
    primary("lightblue", 0xFFE1F5FE, 0xFFB3E5FC, 0xFF81D4FA, 0xFF4FC3F7, 0xFF29B6F6, 0xFF03A9F4,
            0xFF039BE5, 0xFF0288D1, 0xFF0277BD, 0xFF01579B),
    primary("cyan", 0xFFE0F7FA, 0xFFB2EBF2, 0xFF80DEEA, 0xFF4DD0E1, 0xFF26C6DA, 0xFF00BCD4,
            0xFF00ACC1, 0xFF0097A7, 0xFF00838F, 0xFF006064),
    primary("teal", 0xFFE0F2F1, 0xFFB2DFDB, 0xFF80CBC4, 0xFF4DB6AC, 0xFF26A69A, 0xFF009688,
            0xFF00897B, 0xFF00796B, 0xFF00695C, 0xFF004D40),
    primary("green", 0xFFE8F5E9, 0xFFC8E6C9, 0xFFA5D6A7, 0xFF81C784, 0xFF66BB6A, 0xFF4CAF50,
            0xFF43A047, 0xFF388E3C, 0xFF2E7D32, 0xFF1B5E20),
    primary("lightgreen", 0xFFF1F8E9, 0xFFDCEDC8, 0xFFC5E1A5, 0xFFAED581, 0xFF9CCC65, 0xFF8BC34A,
            0xFF7CB342, 0xFF689F38, 0xFF558B2F, 0xFF33691E),
    primary("lime", 0xFFF9FBE7, 0xFFF0F4C3, 0xFFE6EE9C, 0xFFDCE775, 0xFFD4E157, 0xFFCDDC39,
            0xFFC0CA33, 0xFFAFB42B, 0xFF9E9D24, 0xFF827717),
    primary("yellow", 0xFFFFFDE7, 0xFFFFF9C4, 0xFFFFF59D, 0xFFFFF176, 0xFFFFEE58, 0xFFFFEB3B,
            0xFFFDD835, 0xFFFBC02D, 0xFFF9A825, 0xFFF57F17),
    primary("amber", 0xFFFFF8E1, 0xFFFFECB3, 0xFFFFE082, 0xFFFFD54F, 0xFFFFCA28, 0xFFFFC107,
            0xFFFFB300, 0xFFFFA000, 0xFFFF8F00, 0xFFFF6F00),
    primary("orange", 0xFFFFF3E0, 0xFFFFE0B2, 0xFFFFCC80, 0xFFFFB74D, 0xFFFFA726, 0xFFFF9800,
            0xFFFB8C00, 0xFFF57C00, 0xFFEF6C00, 0xFFE65100),
    primary("deeporange", 0xFFFBE9E7, 0xFFFFCCBC, 0xFFFFAB91, 0xFFFF8A65, 0xFFFF7043, 0xFFFF5722,
            0xFFF4511E, 0xFFE64A19, 0xFFD84315, 0xFFBF360C),
    primary("brown", 0xFFEFEBE9, 0xFFD7CCC8, 0xFFBCAAA4, 0xFFA1887F, 0xFF8D6E63, 0xFF795548,
            0xFF6D4C41, 0xFF5D4037, 0xFF4E342E, 0xFF3E2723),
    primary("bluegrey", 0xFFECEFF1, 0xFFCFD8DC, 0xFFB0BEC5, 0xFF90A4AE, 0xFF78909C, 0xFF607D8B,
            0xFF546E7A, 0xFF455A64, 0xFF37474F, 0xFF263238),
    // The grey swatch alone also holds 350 and 850.
    {"grey",
     500,
     {0xFFFAFAFA, 0xFFF5F5F5, 0xFFEEEEEE, 0xFFE0E0E0, 0xFFD6D6D6, 0xFFBDBDBD, 0xFF9E9E9E,
      0xFF757575, 0xFF616161, 0xFF424242, 0xFF303030, 0xFF212121}},
}};

// Arguments are the shades 100, 200, 400 and 700. The second one is what color() returns, so
// redaccent stands for 0xFFFF5252, and asking it for shade 300 gives nullopt.
constexpr std::array<ColorSwatch, 16> _materialAccentColors{{
    accent("redaccent", 0xFFFF8A80, 0xFFFF5252, 0xFFFF1744, 0xFFD50000),
    accent("pinkaccent", 0xFFFF80AB, 0xFFFF4081, 0xFFF50057, 0xFFC51162),
    accent("purpleaccent", 0xFFEA80FC, 0xFFE040FB, 0xFFD500F9, 0xFFAA00FF),
    accent("deeppurpleaccent", 0xFFB388FF, 0xFF7C4DFF, 0xFF651FFF, 0xFF6200EA),
    accent("indigoaccent", 0xFF8C9EFF, 0xFF536DFE, 0xFF3D5AFE, 0xFF304FFE),
    accent("blueaccent", 0xFF82B1FF, 0xFF448AFF, 0xFF2979FF, 0xFF2962FF),
    accent("lightblueaccent", 0xFF80D8FF, 0xFF40C4FF, 0xFF00B0FF, 0xFF0091EA),
    accent("cyanaccent", 0xFF84FFFF, 0xFF18FFFF, 0xFF00E5FF, 0xFF00B8D4),
    accent("tealaccent", 0xFFA7FFEB, 0xFF64FFDA, 0xFF1DE9B6, 0xFF00BFA5),
    accent("greenaccent", 0xFFB9F6CA, 0xFF69F0AE, 0xFF00E676, 0xFF00C853),
    accent("lightgreenaccent", 0xFFCCFF90, 0xFFB2FF59, 0xFF76FF03, 0xFF64DD17),
    accent("limeaccent", 0xFFF4FF81, 0xFFEEFF41, 0xFFC6FF00, 0xFFAEEA00),
    accent("yellowaccent", 0xFFFFFF8D, 0xFFFFFF00, 0xFFFFEA00, 0xFFFFD600),
    accent("amberaccent", 0xFFFFE57F, 0xFFFFD740, 0xFFFFC400, 0xFFFFAB00),
    accent("orangeaccent", 0xFFFFD180, 0xFFFFAB40, 0xFFFF9100, 0xFFFF6D00),
    accent("deeporangeaccent", 0xFFFF9E80, 0xFFFF6E40, 0xFFFF3D00, 0xFFDD2C00),
}};

// Light, dark, high-contrast light, high-contrast dark.
constexpr CupertinoColor fixed(std::string_view key, Color c)
{
    // All four variants are equal, so resolve() returns the same colour whatever the dark and
    // high-contrast flags say.
    return {key, c, c, c, c};
}

// These four are named constants because the table uses each of them twice, once under its own key
// and once through renamed(). A change here therefore alters both rows.
constexpr CupertinoColor kSystemBlue{"systemblue", 0xFF007AFF, 0xFF0A84FF, 0xFF0040DD, 0xFF409CFF};
constexpr CupertinoColor kSystemGreen{"systemgreen", 0xFF34C759, 0xFF30D158, 0xFF248A3D,
                                      0xFF30DB5B};
constexpr CupertinoColor kSystemOrange{"systemorange", 0xFFFF9500, 0xFFFF9F0A, 0xFFC93400,
                                       0xFFFFB340};
constexpr CupertinoColor kSystemRed{"systemred", 0xFFFF3B30, 0xFFFF453A, 0xFFD70015, 0xFFFF6961};

constexpr CupertinoColor renamed(std::string_view key, CupertinoColor c)
{
    // The parameter is a copy, so the constant passed in keeps its own key and only the returned
    // row carries the new one.
    c.key = key;
    return c;
}

// Each row lists light, dark, high-contrast light and high-contrast dark. The label, fill and
// separator rows are partly transparent, and high contrast can raise their opacity: secondarylabel
// in dark mode goes from 0x99EBEBF5 to 0xADEBEBF5. Where a row repeats its first pair, as
// inactivegray does, high contrast has no effect.
constexpr std::array<CupertinoColor, 46> _cupertinoColors{{
    renamed("activeblue", kSystemBlue),
    renamed("activegreen", kSystemGreen),
    renamed("activeorange", kSystemOrange),
    fixed("cupertinowhite", 0xFFFFFFFF),
    fixed("cupertinoblack", 0xFF000000),
    fixed("lightbackgroundgray", 0xFFE5E5EA),
    fixed("extralightbackgroundgray", 0xFFEFEFF4),
    fixed("darkbackgroundgray", 0xFF171717),
    {"inactivegray", 0xFF999999, 0xFF757575, 0xFF999999, 0xFF757575},
    renamed("destructivered", kSystemRed),
    kSystemBlue,
    kSystemGreen,
    {"systemmint", 0xFF00C7BE, 0xFF63E6E2, 0xFF0C817B, 0xFF66F0EA},
    {"systemindigo", 0xFF5856D6, 0xFF5E5CE6, 0xFF3634A3, 0xFF7D7AFF},
    kSystemOrange,
    {"systempink", 0xFFFF2D55, 0xFFFF375F, 0xFFD30F45, 0xFFFF6482},
    {"systembrown", 0xFFA2845E, 0xFFAC8E68, 0xFF7F6545, 0xFFB59469},
    {"systempurple", 0xFFAF52DE, 0xFFBF5AF2, 0xFF8944AB, 0xFFDA8FFF},
    kSystemRed,
    {"systemteal", 0xFF5AC8FA, 0xFF64D2FF, 0xFF0071A4, 0xFF70D7FF},
    {"systemcyan", 0xFF32ADE6, 0xFF64D2FF, 0xFF0071A4, 0xFF70D7FF},
    {"systemyellow", 0xFFFFCC00, 0xFFFFD60A, 0xFFA05A00, 0xFFFFD426},
    {"systemgrey", 0xFF8E8E93, 0xFF8E8E93, 0xFF6C6C70, 0xFFAEAEB2},
    {"systemgrey2", 0xFFAEAEB2, 0xFF636366, 0xFF8E8E93, 0xFF7C7C80},
    {"systemgrey3", 0xFFC7C7CC, 0xFF48484A, 0xFFAEAEB2, 0xFF545456},
    {"systemgrey4", 0xFFD1D1D6, 0xFF3A3A3C, 0xFFBCBCC0, 0xFF444446},
    {"systemgrey5", 0xFFE5E5EA, 0xFF2C2C2E, 0xFFD8D8DC, 0xFF363638},
    {"systemgrey6", 0xFFF2F2F7, 0xFF1C1C1E, 0xFFEBEBF0, 0xFF242426},
    {"label", 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF},
    {"secondarylabel", 0x993C3C43, 0x99EBEBF5, 0xAD3C3C43, 0xADEBEBF5},
    {"tertiarylabel", 0x4C3C3C43, 0x4CEBEBF5, 0x603C3C43, 0x60EBEBF5},
    {"quaternarylabel", 0x2D3C3C43, 0x28EBEBF5, 0x423C3C43, 0x3DEBEBF5},
    {"systemfill", 0x33787880, 0x5C787880, 0x47787880, 0x70787880},
    {"secondarysystemfill", 0x28787880, 0x51787880, 0x3D787880, 0x66787880},
    {"tertiarysystemfill", 0x1E767680, 0x3D767680, 0x33767680, 0x51767680},
    {"quaternarysystemfill", 0x14747480, 0x2D767680, 0x29747480, 0x42767680},
    {"placeholdertext", 0x4C3C3C43, 0x4CEBEBF5, 0x603C3C43, 0x60EBEBF5},
    {"systembackground", 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000},
    {"secondarysystembackground", 0xFFF2F2F7, 0xFF1C1C1E, 0xFFEBEBF0, 0xFF242426},
    {"tertiarysystembackground", 0xFFFFFFFF, 0xFF2C2C2E, 0xFFFFFFFF, 0xFF363638},
    {"systemgroupedbackground", 0xFFF2F2F7, 0xFF000000, 0xFFEBEBF0, 0xFF000000},
    {"secondarysystemgroupedbackground", 0xFFFFFFFF, 0xFF1C1C1E, 0xFFFFFFFF, 0xFF242426},
    {"tertiarysystemgroupedbackground", 0xFFF2F2F7, 0xFF2C2C2E, 0xFFEBEBF0, 0xFF363638},
    {"separator", 0x493C3C43, 0x99545458, 0x5E3C3C43, 0xAD545458},
    {"opaqueseparator", 0xFFC6C6C8, 0xFF38383A, 0xFFC6C6C8, 0xFF38383A},
    {"link", 0xFF007AFF, 0xFF0984FF, 0xFF007AFF, 0xFF0984FF},
}};

// Row indices of a table sorted by key, computed at compile time, for binary search.
template <typename Row, std::size_t N>
constexpr std::array<std::uint8_t, N> sortedOrder(const std::array<Row, N>& rows)
{
    // Row indices are stored in one byte each, so a table of 256 rows or more is refused here
    // instead of having its indices cut short.
    static_assert(N < 256);
    std::array<std::uint8_t, N> order{};
    for (std::size_t i = 0; i < N; ++i)
        order[i] = static_cast<std::uint8_t>(i);
    // Sorts the indices and leaves the rows where they are. For the plain colours the result
    // begins 15, 9, 10, since "black" is row 15 and comes before "black12" in row 9 and "black26"
    // in row 10.
    std::sort(order.begin(), order.end(),
              [&](std::uint8_t a, std::uint8_t b) { return rows[a].key < rows[b].key; });
    return order;
}

// Checks what findRow and its callers rely on: keys without capitals and no key twice within a
// table. Keys are not compared between tables.
template <typename Row, std::size_t N>
constexpr bool keysUniqueAndLowerCase(const std::array<Row, N>& rows)
{
    const auto order = sortedOrder(rows);
    for (std::size_t i = 0; i < N; ++i) {
        for (char c : rows[i].key)
            if (c >= 'A' && c <= 'Z')
                return false;
        // Equal keys end up next to each other once sorted, so comparing each key with the one
        // before it finds every duplicate.
        if (i > 0 && rows[order[i - 1]].key == rows[order[i]].key)
            return false;
    }
    return true;
}

// Binary search through the order array, which must have been made from the same table. Both share
// the size N, and the four tables differ in size, so pairing one with another's order does not
// compile.
template <typename Row, std::size_t N>
const Row* findRow(const std::array<Row, N>& rows, const std::array<std::uint8_t, N>& order,
                   std::string_view key)
{
    auto it = std::lower_bound(order.begin(), order.end(), key,
                               [&](std::uint8_t i, std::string_view k) { return rows[i].key < k; });
    // lower_bound gives the first key not less than the one sought, which may be a different key
    // or the end. Looking for "white20" stops at "white24", and the comparison turns that into
    // null. "White" fails likewise, as case is not folded here.
    if (it != order.end() && rows[*it].key == key)
        return &rows[*it];
    return nullptr;
}

// A capital letter or a repeated key in a table stops the build here, before a lookup could miss
// the row.
static_assert(keysUniqueAndLowerCase(_plainColors));
static_assert(keysUniqueAndLowerCase(_materialColors));
static_assert(keysUniqueAndLowerCase(_materialAccentColors));
static_assert(keysUniqueAndLowerCase(_cupertinoColors));

// Computed during compilation, so the lookups need no set-up and can be used before main() begins.
constexpr auto kPlainOrder = sortedOrder(_plainColors);
constexpr auto kMaterialOrder = sortedOrder(_materialColors);
constexpr auto kAccentOrder = sortedOrder(_materialAccentColors);
constexpr auto kCupertinoOrder = sortedOrder(_cupertinoColors);

} // namespace

std::optional<Color> ColorSwatch::shade(int shade) const
{
    // The index of the matching key is also the index of the colour. On red, 350 matches index 4
    // but finds 0 there and gives nullopt, while grey returns 0xFFD6D6D6. A number that is no
    // shade key, such as 450, runs off the end to the same result.
    for (std::size_t i = 0; i < shadeKeys.size(); ++i)
        if (shadeKeys[i] == shade)
            return shades[i] != 0 ? std::optional<Color>(shades[i]) : std::nullopt;
    return std::nullopt;
}

// The tables have static storage, so the spans returned here and the row pointers returned by the
// finders stay valid for the whole run, and the caller frees nothing.
std::span<const PlainColor> plainColors()
{
    return _plainColors;
}
std::span<const ColorSwatch> materialColors()
{
    return _materialColors;
}
std::span<const ColorSwatch> materialAccentColors()
{
    return _materialAccentColors;
}
std::span<const CupertinoColor> cupertinoColors()
{
    return _cupertinoColors;
}

std::optional<Color> findPlainColor(std::string_view key)
{
    // Found and absent must be told apart by the optional, not by the colour: "transparent" is a
    // valid row whose value is 0.
    if (const PlainColor* row = findRow(_plainColors, kPlainOrder, key))
        return row->color;
    return std::nullopt;
}

// Returns the whole swatch, leaving the caller to take its main colour or ask for a shade.
const ColorSwatch* findMaterialColor(std::string_view key)
{
    return findRow(_materialColors, kMaterialOrder, key);
}

// Accent keys carry the suffix in the key itself, so "redaccent" is found here and "red" is not.
const ColorSwatch* findMaterialAccentColor(std::string_view key)
{
    return findRow(_materialAccentColors, kAccentOrder, key);
}

// Returns the row with all its variants, so the caller can choose between them later with
// resolve().
const CupertinoColor* findCupertinoColor(std::string_view key)
{
    return findRow(_cupertinoColors, kCupertinoOrder, key);
}

} // namespace zarn
