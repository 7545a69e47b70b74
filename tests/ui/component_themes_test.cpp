// The page theme's component themes reach the controls they are for: cards, dividers, icons,
// tooltips and badges take every value the control leaves unset from their theme, and the
// control's own attributes still win; screenshots of the themed controls in light and dark.
#include <gtest/gtest.h>

#include "ui/controls/layout/card_control.h"
#include "ui/controls/layout/container_box.h"
#include "ui/controls/layout/divider_control.h"
#include "ui/controls/layout/vertical_divider_control.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/icon_control.h"
#include "ui/wrappers/badge_box.h"
#include "ui/wrappers/tooltip_box.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::control;
using testing::UiFixture;

// Like control(), but placed in the parent's "content" slot, which is how a card or container
// finds its child.
ordered_json content(const std::string& id, const std::string& type, const std::string& parent,
                     ordered_json attrs = ordered_json::object())
{
    ordered_json out = control(id, type, parent, std::move(attrs));
    out["n"] = "content";
    return out;
}

// The theme travels as JSON text inside the page's attributes, so the object is dumped to a
// string. One component theme is set at a time, which keeps the other components on their
// defaults.
ordered_json pageTheme(const char* key, ordered_json value, const char* mode = "light")
{
    return {{"theme", ordered_json{{key, std::move(value)}}.dump()}, {"thememode", mode}};
}

// Returned by value, so the result stays valid on its own. Nothing is checked on the way: the id
// must belong to a loaded card.
ContainerLook cardLook(UiFixture& ui, const std::string& id)
{
    return dynamic_cast<CardControl*>(ui.host(id)->element())->containerBox()->look();
}

// Serves both kinds of divider by trying the horizontal control first, then the vertical one. An
// unknown id or a control of another type gives null, which callers assert on before use.
DividerBox* dividerOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    if (!host)
        return nullptr;
    if (auto* element = dynamic_cast<DividerControl*>(host->element()))
        return element->dividerBox();
    auto* element = dynamic_cast<VerticalDividerControl*>(host->element());
    return element ? element->dividerBox() : nullptr;
}

IconBox* iconOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    auto* element = host ? dynamic_cast<IconControl*>(host->element()) : nullptr;
    return element ? element->iconBox() : nullptr;
}

void hoverOver(UiFixture& ui, QPoint at)
{
    // Goes to the bottom right corner first, so that the pointer enters the target afresh even if
    // it was already there. The target must therefore not cover that corner.
    QTest::mouseMove(ui.window.get(), QPoint(ui.window->width() - 5, ui.window->height() - 5));
    QTest::mouseMove(ui.window.get(), at);
}

TEST(ComponentThemes, CardTakesItsThemeAndItsOwnAttributesWin)
{
    // The themed card sets none of these, so each value can only have come from here. The second
    // card sets four of them itself, written as strings the way control attributes arrive.
    const ordered_json theme = {{"color", "#FF00AA00"},
                                {"shadow_color", "#FF0000FF"},
                                {"elevation", 6},
                                {"shape", {{"type", "roundedRectangle"}, {"radius", 3}}},
                                {"margin", 10},
                                {"clip_behavior", "hardEdge"}};
    UiFixture ui({400, 400});
    ui.loadView({control("col", "column", "v", {}, {"themed", "own"}),
                 control("themed", "card", "col", {}, {"t1"}),
                 content("t1", "text", "themed", {{"value", "Themed"}}),
                 control("own", "card", "col",
                         {{"color", "#FFFF0000"}, {"elevation", "0"}, {"margin", "2"},
                          {"shape", R"({"type": "roundedRectangle", "radius": 20})"}})},
                pageTheme("card_theme", theme));

    const ContainerLook themed = cardLook(ui, "themed");
    EXPECT_EQ(themed.decoration->color, 0xFF00AA00u);
    // The expected shadows are built from the theme's elevation and its shadow colour together, so
    // losing either one fails the check.
    EXPECT_EQ(themed.decoration->shadows, materialElevationShadows(6, 0xFF0000FF));
    EXPECT_EQ(themed.decoration->borderRadius, BorderRadius::circular(3));
    EXPECT_EQ(themed.margin, QMarginsF(10, 10, 10, 10));
    auto* card = dynamic_cast<CardControl*>(ui.host("themed")->element());
    EXPECT_EQ(card->containerBox()->clipBehavior(), Clip::hardEdge);

    const ContainerLook own = cardLook(ui, "own");
    EXPECT_EQ(own.decoration->color, 0xFFFF0000u);
    // Elevation "0" is a value that was set, not a missing one: it must remove the shadows and not
    // fall back to the theme's 6.
    EXPECT_TRUE(own.decoration->shadows.empty());
    EXPECT_EQ(own.decoration->borderRadius, BorderRadius::circular(20));
    EXPECT_EQ(own.margin, QMarginsF(2, 2, 2, 2));
}

