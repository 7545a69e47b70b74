// The markdown control: the boxes each block becomes, the styles of inline runs, link taps and
// how the page looks with a README-like document in light and dark.
#include <algorithm>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "ui/controls/markdown/markdown_control.h"
#include "ui/controls/text/text_box.h"
#include "ui_fixture.h"

namespace zarn::testing {
namespace {

using Json = nlohmann::ordered_json;

// Checks the markdown control from the outside: a document is loaded into a view, the control is
// fetched through its host, and its text boxes are inspected in document order, each with its runs
// of equally styled text. Clicks and accessibility actions are aimed with positions taken from
// those boxes, and their results are read from the events the fixture's backend has recorded. Many
// checks use fixed box and run indexes, so a change to a document's text shifts the numbers below
// it. This sample mixes block kinds to cover them in one load.
const char* const kReadme =
    "# Zarn\n\nDesktop apps in **Python**, drawn by a *Qt Quick* client. See "
    "[the guide](https://example.org/guide).\n\n"
    "## Install\n\n1. Get the packages\n2. Build with `cmake`\n\n"
    "- [x] tables\n- [ ] images\n\n"
    "> Quoted text with ~~old~~ words.\n\n"
    "```python\nimport zarn\n\tzarn.run(main)\n```\n\n---\n\n"
    "| Control | Kind |\n|:--|--:|\n| Text | text |\n| Row | layout |\n";

// Null stands both for an id without a host and for a host whose element is not a markdown
// control, so callers assert on the result before using it.
MarkdownControl* markdownOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<MarkdownControl*>(host->element()) : nullptr;
}

TEST(MarkdownControl, BlocksBecomeTextAndLayoutBoxesWithTheirStyles)
{
    UiFixture ui({640, 900});
    // Tables, task items and strikethrough are GitHub's additions to plain Markdown, and the
    // sample uses all three, so the extension set is asked for here.
    ui.loadView({control("md", "markdown", "v",
                         {{"value", kReadme}, {"extensionset", "gitHubFlavored"}})});
    MarkdownControl* md = markdownOf(ui, "md");
    ASSERT_TRUE(md);
    std::vector<QString> texts;
    for (const TextBox* box : md->textBoxes())
        texts.push_back(box->fullText());
    // Only the words land in text boxes: list numbers, bullets, check marks and the quote sign are
    // absent, and the horizontal rule adds no entry. The code block is a single box whose lines
    // are joined by a line separator, without the final newline. Table cells come row by row,
    // header first.
    const std::vector<QString> expected = {
        "Zarn",
        "Desktop apps in Python, drawn by a Qt Quick client. See the guide.",
        "Install",
        "Get the packages", "Build with cmake",
        "tables", "images",
        "Quoted text with old words.",
        // md4c expands the tab to the next stop of 4.
        QStringLiteral("import zarn") + QChar::LineSeparator + "    zarn.run(main)",
        "Control", "Kind", "Text", "text", "Row", "layout",
    };
    EXPECT_EQ(texts, expected);

    // The page starts out light, so the expected heading size is read from the light default theme
    // instead of being written as a number.
    const Theme& theme = *defaultTheme(Brightness::light);
    const TextBox* heading = md->textBoxes()[0];
    EXPECT_EQ(heading->runs()[0].style.fontSize, theme.textTheme.headlineMedium.fontSize);

    // Runs of the second paragraph: plain, strong, plain, italic, plain, link, plain.
    const std::vector<TextRun>& runs = md->textBoxes()[1]->runs();
    // The split is "Desktop apps in ", "Python", ", drawn by a ", "Qt Quick", " client. See ",
    // "the guide" and ".", so the odd indexes are the styled runs. The assertion also guards the
    // indexing that follows.
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[1].style.fontWeight, 700);
    EXPECT_EQ(runs[3].style.fontStyle, FontStyle::italic);
    EXPECT_EQ(runs[5].span, 0);
    EXPECT_EQ(runs[5].style.color, Color(0xFF2196F3));
    // Box 4 is "Build with cmake", whose run 1 is the inline code. Boxes 7, 8 and 9 are the quote,
    // the code block and the first header cell.
    EXPECT_EQ(md->textBoxes()[4]->runs()[1].style.fontFamily, "monospace");
    EXPECT_EQ(md->textBoxes()[7]->runs()[1].style.decoration, TextDecoration::lineThrough);
    EXPECT_EQ(md->textBoxes()[8]->runs()[0].style.fontFamily, "monospace");
    EXPECT_EQ(md->textBoxes()[9]->runs()[0].style.fontWeight, 600);

