// The icon button: its 40-pixel round target around a 24-pixel icon, token colours in the
// selected and unselected states, the state layer per interaction, the selected icon, the filled
// looks a fill makes, its own colours, sizes and cursor, a content face, clicks and keyboard
// activation, the missing-face error, and a screenshot sheet.
#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "core/debug_log.h"
#include "decode/icons.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/buttons/icon_button_control.h"
#include "ui/controls/text/icon_box.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/paint/decorated_box_item.h"
#include "button_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace testing;

// The cast inside yields null for any element that is not an IconButtonControl, the error element
// included, so assert the pointer before reading a look through it.
ButtonBox* iconButtonOf(UiFixture& ui, const std::string& id)
{
    // Inside zarn, `testing` names zarn::testing, which hides gtest's namespace of the same name.
    // Code here that wants gtest's own helpers has to write ::testing.
    return testing::buttonOf<IconButtonControl>(ui, id);
}

TEST(ButtonIcon, SizesColoursAndStatesFollowTheTokens)
{
    const ColorScheme& s = defaultTheme(Brightness::light)->colorScheme;
    UiFixture ui({400, 200});
    // A view is a flat list of records: each names its id, type and parent, and the row lists its
    // children's ids in order. "off" differs from the other two by its disabled flag, so all three
    // states are compared in one window.
    ui.loadView({control("r", "row", "v", {}, {"plain", "sel", "off"}),
                 control("plain", "iconbutton", "r", {{"icon", "favorite_border"}}),
                 control("sel", "iconbutton", "r",
                         {{"icon", "favorite_border"}, {"selectedicon", "favorite"},
                          {"selected", "true"}}),
                 control("off", "iconbutton", "r", {{"icon", "add"}, {"disabled", "true"}})});
    ButtonBox* plain = iconButtonOf(ui, "plain");
    ButtonBox* sel = iconButtonOf(ui, "sel");
    ButtonBox* off = iconButtonOf(ui, "off");
    ASSERT_TRUE(plain && sel && off);
    EXPECT_EQ(ui.rectOf("plain").size(), QSizeF(40, 40));
    EXPECT_EQ(plain->iconBox()->iconSize(), 24);
    EXPECT_EQ(plain->look().content, *s.onSurfaceVariant);
    EXPECT_EQ(sel->look().content, *s.primary);
    // The selected button carries both icons, and the selected flag decides which one the icon box
    // holds.
    EXPECT_EQ(sel->iconBox()->icon(), parseIcon("favorite"));
    EXPECT_EQ(off->look().content, look::withOpacity(*s.onSurface, 0.38));

    // The pointer is first parked in the empty corner, so the next move is a real entry into the
    // button and raises the hover state.
    QTest::mouseMove(ui.window.get(), QPoint(390, 190));
    QTest::mouseMove(ui.window.get(), ui.centerOf("plain"));
    ui.settle();
    // The hover layer is the button's own content colour at 8 percent, not a fixed grey.
    EXPECT_EQ(plain->look().stateLayer, look::withOpacity(*s.onSurfaceVariant, 0.08));
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("plain"));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("plain", "click", std::nullopt));
    // Events are looked up by control id, so the click already recorded for "plain" cannot hide
    // one wrongly sent by "off".
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("off"));
    ui.settle();
    EXPECT_FALSE(ui.hasEvent("off", "click", std::nullopt));

    // Keyboard: focus with a token, activate with Space.
    ui.updateProps(ordered_json::array({{{"i", "sel"}, {"focus", "x"}}}));
    // A focus token counts as keyboard focus, hence the ring. A plain mouse click would give focus
    // without it.
    EXPECT_TRUE(sel->hasActiveFocus());
    EXPECT_TRUE(sel->look().focusRing.has_value());
    // The key goes to the window, not to the button. A click recorded for "sel" therefore also
    // proves that the token put the focus there.
    QTest::keyClick(ui.window.get(), Qt::Key_Space);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("sel", "click", std::nullopt));

    // Unselecting brings back the plain icon and colour.
    ui.updateProps(ordered_json::array({{{"i", "sel"}, {"selected", "false"}}}));
    // The selectedicon attribute is still set at this point; only the flag changed. The box must
    // fall back to "icon" without a new view being loaded.
    EXPECT_EQ(sel->iconBox()->icon(), parseIcon("favorite_border"));
    EXPECT_EQ(sel->look().content, *s.onSurfaceVariant);
}