TEST(ComponentThemes, DividersTakeTheirThemeAndTheirOwnAttributesWin)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        QSizeF size;
        QRectF line;
        QRgb color;
    };
    // Space is the divider's full height, and the line is centred in it: (30 - 4) / 2 = 13 from
    // the top. The indents shorten the line from both ends: 200 - 10 - 20 = 170, starting at 10.
    const ordered_json theme = {{"color", "#FFFF0000"}, {"space", 30},         {"thickness", 4},
                                {"leading_indent", 10}, {"trailing_indent", 20}};
    // In the second case the line sits at (10 - 2) / 2 = 4. Its indents are "0", which must count
    // as set, so the line spans the full 200 instead of taking the theme's 10 and 20.
    const std::vector<Case> cases = {
        {"theme", ordered_json::object(), {200, 30}, {10, 13, 170, 4}, 0xFFFF0000},
        {"own values",
         {{"height", "10"}, {"thickness", "2"}, {"color", "#FF0000FF"}, {"leadingindent", "0"},
          {"trailingindent", "0"}},
         {200, 10},
         {0, 4, 200, 2},
         0xFF0000FF},
    };
    for (const Case& c : cases) {
        UiFixture ui({400, 300});
        // The column's width of 200 and the row's height of 50 fix the lengths of the two
        // dividers. The vertical one has no attributes in either case, so its expected values do
        // not change.
        ui.loadView({control("col", "column", "v", {{"width", "200"}}, {"d", "row"}),
                     control("d", "divider", "col", c.attrs),
                     control("row", "row", "col", {{"height", "50"}}, {"vd"}),
                     control("vd", "verticaldivider", "row")},
                    pageTheme("divider_theme", theme));
        DividerBox* divider = dividerOf(ui, "d");
        ASSERT_TRUE(divider) << c.what;
        EXPECT_EQ(ui.rectOf("d").size(), c.size) << c.what;
        EXPECT_EQ(divider->lineRect(), c.line) << c.what;
        EXPECT_EQ(divider->look().color.rgba(), c.color) << c.what;
        // The vertical divider follows the same theme across its width.
        EXPECT_EQ(ui.rectOf("vd").size(), QSizeF(30, 50)) << c.what;
        ASSERT_TRUE(dividerOf(ui, "vd")) << c.what;
        // The same sums turned by a quarter: the line is 13 from the left, and 50 - 10 - 20 = 20
        // long, starting 10 from the top.
        EXPECT_EQ(dividerOf(ui, "vd")->lineRect(), QRectF(13, 10, 4, 20)) << c.what;
    }
}

TEST(ComponentThemes, IconsTakeTheirThemeAndTheirOwnAttributesWin)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        qreal size;
        QColor color;
        size_t shadows;
    };
    // An opacity of 0.5 turns a full alpha of 255 into 127.5, rounded to 128. The shadows are
    // given as a single object and not a list, and must count as one shadow.
    const ordered_json theme = {
        {"color", "#FF00AA00"},
        {"size", 40},
        {"opacity", 0.5},
        {"shadows", {{"color", "#FF000000"}, {"offset", {{"x", 2}, {"y", 2}}}}}};
    // An empty shadow list is a value of its own and clears the theme's shadow. Opacity is not
    // replaced like the other values but multiplied in, so the red icon is half transparent as
    // well.
    const std::vector<Case> cases = {
        {"theme", ordered_json::object(), 40, QColor(0x00, 0xAA, 0x00, 128), 1},
        // The theme's opacity scales the icon's own colour too.
        {"own values",
         {{"size", "20"}, {"color", "#FFFF0000"}, {"shadows", "[]"}},
         20,
         QColor(0xFF, 0x00, 0x00, 128),
         0},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        // Copied because the case is constant; both cases draw the same icon, so just the themed
        // values differ.
        ordered_json attrs = c.attrs;
        attrs["name"] = "home";
        ui.loadView({control("i", "icon", "v", attrs)}, pageTheme("icon_theme", theme));
        IconBox* icon = iconOf(ui, "i");
        ASSERT_TRUE(icon) << c.what;
        EXPECT_EQ(ui.rectOf("i").size(), QSizeF(c.size, c.size)) << c.what;
        EXPECT_EQ(icon->color(), c.color) << c.what;
        EXPECT_EQ(icon->shadows().size(), c.shadows) << c.what;
    }
}

