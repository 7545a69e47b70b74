// Line breaks inside a text's value and its spans: every "\n" starts a new line, with or without
// soft wrapping, in long texts, under a line limit with an ellipsis, and the text keeps its
// breaks for selection and copying.
#include <gtest/gtest.h>


#include "ui/controls/text/text_box.h"
#include "ui/controls/text/text_control.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::control;
using testing::UiFixture;

TextBox* textBoxOf(UiFixture& ui, const std::string& id)
{
    auto* element = dynamic_cast<TextControl*>(ui.host(id)->element());
    return element ? element->textBox() : nullptr;
}

// The laid-out lines of `box`, each without the break that ends it.
std::vector<std::string> linesOf(const TextBox& box)
{
    std::vector<std::string> lines;
    const QString text = box.fullText();
    for (int i = 0; i < box.lineCount(); ++i) {
        const int start = box.lineTextStart(i);
        // The last line shown ends at the next break (the lines after it are cut).
        int end = i + 1 < box.lineCount() ? box.lineTextStart(i + 1) : int(text.indexOf(u'\n', start));
        if (end < 0)
            end = int(text.size());
        QString line = text.mid(start, end - start);
        if (line.endsWith(u'\n'))
            line.chop(1);
        lines.push_back(line.toStdString());
    }
    return lines;
}

struct BreakCase {
    const char* name;
    ordered_json attrs;                // of the text
    std::vector<std::string> spans;    // texts of its spans
    std::vector<std::string> lines;    // the lines laid out
};

QString longLine()
{
    QString line;
    while (line.size() < 1100)
        line += QStringLiteral("word ");
    return line.trimmed();
}

TEST(TextLineBreaks, EveryNewlineStartsALine)
{
    const std::string longText = (longLine() + u'\n' + QStringLiteral("after")).toStdString();
    const std::vector<BreakCase> cases = {
        {"value", {{"value", "one\ntwo\nthree"}}, {}, {"one", "two", "three"}},
        {"empty line", {{"value", "top\n\nbottom"}}, {}, {"top", "", "bottom"}},
        {"trailing break", {{"value", "last\n"}}, {}, {"last", ""}},
        {"no wrap", {{"value", "left\nright"}, {"nowrap", "true"}}, {}, {"left", "right"}},
        {"spans", {{"value", "Lead "}}, {"in span\nnext", " more\n", "end"},
         {"Lead in span", "next more", "end"}},
        {"value ends before a span", {{"value", "value\n"}}, {"span"}, {"value", "span"}},
        {"line limit", {{"value", "one\ntwo\nthree"}, {"maxlines", "2"}}, {}, {"one", "two"}},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui({600, 300});
        std::vector<ordered_json> controls;
        std::vector<std::string> children;
        for (size_t i = 0; i < c.spans.size(); ++i) {
            const std::string id = "s" + std::to_string(i);
            children.push_back(id);
            controls.push_back(control(id, "textspan", "t", {{"text", c.spans[i]}}));
        }
        controls.insert(controls.begin(), control("t", "text", "v", c.attrs, children));
        ui.loadView(controls);
        TextBox* box = textBoxOf(ui, "t");
        ASSERT_TRUE(box);
        EXPECT_EQ(linesOf(*box), c.lines);
    }

    // A long text is wrapped its own way; a break in it still ends its line.
    UiFixture ui({400, 800});
    ui.loadView({control("col", "column", "v", {{"width", "380"}}, {"t"}),
                 control("t", "text", "col", {{"value", longText}})});
    TextBox* box = textBoxOf(ui, "t");
    ASSERT_TRUE(box);
    const std::vector<std::string> lines = linesOf(*box);
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines.back(), "after");
    EXPECT_TRUE(QString::fromStdString(lines[lines.size() - 2]).trimmed().endsWith("word"));
}

TEST(TextLineBreaks, LinesTakeTheirOwnWidthAndHeightAndKeepTheBreakInTheText)
{
    UiFixture ui({600, 300});
    ui.loadView({control("col", "column", "v", {}, {"one", "two", "cut"}),
                 control("one", "text", "col", {{"value", "a somewhat longer line"}}),
                 control("two", "text", "col", {{"value", "a somewhat longer line\nshort"}}),
                 control("cut", "text", "col",
                         {{"value", "first\nsecond"}, {"maxlines", "1"}, {"overflow", "ellipsis"}})});
    const QRectF one = ui.rectOf("one");
    const QRectF two = ui.rectOf("two");
    // The block is as wide as its longest line, not as the whole text on one line.
    EXPECT_EQ(two.width(), one.width());
    EXPECT_GT(two.height(), 1.8 * one.height());

    TextBox* cut = textBoxOf(ui, "cut");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->lineCount(), 1);
    EXPECT_TRUE(cut->isEllipsized());
    EXPECT_EQ(cut->displayedText(), QStringLiteral("first") + QChar(0x2026));

    TextBox* box = textBoxOf(ui, "two");
    box->select(0, int(box->fullText().size()), QStringLiteral("keyboard"));
    EXPECT_EQ(box->selectedText(), "a somewhat longer line\nshort");
}

} // namespace
} // namespace zarn