TEST(ButtonIcon, WithoutIconOrContentShowsTheError)
{
    UiFixture ui({200, 100});
    // No icon and no child is given, so the element that would own a ButtonBox is replaced by the
    // error one, whose message is the first part of shownError.
    ui.loadView({control("x", "iconbutton", "v")});
    EXPECT_EQ(ui.shownError("x").first,
              "IconButton must have either icon or a visible content specified.");
}

// A fill of the primary colour or of the secondary container makes the filled or tonal look: the
// icon and its state layer take the on-colour of the fill, as the filled icon button tokens say.
TEST(ButtonIcon, AFillMakesTheFilledLooksWithTheirOnColours)
{
    const ColorScheme& s = lightScheme();
    // `icon` is the expected colour of the icon and, at 8 percent, of the hover layer. `container`
    // must hold a value in each case, because the pixel check below dereferences it.
    struct Case {
        const char* id;
        ordered_json attrs;
        std::optional<Color> container;
        Color icon;
    };
    // The fill alone picks the content colour unless something more specific is given: primary
    // brings onPrimary, the secondary container brings its own on-colour, and plain red brings
    // none and leaves onSurfaceVariant. The same fill may come from "bgcolor" or from "style", as
    // "filled" and "styled" show.
    const Case cases[] = {
        {"filled", {{"bgcolor", "primary"}}, s.primary, *s.onPrimary},
        {"styled", {{"style", R"({"bgcolor": "primary"})"}}, s.primary, *s.onPrimary},
        {"tonal", {{"bgcolor", "secondarycontainer"}}, s.secondaryContainer,
         *s.onSecondaryContainer},
        // Any other fill keeps the standard content colour.
        {"red", {{"bgcolor", "#ff0000"}}, 0xFFFF0000, *s.onSurfaceVariant},
        // A style's foreground leads the icon and its state layer.
        {"fg", {{"style", R"({"bgcolor": "tertiary", "color": "ontertiary"})"}}, s.tertiary,
         *s.onTertiary},
        // An own icon colour leads the state layer too.
        {"own", {{"bgcolor", "primary"}, {"iconcolor", "#00ff00"}}, s.primary, 0xFF00FF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each case gets its own window, so hover, focus and the disabled flag from one case
        // cannot leak into the next.
        UiFixture ui({200, 100});
        ordered_json attrs = c.attrs;
        attrs["icon"] = "add";
        ui.loadView({control(c.id, "iconbutton", "v", attrs)});
        ButtonBox* b = iconButtonOf(ui, c.id);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->look().container, c.container);
        // Half of the 40-pixel side is 20, so a radius of 20 or more rounds the square into a full
        // circle.
        EXPECT_EQ(b->look().radius >= 20, true);
        EXPECT_EQ(b->look().content, c.icon);
        hover(ui, ui.centerOf(c.id));
        EXPECT_EQ(b->look().stateLayer, look::withOpacity(c.icon, 0.08));
        // The circle is drawn: the pixel beside the icon is the fill under the state layer.
        const QRectF r = ui.rectOf(c.id);
        // The 24-pixel icon is centred in 40 pixels and starts 8 in from the left. A point 5 in,
        // at mid-height, is inside the circle and clear of the icon.
        const QColor drawn = pixelAt(ui, QPoint(int(r.left() + 5), int(r.center().y())));
        const QColor fill = QColor::fromRgba(*c.container);
        // An 8 percent layer can move a channel by at most about 20 (0.08 * 255 = 20.4), so 24
        // accepts the tinted fill with a little room for rounding. A button drawn without its fill
        // would miss by far more for a strong colour such as red.
        EXPECT_LE(std::abs(drawn.red() - fill.red()), 24) << drawn.name().toStdString();
        EXPECT_LE(std::abs(drawn.blue() - fill.blue()), 24) << drawn.name().toStdString();
        leave(ui);
        // Disabling beats the fill and icon colour of each case, own colours included: both parts
        // fall back to onSurface, at 12 and 38 percent. The pointer has left, so no hover is mixed
        // in.
        ui.updateProps(ordered_json::array({{{"i", c.id}, {"disabled", "true"}}}));
        EXPECT_EQ(b->look().container, look::withOpacity(*s.onSurface, 0.12));
        EXPECT_EQ(b->look().content, look::withOpacity(*s.onSurface, 0.38));
    }
}