    ui.screenshot(QStringLiteral("markdown_readme_light"));
    ui.updateProps(Json::array({{{"i", "page"}, {"thememode", "dark"}}}));
    // The dark screenshot must wait for the theme change to reach the page, or it could still show
    // light colours.
    ui.waitForPageTheme();
    ui.screenshot(QStringLiteral("markdown_readme_dark"));
}

TEST(MarkdownControl, TheStyleSheetsStyleTheirBlocks)
{
    UiFixture ui({500, 600});
    // Each entry differs from the others in size, weight or colour, so a style that ends up on the
    // wrong block fails a check below.
    const Json sheet = {{"h1_text_style", {{"color", "#ff0000"}, {"size", 40}}},
                        {"h1_alignment", "center"},
                        {"p_text_style", {{"size", 20}}},
                        {"em_text_style", {{"weight", "w900"}}},
                        {"a_text_style", {{"color", "#00ff00"}}},
                        {"code_text_style", {{"size", 12}}},
                        {"block_spacing", 30}};
    // Both sheets set `code_text_style`, with sizes 12 and 11, so the size of a run tells which
    // sheet it was taken from.
    const Json codeSheet = {{"code_text_style", {{"size", 11}}}, {"codeblock_padding", 20}};
    ui.loadView({control("md", "markdown", "v",
                         {{"value", "# Title\n\nSome *em*, [a link](x) and `code`.\n\n"
                                    "    indented\n"},
                          {"mdstylesheet", sheet.dump()},
                          {"codestylesheet", codeSheet.dump()}})});
    MarkdownControl* md = markdownOf(ui, "md");
    ASSERT_TRUE(md);
    // Title, paragraph and code block: the four leading spaces make the last line an indented code
    // block, which needs no fence.
    ASSERT_EQ(md->textBoxes().size(), 3u);
    const TextRun& title = md->textBoxes()[0]->runs()[0];
    EXPECT_EQ(title.style.fontSize, 40.0);
    EXPECT_EQ(title.style.color, Color(0xFFFF0000));
    // The centred title starts further right than the paragraph.
    EXPECT_GT(md->textBoxes()[0]->cursorRect(0).left(), md->textBoxes()[1]->cursorRect(0).left());
    const std::vector<TextRun>& runs = md->textBoxes()[1]->runs();
    // "Some ", "em", ", ", "a link", " and ", "code" and "." make seven runs, with the styled ones
    // at 1, 3 and 5.
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[0].style.fontSize, 20.0);
    EXPECT_EQ(runs[1].style.fontWeight, 900);
    EXPECT_FALSE(runs[1].style.fontStyle); // the sheet's emphasis is not italic
    EXPECT_EQ(runs[3].style.color, Color(0xFF00FF00));
    // Inline code takes the document's code style, code blocks the code sheet's.
    EXPECT_EQ(runs[5].style.fontSize, 12.0);
    EXPECT_EQ(md->textBoxes()[2]->runs()[0].style.fontSize, 11.0);
    // Blocks are 30 apart; the code block's text sits inside its padding of 20.
    const TextBox* paragraph = md->textBoxes()[1];
    const TextBox* code = md->textBoxes()[2];
    // The two text boxes may have different parents, so both points are mapped into the control's
    // own box before they are compared.
    const QPointF codeTop = code->mapToItem(md->box(), QPointF(0, 0));
    const QPointF paragraphBottom = paragraph->mapToItem(md->box(), QPointF(0, paragraph->height()));
    EXPECT_NEAR(codeTop.y() - paragraphBottom.y(), 30 + 20, 0.5);
    EXPECT_NEAR(codeTop.x(), 20, 0.5);
}

