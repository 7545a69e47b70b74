// How text paints: a span's shadow lies under that span alone, sharp or blurred by its radius;
// "fade" fades an overflowing line out at its end or the last line at its bottom; an unknown
// family falls back to the client's own font.
#include <gtest/gtest.h>

#include <algorithm>

#include <QtGui/QFontInfo>

#include "ui/controls/text/app_fonts.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/text/text_control.h"
#include "ui/controls/text/text_format.h"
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

// How red a pixel is over the white page: 0 for none, 255 for pure red.
int redness(QColor c)
{
    return std::max(0, std::min(c.red() - c.green(), c.red() - c.blue()));
}

// The reddest pixel of `image` in `rect` (window coordinates).
int reddest(const QImage& image, QRectF rect)
{
    int best = 0;
    const QRect r = rect.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            best = std::max(best, redness(image.pixelColor(x, y)));
    return best;
}

TEST(TextPaint, ASpansShadowLiesUnderThatSpanOnlyWithItsBlur)
{
    struct Case {
        const char* what;
        int blur;
        bool pure; // the reddest pixel is the shadow colour itself
    };
    const std::vector<Case> cases = {{"sharp", 0, true}, {"blurred", 6, false}};
    for (const Case& c : cases) {
        UiFixture ui({400, 200});
        const ordered_json shadow = {{"color", "#ff0000"}, {"offset", {0, 40}},
                                     {"blur_radius", c.blur}};
        ui.loadView({control("t", "text", "v", {{"value", ""}, {"color", "#000000"}}, {"a", "b"}),
                     control("a", "textspan", "t",
                             {{"text", "MMMM"},
                              {"style", ordered_json{{"size", 30}, {"shadow", shadow}}.dump()}}),
                     control("b", "textspan", "t",
                             {{"text", "MMMM"}, {"style", R"({"size": 30})"}})});
        TextBox* text = textBoxOf(ui, "t");
        ASSERT_TRUE(text) << c.what;
        const QPointF origin = ui.rectOf("t").topLeft();
        const QRectF first = text->cursorRect(0).united(text->cursorRect(4));
        const QRectF second = text->cursorRect(4).united(text->cursorRect(8));
        const double lineHeight = text->cursorRect(0).height();
        // Below the line by the shadow's offset.
        const QRectF underFirst(origin.x() + first.left(), origin.y() + 40, first.width(),
                                lineHeight);
        const QRectF underSecond(origin.x() + second.left() + 4, origin.y() + 40,
                                 second.width() - 4, lineHeight);
        const QImage shot = ui.screenshot(QString("text_span_shadow_") + c.what);
        const int red = reddest(shot, underFirst);
        EXPECT_GT(red, 60) << c.what;
        if (c.pure)
            EXPECT_GE(red, 250) << c.what;
        else
            EXPECT_LT(red, 250) << c.what;
        EXPECT_LT(reddest(shot, underSecond), 40) << c.what;
    }
}