// Every colour attribute in the state it is for, with an icon and with a content face.
TEST(ButtonIcon, OwnColoursApplyInTheirStatesWithIconOrContent)
{
    const ordered_json colours = {{"hovercolor", "#110000ff"}, {"focuscolor", "#2200ff00"},
                                  {"highlightcolor", "#33ff0000"}, {"splashcolor", "#44ffff00"},
                                  {"disabledcolor", "#ff777777"}, {"iconcolor", "#ff123456"},
                                  {"selectediconcolor", "#ff654321"}};
    for (bool withContent : {false, true}) {
        SCOPED_TRACE(withContent ? "content" : "icon");
        UiFixture ui({300, 100});
        ordered_json attrs = colours;
        std::vector<std::string> children;
        std::vector<ordered_json> extra;
        if (withContent) {
            children.push_back("t");
            extra.push_back(control("t", "text", "b", {{"value", "Hi"}, {"n", "content"}}));
        } else {
            attrs["icon"] = "add";
        }
        std::vector<ordered_json> records = {control("b", "iconbutton", "v", attrs, children)};
        records.insert(records.end(), extra.begin(), extra.end());
        ui.loadView(records);
        ButtonBox* b = iconButtonOf(ui, "b");
        ASSERT_TRUE(b);
        EXPECT_EQ(b->look().content, 0xFF123456u);
        hover(ui, ui.centerOf("b"));
        EXPECT_EQ(b->look().stateLayer, 0x110000FFu);
        QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("b"));
        ui.settle();
        EXPECT_EQ(b->look().stateLayer, 0x33FF0000u);
        EXPECT_EQ(b->look().ripple, 0x44FFFF00u);
        QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("b"));
        leave(ui);
        EXPECT_TRUE(ui.hasEvent("b", "click", std::nullopt));
        ui.updateProps(ordered_json::array({{{"i", "b"}, {"focus", "k"}}}));
        EXPECT_EQ(b->look().stateLayer, 0x2200FF00u);
        ui.updateProps(ordered_json::array({{{"i", "b"}, {"selected", "true"}}}));
        EXPECT_EQ(b->look().content, 0xFF654321u);
        ui.updateProps(ordered_json::array({{{"i", "b"}, {"disabled", "true"}}}));
        EXPECT_EQ(b->look().content, 0xFF777777u);
        EXPECT_EQ(b->look().stateLayer, 0u);
        if (withContent) {
            // The content draws in the disabled colour, as the icon would, without fading.
            ASSERT_TRUE(ui.host("t")->context().defaultTextStyle);
            EXPECT_EQ(ui.host("t")->context().defaultTextStyle->color, 0xFF777777u);
            EXPECT_EQ(ui.host("t")->context().defaultIconColor, 0xFF777777u);
            EXPECT_NEAR(ui.box("t")->opacity(), 1.0, 1e-6);
        }
        hover(ui, ui.centerOf("b"));
        EXPECT_EQ(b->look().stateLayer, 0u);
    }
    // A disabled content face takes the disabled icon colour, and the enabled one back.
    UiFixture ui({300, 100});
    ui.loadView({control("b", "iconbutton", "v", {{"disabled", "true"}}, {"t"}),
                 control("t", "text", "b", {{"value", "Hi"}, {"n", "content"}})});
    const auto contentColour = [&] { return ui.host("t")->context().defaultIconColor; };
    EXPECT_EQ(contentColour(), look::withOpacity(*lightScheme().onSurface, 0.38));
    ui.updateProps(ordered_json::array({{{"i", "b"}, {"disabled", "false"}}}));
    EXPECT_EQ(contentColour(), *lightScheme().onSurfaceVariant);
}