TEST(MarkdownControl, ATappedLinkSendsItsTarget)
{
    UiFixture ui({400, 200});
    ui.loadView({control("md", "markdown", "v",
                         {{"value", "Go to [the docs](https://example.org/docs) now."}})});
    MarkdownControl* md = markdownOf(ui, "md");
    ASSERT_TRUE(md);
    ASSERT_EQ(md->textBoxes().size(), 1u);
    TextBox* box = md->textBoxes()[0];
    // The target address is not part of the shown text, so the first "docs" is the one in the
    // link's words: offset 10 in "Go to the docs now."
    const int offset = box->fullText().indexOf(QStringLiteral("docs"));
    // A cursor rectangle marks the edge before a character, so 3 pixels to the right puts the
    // click on the letter itself.
    const QPointF inside = box->cursorRect(offset).center() + QPointF(3, 0);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, box->mapToScene(inside).toPoint());
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("md", "tap_link", "https://example.org/docs"));
    // Text that is no link sends nothing.
    const size_t before = ui.backend.events.size();
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {},
                      box->mapToScene(box->cursorRect(1).center()).toPoint());
    ui.settle();
    EXPECT_EQ(ui.backend.events.size(), before);
}

TEST(MarkdownControl, ScreenReadersSeeEachLinkAsALinkTheyCanPress)
{
    UiFixture ui({400, 200});
    ui.loadView({control("md", "markdown", "v",
                         {{"value", "Read [the docs](https://example.org/docs) or "
                                    "[the *source*](https://example.org/src)."}})});
    MarkdownControl* md = markdownOf(ui, "md");
    ASSERT_TRUE(md);
    ASSERT_EQ(md->textBoxes().size(), 1u);
    TextBox* box = md->textBoxes()[0];
    struct Case {
        const char* name;
        const char* target;
    };
    // The second link holds plain and emphasised text, yet it must appear as one item with the
    // joined name "the source", not one per run. The targets differ, so an event can only match
    // its own link.
    const Case cases[] = {{"the docs", "https://example.org/docs"},
                          {"the source", "https://example.org/src"}};
    ASSERT_EQ(box->linkItems().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        QQuickItem* link = box->linkItems()[i];
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(link);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->role(), QAccessible::Link);
        EXPECT_EQ(face->text(QAccessible::Name), QString::fromLatin1(cases[i].name));
        // It lies over its words.
        const int offset = box->fullText().indexOf(QString::fromLatin1(cases[i].name));
        // Both values are compared directly, so link items have to be placed in the coordinates of
        // the text box.
        EXPECT_NEAR(link->x(), box->cursorRect(offset).left(), 0.5);
        EXPECT_GT(link->width(), 10);
        QAccessibleActionInterface* actions = face->actionInterface();
        ASSERT_TRUE(actions);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // Pressing through the accessibility interface must send the same event as a mouse click,
        // with no pointer involved.
        actions->doAction(QAccessibleActionInterface::pressAction());
        ui.settle();
        EXPECT_TRUE(ui.hasEvent("md", "tap_link", cases[i].target));
    }
}