TEST(ComponentThemes, TooltipsTakeTheirThemeAndTheirOwnValuesWin)
{
    struct Case {
        const char* what;
        std::string tooltip;
        double height;
        bool above;
    };
    // The wait of 0 lets the tooltip appear as soon as the pointer rests on the target, which
    // keeps the test short.
    const ordered_json theme = {{"height", 60},
                                {"prefer_below", false},
                                {"vertical_offset", 30},
                                {"wait_duration", 0},
                                {"text_style", {{"size", 20}}}};
    const std::vector<Case> cases = {
        {"theme", R"({"message": "Themed"})", 60, true},
        {"own values",
         R"({"message": "Own", "height": 30, "prefer_below": true, "wait_duration": 0})", 30,
         false},
    };
    for (const Case& c : cases) {
        UiFixture ui({400, 300});
        // The spacer moves the target down to make room above it. The themed popup needs 30 + 60 =
        // 90 over the target's centre; without that room it could not sit where the test expects
        // it.
        ui.loadView({control("spacer", "container", "v", {{"height", "120"}}),
                     control("x", "container", "v",
                             {{"width", "100"}, {"height", "40"}, {"bgcolor", "#e0e0e0"},
                              {"tooltip", c.tooltip}})},
                    pageTheme("tooltip_theme", theme));
        // A control with a tooltip is wrapped, so the box found under its id is the wrapper and
        // not the container.
        auto* tooltip = dynamic_cast<TooltipBox*>(ui.box("x"));
        ASSERT_TRUE(tooltip) << c.what;
        hoverOver(ui, ui.centerOf("x"));
        // The popup is shown by later events, not by the move itself, so it may only be read after
        // this wait succeeds.
        ASSERT_TRUE(ui.waitUntil([&] { return tooltip->isShowing(); })) << c.what;
        QQuickItem* popup = tooltip->shownPopup();
        EXPECT_EQ(popup->height(), c.height) << c.what;
        const QRectF target = ui.rectOf("x");
        const double popupTop = popup->mapToScene(QPointF(0, 0)).y();
        // Above, the offset is measured from the target's centre to the popup's bottom edge, so
        // the top is a further popup height up. Below, only the side is checked.
        if (c.above)
            EXPECT_DOUBLE_EQ(popupTop, target.center().y() - 30 - c.height) << c.what;
        else
            EXPECT_GT(popupTop, target.center().y()) << c.what;
    }
}

