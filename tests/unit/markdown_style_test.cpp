// The markdown view's style sheets and code themes decoded from attributes.
#include <algorithm>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "control_fixture.h"
#include "core/decode_error.h"
#include "decode/markdown_code_theme.h"
#include "decode/markdown_style_sheet.h"
#include "theme/theme.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;

// The reference is used after the pointer from defaultTheme is gone, so the tests rely on the
// default theme staying alive elsewhere.
const Theme& lightTheme() { return *defaultTheme(Brightness::light); }

// An absent sheet is recorded as a failure together with its JSON, and an empty sheet is returned
// in its place, so the calling test goes on instead of reading an empty optional.
MarkdownStyleSheet sheetOf(const char* json)
{
    auto sheet = markdownStyleSheetFromJson(lightTheme(), ordered_json::parse(json), nullptr);
    EXPECT_TRUE(sheet.has_value()) << json;
    return sheet.value_or(MarkdownStyleSheet{});
}

TEST(MarkdownStyleSheet, TheThemeGivesEveryDefault)
{
    // Where a default comes from the theme, the expected value is read from the same theme object,
    // so a change of its palette or text sizes does not break the test. Only the values the style
    // sheet sets itself are written out as numbers.
    const Theme& theme = lightTheme();
    const MarkdownStyleSheet sheet = markdownStyleSheetFromTheme(theme);
    EXPECT_EQ(sheet.a.color, Color(0xFF2196F3));
    EXPECT_EQ(sheet.p, theme.textTheme.bodyMedium);
    EXPECT_EQ(sheet.code.fontFamily, "monospace");
    // Code has its own font family but follows the size of the body text, so both change together.
    EXPECT_EQ(sheet.code.fontSize, theme.textTheme.bodyMedium.fontSize);
    EXPECT_EQ(sheet.em.fontStyle, FontStyle::italic);
    EXPECT_EQ(sheet.strong.fontWeight, 700);
    EXPECT_EQ(sheet.del.decoration, TextDecoration::lineThrough);
    EXPECT_EQ(sheet.checkbox.color, theme.colorScheme.primary);
    EXPECT_EQ(sheet.tableHead.fontWeight, 600);
    EXPECT_EQ(sheet.tableHeadAlign, TextAlign::center);
    EXPECT_EQ(sheet.blockSpacing, 8.0);
    EXPECT_EQ(sheet.listIndent, 24.0);
    EXPECT_EQ(sheet.listBulletPadding, (EdgeInsets{0, 0, 4, 0}));
    EXPECT_EQ(sheet.tablePadding, (EdgeInsets{0, 0, 0, 4}));
    EXPECT_EQ(sheet.tableCellsPadding, (EdgeInsets{16, 8, 16, 8}));
    EXPECT_EQ(sheet.blockquotePadding, EdgeInsets::all(8));
    EXPECT_EQ(sheet.codeblockPadding, EdgeInsets::all(8));
    EXPECT_EQ(sheet.blockquoteDecoration.color, Color(0xFFBBDEFB));
    EXPECT_EQ(sheet.blockquoteDecoration.borderRadius, BorderRadius::circular(2));
    // A dark theme's light text stays legible on its quotes.
    EXPECT_EQ(markdownStyleSheetFromTheme(*defaultTheme(Brightness::dark)).blockquoteDecoration.color,
              Color(0xFF0D47A1));
    EXPECT_EQ(sheet.codeblockDecoration.color, theme.colors.card);
    // The assertion ends the test here when there is no border, because the next lines dereference
    // it. The rule is only a top edge: width 5 above and 0 below.
    ASSERT_TRUE(sheet.horizontalRuleDecoration.border);
    EXPECT_EQ(sheet.horizontalRuleDecoration.border->top.width, 5.0);
    EXPECT_EQ(sheet.horizontalRuleDecoration.border->top.color, theme.colors.divider);
    EXPECT_EQ(sheet.horizontalRuleDecoration.border->bottom.width, 0.0);
    EXPECT_EQ(sheet.tableBorder, theme.colors.divider);
    // No heading is smaller than the next.
    for (int i = 0; i < 5; ++i)
        EXPECT_GE(*sheet.h[i].fontSize, *sheet.h[i + 1].fontSize) << "h" << i + 1;
    // The loop accepts equal neighbours, so six equal sizes would pass it. This strict comparison
    // requires at least one real step down between h1 and h6.
    EXPECT_GT(*sheet.h[0].fontSize, *sheet.h[5].fontSize);
}

