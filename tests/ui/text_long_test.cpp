// Long texts: a text box wraps long words exactly where the text engine's own word-or-anywhere
// wrapping does, and a text of ten million characters without a single place to break lays out,
// wraps, ellipsizes and follows a resize of its window.
#include <gtest/gtest.h>

#include <QtGui/QTextLayout>

#include "ui/controls/layout/flex_control_base.h"
#include "ui/controls/layout/scrollable_control.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/text/text_control.h"
#include "ui/controls/text/text_format.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;
using testing::control;

// The line starts of `text` in `style` wrapped at `width` by the text engine alone, each "\n"
// given to it as the line separator it breaks at.
std::vector<int> engineLineStarts(const QString& text, const TextStyle& style, qreal width)
{
    const QTextCharFormat format = textCharFormat(style, 1.0, Qt::black);
    QTextLayout layout(QString(text).replace(u'\n', QChar::LineSeparator), format.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    layout.setFormats({{0, int(text.size()), format}});
    layout.beginLayout();
    std::vector<int> starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts.push_back(line.textStart());
    }
    layout.endLayout();
    return starts;
}

std::vector<int> boxLineStarts(const TextBox& box)
{
    std::vector<int> starts;
    for (int i = 0; i < box.lineCount(); ++i)
        starts.push_back(box.lineTextStart(i));
    return starts;
}

QString repeated(int count, const std::function<QString(int)>& piece)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += piece(i);
    return out;
}

TEST(LongText, WrapsWhereTheTextEngineWrapsWordsOrAnywhere)
{
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"one word", QString(6000, QChar('a'))},
        {"words around long words",
         "hello world " + QString(3000, QChar('b')) + " and more words " + QString(2000, 'c') +
             " end"},
        {"short words", repeated(900, [](int i) { return QString("w%1 ").arg(i * 7919 % 1000); })},
        {"ideographs", repeated(3000, [](int i) { return QString(QChar(0x4e00 + i % 500)); })},
        {"hyphens, no-break and tab spaces",
         repeated(120, [](int i) {
             return QString(i % 37 + 1, 'x') + (i % 3 ? " " : "-") + QChar(0x00a0) +
                    QString(i % 90, 'y') + "\t";
         })},
        {"addresses",
         repeated(200, [](int i) { return "https://example.com/a/b?x=" + QString::number(i) + "&"; })},
        {"right-to-left words",
         repeated(300, [](int i) { return QString::fromUtf8("مرحبا بالعالم ") + QString(i % 50, 'q'); })},
        {"line feeds", repeated(400, [](int i) { return QString(i % 80, 'z') + (i % 5 ? " " : "\n"); })},
    };
    const TextStyle style{.fontSize = 14.0};
    for (const Case& c : cases) {
        for (const qreal width : {0.5, 7.0, 37.0, 120.0, 250.0, 400.0}) {
            SCOPED_TRACE(std::string(c.name) + " at width " + std::to_string(width));
            ASSERT_GE(c.text.size(), 1024); // the long-text path
            TextBox box;
            box.setText(c.text, style, TextParagraph{}, Qt::black);
            box.layout(layout::BoxConstraints::loose({width, 1e9}));
            EXPECT_EQ(boxLineStarts(box), engineLineStarts(c.text, style, width));
        }
    }
}

TEST(LongText, TenMillionCharactersWithoutABreakLayOutAndFollowAResize)
{
    // Beside each long text, a short one of the same letters that the text engine wraps and cuts
    // on its own: the long one must break and cut where the short one does.
    UiFixture ui({400, 300});
    const std::string text(10'000'000, 'a');
    ui.loadView({control("col", "column", "v", {}, {"wrapped", "shortWrapped", "line", "shortLine"}),
                 control("wrapped", "text", "col", {{"value", text}}),
                 control("shortWrapped", "text", "col", {{"value", std::string(1000, 'a')}}),
                 control("line", "text", "col",
                         {{"value", text}, {"nowrap", "true"}, {"overflow", "ellipsis"}}),
                 control("shortLine", "text", "col",
                         {{"value", std::string(300, 'a')}, {"nowrap", "true"}, {"overflow", "ellipsis"}})});
    auto textBox = [&](const std::string& id) {
        auto* element = dynamic_cast<TextControl*>(ui.host(id)->element());
        return element ? element->textBox() : nullptr;
    };
    TextBox* wrapped = textBox("wrapped");
    TextBox* shortWrapped = textBox("shortWrapped");
    TextBox* line = textBox("line");
    TextBox* shortLine = textBox("shortLine");
    ASSERT_TRUE(wrapped && shortWrapped && line && shortLine);

    for (const int width : {400, 250}) {
        SCOPED_TRACE(width);
        ui.window->resize(width, 300);
        ui.main->setSize(QSizeF(width, 300));
        ui.settle();
        ASSERT_GT(shortWrapped->lineCount(), 2);
        const int perLine = shortWrapped->lineTextStart(1);
        for (int i = 0; i + 1 < shortWrapped->lineCount(); ++i)
            EXPECT_EQ(wrapped->lineTextStart(i), shortWrapped->lineTextStart(i)) << i;
        EXPECT_EQ(wrapped->lineCount(), (10'000'000 + perLine - 1) / perLine);
        EXPECT_EQ(ui.rectOf("wrapped").width(), ui.rectOf("shortWrapped").width());

        EXPECT_EQ(line->lineCount(), 1);
        ASSERT_TRUE(shortLine->isEllipsized());
        EXPECT_TRUE(line->isEllipsized());
        EXPECT_EQ(line->displayedText(), shortLine->displayedText());
    }
}

// How many pixels of `image` inside `area` are darker than mid grey: glyphs on the light page.
int darkPixels(const QImage& image, QRect area)
{
    int dark = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

TEST(LongText, TenMillionCharactersScrolledShowTheLinesInView)
{
    // A text of many lines builds the glyphs of the lines near the view only: wherever it is
    // scrolled to, and after the window grows, the view shows lines, not an empty page.
    UiFixture ui({400, 300});
    ui.loadView({control("col", "column", "v", {{"scroll", "auto"}, {"expand", "1"}}, {"long"}),
                 control("long", "text", "col", {{"value", std::string(10'000'000, 'a')}})});
    auto* element = dynamic_cast<FlexControlBase*>(ui.host("col")->element());
    ASSERT_TRUE(element && element->scrollable().scrollView());
    ScrollViewBox* view = element->scrollable().scrollView();
    ASSERT_GT(view->maxScrollExtent(), 1e6);
    const QRect shown(0, 0, 380, 300);
    for (const double share : {0.0, 0.5, 0.25, 1.0}) {
        SCOPED_TRACE(share);
        view->setScrollOffset(view->maxScrollExtent() * share);
        const QImage image = ui.screenshot("text_long_scrolled");
        EXPECT_GT(darkPixels(image, shown), 1000);
        // The bottom of the view too: lines are built beyond the top of what shows.
        EXPECT_GT(darkPixels(image, QRect(0, 250, 380, 50)), 100);
    }
    ui.window->resize(400, 700);
    ui.main->setSize(QSizeF(400, 700));
    view->setScrollOffset(view->maxScrollExtent() / 3);
    const QImage taller = ui.screenshot("text_long_scrolled_taller");
    EXPECT_GT(darkPixels(taller, QRect(0, 600, 380, 90)), 100);
}

} // namespace
} // namespace zarn
