// Code blocks of the markdown view: highlighted in the code theme's colours for the fence's
// language or the detected one, plain for unknown languages and inline code, cached, and shown
// in light and dark pages.
#include <gtest/gtest.h>

#include <QtGui/QFontInfo>

#include "ui/controls/markdown/code_highlighter.h"
#include "ui/controls/markdown/highlight_view.h"
#include "ui/controls/markdown/markdown_control.h"
#include "ui/controls/text/app_fonts.h"
#include "ui/controls/text/text_box.h"
#include "ui_fixture.h"

namespace zarn::testing {
namespace {

using Json = nlohmann::ordered_json;

// A missing host and an element of another type both come back as null, so callers check the
// pointer before they read any view from it.
MarkdownControl* markdownOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<MarkdownControl*>(host->element()) : nullptr;
}

// The markdown control "md" showing `value` with `codeTheme`, its code blocks highlighted.
MarkdownControl* showHighlighted(UiFixture& ui, const std::string& value,
                                 const std::string& codeTheme)
{
    // The theme name goes through a JSON dump and arrives with its quotes, so vs2015 is sent as
    // "vs2015" in quotes, while the markdown text is passed as it is.
    ui.loadView({control("md", "markdown", "v",
                         {{"value", value}, {"codetheme", Json(codeTheme).dump()}})});
    MarkdownControl* md = markdownOf(ui, "md");
    if (!md)
        return nullptr;
    // Highlighting may finish after the view has loaded, so this polls every code view. With no
    // code views the loop has nothing to object to and the wait succeeds at once, which the inline
    // code test relies on.
    const bool done = ui.waitUntil([md] {
        for (const HighlightView* view : md->codeViews())
            if (!view->isHighlighted())
                return false;
        return true;
    });
    // Null stands for a timeout as well as for a missing control, so a caller's single check of
    // the pointer covers both.
    return done ? md : nullptr;
}

// The style of the run holding `word` in `box`.
std::optional<TextStyle> styleOfWord(const TextBox* box, const QString& word)
{
    // The first matching run wins, and the word has to lie within one run: if highlighting split
    // it over two, the result would be nullopt.
    for (const TextRun& run : box->runs())
        if (run.text.contains(word))
            return run.style;
    return std::nullopt;
}

TEST(MarkdownHighlight, FencedBlocksTakeTheThemeColoursOfTheirClasses)
{
    // The keyword and the literal are searched for as substrings of a run, while the literal's
    // class is the key under which the theme keeps its style.
    struct Case {
        const char* language;
        const char* code;
        const char* keyword;
        const char* literal;
        const char* literalClass;
    };
    // Each literal includes its delimiters, such as the quotes or the comment sign, so the check
    // also shows that the whole token shares one run.
    const std::vector<Case> cases = {
        {"python", "def area(r):\n    return 3.14 * r * r  # circle\n", "def", "# circle",
         "comment"},
        {"javascript", "function greet(name) {\n  return \"hi \" + name;\n}\n", "function",
         "\"hi \"", "string"},
        {"cpp", "int main() {\n  return 42;\n}\n", "return", "42", "number"},
        {"rust", "fn main() {\n    let x = \"text\";\n}\n", "let", "\"text\"", "string"},
    };
    for (const char* themeName : {"vs2015", "github-gist", "monokai-sublime", "atom-one-dark",
                                  "a11y-dark"}) {
        // The theme maps class names to styles, with the colours of the block itself under "root".
        // Expected values are read from it, so no colour is written into the test.
        const MarkdownCodeTheme theme = builtInCodeTheme(themeName);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(themeName) + " " + c.language);
            UiFixture ui({600, 400});
            MarkdownControl* md = showHighlighted(
                ui, std::string("```") + c.language + "\n" + c.code + "```\n", themeName);
            ASSERT_TRUE(md);
            ASSERT_EQ(md->codeViews().size(), 1u);
            const HighlightView* view = md->codeViews()[0];
            EXPECT_EQ(view->highlightedLanguage(), c.language);
            const TextBox* box = view->textBox();
            const auto keyword = styleOfWord(box, c.keyword);
            ASSERT_TRUE(keyword);
            // A theme may list the keyword class without giving it a colour, for instance only a
            // font weight; the text then keeps the root colour.
            EXPECT_EQ(keyword->color, theme.at("keyword").color.value_or(*theme.at("root").color));
            const auto literal = styleOfWord(box, c.literal);
            ASSERT_TRUE(literal);
            // Not every theme has to colour every literal class. Where the class or its colour is
            // absent, only the run's existence and its font are checked.
            if (theme.contains(c.literalClass) && theme.at(c.literalClass).color) {
                EXPECT_EQ(literal->color, theme.at(c.literalClass).color);
            }
            EXPECT_EQ(literal->fontFamily, "monospace");
            // Text outside every class is in the root colour, on the root background.
            EXPECT_EQ(view->rootStyle().color, theme.at("root").color);
            ASSERT_TRUE(view->look().decoration);
            EXPECT_EQ(view->look().decoration->color, theme.at("root").backgroundColor);
            // The line break before the closing fence is not shown. The cpp sample has 28
            // characters, for example, and the box holds 27.
            EXPECT_EQ(box->fullText().size(), QString(c.code).size() - 1);
        }
    }
}