// A given text style replaces the default style as a whole and is not merged into it. With only
// `font_family` given, `code.fontSize` is empty instead of holding the body size from the theme,
// and `p` with only a size has no colour.
TEST(MarkdownStyleSheet, KeysOverrideOnlyTheirField)
{
    const MarkdownStyleSheet defaults = markdownStyleSheetFromTheme(lightTheme());
    // `changed` is a plain function pointer, so the lambdas in the table can capture nothing and
    // must judge by the sheet they are given.
    struct Case {
        const char* json;
        bool (*changed)(const MarkdownStyleSheet&);
    };
    const std::vector<Case> cases = {
        {R"({"a_text_style": {"color": "red"}})",
         [](const MarkdownStyleSheet& s) { return s.a.color == Color(0xFFF44336); }},
        {R"({"p_text_style": {"size": 20}})",
         [](const MarkdownStyleSheet& s) { return s.p.fontSize == 20.0 && !s.p.color; }},
        {R"({"p_padding": 6})",
         [](const MarkdownStyleSheet& s) { return s.pPadding == EdgeInsets::all(6); }},
        {R"({"h3_text_style": {"weight": "bold"}, "h3_padding": {"t": 10}})",
         [](const MarkdownStyleSheet& s) {
             // Headings are stored from index 0, so h3 is at 2 and h6 at 5. The key `t` fills the
             // second value of EdgeInsets and leaves the other three at 0.
             return s.h[2].fontWeight == 700 && s.hPadding[2] == EdgeInsets{0, 10, 0, 0};
         }},
        {R"({"h6_alignment": "center"})",
         [](const MarkdownStyleSheet& s) { return s.hAlign[5] == WrapAlignment::center; }},
        {R"({"block_spacing": 20, "list_indent": 40})",
         [](const MarkdownStyleSheet& s) { return s.blockSpacing == 20 && s.listIndent == 40; }},
        {R"({"table_head_text_align": "RIGHT"})",
         [](const MarkdownStyleSheet& s) { return s.tableHeadAlign == TextAlign::right; }},
        {R"({"codeblock_decoration": {"color": "#102030", "border_radius": 9}})",
         [](const MarkdownStyleSheet& s) {
             // A colour written with six digits gets full opacity: #102030 becomes 0xFF102030.
             return s.codeblockDecoration.color == Color(0xFF102030) &&
                    s.codeblockDecoration.borderRadius == BorderRadius::circular(9);
         }},
        {R"({"blockquote_alignment": "spaceEvenly", "text_alignment": "end"})",
         [](const MarkdownStyleSheet& s) {
             return s.blockquoteAlign == WrapAlignment::spaceEvenly &&
                    s.textAlign == WrapAlignment::end;
         }},
        {R"({"code_text_style": {"font_family": "Courier"}})",
         [](const MarkdownStyleSheet& s) { return s.code.fontFamily == "Courier" && !s.code.fontSize; }},
    };
    for (const Case& c : cases) {
        const MarkdownStyleSheet sheet = sheetOf(c.json);
        EXPECT_TRUE(c.changed(sheet)) << c.json;
        // This also guards the table itself. If a case asked for the value that is already the
        // default, its own check would pass even when the key was ignored.
        EXPECT_NE(sheet, defaults) << c.json;
    }
    // Unknown keys, unmatched names and nulls keep the defaults.
    EXPECT_EQ(sheetOf(R"({"nope": 1, "h1_alignment": "sideways", "a_text_style": null})"),
              defaults);
}

// JSON null means that no sheet was given, which is no error. Another type in its place, or a
// wrong type inside one of its keys, raises DecodeError instead of falling back to the defaults.
TEST(MarkdownStyleSheet, NullIsAbsentAndOtherTypesAreErrors)
{
    const Theme& theme = lightTheme();
    EXPECT_FALSE(markdownStyleSheetFromJson(theme, ordered_json(), nullptr));
    for (const char* bad : {"5", "\"sheet\"", "[1]", R"({"p_padding": "wide"})",
                            R"({"a_text_style": 3})"})
        EXPECT_THROW(markdownStyleSheetFromJson(theme, ordered_json::parse(bad), nullptr),
                     DecodeError)
            << bad;
    // The controls store the attribute as `mdstylesheet` while the lookup says `mdStyleSheet`, so
    // the cases below also need the name to be matched without regard to case. Text that is not
    // JSON raises the same DecodeError as a wrong type.
    EXPECT_FALSE(parseMarkdownStyleSheet(controlWith({}), "mdStyleSheet", theme, nullptr));
    EXPECT_THROW(parseMarkdownStyleSheet(controlWith({{"mdstylesheet", "{oops"}}), "mdStyleSheet",
                                         theme, nullptr),
                 DecodeError);
    const auto sheet = parseMarkdownStyleSheet(
        controlWith({{"mdstylesheet", R"({"list_indent": 3})"}}), "mdStyleSheet", theme, nullptr);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->listIndent, 3.0);
}