// The theme's icon button style sits under the attributes and the "style" attribute.
TEST(ButtonIcon, ThemeStyleSitsUnderAttributesAndStyle)
{
    UiFixture ui({300, 100});
    ui.loadView({control("r", "row", "v", {}, {"themed", "own", "styled"}),
                 control("themed", "iconbutton", "r", {{"icon", "add"}}),
                 control("own", "iconbutton", "r",
                         {{"icon", "add"}, {"iconcolor", "#ff00ff00"}, {"hovercolor", "#220000ff"}}),
                 control("styled", "iconbutton", "r",
                         {{"icon", "add"}, {"iconcolor", "#ff00ff00"},
                          {"style", R"({"color": "#ff0000ff", "icon_size": 30})"}})});
    // The theme arrives after the buttons exist, so this also checks that a page update restyles
    // live buttons without undoing their own attributes.
    ui.updateProps(ordered_json::array(
        {{{"i", "page"},
          {"theme", R"({"icon_button_theme": {"foreground_color": "#ffff0000", "icon_size": 20,
                                              "bgcolor": "#ff101010"}})"}}}));
    ButtonBox* themed = iconButtonOf(ui, "themed");
    ButtonBox* own = iconButtonOf(ui, "own");
    ButtonBox* styled = iconButtonOf(ui, "styled");
    ASSERT_TRUE(themed && own && styled);
    EXPECT_EQ(themed->look().content, 0xFFFF0000u);
    EXPECT_EQ(themed->look().container, std::optional<Color>(0xFF101010));
    EXPECT_EQ(themed->look().iconSize, 20);
    // Priority runs from the theme up through the attributes to "style". "own" replaces the
    // theme's red with green, and "styled" has that same green iconcolor replaced by the style's
    // blue; its icon size of 30 likewise beats the theme's 20.
    EXPECT_EQ(own->look().content, 0xFF00FF00u);
    EXPECT_EQ(styled->look().content, 0xFF0000FFu);
    EXPECT_EQ(styled->look().iconSize, 30);
    hover(ui, ui.centerOf("themed"));
    // The theme's foreground colour also tints the hover layer, since no hovercolor is set on this
    // button.
    EXPECT_EQ(themed->look().stateLayer, look::withOpacity(0xFFFF0000, 0.08));
    hover(ui, ui.centerOf("own"));
    EXPECT_EQ(own->look().stateLayer, 0x220000FFu);
}

// Size attributes: icon size, padding, size constraints, density, alignment, splash radius, and
// the cursor.
TEST(ButtonIcon, SizePaddingConstraintsDensityAlignmentAndCursor)
{
    struct Case {
        const char* id;
        ordered_json attrs;
        QSizeF size;
    };
    const Case cases[] = {
        {"plain", ordered_json::object(), {40, 40}},
        {"big", {{"iconsize", "48"}}, {64, 64}},
        {"padded", {{"padding", R"({"l": 20, "t": 4, "r": 20, "b": 4})"}}, {64, 40}},
        // The vertical padding gives way with the height; the sides keep theirs.
        {"compact", {{"visualdensity", "compact"}}, {40, 32}},
        {"tight", {{"visualdensity", "compact"}, {"padding", "0"}}, {32, 32}},
        {"wide", {{"sizeconstraints", R"({"min_width": 100, "min_height": 50})"},
                  {"alignment", R"({"x": -1, "y": 1})"}},
         {100, 50}},
        {"capped", {{"iconsize", "48"}, {"sizeconstraints", R"({"max_width": 50, "max_height": 50})"}},
         {50, 50}},
    };
    std::vector<std::string> ids;
    std::vector<ordered_json> records;
    for (const Case& c : cases) {
        ids.push_back(c.id);
        ordered_json attrs = c.attrs;
        attrs["icon"] = "add";
        records.push_back(control(c.id, "iconbutton", "r", attrs));
    }
    records.insert(records.begin(), control("r", "row", "v", {}, ids));
    UiFixture ui({700, 120});
    ui.loadView(records);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ui.rectOf(c.id).size(), c.size);
    }
    // The aligned face sits in the bottom-left corner inside the padding.
    ButtonBox* wide = iconButtonOf(ui, "wide");
    EXPECT_EQ(wide->iconBox()->position(), QPointF(8, 50 - 8 - 24));

    UiFixture cursor({300, 100});
    cursor.loadView({control("r", "row", "v", {}, {"a", "b"}),
                     control("a", "iconbutton", "r", {{"icon", "add"}, {"mousecursor", "help"}}),
                     control("b", "iconbutton", "r", {{"icon", "add"}, {"splashradius", "10"}})});
    hover(cursor, cursor.centerOf("a"));
    EXPECT_EQ(cursor.window->cursor().shape(), Qt::WhatsThisCursor);
    hover(cursor, cursor.centerOf("b"));
    EXPECT_EQ(cursor.window->cursor().shape(), Qt::PointingHandCursor);
    ButtonBox* b = iconButtonOf(cursor, "b");
    EXPECT_EQ(b->stateLayerItem()->size(), QSizeF(20, 20));
    EXPECT_EQ(b->stateLayerItem()->position(), QPointF(10, 10));
}

// Screen readers see a button named by its tooltip; one with a selected state is a toggle.
TEST(ButtonIcon, AccessibleAsAButtonOrAToggle)
{
    UiFixture ui({300, 100});
    // This has to come before loadView, so that the items the view creates get their attached
    // Accessible objects. Without them the lookups below return null.
    importQtQuick(ui);
    ui.loadView({control("r", "row", "v", {}, {"plain", "toggle"}),
                 control("plain", "iconbutton", "r", {{"icon", "add"}, {"tooltip", "Add"}}),
                 control("toggle", "iconbutton", "r",
                         {{"icon", "star_border"}, {"selectedicon", "star"}, {"tooltip", "Star"}})});
    const auto accessible = [&](const std::string& id) {
        return accessibleOf(iconButtonOf(ui, id));
    };
    QObject* plain = accessible("plain");
    QObject* toggle = accessible("toggle");
    ASSERT_TRUE(plain && toggle);
    EXPECT_EQ(plain->property("role").toInt(), int(QAccessible::Button));
    EXPECT_EQ(plain->property("name").toString(), "Add");
    EXPECT_FALSE(plain->property("checkable").toBool());
    // A selected icon alone makes the button checkable; "selected" is not set yet, so it starts
    // unchecked.
    EXPECT_TRUE(toggle->property("checkable").toBool());
    EXPECT_FALSE(toggle->property("checked").toBool());
    // The object fetched before the update is read again, so the change must reach the existing
    // item.
    ui.updateProps(ordered_json::array({{{"i", "toggle"}, {"selected", "true"}}}));
    EXPECT_TRUE(toggle->property("checked").toBool());
}

// A button with only "url" opens it and still sends "click"; the log line names the button.
TEST(ButtonIcon, ClickLogsOpensTheUrlAndSends)
{
    UiFixture ui({200, 100});
    ui.loadView({control("b", "iconbutton", "v", {{"icon", "add"}, {"url", "notaurl"}})});
    // Logging is switched on just for this click. It goes off again, and the capture ends, before
    // the first expectation, so a failure message is not swallowed by the capture.
    setDebugLogging(true);
    ::testing::internal::CaptureStderr();
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("b"));
    ui.settle();
    const std::string log = ::testing::internal::GetCapturedStderr();
    setDebugLogging(false);
    EXPECT_NE(log.find("Button b clicked!"), std::string::npos) << log;
    // The address has no scheme: the opener refuses it and the click still goes out.
    EXPECT_NE(log.find("cannot open \"notaurl\""), std::string::npos) << log;
    EXPECT_TRUE(ui.hasEvent("b", "click", std::nullopt));
}

// Every icon button look (standard, selected, the filled and tonal fills, and a content face) at
// rest, hovered, pressed, keyboard-focused and disabled, in light and dark.
TEST(ButtonIcon, ScreenshotSheet)
{
    struct Look {
        const char* name;
        ordered_json attrs;
    };
    const Look looks[] = {
        {"std", {{"icon", "favorite_border"}}},
        {"sel", {{"icon", "favorite_border"}, {"selectedicon", "favorite"}, {"selected", "true"}}},
        {"filled", {{"icon", "settings"}, {"bgcolor", "primary"}}},
        {"tonal", {{"icon", "settings"}, {"bgcolor", "secondarycontainer"}}},
        {"outlined", {{"icon", "delete"}, {"style", R"({"side": {"": {"width": 1, "color": "outline"}}})"}}},
    };
    // "rest" and "off" get no entry in `shown`, so the sheet takes them from its first grab; the
    // other three are each brought into their state and pasted in.
    const char* states[] = {"rest", "hover", "press", "focus", "off"};
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({320, 300});
        std::vector<ordered_json> records;
        std::vector<std::string> rows;
        std::vector<std::pair<std::string, SheetState>> shown;
        for (const Look& l : looks) {
            const std::string row = std::string("row-") + l.name;
            rows.push_back(row);
            std::vector<std::string> ids;
            for (const char* st : states) {
                const std::string id = std::string(l.name) + "-" + st;
                ids.push_back(id);
                ordered_json attrs = l.attrs;
                // Converting to std::string compares the text. Comparing the two char pointers
                // would compare addresses.
                if (std::string(st) == "off")
                    attrs["disabled"] = "true";
                records.push_back(control(id, "iconbutton", row, attrs));
                if (std::string(st) == "hover")
                    shown.push_back({id, SheetState::hovered});
                if (std::string(st) == "press")
                    shown.push_back({id, SheetState::pressed});
                if (std::string(st) == "focus")
                    shown.push_back({id, SheetState::focused});
            }
            records.push_back(control(row, "row", "col", {{"spacing", "16"}}, ids));
        }
        records.insert(records.begin(), control("col", "column", "v", {{"spacing", "12"}}, rows));
        ui.loadView(records);
        // With 16 pixels of page padding, five 40-pixel buttons and four gaps of 16 need 296 of
        // the 320 pixels in width; five rows with gaps of 12 need 280 of 300 in height. The gaps
        // also exceed the 6 to 8 pixels of margin that stateSheet pastes around a button, so a
        // paste never covers its neighbour.
        ui.updateProps(ordered_json::array({{{"i", "page"}, {"thememode", mode}, {"padding", "16"}}}));
        const QImage image = stateSheet(ui, shown);
        saveScreenshot(image, QString("buttons_icon_") + mode);
        // Only the capture itself is checked here. The looks are for a person to judge in the
        // saved image.
        EXPECT_FALSE(image.isNull());
    }
}

} // namespace
} // namespace zarn