TEST(MarkdownHighlight, InlineCodeIsNotHighlighted)
{
    UiFixture ui({600, 300});
    // The same Python text would get a coloured "def" inside a fence, so the keyword colour can
    // serve as the counterexample below.
    MarkdownControl* md = showHighlighted(ui, "Call `def area(r): return r` here.\n", "vs2015");
    ASSERT_TRUE(md);
    EXPECT_TRUE(md->codeViews().empty());
    // The paragraph stays one text box, with the inline code as a run of its own inside it.
    ASSERT_EQ(md->textBoxes().size(), 1u);
    const auto style = styleOfWord(md->textBoxes()[0], "def");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->fontFamily, "monospace");
    EXPECT_NE(style->color, builtInCodeTheme("vs2015").at("keyword").color);
}

TEST(MarkdownHighlight, UnknownLanguagesAndThemesStayPlainInTheRootColours)
{
    // The unknown theme case takes its expected colours from the default light theme, so it holds
    // only while the fixture's page is in light mode.
    const Theme& light = *defaultTheme(Brightness::light);
    struct Case {
        const char* markdown;
        const char* theme;
        Color text;
        Color background;
    };
    const std::vector<Case> cases = {
        // An unknown language: one run in the theme's root colours.
        {"```nosuchlang\nif x then\n  a\tgo\n```\n", "vs2015", 0xFFDCDCDC, 0xFF1E1E1E},
        // An unknown theme: the code style's colour on the page theme's highest surface.
        {"```python\nif x:\n  a\tgo()\n```\n", "no-such-theme", *light.textTheme.bodyMedium.color,
         *light.colorScheme.surfaceContainerHighest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markdown);
        UiFixture ui({600, 300});
        // A block that gets no colours must still report itself as highlighted, or the wait would
        // time out and return null here.
        MarkdownControl* md = showHighlighted(ui, c.markdown, c.theme);
        ASSERT_TRUE(md);
        ASSERT_EQ(md->codeViews().size(), 1u);
        const HighlightView* view = md->codeViews()[0];
        const TextBox* box = view->textBox();
        // Every run is compared, so a single coloured token, such as the "if" of the Python case,
        // is enough to fail.
        for (const TextRun& run : box->runs())
            EXPECT_EQ(run.style.color, c.text) << run.text.toStdString();
        EXPECT_EQ(view->look().decoration->color, c.background);
        // The tab is 8 spaces.
        EXPECT_TRUE(box->fullText().contains("a        go"))
            << box->fullText().toStdString();
    }
}

