// Attribute values far larger than a fuzzer's inputs: lists and maps of 100,000 entries decode
// completely, in time linear in their length, without crashing; a shadow list keeps its first
// kMaxBoxShadows shadows.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/control.h"
#include "core/conventions.h"
#include "core/view_models.h"
#include "decode/box_decoration.h"
#include "decode/button_style.h"
#include "decode/gradients.h"
#include "decode/shadows.h"
#include "decode/text_style.h"
#include "decode/transforms.h"
#include "decode/widget_state.h"
#include "theme/theme_decoder.h"
#include "control_fixture.h"

namespace zarn {
namespace {

// Builds attribute texts of 100,000 entries in memory, hands them to the decoders through a
// Control and compares the number of decoded entries with an expected count. The string builders
// feed a table of cases, whose rows pair an attribute name with a text builder and a decoding
// lambda, and one loop runs the rows. A second test does the same with a tree of span controls
// instead of one long text. Nothing here measures time, so a decoder of quadratic cost shows up as
// a slow run, not as a failed check.
constexpr std::size_t kEntries = 100'000;

// `open`, then `item(i)` for i in [0, kEntries) separated by commas, then `close`.
std::string repeated(const std::string& open, const std::function<std::string(std::size_t)>& item,
                     const std::string& close)
{
    std::string text = open;
    for (std::size_t i = 0; i < kEntries; ++i) {
        // The comma goes before every entry but the first, because JSON rejects a trailing comma.
        if (i)
            text += ',';
        text += item(i);
    }
    return text + close;
}

std::string shadowList()
{
    // The blur radius cycles through 0 to 6, so entry 9 gets 2.
    return repeated("[", [](std::size_t i) {
        return R"({"offset": [1, 2], "blur_radius": )" + std::to_string(i % 7) + R"(, "color": "red"})";
    }, "]");
}

// A state map whose keys are all different: "k0", "k1", ... and a last "hovered".
std::string stateMap(const std::string& value)
{
    // The value is pasted in as raw JSON, so a string has to bring its own quotes. The closing
    // text adds "hovered" after the numbered keys, which makes kEntries + 1 entries. Capturing by
    // reference works because repeated() calls the lambda before it returns.
    return repeated("{", [&](std::size_t i) { return "\"k" + std::to_string(i) + "\": " + value; },
                    ", \"hovered\": " + value + "}");
}

struct Case {
    const char* name;
    std::string attr;
    // A function rather than a string, so a row's huge text is built when its turn comes and not
    // together with the others.
    std::function<std::string()> text;
    // The decoded value's entry count.
    std::function<std::size_t(const Control&)> decode;
    std::size_t expected;
};

TEST(DecodeHugeLists, EveryEntryDecodes)
{
    // The lambdas in the table capture this by reference; they run in the loop below, while it is
    // still in scope.
    const ColorScheme& scheme = defaultTheme(Brightness::light)->colorScheme;
    // The attribute name has to be the one the row's decoder reads, since parseOffsetList,
    // parseFonts and parseButtonStyle take no name. Rows with shadows expect the cap
    // kMaxBoxShadows instead of kEntries. In the points row the even entries are null and get
    // dropped, which leaves kEntries / 2, or 50,000.
    const Case cases[] = {
        {"box shadows", "shadow", shadowList,
         [&](const Control& c) { return parseBoxShadow(&scheme, c, "shadow")->size(); },
         kMaxBoxShadows},
        {"decoration shadows", "decoration",
         [] { return R"({"color": "blue", "shadow": )" + shadowList() + "}"; },
         [&](const Control& c) {
             return parseBoxDecoration(&scheme, c, "decoration", nullptr)->shadows.size();
         },
         kMaxBoxShadows},
        {"text style shadows", "style", [] { return R"({"size": 12, "shadow": )" + shadowList() + "}"; },
         [&](const Control& c) { return parseTextStyle(&scheme, c, "style")->shadows->size(); },
         kMaxBoxShadows},
        {"gradient colours and stops", "gradient",
         [] {
             // Two lists in one object: the first call opens the object and writes the colours,
             // the second writes the stops and closes the object. The cast to double matters, as
             // integer division would make every stop 0. The stops run from 0 to 0.99999, and the
             // six decimals of std::to_string keep them distinct.
             return repeated(R"({"type": "linear", "colors": [)",
                             [](std::size_t i) { return i % 2 ? "\"red\"" : "\"#0000FF\""; },
                             "], ") +
                    repeated(R"("stops": [)",
                             [](std::size_t i) { return std::to_string(double(i) / kEntries); },
                             "]}");
         },
         [&](const Control& c) {
             const Gradient g = *parseGradient(&scheme, c, "gradient");
             EXPECT_EQ(getSafeColorStops(g).size(), kEntries);
             // The position 1.0 lies past the last stop, 0.99999, so the last colour must come
             // back. Its index, 99,999, is odd, hence red.
             EXPECT_EQ(lerpGradient(g.colors, g.stops, 1.0), 0xFFF44336u);
             return g.colors.size() + g.stops.size();
         },
         2 * kEntries},
        {"points", "points",
         [] { return repeated("[", [](std::size_t i) { return i % 2 ? "[1, 2]" : "null"; }, "]"); },
         [](const Control& c) { return parseOffsetList(c)->size(); }, kEntries / 2},
        {"string list", "extensions",
         [] { return repeated("[", [](std::size_t i) { return "\"e" + std::to_string(i) + "\""; }, "]"); },
         [](const Control& c) { return parseStringList(c, "extensions")->size(); }, kEntries},
        {"font table", "fonts",
         [] {
             // The family names differ while the path is the same, so a table keyed by family
             // keeps every entry.
             return repeated("{", [](std::size_t i) {
                 return "\"f" + std::to_string(i) + "\": \"fonts/f.ttf\"";
             }, "}");
         },
         [](const Control& c) { return parseFonts(c).size(); }, kEntries},
        {"responsive number", "spacing",
         [] {
             // The closing text adds one more entry after the numbered ones, hence kEntries + 1.
             return repeated("{", [](std::size_t i) {
                 return "\"b" + std::to_string(i) + "\": " + std::to_string(i);
             }, ", \"\": 4}");
         },
         [](const Control& c) { return parseResponsiveNumber(c, "spacing", 1.0).values.size(); },
         kEntries + 1},
        {"state colours", "color", [] { return stateMap("\"red\""); },
         [&](const Control& c) {
             const auto p = parseWidgetStateColor(&scheme, c, "color");
             // The unknown keys stay in the entries, so the lookup has to find "hovered" behind
             // 100,000 of them.
             EXPECT_EQ(p->resolve(WidgetState::hovered), 0xFFF44336u);
             return p->entries.size();
         },
         kEntries + 1},
        {"state keys equal once lower-cased", "color",
         [] {
             return repeated("{", [](std::size_t i) {
                 // A spelling per case mix and count of spaces around it.
                 std::string key = "hovered";
                 // Seven letters give 128 case mixes, picked by the low seven bits of i; the
                 // quotient i / 128 sets the spaces, up to 31 before the key and the rest after
                 // it. Entry 130 becomes " hOvered": bit 1 is set and 130 / 128 is 1. All
                 // spellings differ as JSON keys yet must end as one entry.
                 for (std::size_t bit = 0; bit < key.size(); ++bit)
                     if (i >> bit & 1)
                         key[bit] = char(key[bit] - 'a' + 'A');
                 const std::size_t spaces = i / 128;
                 key = std::string(spaces % 32, ' ') + key + std::string(spaces / 32, ' ');
                 return "\"" + key + "\": \"blue\"";
             }, "}");
         },
         [&](const Control& c) { return parseWidgetStateColor(&scheme, c, "color")->entries.size(); },
         1},
        {"button style state maps", "style",
         [] { return R"({"bgcolor": )" + stateMap("\"red\"") + R"(, "elevation": )" + stateMap("2") + "}"; },
         [&](const Control& c) {
             // Both maps are counted together, so losing entries from either one changes the sum
             // of 200,002.
             const ButtonStyle style = *parseButtonStyle(&scheme, c);
             return style.backgroundColor->entries.size() + style.elevation->entries.size();
         },
         2 * (kEntries + 1)},
        {"theme with many keys", "theme",
         [] {
             // The unknown keys hold well-formed objects and come first, so the decoder must pass
             // over them all to reach "icon_theme" at the end.
             return repeated("{", [](std::size_t i) {
                 return "\"unknown_" + std::to_string(i) + "\": {\"bgcolor\": \"red\"}";
             }, R"(, "icon_theme": {"shadows": )" + shadowList() + "}}");
         },
         [](const Control& c) {
             return parseTheme(c, "theme", Brightness::light).components.icon.shadows->size();
         },
         kMaxBoxShadows},
    };
    for (const Case& c : cases) {
        const Control control = controlWith({{c.attr, c.text()}});
        // EXPECT rather than ASSERT, so a wrong count in one row is reported by name and the
        // remaining rows still run.
        EXPECT_EQ(c.decode(control), c.expected) << c.name;
    }
}

ControlTreeViewModel spanTree(std::size_t count)
{
    ControlTreeViewModel text{std::make_shared<Control>(controlWith({})), {}};
    text.children.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto span = std::make_shared<Control>(
            controlWith({{"text", "s" + std::to_string(i)}, {"style", R"({"size": 12})"}}));
        // The type decides whether a child becomes a span; a child of type "icon", for instance,
        // is dropped.
        span->type = "textspan";
        text.children.push_back({span, {}});
    }
    return text;
}

TEST(DecodeHugeLists, EverySpanOfAHugeTextDecodes)
{
    // A null colour scheme is enough because the styles hold a size and no colour. The flags say
    // that the text is not disabled and that it has an event path.
    const std::vector<InlineSpan> spans = parseTextSpans(nullptr, spanTree(kEntries), false, true);
    // ASSERT, because back() on an empty vector is undefined.
    ASSERT_EQ(spans.size(), kEntries);
    EXPECT_EQ(spans.back().text, "s" + std::to_string(kEntries - 1));
    EXPECT_EQ(spans.back().style->fontSize, 12.0);
}

} // namespace
} // namespace zarn
