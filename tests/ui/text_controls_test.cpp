// Texts, icons, dividers, cards, safe areas and responsive rows in a real window: wrapping,
// ellipsis at the exact overflow point, theme styles and overrides, span events and cursors,
// selection events, baselines beside icons, breakpoints by page width, and the error elements.
#include <gtest/gtest.h>

#include <QtGui/QDesktopServices>

#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetricsF>

#include "core/actions.h"
#include "ui/wrappers/error_control.h"
#include "ui/controls/layout/card_control.h"
#include "ui/controls/layout/container_box.h"
#include "ui/controls/layout/divider_control.h"
#include "ui/controls/layout/responsive_row_control.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/icon_control.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/text/text_control.h"
#include "ui/controls/text/text_format.h"
#include "ui/controls/text/user_fonts.h"
#include "ui_fixture.h"

namespace zarn {

// Takes the links the client hands the desktop, for two schemes.
class SpanLinkCatcher : public QObject {
    Q_OBJECT
public:
    // Kept in the order of arrival.
    std::vector<QUrl> opened;
    // Qt's URL handlers count for the whole process: while this object lives, links of both
    // schemes come here and not to the desktop. Catching "javascript" too means that such a link,
    // if opened, would be recorded and not vanish unnoticed.
    SpanLinkCatcher()
    {
        for (const char* scheme : {"https", "javascript"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Hands both schemes back to the desktop, so the list must match the one in the constructor.
    ~SpanLinkCatcher() override
    {
        for (const char* scheme : {"https", "javascript"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
public slots:
    // Qt calls this by the name given at registration, so it must remain a slot that takes one
    // QUrl, in a class with Q_OBJECT. Renaming it alone would still compile but catch nothing.
    void open(const QUrl& url) { opened.push_back(url); }
};

namespace {

using nlohmann::ordered_json;
using testing::UiFixture;

using testing::control;

// The same, filling its parent's "content" slot.
ordered_json content(const std::string& id, const std::string& type, const std::string& parent,
                     ordered_json attrs = ordered_json::object(),
                     std::vector<std::string> children = {})
{
    ordered_json out = control(id, type, parent, std::move(attrs), std::move(children));
    // "n" names the slot of the parent that the record fills; without it the record would be an
    // ordinary child.
    out["n"] = "content";
    return out;
}

// The id must have a host, as this is not checked. Null means that another element, such as an
// error, stands in the text's place.
TextBox* textBoxOf(UiFixture& ui, const std::string& id)
{
    auto* element = dynamic_cast<TextControl*>(ui.host(id)->element());
    return element ? element->textBox() : nullptr;
}

// The same terms as for texts: the host must exist, and null means that the element is not an
// icon.
IconBox* iconBoxOf(UiFixture& ui, const std::string& id)
{
    auto* element = dynamic_cast<IconControl*>(ui.host(id)->element());
    return element ? element->iconBox() : nullptr;
}

// Long enough to need more than two lines at a width of 160, which the wrapping and two-line cases
// depend on.
const char* kLong = "The quick brown fox jumps over the lazy dog and keeps running far away";

TEST(TextControls, WrapsLimitsLinesAndEllipsizesAtTheOverflowPoint)
{
    UiFixture ui({400, 400});
    // The four texts share one value and one width and differ only in their limits. "clip" sets no
    // overflow, so its cut must come without an ellipsis.
    ui.loadView({control("col", "column", "v", {{"width", "160"}}, {"wrap", "nowrap", "two", "clip"}),
                 control("wrap", "text", "col", {{"value", kLong}}),
                 control("nowrap", "text", "col",
                         {{"value", kLong}, {"nowrap", "true"}, {"overflow", "ellipsis"}}),
                 control("two", "text", "col",
                         {{"value", kLong}, {"maxlines", "2"}, {"overflow", "ellipsis"}}),
                 control("clip", "text", "col", {{"value", kLong}, {"maxlines", "2"}})});

    TextBox* wrap = textBoxOf(ui, "wrap");
    ASSERT_TRUE(wrap);
    EXPECT_GT(wrap->lineCount(), 2);
    EXPECT_EQ(ui.rectOf("wrap").width(), 160);
    EXPECT_FALSE(wrap->isEllipsized());

    // Without wrapping, the column's width is what limits the single line and forces the ellipsis.
    TextBox* nowrap = textBoxOf(ui, "nowrap");
    EXPECT_EQ(nowrap->lineCount(), 1);
    ASSERT_TRUE(nowrap->isEllipsized());
    const QString shown = nowrap->displayedText();
    ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
    // The cut is exact: the shown prefix with the ellipsis fits, one more character does not.
    const QString prefix = shown.chopped(1);
    // Measured independently of the text box, so this font must equal the one used for a text
    // without a style: 14 pixels. If that default changes, the two bounds below no longer describe
    // the cut.
    const QFontMetricsF metrics(textFont(TextStyle{.fontSize = 14.0}));
    const QString full = QString::fromUtf8(kLong);
    // The cut must take characters from the end; the next two checks add one character back from
    // this same string.
    ASSERT_TRUE(full.startsWith(prefix));
    // Half a pixel of slack on either side of the 160 limit leaves room for rounding between these
    // metrics and the layout.
    EXPECT_LE(metrics.horizontalAdvance(prefix + QChar(0x2026)), 160.5);
    EXPECT_GT(metrics.horizontalAdvance(full.left(prefix.size() + 1) + QChar(0x2026)), 159.5);
    EXPECT_LE(ui.rectOf("nowrap").width(), 160);

    TextBox* two = textBoxOf(ui, "two");
    EXPECT_EQ(two->lineCount(), 2);
    // The box knows that there was more text than its two lines show, apart from how the cut is
    // drawn.
    EXPECT_TRUE(two->exceedsMaxLines());
    EXPECT_TRUE(two->displayedText().endsWith(QChar(0x2026)));
    TextBox* clip = textBoxOf(ui, "clip");
    EXPECT_EQ(clip->lineCount(), 2);
    EXPECT_FALSE(clip->isEllipsized());
    // The body-medium role: 20 pixel lines.
    EXPECT_NEAR(ui.rectOf("clip").height(), 40, 0.5);
}

TEST(TextControls, ThemeStylesJsonStylesAndOverrides)
{
    UiFixture ui({600, 400});
    // "style" accepts either a role name or a JSON object, and "theme_style" can supply the role
    // beneath a JSON style. Separate attributes such as "size" win over both. For "json" the
    // expected height is 30 * 20 / 14 = 42.9, rounded up to 43.
    ui.loadView({control("col", "column", "v", {}, {"role", "json", "both", "bad", "over"}),
                 control("role", "text", "col", {{"value", "Headline"}, {"style", "headlineSmall"}}),
                 control("json", "text", "col",
                         {{"value", "Json"}, {"style", R"({"size": 30, "weight": "bold"})"}}),
                 control("both", "text", "col",
                         {{"value", "Both"},
                          {"theme_style", "titleLarge"},
                          {"style", R"({"italic": true})"}}),
                 control("bad", "text", "col", {{"value", "Bad"}, {"style", "{broken"}}),
                 control("over", "text", "col",
                         {{"value", "Over"},
                          {"style", "bodyLarge"},
                          {"size", "40"},
                          {"weight", "w300"},
                          {"italic", "true"},
                          {"color", "#ff0000"}})});
    // Headline small: 24 pixel type on 32 pixel lines.
    EXPECT_NEAR(ui.rectOf("role").height(), 32, 0.5);
    // The JSON style keeps the ambient body style's line height (20 on 14) at its own size.
    EXPECT_NEAR(ui.rectOf("json").height(), std::ceil(30 * 20 / 14.0), 0.5);
    // Title large (22 on 28) keeps its size with the JSON style's italic on top.
    EXPECT_NEAR(ui.rectOf("both").height(), 28, 0.5);
    // A style that does not decode is ignored: the text shows in the ambient style.
    ASSERT_TRUE(textBoxOf(ui, "bad"));
    EXPECT_NEAR(ui.rectOf("bad").height(), 20, 0.5);
    // Body large's 1.5 line height on the 40 pixel override.
    EXPECT_NEAR(ui.rectOf("over").height(), 60, 0.5);
}

TEST(TextControls, SpansSendTheirEventsAndShowTheHandCursor)
{
    UiFixture ui({600, 200});
    // The spans follow the text's own value in child order, which gives them the indices 0 for
    // "click" to 3 for "off". The leading blanks belong to the spans and separate the words in the
    // full text.
    ui.loadView({control("t", "text", "v", {{"value", "Go: "}}, {"click", "link", "hover", "off"}),
                 control("click", "textspan", "t", {{"text", "CLICKME"}, {"onclick", "true"}}),
                 control("link", "textspan", "t", {{"text", " LINKLINK"}, {"url", "about:blank"}}),
                 control("hover", "textspan", "t",
                         {{"text", " HOVERHOVER"}, {"onenter", "true"}, {"onexit", "true"}}),
                 control("off", "textspan", "t",
                         {{"text", " OFFOFF"}, {"onclick", "true"}, {"disabled", "true"}})});
    TextBox* box = textBoxOf(ui, "t");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->fullText(), "Go: CLICKME LINKLINK HOVERHOVER OFFOFF");
    const auto pointAt = [&](const QString& word) {
        // Aims two characters into the word, away from the border with the neighbouring span. The
        // word must occur in the text: a miss gives -1 + 2 = 1, which points into "Go: ".
        const int offset = int(box->fullText().indexOf(word)) + 2;
        // The rectangle is the caret's, at the left edge of that character; one pixel to the right
        // lies on the character itself.
        const QRectF r = box->cursorRect(offset);
        return box->mapToScene(QPointF(r.x() + 1, r.center().y())).toPoint();
    };

    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, pointAt("CLICKME"));
    EXPECT_TRUE(ui.hasEvent("click", "click", ""));
    // A link alone opens the address and sends nothing.
    EXPECT_EQ(box->spanAt(box->mapFromScene(pointAt("LINKLINK"))), 1);
    // Compares the total count, so that a disabled span may send nothing at all, not merely no
    // click.
    const size_t before = ui.backend.events.size();
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, pointAt("OFFOFF"));
    EXPECT_EQ(ui.backend.events.size(), before);

    // The order of these moves matters: the exit event needs the pointer to be on the hover span
    // first and then to leave it for the next one.
    QTest::mouseMove(ui.window.get(), pointAt("CLICKME"));
    EXPECT_EQ(box->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(ui.window.get(), pointAt("HOVERHOVER"));
    EXPECT_TRUE(ui.hasEvent("hover", "enter", ""));
    // Listening for enter and exit does not make a span clickable, so the hand must go away again.
    EXPECT_NE(box->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(ui.window.get(), pointAt("OFFOFF"));
    EXPECT_TRUE(ui.hasEvent("hover", "exit", ""));
    // The last span has a click handler but is disabled, and that takes the hand cursor from it as
    // well.
    EXPECT_NE(box->cursor().shape(), Qt::PointingHandCursor);
}

// A span's link goes through the client's one link opener, which refuses what is not safe to
// open, as a button's does.
TEST(TextControls, SpanLinksOpenThroughTheSafeOpener)
{
    // Comes before the fixture, so the handlers are in place for the window's whole life and are
    // removed after it is gone.
    SpanLinkCatcher catcher;
    UiFixture ui({600, 200});
    // With an empty value the text starts directly with the first span.
    ui.loadView({control("t", "text", "v", {{"value", ""}}, {"web", "script"}),
                 control("web", "textspan", "t", {{"text", "WEBWEB"}, {"url", "https://example.org/a"}}),
                 control("script", "textspan", "t",
                         {{"text", " SCRIPTSCRIPT"}, {"url", "javascript:alert(1)"}})});
    TextBox* box = textBoxOf(ui, "t");
    ASSERT_TRUE(box);
    const auto pointAt = [&](const QString& word) {
        const QRectF r = box->cursorRect(int(box->fullText().indexOf(word)) + 2);
        return box->mapToScene(QPointF(r.x() + 1, r.center().y())).toPoint();
    };
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, pointAt("WEBWEB"));
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, pointAt("SCRIPTSCRIPT"));
    // Two clicks but one opened link: the "javascript" one never reached the handler that was
    // waiting for it.
    ASSERT_EQ(catcher.opened.size(), 1u);
    EXPECT_EQ(catcher.opened.front(), QUrl("https://example.org/a"));
}

TEST(TextControls, SelectableTextReportsSelectionChanges)
{
    UiFixture ui({400, 200});
    ui.loadView({control("t", "text", "v", {{"value", "Hello selectable world"}, {"selectable", "true"}})});
    TextBox* box = textBoxOf(ui, "t");
    ASSERT_TRUE(box);
    // Half a pixel right of the caret position before character 3, so that 3 is the nearest
    // offset. A height of 8 lies within the first and only line.
    const QPoint third = box->mapToScene(QPointF(box->cursorRect(3).x() + 0.5, 8)).toPoint();
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, third);
    ASSERT_TRUE(ui.hasEvent("t", "selection_change", std::nullopt));
    std::optional<ordered_json> collapsed;
    // There is no break on purpose of the result: a later match overwrites an earlier one, so the
    // last selection change is what remains.
    for (const auto& event : ui.backend.events)
        if (event.name == "selection_change" && event.data)
            collapsed = ordered_json::parse(*event.data);
    ASSERT_TRUE(collapsed);
    // A click leaves an empty selection, with start and end on the same offset.
    EXPECT_EQ((*collapsed)["start"], 3);
    EXPECT_EQ((*collapsed)["end"], 3);
    EXPECT_EQ((*collapsed)["collapsed"], true);
    EXPECT_EQ((*collapsed)["valid"], true);
    EXPECT_EQ((*collapsed)["normalized"], true);
    EXPECT_EQ((*collapsed)["text"], "Hello selectable world");
    EXPECT_EQ((*collapsed)["cause"], "tap");

    // A drag from offset 6 to 16 selects "selectable".
    const auto at = [&](int offset) {
        return box->mapToScene(QPointF(box->cursorRect(offset).x() + 0.5, 8)).toPoint();
    };
    // Press, move and release must all be sent: the move between the two is what makes this a drag
    // and not a tap. "Hello " has 6 characters and "selectable" 10, hence 6 to 16.
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, at(6));
    QTest::mouseMove(ui.window.get(), at(16));
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, at(16));
    EXPECT_EQ(box->selectedText(), "selectable");
    // Takes the newest event of any kind, so nothing else may be sent after the drag; its data
    // must be present, as it is read unchecked.
    const ordered_json last = ordered_json::parse(*ui.backend.events.back().data);
    // Base is where the drag began and extent where it ended.
    EXPECT_EQ(last["base_offset"], 6);
    EXPECT_EQ(last["extent_offset"], 16);
    EXPECT_EQ(last["collapsed"], false);
    EXPECT_EQ(last["cause"], "drag");
}

TEST(TextControls, IconsFollowNameSizeAndSitOnTheTextLine)
{
    UiFixture ui({400, 200});
    // The names are written in mixed case, "Home" and "share_ROUNDED", so the lookup has to ignore
    // case.
    ui.loadView({control("r", "row", "v", {}, {"i", "t", "unknown", "big"}),
                 control("i", "icon", "r", {{"name", "Home"}}),
                 control("t", "text", "r", {{"value", "Home"}}),
                 control("unknown", "icon", "r", {{"name", "no_such_icon"}}),
                 control("big", "icon", "r", {{"name", "share_ROUNDED"}, {"size", "40"}})});
    IconBox* icon = iconBoxOf(ui, "i");
    // Both pointers are checked at once, since the icon is read on the next line. A box without a
    // known icon returns nothing there.
    ASSERT_TRUE(icon && icon->icon());
    EXPECT_EQ(icon->icon()->font, IconFont::material);
    EXPECT_EQ(ui.rectOf("i").size(), QSizeF(24, 24));
    // Unknown names show nothing in the icon's square.
    EXPECT_FALSE(iconBoxOf(ui, "unknown")->icon());
    // The default size holds for an unknown name too, so a wrong name does not shift its
    // neighbours.
    EXPECT_EQ(ui.rectOf("unknown").size(), QSizeF(24, 24));
    // The suffix of the name picks the font: "rounded" leads to the rounded one, while "Home"
    // without a suffix stays with the plain one.
    EXPECT_EQ(iconBoxOf(ui, "big")->icon()->font, IconFont::materialRounded);
    EXPECT_EQ(ui.rectOf("big").size(), QSizeF(40, 40));
    // Side by side in a row the icon and the text share their middle line.
    EXPECT_NEAR(ui.rectOf("i").center().y(), ui.rectOf("t").center().y(), 0.5);

    // Aligned by baseline, the text's baseline meets the icon glyph's.
    ui.updateProps(ordered_json::array({{{"i", "r"}, {"verticalalignment", "baseline"}}}));
    // `baseline()` counts from the item's own top, so the top is added to compare the two in the
    // window. The positions are read after the update because the new alignment moves the items.
    const qreal iconBaseline = ui.rectOf("i").top() + *icon->baseline();
    const qreal textBaseline = ui.rectOf("t").top() + *textBoxOf(ui, "t")->baseline();
    EXPECT_NEAR(iconBaseline, textBaseline, 0.5);
}

TEST(TextControls, ResponsiveRowFollowsThePageWidth)
{
    struct Case {
        double pageWidth;
        int perLine; // children on the first line
    };
    // At 500 each child takes all 12 columns, so 1 fits on a line; at 800 "md" gives it 6 and 2
    // fit; at 1300 "xl" gives it 4 and 3 fit.
    for (const Case& c : std::vector<Case>{{500, 1}, {800, 2}, {1300, 3}}) {
        UiFixture ui({800, 400});
        // The window stays 800 wide and the row 600 in all three rounds. Only the page size in the
        // store differs, so the breakpoint must come from there.
        ui.services->store().dispatch(PageSizeChangeAction{Size{c.pageWidth, 600}, std::nullopt, nullptr});
        std::vector<ordered_json> controls = {
            control("rr", "responsiverow", "v", {{"width", "600"}}, {"a", "b", "c"})};
        for (const char* id : {"a", "b", "c"})
            controls.push_back(control(id, "container", "rr",
                                       {{"height", "20"},
                                        {"bgcolor", "#808080"},
                                        {"col", R"({"xs": 12, "md": 6, "xl": 4})"}}));
        ui.loadView(controls);
        const auto top = [&](const char* id) { return ui.rectOf(id).top(); };
        // Children on one line share the same top, so comparing with "a" counts the first line.
        // "a" matches itself, which makes 1 the least possible.
        int onFirst = 0;
        for (const char* id : {"a", "b", "c"})
            onFirst += top(id) == top("a") ? 1 : 0;
        EXPECT_EQ(onFirst, c.perLine) << c.pageWidth;
        // Widths from the row's own width: n columns and the spacing between them.
        const double n = 12.0 / c.perLine;
        // Of the 600 pixels, 11 gaps of 10 leave 490, or 40.83 per column. Six columns give 245
        // plus the 5 gaps inside them, 295, and two such children with a gap between them fill
        // 600. With four columns it is 163.33 + 30 = 193.33.
        EXPECT_NEAR(ui.rectOf("a").width(), (600 - 11 * 10) / 12.0 * n + (n - 1) * 10, 0.01);
    }
}

TEST(TextControls, ResponsiveRowOfFullColumnsStaysOnOneLineUntilItOverflows)
{
    // Three children of 4 columns fill the 12 exactly; the fourth is one too many.
    for (const int count : {3, 4}) {
        UiFixture ui({600, 300});
        std::vector<std::string> ids = {"a", "b", "c", "d"};
        // Shortens the list before it is used for both the row's children and the records, so the
        // two stay in step.
        ids.resize(count);
        std::vector<ordered_json> controls = {
            control("rr", "responsiverow", "v", {{"width", "600"}}, ids)};
        for (const std::string& id : ids)
            controls.push_back(control(id, "container", "rr",
                                       {{"height", "20"}, {"bgcolor", "#808080"}, {"col", "4"}}));
        ui.loadView(controls);
        auto* row = dynamic_cast<ResponsiveRowControl*>(ui.host("rr")->element());
        ASSERT_TRUE(row);
        // Three widths of 193.33 and two gaps of 10 add up to exactly 600. A rounding error in
        // that sum must not count as overflow and send the third child to a new line.
        EXPECT_EQ(row->rowBox()->wrapped(), count == 4);
        EXPECT_EQ(ui.rectOf("c").top(), ui.rectOf("a").top());
        EXPECT_LE(ui.rectOf("c").right(), ui.rectOf("rr").right());
        // The second line begins one gap of 10 below the first, the same distance as between
        // columns.
        if (count == 4)
            EXPECT_EQ(ui.rectOf("d").top(), ui.rectOf("a").bottom() + 10);
    }
}

TEST(TextControls, ErrorElementsStandInForTheirControlAlone)
{
    UiFixture ui({600, 300});
    // Two kinds of failure beside a healthy text: a safe area without content, and a row whose
    // "columns" name a breakpoint that does not exist.
    ui.loadView({control("col", "column", "v", {}, {"safe", "rr", "ok"}),
                 control("safe", "safearea", "col"),
                 control("rr", "responsiverow", "col", {{"columns", R"({"huge": 3})"}}, {"x"}),
                 control("x", "container", "rr", {{"height", "10"}}),
                 control("ok", "text", "col", {{"value", "still here"}})});
    // Here the element itself is replaced: the host of "safe" holds an error in place of a safe
    // area.
    auto* safe = dynamic_cast<const ErrorControl*>(ui.host("safe")->element());
    ASSERT_TRUE(safe);
    EXPECT_EQ(safe->message(), "SafeArea.content must be provided and visible");
    // The row, by contrast, keeps its own element and reports the problem from its layout.
    auto* row = dynamic_cast<ResponsiveRowControl*>(ui.host("rr")->element());
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->rowBox()->layoutError().isEmpty());
    // More than the child's 10 pixels, so the row takes up room of its own for the error and does
    // not collapse around its content.
    EXPECT_GT(ui.rectOf("rr").height(), 10);
    ASSERT_TRUE(textBoxOf(ui, "ok"));
    EXPECT_GT(ui.rectOf("ok").height(), 0);
}

TEST(TextControls, DividersAndCardsTakeTheirMaterialLook)
{
    UiFixture ui({400, 400});
    // The column's fixed width of 200 and the row's fixed height of 40 are the lengths that the
    // dividers are measured against.
    ui.loadView({control("col", "column", "v", {{"width", "200"}}, {"d", "r", "e", "f", "o"}),
                 control("d", "divider", "col", {{"leadingindent", "10"}}),
                 control("r", "row", "col", {{"height", "40"}}, {"vd"}),
                 control("vd", "verticaldivider", "r", {{"thickness", "3"}, {"color", "#ff0000"}}),
                 control("e", "card", "col", {}, {"e1"}),
                 content("e1", "text", "e", {{"value", "Elevated"}}),
                 control("f", "card", "col", {{"variant", "filled"}}),
                 control("o", "card", "col", {{"variant", "OUTLINED"}})});
    // The page sets no theme, so the expected colours are those of the default light one.
    const Theme& theme = *defaultTheme(Brightness::light);

    auto* divider = dynamic_cast<DividerControl*>(ui.host("d")->element());
    ASSERT_TRUE(divider);
    EXPECT_EQ(ui.rectOf("d").size(), QSizeF(200, 16));
    EXPECT_EQ(divider->dividerBox()->lineRect(), QRectF(10, 7.5, 190, 1));
    EXPECT_EQ(divider->dividerBox()->look().color.rgba(), *theme.colorScheme.outlineVariant);
    // The thickness of 3 changes the line and not the room around it, which stays 16 wide.
    EXPECT_EQ(ui.rectOf("vd").size(), QSizeF(16, 40));

    // Returns a copy of the look, so it can be kept beside the others. The id must belong to a
    // card, as the cast is not checked.
    const auto look = [&](const char* id) {
        return dynamic_cast<CardControl*>(ui.host(id)->element())->containerBox()->look();
    };
    const ContainerLook elevated = look("e");
    EXPECT_EQ(elevated.decoration->color, theme.colorScheme.surfaceContainerLow);
    EXPECT_EQ(elevated.decoration->borderRadius, BorderRadius::circular(12));
    // Elevation shows as shadows: the card without a variant gets those of level 1, and the filled
    // one below gets none.
    EXPECT_EQ(elevated.decoration->shadows, materialElevationShadows(1, 0xFF000000));
    EXPECT_EQ(elevated.margin, QMarginsF(4, 4, 4, 4));
    const ContainerLook filled = look("f");
    EXPECT_EQ(filled.decoration->color, theme.colorScheme.surfaceContainerHighest);
    EXPECT_TRUE(filled.decoration->shadows.empty());
    const ContainerLook outlined = look("o");
    EXPECT_EQ(outlined.decoration->color, theme.colorScheme.surface);
    // The outline is part of the foreground decoration, not of the background one. Both levels are
    // checked before the border is read.
    ASSERT_TRUE(outlined.foreground && outlined.foreground->border);
    EXPECT_EQ(outlined.foreground->border->top.color, *theme.colorScheme.outlineVariant);
}

// A page of the type scale, icons in their four styles, cards and dividers.
void typeScalePage(const char* mode)
{
    // The order must match the table of line heights at the end of this function, which is read by
    // the same index.
    const std::vector<std::string> roles = {
        "displayLarge", "displayMedium", "displaySmall", "headlineLarge", "headlineMedium",
        "headlineSmall", "titleLarge",   "titleMedium",  "titleSmall",    "bodyLarge",
        "bodyMedium",    "bodySmall",    "labelLarge",   "labelMedium",   "labelSmall"};
    {
        UiFixture ui({1000, 1100});
        ordered_json tree = ordered_json::object();
        std::vector<std::string> left, right;
        for (const std::string& role : roles) {
            // The role name serves as the control's id as well. Without wrapping each sample is a
            // single line, so its height equals the line height of its role.
            tree[role] = control(role, "text", "lc", {{"value", role + " Aa"}, {"style", role}, {"nowrap", "true"}});
            left.push_back(role);
        }
        std::vector<std::string> iconRow;
        for (const char* name : {"home", "home_outlined", "home_rounded", "home_sharp", "favorite",
                                 "favorite_outlined", "settings_rounded", "delete_sharp",
                                 "cupertino_share", "cupertino_left_chevron"}) {
            // Here too the name doubles as the id, so no icon may appear twice in the list or
            // share a name with another record.
            tree[name] = control(name, "icon", "icons", {{"name", name}, {"size", "32"}});
            iconRow.push_back(name);
        }
        tree["icons"] = control("icons", "row", "rc", {}, iconRow);
        tree["base"] = control("base", "row", "rc", {}, {"bi", "bt"});
        tree["bi"] = control("bi", "icon", "base", {{"name", "info"}});
        tree["bt"] = control("bt", "text", "base", {{"value", "An icon beside body text"}});
        tree["div1"] = control("div1", "divider", "rc");
        // Each card is a chain of three records, card, padded container and text, with ids built
        // from the variant. The list for the right column further down must spell the card ids in
        // the same way.
        for (const char* variant : {"elevated", "filled", "outlined"}) {
            const std::string card = std::string("card_") + variant;
            const std::string text = card + "_t";
            tree[card] = control(card, "card", "rc", {{"variant", variant}}, {card + "_pad"});
            tree[card + "_pad"] = content(card + "_pad", "container", card, {{"padding", "16"}}, {text});
            tree[text] = content(text, "text", card + "_pad",
                                 {{"value", std::string(variant) + " card with some words that wrap over two lines"}});
        }
        tree["div2"] = control("div2", "divider", "rc", {{"thickness", "2"}});
        tree["vrow"] = control("vrow", "row", "rc", {{"height", "40"}}, {"vt1", "vd", "vt2"});
        tree["vt1"] = control("vt1", "text", "vrow", {{"value", "Left"}});
        tree["vd"] = control("vd", "verticaldivider", "vrow");
        tree["vt2"] = control("vt2", "text", "vrow", {{"value", "Right"}});
        tree["ell"] = control("ell", "text", "rc", {{"value", kLong}, {"maxlines", "1"}, {"overflow", "ellipsis"}});
        tree["deco"] = control("deco", "text", "rc",
                               {{"value", "Wavy red underline, dotted line-through"},
                                {"style", R"({"decoration": 1, "decoration_style": "wavy", "decoration_color": "red"})"}},
                               {"deco2"});
        tree["deco2"] = control("deco2", "textspan", "deco",
                                {{"text", " and a dotted span"},
                                 {"style", R"({"decoration": 4, "decoration_style": "dotted", "decoration_thickness": 2, "color": "primary"})"}});
        // This is the order on the page. A record put into the tree but not listed here has no
        // place in the column.
        right = {"icons", "base", "div1", "card_elevated", "card_filled", "card_outlined", "div2", "vrow", "ell", "deco"};
        // The left column is fixed at 560 and the right one expands into what remains, so long
        // texts on the right wrap or are cut at that edge.
        tree["lc"] = control("lc", "column", "main", {{"spacing", "2"}, {"width", "560"}}, left);
        tree["rc"] = control("rc", "column", "main", {{"spacing", "12"}, {"expand", "1"}}, right);
        tree["main"] = control("main", "row", "v", {{"verticalalignment", "start"}}, {"lc", "rc"});
        // The page record is written out here because it has to carry the theme mode.
        tree["page"] = {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v"}}, {"thememode", mode}};
        tree["v"] = {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", {"main"}}, {"padding", "12"}};
        ui.send(ordered_json{{"action", "registerWebClient"},
                             {"payload", {{"session", {{"id", "s1"}, {"controls", tree}}}, {"appInactive", false}}}}
                    .dump());
        // The condition never comes true, so this simply lets 300 ms pass for the page to come to
        // rest before it is measured and captured.
        ui.waitUntil([] { return false; }, 300);
        // The type scale's line heights (design tokens): display 64/52/44, headline 40/36/32,
        // title 28/24/20, body 24/20/16, label 20/16/16.
        const std::vector<double> lineHeights = {64, 52, 44, 40, 36, 32, 28, 24, 20, 24, 20, 16, 20, 16, 16};
        for (size_t i = 0; i < roles.size(); ++i)
            EXPECT_NEAR(ui.rectOf(roles[i]).height(), lineHeights[i], 0.5) << roles[i];
        // The mode is part of the name, so the light and dark pictures do not overwrite each
        // other.
        ui.screenshot(QString("text_type_scale_icons_cards_") + mode);
    }
}

TEST(TextControls, ScreenshotOfTypeScaleIconsCardsAndDividersLight)
{
    typeScalePage("light");
}

TEST(TextControls, ScreenshotOfTypeScaleIconsCardsAndDividersDark)
{
    typeScalePage("dark");
}

} // namespace
} // namespace zarn

namespace zarn {
namespace {

TEST(TextControls, PageFontsLoadOncePerFamilyAndSource)
{
    UiFixture ui;
    const QString path = QStringLiteral(
        "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf");
    // The font must be installed at this path: a file that cannot be read throws, as the end of
    // this test shows.
    const QByteArray probe = UserFonts::fetchFontFromFile(path);
    // Qt numbers the fonts added to an application in sequence, so adding the same data before and
    // after works as a counter.
    const int before = QFontDatabase::addApplicationFontFromData(probe);
    const FontTable fonts{{"Headline Face", path.toStdString()}};
    // The same table is loaded twice, as happens when a page update repeats its fonts.
    loadPageFonts(fonts, AssetLocation{});
    loadPageFonts(fonts, AssetLocation{});
    EXPECT_TRUE(UserFonts::isRequested("Headline Face", path));
    // One font added between the probes: the second page update loaded nothing.
    const int after = QFontDatabase::addApplicationFontFromData(probe);
    // With the first probe at n, the page font takes n + 1 and the second probe n + 2. A repeated
    // load would have made it n + 3.
    EXPECT_EQ(after, before + 2);
    // The page's own name for the font leads to the family stored in the file, though the two
    // names differ.
    EXPECT_EQ(QFontInfo(QFont("Headline Face")).family(), "Roboto Condensed");

    // A missing file fails that load alone and keeps its entry.
    loadPageFonts({{"Missing", "/nonexistent/font.ttf"}}, AssetLocation{});
    EXPECT_TRUE(UserFonts::isRequested("Missing", "/nonexistent/font.ttf"));
    // Reading the file directly throws, whereas the page load above let nothing through to its
    // caller. One bad font therefore does not stop the rest of the page.
    EXPECT_THROW(UserFonts::fetchFontFromFile("/nonexistent/font.ttf"), std::runtime_error);
}

TEST(TextControls, ThePageLoadsTheFontsOfItsFontsAttribute)
{
    UiFixture ui;
    // A different file and family name than in the test before, because fonts added to the
    // application outlast a single test.
    const std::string path = "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Light.ttf";
    // Starts as null and turns into an object with the first key assigned.
    ordered_json controls;
    // The "fonts" attribute is a string that itself holds JSON, hence the inner `dump()`; a nested
    // object would be a different attribute type.
    controls["page"] = {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v"}},
                        {"fonts", ordered_json{{"Page Face", path}}.dump()}};
    controls["v"] = {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", ordered_json::array()}};
    ui.send(ordered_json{{"action", "registerWebClient"},
                         {"payload", {{"session", {{"id", "s1"}, {"controls", controls}}},
                                      {"appInactive", false}}}}
                .dump());
    ui.settle();
    EXPECT_TRUE(UserFonts::isRequested("Page Face", QString::fromStdString(path)));
    // Being requested is not enough: the name must also resolve to the loaded family, which shows
    // that the file was read and registered.
    EXPECT_EQ(QFontInfo(QFont("Page Face")).family(), "Roboto Condensed");
}

} // namespace
} // namespace zarn

#include "text_controls_test.moc"