TEST(MarkdownHighlight, AFenceWithoutLanguageIsDetectedAndTheResultIsCached)
{
    const std::string markdown =
        "```\n#include <stdio.h>\n\nint main(void) {\n    printf(\"hello\\n\");\n"
        "    return 0;\n}\n```\n";
    UiFixture ui({600, 400});
    MarkdownControl* md = showHighlighted(ui, markdown, "atom-one-dark");
    ASSERT_TRUE(md);
    ASSERT_EQ(md->codeViews().size(), 1u);
    const QString language = md->codeViews()[0]->highlightedLanguage();
    // The snippet is valid in both languages, so either answer of the detection is accepted.
    EXPECT_TRUE(language == "c" || language == "cpp") << language.toStdString();
    EXPECT_EQ(styleOfWord(md->codeViews()[0]->textBox(), "return")->color,
              builtInCodeTheme("atom-one-dark").at("keyword").color);

    // The same block again is highlighted at once from the cache, in the new theme.
    const int highlighted = CodeHighlighter::instance().highlightedCount();
    // This loads the view without the waiting helper, because a wait would hide a result that
    // arrives late.
    ui.loadView({control("md2", "markdown", "v",
                         {{"value", markdown}, {"codetheme", "\"vs2015\""}})});
    MarkdownControl* again = markdownOf(ui, "md2");
    ASSERT_TRUE(again);
    ASSERT_EQ(again->codeViews().size(), 1u);
    EXPECT_TRUE(again->codeViews()[0]->isHighlighted());
    EXPECT_EQ(CodeHighlighter::instance().highlightedCount(), highlighted);
    // The theme differs from the first load, so the cached result must not carry the first theme's
    // colours along.
    EXPECT_EQ(styleOfWord(again->codeViews()[0]->textBox(), "return")->color,
              builtInCodeTheme("vs2015").at("keyword").color);
}

TEST(MarkdownHighlight, ACodeBlockInAnUnboundedRowIsTenThousandWide)
{
    UiFixture ui({600, 300});
    // The scrolling row puts no limit on its child's width. Only the layout matters here, so the
    // test does not wait for highlighting.
    ui.loadView({control("r", "row", "v", {{"scroll", "always"}}, {"md"}),
                 control("md", "markdown", "r", {{"value", "```\nx = 1\n```\n"}})});
    MarkdownControl* md = markdownOf(ui, "md");
    ASSERT_TRUE(md);
    ASSERT_EQ(md->codeViews().size(), 1u);
    EXPECT_EQ(md->codeViews()[0]->width(), 10000.0);
}

TEST(MarkdownHighlight, AReadmeWithCodeInLightAndDark)
{
    const std::string readme =
        "# Zarn\n\nDesktop apps in **Python**. Install with `pip`:\n\n"
        "```bash\npip install zarn  # the client comes along\n```\n\n"
        "## A first app\n\n"
        "```python\nimport zarn\n\n\ndef main(page):\n    page.title = \"Counter\"\n"
        "    count = zarn.Text(\"0\", size=40)\n    page.add(count)\n\n\nzarn.run(main)\n```\n\n"
        "> Build the client with `cmake --build build`.\n\n"
        "```json\n{\"name\": \"counter\", \"version\": 1, \"debug\": false}\n```\n";
    // Each code theme is shot under both page modes, which makes four screenshots.
    for (const char* theme : {"github-gist", "atom-one-dark"}) {
        UiFixture ui({640, 720});
        MarkdownControl* md = showHighlighted(ui, readme, theme);
        ASSERT_TRUE(md);
        // The three fences count (bash, python and json); the inline code in the paragraph and in
        // the quote does not.
        EXPECT_EQ(md->codeViews().size(), 3u);
        // "monospace" is the system's fixed-pitch family.
        QFont code;
        // The run's family name is first resolved to a list of families. QFontInfo then describes
        // the font that was really matched, not the one asked for.
        code.setFamilies(fontFamiliesFor(QString::fromStdString(
            *md->codeViews()[0]->textBox()->runs()[0].style.fontFamily)));
        EXPECT_TRUE(QFontInfo(code).fixedPitch()) << QFontInfo(code).family().toStdString();
        ui.screenshot(QStringLiteral("markdown_code_%1_light").arg(theme));
        // The mode changes on the live page, and the wait that follows keeps the second shot from
        // catching the old theme.
        ui.updateProps(Json::array({{{"i", "page"}, {"thememode", "dark"}}}));
        ui.waitForPageTheme();
        ui.screenshot(QStringLiteral("markdown_code_%1_dark").arg(theme));
    }
}

} // namespace
} // namespace zarn::testing