TEST(MarkdownCodeTheme, BuiltInThemesByName)
{
    // The themes named in the control's documentation, in any case.
    for (const char* name : {"a11y-dark", "atom-one-dark", "github-gist", "monokai-sublime",
                             "vs2015", "VS2015", "Atom-One-Dark"}) {
        const MarkdownCodeTheme theme = markdownCodeThemeFromJson(nullptr, ordered_json(name));
        // The assertion comes before `at`, which throws on a missing key. A theme without a root
        // entry then ends the test with its name in the message.
        ASSERT_TRUE(theme.contains("root")) << name;
        EXPECT_TRUE(theme.at("root").color) << name;
        EXPECT_TRUE(theme.contains("keyword")) << name;
    }
    const MarkdownCodeTheme vs2015 = builtInCodeTheme("vs2015");
    EXPECT_EQ(vs2015.at("root").backgroundColor, Color(0xFF1E1E1E));
    EXPECT_EQ(vs2015.at("root").color, Color(0xFFDCDCDC));
    EXPECT_EQ(vs2015.at("keyword").color, Color(0xFF569CD6));
    const MarkdownCodeTheme gist = builtInCodeTheme("github-gist");
    EXPECT_EQ(gist.at("keyword").color, Color(0xFFD73A49));
    EXPECT_EQ(builtInCodeTheme("a11y-dark").at("strong").fontWeight, 700);
    EXPECT_EQ(builtInCodeTheme("a11y-dark").at("emphasis").fontStyle, FontStyle::italic);

    // Every listed name finds its theme with its block colours; the list is sorted.
    const std::vector<std::string> names = builtInCodeThemeNames();
    // This is a lower bound, so adding a theme does not break the test. The loop below then looks
    // up each listed name, so the list cannot name a theme that the lookup does not find.
    EXPECT_GT(names.size(), 90u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const std::string& name : names)
        EXPECT_TRUE(builtInCodeTheme(name).contains("root")) << name;
}

TEST(MarkdownCodeTheme, ObjectsMapClassNamesToStyles)
{
    // Five keys give four entries, since the null one is dropped. Names are translated on the way
    // in: `class_name` becomes `class` and `meta_string` becomes `meta-string`, while `built_in`
    // keeps its underscore.
    const MarkdownCodeTheme theme = markdownCodeThemeFromJson(
        nullptr, ordered_json::parse(R"({"class_name": {"color": "#112233"},
            "built_in": {"weight": "bold"}, "meta_string": {"italic": true},
            "selector_tag": null, "root": {"bgcolor": "#000000"}})"));
    EXPECT_EQ(theme.size(), 4u);
    EXPECT_EQ(theme.at("class").color, Color(0xFF112233));
    EXPECT_EQ(theme.at("built_in").fontWeight, 700);
    EXPECT_EQ(theme.at("meta-string").fontStyle, FontStyle::italic);
    EXPECT_EQ(theme.at("root").backgroundColor, Color(0xFF000000));
    EXPECT_FALSE(theme.contains("selector-tag"));
}

TEST(MarkdownCodeTheme, UnknownNamesAndOtherTypesGiveAnEmptyTheme)
{
    // A theme name inside an array is not looked up. Unlike the style sheet, a value of the wrong
    // outer type is no error here and gives an empty theme.
    for (const char* json : {R"("no-such-theme")", "5", "[\"vs2015\"]", "true", "null", R"("")"})
        EXPECT_TRUE(markdownCodeThemeFromJson(nullptr, ordered_json::parse(json)).empty()) << json;
    EXPECT_TRUE(parseMarkdownCodeTheme(controlWith({}), nullptr).empty());
    // The attribute holds JSON text, so the name carries its own quotes here. The next check
    // passes the name without them, which is no valid JSON and must still be taken as a name.
    EXPECT_FALSE(
        parseMarkdownCodeTheme(controlWith({{"codetheme", R"("monokai-sublime")"}}), nullptr)
            .empty());
    // A bare name is a name too.
    EXPECT_EQ(parseMarkdownCodeTheme(controlWith({{"codetheme", "Atom-One-Dark"}}), nullptr),
              builtInCodeTheme("atom-one-dark"));
    // Once the value is an object its entries are checked: a number where a style belongs raises
    // an error, although a bare number as the whole theme only gives an empty one.
    EXPECT_THROW(markdownCodeThemeFromJson(nullptr, ordered_json::parse(R"({"k": 4})")),
                 DecodeError);
}

} // namespace
} // namespace zarn