TEST(MarkdownControl, SelectableTextReportsTapsAndSelections)
{
    UiFixture ui({400, 200});
    ui.loadView({control("md", "markdown", "v",
                         {{"value", "Plain words to select here."}, {"selectable", "true"}})});
    MarkdownControl* md = markdownOf(ui, "md");
    ASSERT_TRUE(md);
    ASSERT_EQ(md->textBoxes().size(), 1u);
    TextBox* box = md->textBoxes()[0];
    const int offset = box->fullText().indexOf(QStringLiteral("select"));
    // Two characters in, the point is well inside "select", so the double click picks that word
    // and not its neighbour.
    const QPoint word = box->mapToScene(box->cursorRect(offset + 2).center()).toPoint();
    QTest::mouseDClick(ui.window.get(), Qt::LeftButton, {}, word);
    ui.settle();
    // Searching from the back finds the latest selection report, in case the double click caused
    // more than one.
    const auto selection = std::find_if(ui.backend.events.rbegin(), ui.backend.events.rend(),
                                        [](const auto& e) { return e.name == "selection_change"; });
    ASSERT_NE(selection, ui.backend.events.rend());
    ASSERT_TRUE(selection->data);
    const Json data = Json::parse(*selection->data);
    // The event carries the whole text and the selected range, not just the selected word. Here
    // the range is 15 to 21, with the end exclusive.
    EXPECT_EQ(data["text"], "Plain words to select here.");
    EXPECT_EQ(data["start"], offset);
    EXPECT_EQ(data["end"], offset + 6);
    // A click that selects nothing is a tap on the text.
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {},
                      box->mapToScene(box->cursorRect(1).center()).toPoint());
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("md", "tap_text", std::nullopt));
}

TEST(MarkdownControl, ShrinkWrapAndFitContentSizeTheBody)
{
    struct Case {
        const char* what;
        Json attrs;
        bool fullWidth;
        bool fullHeight;
    };
    // The container is 300 by 200, so a body that fills it measures exactly that, and one that
    // hugs its short text stays well below. By default it hugs both ways; each attribute set to
    // false makes one direction fill.
    const std::vector<Case> cases = {
        {"defaults", Json::object(), false, false},
        {"fitContent false", {{"fitcontent", "false"}}, true, false},
        {"shrinkWrap false", {{"shrinkwrap", "false"}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture ui({400, 400});
        Json attrs = c.attrs;
        attrs["value"] = "Short text.\n\n> A quote";
        ui.loadView({control("box", "container", "v",
                             {{"width", "300"}, {"height", "200"},
                              {"alignment", R"({"x": -1, "y": -1})"}},
                             {"md"}),
                     slotted(control("md", "markdown", "box", attrs))});
        MarkdownControl* md = markdownOf(ui, "md");
        ASSERT_TRUE(md);
        const QSizeF size = md->box()->size();
        if (c.fullWidth)
            EXPECT_EQ(size.width(), 300);
        else
            EXPECT_LT(size.width(), 200);
        if (c.fullHeight)
            EXPECT_EQ(size.height(), 200);
        else
            EXPECT_LT(size.height(), 100);
        // Every block is as wide as the body: the quote's background spans it.
        for (const TextBox* text : md->textBoxes())
            EXPECT_LE(text->width(), size.width());
        // Box 1 is the quote's text, and the item two parents up is taken as the one with the
        // background. Changing how quotes are nested means changing this line too.
        const QQuickItem* quote = md->textBoxes()[1]->parentItem()->parentItem();
        EXPECT_EQ(quote->width(), size.width());
    }
}

TEST(MarkdownControl, ScreenReadersHearHeadingsWithTheirLevel)
{
    UiFixture ui({400, 300});
    ui.loadView({control("md", "markdown", "v",
                         {{"value", "# Top\n\nBody text.\n\n### Third"}}) });
    MarkdownControl* md = markdownOf(ui, "md");
    ASSERT_TRUE(md);
    ASSERT_EQ(md->textBoxes().size(), 3u);
    struct Expected {
        QAccessible::Role role;
        QString name;
        QString description;
    };
    // The level is read from the description, and plain text must leave that empty. Going from 1
    // straight to 3 shows that the level follows the number of # signs, not the order of the
    // headings.
    const std::vector<Expected> expected = {
        {QAccessible::Heading, "Top", "level 1"},
        {QAccessible::StaticText, "Body text.", ""},
        {QAccessible::Heading, "Third", "level 3"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(md->textBoxes()[i]);
        ASSERT_TRUE(a) << i;
        EXPECT_EQ(a->role(), expected[i].role) << i;
        EXPECT_EQ(a->text(QAccessible::Name), expected[i].name) << i;
        EXPECT_EQ(a->text(QAccessible::Description), expected[i].description) << i;
    }
}

} // namespace
} // namespace zarn::testing