TEST(TextPaint, FadeFadesTheOverflowingEdge)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        TextBox::Fade fade;
    };
    const std::string text = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    const std::vector<Case> cases = {
        {"too wide", {{"nowrap", "true"}, {"overflow", "fade"}}, TextBox::Fade::lineEnd},
        {"too many lines", {{"maxlines", "1"}, {"overflow", "fade"}}, TextBox::Fade::bottom},
        {"fits", {{"overflow", "fade"}, {"value", "W"}}, TextBox::Fade::none},
        {"clipped", {{"nowrap", "true"}, {"overflow", "clip"}}, TextBox::Fade::none},
    };
    for (const Case& c : cases) {
        UiFixture ui({400, 200});
        ordered_json attrs = {{"value", text}, {"size", "20"}, {"color", "#000000"}};
        attrs.update(c.attrs);
        ui.loadView({control("box", "container", "v", {{"width", "150"}}, {"t"}),
                     [&] {
                         ordered_json t = control("t", "text", "box", attrs);
                         t["n"] = "content";
                         return t;
                     }()});
        TextBox* box = textBoxOf(ui, "t");
        ASSERT_TRUE(box) << c.what;
        EXPECT_EQ(box->fade(), c.fade) << c.what;
        if (c.fade == TextBox::Fade::none)
            continue;
        const QImage shot = ui.screenshot(QString("text_fade_") + c.what);
        const QRectF r = ui.rectOf("t");
        // Ink at the start of the first line, and next to none at the faded edge.
        const auto darkest = [&](QRectF area) {
            int best = 0;
            const QRect a = area.toAlignedRect().intersected(shot.rect());
            for (int y = a.top(); y <= a.bottom(); ++y)
                for (int x = a.left(); x <= a.right(); ++x)
                    best = std::max(best, 255 - qGray(shot.pixel(x, y)));
            return best;
        };
        EXPECT_GT(darkest(QRectF(r.left(), r.top() + r.height() / 4, 30, 2)), 200) << c.what;
        if (c.fade == TextBox::Fade::lineEnd) {
            EXPECT_LT(darkest(QRectF(r.right() - 2, r.top(), 2, r.height())), 60) << c.what;
        } else {
            // The glyphs' feet, on the baseline, are half faded.
            const double baseline = r.top() + box->baseline().value_or(r.height());
            EXPECT_LT(darkest(QRectF(r.left(), baseline - 2, r.width(), 1)), 180) << c.what;
        }
    }
}

TEST(TextPaint, AnUnknownFamilyFallsBackToRoboto)
{
    UiFixture ui;
    ensureAppFonts();
    for (const char* family : {"NoSuchFamily", "", "Roboto"}) {
        TextStyle style;
        style.fontFamily = family;
        EXPECT_EQ(QFontInfo(textFont(style, 1.0)).family(), defaultFontFamily()) << family;
    }
}

// The glyphs take the style's foreground paint instead of its colour: a fill in its colour, a
// gradient across the text's own coordinates, a stroke that outlines them and leaves them empty.
TEST(TextPaint, TheForegroundPaintDrawsTheGlyphs)
{
    struct Ink {
        int left = 0, right = 0; // reddest pixel in the left and right halves of the text
        int blueRight = 0;       // bluest pixel in the right half
        int inked = 0;           // pixels darker than the page
    };
    const auto inkOf = [](const char* paint) {
        UiFixture ui({400, 120});
        const ordered_json style = {{"size", 48}, {"weight", "bold"}, {"color", "#00ff00"},
                                    {"foreground", ordered_json::parse(paint)}};
        ui.loadView({control("t", "text", "v", {{"value", "MMMMM"}, {"style", style.dump()}})});
        const QImage image = ui.window->grabWindow();
        const QRectF r = ui.rectOf("t");
        Ink ink;
        for (int y = int(r.top()); y < int(r.bottom()); ++y)
            for (int x = int(r.left()); x < int(r.right()); ++x) {
                const QColor c = image.pixelColor(x, y);
                const bool right = x > r.center().x();
                (right ? ink.right : ink.left) = std::max(right ? ink.right : ink.left, redness(c));
                if (right)
                    ink.blueRight = std::max(ink.blueRight,
                                             std::max(0, std::min(c.blue() - c.red(), c.blue() - c.green())));
                ink.inked += qGray(c.rgb()) < 200;
            }
        return ink;
    };
    const Ink fill = inkOf(R"({"color": "#ff0000"})");
    EXPECT_GT(fill.left, 200);
    EXPECT_GT(fill.right, 200);
    const Ink gradient = inkOf(R"({"gradient": {"type": "linear", "begin": [0, 0],
                                  "end": [200, 0], "colors": ["#ff0000", "#0000ff"]}})");
    EXPECT_GT(gradient.left, 150);
    EXPECT_LT(gradient.right, 60);
    EXPECT_GT(gradient.blueRight, 150);
    const Ink stroke = inkOf(R"({"color": "#ff0000", "style": "stroke", "stroke_width": 1})");
    EXPECT_GT(stroke.left, 100);
    EXPECT_LT(stroke.inked, fill.inked * 2 / 3) << "outlined glyphs are empty inside";
    EXPECT_GT(stroke.inked, fill.inked / 10);
}

} // namespace
} // namespace zarn
