// Markdown the client must show without crashing or stalling: a fence never closed around
// megabytes of text, a 5 MB document, lists and quotes nested thousands deep, unknown languages.
#include <gtest/gtest.h>

#include "ui/controls/markdown/highlight_view.h"
#include "ui/controls/markdown/markdown_control.h"
#include "ui/controls/text/text_box.h"
#include "ui_fixture.h"

namespace zarn::testing {
namespace {

// Loads oversized or odd documents into a view as the control "md" and checks that something is
// still drawn. Highlighting can finish after the load, so the first test waits for the code views,
// while the oversized block must be settled without waiting. The lookup gives null for a missing
// host or another kind of element, so tests assert on it first.
MarkdownControl* markdownOf(UiFixture& ui)
{
    ControlHost* host = ui.host("md");
    return host ? dynamic_cast<MarkdownControl*>(host->element()) : nullptr;
}

// Appends whole pieces until `bytes` is reached, so the result can run over by up to a piece less
// one byte and never ends mid-piece. `piece` must not be empty, or the loop has no end.
std::string repeated(const std::string& piece, std::size_t bytes)
{
    std::string out;
    out.reserve(bytes + piece.size());
    while (out.size() < bytes)
        out += piece;
    return out;
}

TEST(MarkdownBadInput, EveryDocumentRendersAndDraws)
{
    struct Case {
        const char* what;
        std::string value;
        // Code views expected (-1: any).
        int codeViews;
    };
    const std::vector<Case> cases = {
        {"an unclosed fence around 5 MB", "Intro\n\n```python\n" + repeated("x = [1, 2, 3]  # c\n", 5 << 20), 1},
        {"a 5 MB document", repeated(repeated("Some *words* and `code` [links](x). ", 2000) +
                                         "\n\n- item\n- another\n\n", 5 << 20), 0},
        {"lists nested 3000 deep", [] {
             // Two more spaces per level put each dash where the parent's text begins, so each
             // item nests in the one before: level 2 gets 4 spaces.
             std::string out;
             for (int i = 0; i < 3000; ++i)
                 out += std::string(size_t(i) * 2, ' ') + "- level " + std::to_string(i) + "\n";
             return out;
         }(), 0},
        {"quotes nested 20000 deep", std::string(20000, '>') + " deep\n", 0},
        {"an unknown language", "```no-such-language\nsome code\n```\n", 1},
        {"a fence of backticks only", std::string(5000, '`') + "\n", -1},
        {"control characters", std::string("\x01\x02```\x03\n\x7f\x1b[0m", 13), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture ui({600, 400});
        ui.loadView({control("col", "column", "v", {{"scroll", "auto"}, {"expand", "1"}}, {"md"}),
                     control("md", "markdown", "col", {{"value", c.value}})});
        MarkdownControl* md = markdownOf(ui);
        ASSERT_TRUE(md);
        if (c.codeViews >= 0)
            EXPECT_EQ(int(md->codeViews().size()), c.codeViews);
        // Each code block settles: highlighted, or shown plain.
        EXPECT_TRUE(ui.waitUntil([md] {
            // A document without code views passes at once.
            for (const HighlightView* view : md->codeViews())
                if (!view->isHighlighted())
                    return false;
            return true;
        }));
        const QImage shot = ui.screenshot(QStringLiteral("markdown-bad-input"));
        EXPECT_FALSE(shot.isNull());
        EXPECT_GT(md->box()->height(), 0);
    }
}

TEST(MarkdownBadInput, AnOversizedBlockStaysPlainAtOnce)
{
    UiFixture ui({600, 400});
    const std::string code =
        repeated("def f():\n    return 1\n", std::size_t(CodeHighlighter::kMaxHighlightedLength) + 10);
    // The code ends in a newline because only whole pieces are appended, so the closing fence
    // starts its own line.
    ui.loadView({control("md", "markdown", "v", {{"value", "```python\n" + code + "```\n"},
                                                 {"codetheme", "vs2015"}})});
    MarkdownControl* md = markdownOf(ui);
    ASSERT_TRUE(md);
    ASSERT_EQ(md->codeViews().size(), 1u);
    EXPECT_TRUE(md->codeViews()[0]->isHighlighted());
    // A single run means one style for the whole text.
    EXPECT_EQ(md->codeViews()[0]->textBox()->runs().size(), 1u);
}

} // namespace
} // namespace zarn::testing