TEST(ComponentThemes, BadgesTakeTheirThemeAndTheirOwnValuesWin)
{
    struct Case {
        const char* what;
        std::string badge;
        QSizeF size;
        QPointF topLeft;
    };
    const ordered_json theme = {{"bgcolor", "#FF0000FF"},
                                {"small_size", 12},
                                {"alignment", {{"x", -1}, {"y", 1}}},
                                {"offset", {{"x", 0}, {"y", -12}}}};
    // Alignment runs from -1 to 1 over the room the badge leaves free. A badge of 12 in the 100 by
    // 50 box leaves 88 by 38, so (-1, 1) is the bottom left at (0, 38). One of 8 leaves 92 by 42,
    // so (1, -1) is the top right at (92, 0). Neither badge has a label, and both expected places
    // follow from the alignment alone.
    const std::vector<Case> cases = {
        {"theme", R"({"label_visible": true})", {12, 12}, {0, 38}},
        {"own values",
         R"({"small_size": 8, "alignment": {"x": 1, "y": -1}, "offset": {"x": 0, "y": 0}})",
         {8, 8},
         {92, 0}},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ui.loadView({control("x", "container", "v",
                             {{"width", "100"}, {"height", "50"}, {"bgcolor", "#e0e0e0"},
                              {"badge", c.badge}})},
                    pageTheme("badge_theme", theme));
        auto* badge = dynamic_cast<BadgeBox*>(ui.box("x"));
        ASSERT_TRUE(badge) << c.what;
        QQuickItem* item = badge->badgeItem();
        EXPECT_EQ(item->size(), c.size) << c.what;
        EXPECT_EQ(item->position(), c.topLeft) << c.what;
        // Neither case sets a colour on the badge, so blue at its centre must come from the theme
        // in both, even where size and place are the badge's own.
        const QImage shot = ui.window->grabWindow();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        EXPECT_EQ(shot.pixelColor(centre.toPoint()), QColor(0x00, 0x00, 0xFF)) << c.what;
    }
}

// A card, a divider, icons, a badge and a shown tooltip, all from the page's component themes.
void componentThemeSheet(const char* mode)
{
    // Colours are given by role name and not as fixed values, so they follow the scheme grown from
    // the seed and change between light and dark.
    ordered_json theme = {
        {"color_scheme_seed", "teal"},
        {"card_theme",
         {{"color", "tertiaryContainer"},
          {"elevation", 3},
          {"shape", {{"type", "roundedRectangle"}, {"radius", 24}}},
          {"margin", 12}}},
        {"divider_theme", {{"color", "tertiary"}, {"thickness", 3}, {"space", 24}, {"leading_indent", 24}}},
        {"icon_theme", {{"color", "primary"}, {"size", 36}}},
        {"badge_theme", {{"bgcolor", "tertiary"}, {"text_color", "onTertiary"}, {"large_size", 20}}},
        {"tooltip_theme",
         {{"wait_duration", 0},
          {"prefer_below", true},
          {"text_style", {{"size", 14}, {"color", "onTertiary"}}},
          {"decoration", {{"color", "tertiary"}, {"border_radius", 8}}}}},
    };
    // Built ahead of the view because content() takes no children; the text id is added by hand on
    // the next line.
    ordered_json padding = content("pad", "container", "card", {{"padding", "16"}});
    padding["c"] = {"pad_t"};
    UiFixture ui({480, 360});
    ui.loadView(
        {control("col", "column", "v", {{"spacing", "8"}}, {"card", "div", "icons", "target"}),
         control("card", "card", "col", {}, {"pad"}),
         padding,
         content("pad_t", "text", "pad", {{"value", "A card from the card theme"}}),
         control("div", "divider", "col"),
         control("icons", "row", "col", {}, {"i1", "i2", "i3"}),
         control("i1", "icon", "icons", {{"name", "home"}, {"badge", "3"}}),
         control("i2", "icon", "icons", {{"name", "favorite"}}),
         control("i3", "icon", "icons", {{"name", "settings"}}),
         control("target", "container", "col",
                 {{"width", "160"}, {"height", "40"}, {"bgcolor", "surfaceContainerHighest"},
                  {"tooltip", "Theme tooltip"}})},
        {{"theme", theme.dump()}, {"thememode", mode}});
    auto* tooltip = dynamic_cast<TooltipBox*>(ui.box("target"));
    // Ends this helper only, not the calling test, which is enough because nothing follows the
    // call. Such a check needs a function that returns void.
    ASSERT_TRUE(tooltip);
    hoverOver(ui, ui.centerOf("target"));
    // A string tooltip keeps its own wait; the guard outlasts it.
    ASSERT_TRUE(ui.waitUntil([&] { return tooltip->isShowing(); }));
    // Taken only once the tooltip is up, so that it is in the picture. The mode in the name keeps
    // the light and dark sheets apart.
    ui.screenshot(QString("component_themes_") + mode);
}

TEST(ComponentThemes, ScreenshotLight)
{
    componentThemeSheet("light");
}

TEST(ComponentThemes, ScreenshotDark)
{
    componentThemeSheet("dark");
}

} // namespace
} // namespace zarn
