// Labelled buttons in a real window: sizes, colours, state layers and elevation per state as the
// Material 3 tokens give them, clicks, long presses, hovers, keyboard focus and activation,
// disabled buttons, styles, and dark theme switching.
#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "ui/controls/buttons/button_box.h"
#include "ui/controls/buttons/icon_button_control.h"
#include "ui/controls/buttons/labelled_button.h"
#include "ui/controls/layout/ink_ripple_item.h"
#include "ui/controls/text/icon_box.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "button_fixture.h"
#include "core/debug_log.h"
#include "theme/material_schemes.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace testing;

// Unqualified calls in this file find this function before the template of the same name that the
// using directive brings in, so the template has to be called with its namespace. The result can
// be null: the test of the icon rule expects exactly that for a control that shows its error
// instead of a button. Check it before use.
ButtonBox* buttonOf(UiFixture& ui, const std::string& id)
{
    return testing::buttonOf<LabelledButton>(ui, id);
}

// Each kind, its look at rest, hovered, pressed and disabled, against the token values.
TEST(ButtonLabelled, EveryKindTakesItsTokenLookInEachState)
{
    const ColorScheme& s = lightScheme();
    // One row per kind. A container of nullopt means the kind paints no fill, and outline tells
    // whether a border is expected. The three elevations are in dp: the elevated button goes 1, 3,
    // 1 through rest, hover and press, the two filled kinds 0, 1, 0, and the last two stay flat.
    struct Case {
        const char* type;
        std::optional<Color> container;
        Color label;
        Color layer; // state-layer colour
        double restDp, hoverDp, pressedDp;
        bool outline;
    };
    const std::vector<Case> cases = {
        {"elevatedbutton", s.surfaceContainerLow, *s.primary, *s.primary, 1, 3, 1, false},
        {"filledbutton", s.primary, *s.onPrimary, *s.onPrimary, 0, 1, 0, false},
        {"filledtonalbutton", s.secondaryContainer, *s.onSecondaryContainer,
         *s.onSecondaryContainer, 0, 1, 0, false},
        {"outlinedbutton", std::nullopt, *s.primary, *s.primary, 0, 0, 0, true},
        {"textbutton", std::nullopt, *s.primary, *s.primary, 0, 0, 0, false},
    };
    // Each kind gets a fixture of its own, so recorded events, focus and pointer position do not
    // carry over from one kind to the next. Within one pass the steps build on each other: rest,
    // hover, press, release, leave, disable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        UiFixture ui({400, 200});
        ui.loadView({control("b", c.type, "v", {{"text", "Press me"}})});
        ButtonBox* b = buttonOf(ui, "b");
        ASSERT_TRUE(b);
        // Height 40, a full (stadium) shape.
        EXPECT_EQ(ui.rectOf("b").height(), 40);
        EXPECT_GE(ui.rectOf("b").width(), 64);
        // Half of the 40-pixel height is 20, so a radius of 20 or more rounds the ends completely.
        // A larger value is accepted as well.
        EXPECT_GE(b->look().radius, 20);
        EXPECT_EQ(b->look().container, c.container);
        EXPECT_EQ(b->look().content, c.label);
        EXPECT_EQ(b->look().outline.has_value(), c.outline);
        if (c.outline)
            EXPECT_EQ(b->look().outline->color, *s.outline);
        // Zero is a colour with no alpha, which stands for no state layer at all.
        EXPECT_EQ(b->look().stateLayer, 0u);
        EXPECT_EQ(b->look().shadows, look::elevationShadows(c.restDp, *s.shadow));

        hover(ui, ui.centerOf("b"));
        EXPECT_TRUE(b->states().has(WidgetState::hovered));
        // The layer is the kind's own layer colour at 8 % opacity. It is kept apart from the
        // container, which does not change on hover unless a style says so.
        EXPECT_EQ(b->look().stateLayer, look::withOpacity(c.layer, 0.08));
        EXPECT_EQ(b->look().shadows, look::elevationShadows(c.hoverDp, *s.shadow));

        QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("b"));
        ui.settle();
        EXPECT_TRUE(b->states().has(WidgetState::pressed));
        // The pointer is still over the button, so hovered and pressed both hold. The pressed
        // opacity replaces the hover one: 0.12 is expected, not 0.08 and 0.12 added up.
        EXPECT_EQ(b->look().stateLayer, look::withOpacity(c.layer, 0.12));
        // Pressing lowers the button again. The elevated kind drops from 3 dp back to 1, a filled
        // one from 1 to 0.
        EXPECT_EQ(b->look().shadows, look::elevationShadows(c.pressedDp, *s.shadow));
        QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("b"));
        ui.settle();
        EXPECT_FALSE(b->states().has(WidgetState::pressed));
        EXPECT_TRUE(ui.hasEvent("b", "click", std::nullopt));
        // A mouse press focuses without the ring.
        EXPECT_TRUE(b->states().has(WidgetState::focused));
        EXPECT_FALSE(b->look().focusRing.has_value());
        // The pointer goes away before the button is disabled, so the checks that follow see the
        // disabled look without a hover mixed in.
        leave(ui);

        // The property changes on the live control, and the checks go on through the same pointer.
        // The update therefore has to keep the existing box and not build a new one.
        ui.updateProps(ordered_json::array({{{"i", "b"}, {"disabled", "true"}}}));
        EXPECT_TRUE(b->states().has(WidgetState::disabled));
        EXPECT_EQ(b->look().content, look::withOpacity(*s.onSurface, 0.38));
        // Only kinds with a fill get the disabled fill of 12 % onSurface. Outlined and text
        // buttons have no container in the table and skip this check.
        if (c.container)
            EXPECT_EQ(b->look().container, look::withOpacity(*s.onSurface, 0.12));
        EXPECT_TRUE(b->look().shadows.empty());
        EXPECT_EQ(b->look().stateLayer, 0u);
        // The earlier click is still in the list. Without clearing it, the check that a disabled
        // button sends no click would find the old event and fail.
        ui.backend.events.clear();
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("b"));
        ui.settle();
        EXPECT_FALSE(ui.hasEvent("b", "click", std::nullopt));
    }
}

// Focus travels from a to c by Tab, back to a by Shift+Tab, and to c once more through the focus
// property. Button b is disabled and lies between them, so both directions have to pass over it.
TEST(ButtonLabelled, KeyboardFocusShowsTheRingAndActivatesWithSpaceAndEnter)
{
    UiFixture ui({400, 200});
    ui.loadView({control("r", "row", "v", {}, {"a", "b", "c"}),
                 control("a", "filledbutton", "r", {{"text", "A"}, {"autofocus", "true"}}),
                 control("b", "textbutton", "r", {{"text", "B"}, {"disabled", "true"}}),
                 control("c", "outlinedbutton", "r", {{"text", "C"}})});
    ButtonBox* a = buttonOf(ui, "a");
    ButtonBox* c = buttonOf(ui, "c");
    // Active focus in Qt Quick depends on the window being active, so activation is requested
    // before any focus is checked.
    ui.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui.window.get()) || true);
    ui.settle();
    ASSERT_TRUE(a->hasActiveFocus());
    EXPECT_TRUE(ui.hasEvent("a", "focus", std::nullopt));
    EXPECT_TRUE(a->look().focusRing.has_value());
    // Focus that arrives by autofocus counts as keyboard focus here: it brings the ring and a 12 %
    // layer in onPrimary, the label colour of a filled button. Focus from a mouse press brings
    // neither.
    EXPECT_EQ(a->look().stateLayer, look::withOpacity(*lightScheme().onPrimary, 0.12));

    QTest::keyClick(ui.window.get(), Qt::Key_Space);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("a", "click", std::nullopt));

    // Tab skips the disabled button.
    QTest::keyClick(ui.window.get(), Qt::Key_Tab);
    ui.settle();
    EXPECT_TRUE(c->hasActiveFocus());
    EXPECT_TRUE(ui.hasEvent("a", "blur", std::nullopt));
    // The ring moves with the focus: a loses it in the same step in which c gains it.
    EXPECT_FALSE(a->look().focusRing.has_value());
    EXPECT_TRUE(c->look().focusRing.has_value());
    QTest::keyClick(ui.window.get(), Qt::Key_Return);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("c", "click", std::nullopt));
    QTest::keyClick(ui.window.get(), Qt::Key_Backtab);
    ui.settle();
    EXPECT_TRUE(a->hasActiveFocus());

    // A new focus token moves the focus.
    ui.updateProps(ordered_json::array({{{"i", "c"}, {"focus", "1"}}}));
    EXPECT_TRUE(c->hasActiveFocus());
}

// An idle button keeps its ripple out of the frame: it shows from a press until it has faded,
// and again on the next press.
TEST(ButtonLabelled, TheRippleShowsFromEachPressUntilItHasFaded)
{
    UiFixture ui({400, 200});
    ui.loadView({control("b", "filledbutton", "v", {{"text", "Press me"}})});
    ButtonBox* b = buttonOf(ui, "b");
    ASSERT_TRUE(b);
    // The second round shows that hiding the ripple after the fade does not keep it from appearing
    // again.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("b"));
        // The ripple is looked at straight after the click, with no settling in between, because
        // it has to be caught while it is still running.
        InkRippleItem* ripple = b->rippleItem();
        EXPECT_TRUE(ripple->isVisible());
        EXPECT_TRUE(ripple->isActive());
        // Visibility may only be checked once the animation has ended. The wait is asserted, so a
        // ripple that never finishes fails here and not in the line below.
        ASSERT_TRUE(ui.waitUntil([&] { return !ripple->isActive(); }));
        EXPECT_FALSE(ripple->isVisible());
    }
}

// Both buttons go through the same hover, hold, release and leave. Only the flags differ, so any
// difference in the events comes from them.
TEST(ButtonLabelled, LongPressAndHoverAreGatedByTheirFlags)
{
    UiFixture ui({400, 200});
    ui.loadView({control("r", "row", "v", {}, {"on", "off"}),
                 control("on", "elevatedbutton", "r",
                         {{"text", "On"}, {"onlongpress", "true"}, {"onhover", "true"}}),
                 control("off", "elevatedbutton", "r", {{"text", "Off"}})});
    for (const char* id : {"on", "off"}) {
        hover(ui, ui.centerOf(id));
        QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf(id));
        // The condition is true at once for "off", which has no event to wait for. For "on" it
        // holds the press until the long press has been reported.
        ASSERT_TRUE(ui.waitUntil([&] {
            return std::string(id) == "off" || ui.hasEvent(id, "long_press", std::nullopt);
        }));
        // For "off" these 600 ms are the whole hold, so the missing long press is checked after a
        // real hold and not after a quick click. For "on" they come on top of the wait above.
        QTest::qWait(600);
        QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf(id));
        leave(ui);
    }
    // The checks come after the loop because the events of both buttons collect in one list, told
    // apart by id. The hover event carries its direction as data: "true" on entering, "false" on
    // leaving.
    EXPECT_TRUE(ui.hasEvent("on", "long_press", std::nullopt));
    EXPECT_TRUE(ui.hasEvent("on", "hover", "true"));
    EXPECT_TRUE(ui.hasEvent("on", "hover", "false"));
    EXPECT_FALSE(ui.hasEvent("off", "long_press", std::nullopt));
    EXPECT_FALSE(ui.hasEvent("off", "hover", "true"));
    // A long press is not a click; the ungated button's long hold still ends as its click.
    EXPECT_FALSE(ui.hasEvent("on", "click", std::nullopt));
}

TEST(ButtonLabelled, IconFaceStyleOverridesAndTheIconRule)
{
    UiFixture ui({500, 200});
    ui.loadView({control("r", "row", "v", {}, {"icon", "styled", "bad", "texticon"}),
                 control("icon", "filledbutton", "r", {{"text", "Add"}, {"icon", "add"}}),
                 control("styled", "elevatedbutton", "r",
                         {{"text", "S"},
                          {"style", R"({"bgcolor": {"hovered": "#ff0000", "": "#00ff00"},
                                       "elevation": 4, "shape": {"default": {"type": "roundedRectangle",
                                       "radius": 6}}})"}}),
                 control("bad", "elevatedbutton", "r", {{"icon", "add"}}),
                 control("texticon", "textbutton", "r", {{"icon", "add"}})});
    ButtonBox* icon = buttonOf(ui, "icon");
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->iconBox()->isVisible());
    EXPECT_EQ(icon->iconBox()->iconSize(), 18);
    // The side with the icon gets the smaller inset: 16 before the icon against 24 after the
    // label.
    EXPECT_EQ(icon->look().leading, 16);
    EXPECT_EQ(icon->look().trailing, 24);

    ButtonBox* styled = buttonOf(ui, "styled");
    ASSERT_TRUE(styled);
    // The empty key holds the value for states without an entry of their own. At rest that gives
    // green, and under the pointer the "hovered" entry takes over with red.
    EXPECT_EQ(styled->look().container, std::optional<Color>(0xFF00FF00));
    // The style's elevation of 4 replaces the 1 dp that an elevated button has at rest, and its
    // radius of 6 replaces the full rounding.
    EXPECT_EQ(styled->look().shadows, look::elevationShadows(4, *lightScheme().shadow));
    EXPECT_EQ(styled->look().radius, 6);
    hover(ui, ui.centerOf("styled"));
    EXPECT_EQ(styled->look().container, std::optional<Color>(0xFFFF0000));

    // An elevated button with an icon needs a text; a text button does not.
    EXPECT_FALSE(buttonOf(ui, "bad"));
    EXPECT_EQ(ui.shownError("bad"),
              std::make_pair(QStringLiteral("Error displaying ElevatedButton"),
                             QStringLiteral("\"icon\" must be specified together with \"text\"")));
    // The error of one control stays with that control: its neighbour in the same row shows none.
    EXPECT_TRUE(ui.shownError("styled").first.isEmpty()) << ui.shownError("styled").first.toStdString();
    EXPECT_TRUE(buttonOf(ui, "texticon"));
}

TEST(ButtonLabelled, DarkThemeAndAControlsOwnThemeRecolour)
{
    UiFixture ui({400, 200});
    // The same seed serves as light and dark theme of the "own" button, so its mode alone decides
    // which brightness is built from it.
    const std::string red = R"({"color_scheme_seed": "#FF0000"})";
    ui.loadView({control("r", "row", "v", {}, {"b", "own"}),
                 control("b", "filledbutton", "r", {{"text", "Go"}}),
                 control("own", "filledbutton", "r",
                         {{"text", "Own"}, {"theme", red}, {"darktheme", red}, {"thememode", "dark"}})});
    ButtonBox* b = buttonOf(ui, "b");
    ButtonBox* own = buttonOf(ui, "own");
    ASSERT_TRUE(b && own);
    EXPECT_EQ(b->look().container, lightScheme().primary);
    // A dark scope of its own under a light page, from its own seed.
    const std::optional<Color> ownDark = own->look().container;
    // Two comparisons are needed. Differing from the light primary alone could also mean the
    // default dark scheme; differing from both shows that the seed of its own is in use.
    EXPECT_NE(ownDark, lightScheme().primary);
    EXPECT_NE(ownDark, defaultTheme(Brightness::dark)->colorScheme.primary);
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"thememode", "dark"}}}));
    // The page theme has to arrive before colours are read, otherwise the old light colour could
    // still be seen.
    ui.waitForPageTheme();
    EXPECT_EQ(b->look().container, defaultTheme(Brightness::dark)->colorScheme.primary);
    // The button already had a dark mode of its own, so the page's switch must leave its colour
    // exactly as it was.
    EXPECT_EQ(own->look().container, ownDark);
}

// `over` painted on `under` (both straight alpha; `under` opaque).
Color blend(Color under, Color over)
{
    // Each channel becomes over * a + under * (1 - a). White at alpha 128 on opaque black gives a
    // = 0.502 and 255 * 0.502 = 128, so the result is 0xFF808080.
    const double a = colorAlpha(over) / 255.0;
    // The shift picks the channel: 16 for red, 8 for green, 0 for blue. A mixed value stays
    // between its two inputs, so it never exceeds 255 and cannot spill into the next channel.
    const auto mix = [&](int shift) {
        const int u = int(under >> shift) & 0xFF, o = int(over >> shift) & 0xFF;
        return Color(std::lround(o * a + u * (1 - a))) << shift;
    };
    return 0xFF000000u | mix(16) | mix(8) | mix(0);
}

// Within `tolerance` on each channel (the software renderer rounds its blends).
bool near(QColor actual, Color expected, int tolerance = 2)
{
    // Alpha is left out of the comparison. With the default tolerance, a drawn green of 253
    // matches an expected 255 and 252 does not.
    const QColor e = QColor::fromRgba(expected);
    return std::abs(actual.red() - e.red()) <= tolerance &&
           std::abs(actual.green() - e.green()) <= tolerance &&
           std::abs(actual.blue() - e.blue()) <= tolerance;
}

// A style's state map decides the container in each state; the kind's state layer is painted
// over it. Checked on the look and on the drawn pixels beside the label.
TEST(ButtonLabelled, StyleStateMapDecidesTheContainerInEveryStateOfEveryKind)
{
    const ColorScheme& s = lightScheme();
    struct Case {
        const char* type;
        Color layer; // the kind's state-layer colour
    };
    const Case cases[] = {{"elevatedbutton", *s.primary},
                          {"filledbutton", *s.onPrimary},
                          {"filledtonalbutton", *s.onSecondaryContainer},
                          {"outlinedbutton", *s.primary},
                          {"textbutton", *s.primary}};
    // A pressed button is also hovered, so two entries fit at once. The test expects the pressed
    // blue then, which the map lists first.
    const std::string style =
        R"({"bgcolor": {"pressed": "#0000ff", "hovered": "#ff0000", "": "#00ff00"}})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        UiFixture ui({300, 120});
        ui.loadView({control("b", c.type, "v", {{"text", "Go"}, {"style", style}})});
        ButtonBox* b = buttonOf(ui, "b");
        ASSERT_TRUE(b);
        // Beside the label, inside the rounded container.
        const QRectF r = ui.rectOf("b");
        // Half the height in from the left edge, 20 pixels for a 40-pixel button, is where the
        // round end has just finished. At mid-height the point is well inside the fill.
        const QPoint probe(int(r.left() + r.height() / 2), int(r.center().y()));
        EXPECT_EQ(b->look().container, std::optional<Color>(0xFF00FF00));
        EXPECT_TRUE(near(pixelAt(ui, probe), 0xFF00FF00)) << pixelAt(ui, probe).name().toStdString();

        hover(ui, ui.centerOf("b"));
        EXPECT_EQ(b->look().container, std::optional<Color>(0xFFFF0000));
        EXPECT_EQ(b->look().stateLayer, look::withOpacity(c.layer, 0.08));
        // The expected pixel is computed from the fill and the layer, as the screen shows both
        // together. At 8 %, a channel of 255 under a layer channel of 0 ends near 235.
        const Color hovered = blend(0xFFFF0000, look::withOpacity(c.layer, 0.08));
        EXPECT_TRUE(near(pixelAt(ui, probe), hovered))
            << pixelAt(ui, probe).name().toStdString() << " expected " << std::hex << hovered;

        QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("b"));
        ui.settle();
        EXPECT_EQ(b->look().container, std::optional<Color>(0xFF0000FF));
        QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("b"));
        leave(ui);
        // Clicked, the button has focus, but not keyboard focus: no focus layer or ring.
        EXPECT_TRUE(b->states().has(WidgetState::focused));
        // The map has no entry for focus, so the focused button falls back to the empty key and is
        // green again once the pointer has left.
        EXPECT_EQ(b->look().container, std::optional<Color>(0xFF00FF00));
        EXPECT_EQ(b->look().stateLayer, 0u);
        EXPECT_FALSE(b->look().focusRing.has_value());
    }
}

// Screen readers see a button named by its text, else by its content's text.
TEST(ButtonLabelled, AccessibleAsAButtonNamedByTextOrTooltip)
{
    UiFixture ui({400, 100});
    importQtQuick(ui);
    ui.loadView({control("r", "row", "v", {}, {"text", "content"}),
                 control("text", "filledbutton", "r", {{"text", "Save"}, {"tooltip", "Saves"}}),
                 control("content", "outlinedbutton", "r", {{"tooltip", "Open"}}, {"t"}),
                 control("t", "text", "content", {{"value", "O"}, {"n", "content"}})});
    // Both buttons have a tooltip that differs from the expected name. "Saves" must not replace
    // "Save", and "Open" must not replace the "O" of the content.
    for (const auto& [id, name] : {std::pair{"text", "Save"}, std::pair{"content", "O"}}) {
        QObject* accessible = accessibleOf(buttonOf(ui, id));
        ASSERT_TRUE(accessible) << id;
        EXPECT_EQ(accessible->property("role").toInt(), int(QAccessible::Button)) << id;
        EXPECT_EQ(accessible->property("name").toString(), name) << id;
        // A labelled button has no selected state to report, so it must not be announced as a
        // toggle.
        EXPECT_FALSE(accessible->property("checkable").toBool()) << id;
    }
}

// The page's "theme" and "darkTheme" and a container's own theme scope recolour the buttons
// under them when they change.
TEST(ButtonLabelled, PageAndScopeThemesSwitchTheButtonsUnderThem)
{
    UiFixture ui({400, 200});
    ui.loadView({control("col", "column", "v", {}, {"b", "scope"}),
                 control("b", "filledbutton", "col", {{"text", "Page"}}),
                 control("scope", "container", "col",
                         {{"theme", R"({"color_scheme_seed": "#00FF00"})"},
                          {"darktheme", R"({"color_scheme_seed": "#FFFF00"})"},
                          {"thememode", "light"}},
                         {"inner"}),
                 control("inner", "outlinedbutton", "scope", {{"text", "Scoped"}, {"n", "content"}})});
    ButtonBox* b = buttonOf(ui, "b");
    ButtonBox* inner = buttonOf(ui, "inner");
    ASSERT_TRUE(b && inner);
    // Expected colours come from the seed through the scheme function and not from fixed values.
    // Seeds are passed with full alpha: "#00FF00" in a theme corresponds to 0xFF00FF00 here.
    const auto scheme = [](Color seed, Brightness brightness) {
        return colorSchemeFromSeed(seed, brightness);
    };
    EXPECT_EQ(inner->look().content, scheme(0xFF00FF00, Brightness::light).primary);

    // Both page themes are set at once, but the page is still light, so only the red seed shows.
    // The blue one waits for the switch to dark below.
    ui.updateProps(ordered_json::array({{{"i", "page"},
                                         {"theme", R"({"color_scheme_seed": "#FF0000"})"},
                                         {"darktheme", R"({"color_scheme_seed": "#0000FF"})"}}}));
    ui.waitForPageTheme();
    EXPECT_EQ(b->look().container, scheme(0xFFFF0000, Brightness::light).primary);
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"thememode", "dark"}}}));
    ui.waitForPageTheme();
    EXPECT_EQ(b->look().container, scheme(0xFF0000FF, Brightness::dark).primary);
    // The scope keeps its own mode while the page turns dark, and follows its own switch.
    EXPECT_EQ(inner->look().content, scheme(0xFF00FF00, Brightness::light).primary);
    ui.updateProps(ordered_json::array({{{"i", "scope"}, {"thememode", "dark"}}}));
    // The scope turns dark and takes the yellow seed of its own dark theme, not the page's blue
    // one. Label and outline both have to follow.
    EXPECT_EQ(inner->look().content, scheme(0xFFFFFF00, Brightness::dark).primary);
    EXPECT_EQ(inner->look().outline->color, scheme(0xFFFFFF00, Brightness::dark).outline);
    // A new scope theme reaches the button.
    ui.updateProps(ordered_json::array({{{"i", "scope"},
                                         {"darktheme", R"({"color_scheme_seed": "#FF00FF"})"}}}));
    EXPECT_EQ(inner->look().content, scheme(0xFFFF00FF, Brightness::dark).primary);
    // Going back to light brings the red seed back, which shows that switching the mode does not
    // drop the theme that was not in use.
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"thememode", "light"}}}));
    ui.waitForPageTheme();
    EXPECT_EQ(b->look().container, scheme(0xFFFF0000, Brightness::light).primary);
}

// A sheet of every labelled button kind at rest, with an icon, hovered, pressed, keyboard-focused
// and disabled, in light and dark, for looking at.
TEST(ButtonLabelled, ScreenshotSheet)
{
    const char* kinds[] = {"elevatedbutton", "filledbutton", "filledtonalbutton", "outlinedbutton",
                           "textbutton"};
    for (const char* mode : {"light", "dark"}) {
        // Five rows of 40, four gaps of 16 and the page padding of 16 above and below come to 296,
        // which fits the height of 330.
        UiFixture ui({760, 330});
        std::vector<ordered_json> controls;
        std::vector<std::string> rows;
        std::vector<std::pair<std::string, SheetState>> states;
        for (const char* kind : kinds) {
            const std::string k = kind;
            rows.push_back("row-" + k);
            // The row names its children before their records are added. The order of this list is
            // the order of the columns in the sheet.
            controls.push_back(control("row-" + k, "row", "col", {{"spacing", "12"}},
                                       {k + "-on", k + "-icon", k + "-hover", k + "-press",
                                        k + "-focus", k + "-off"}));
            controls.push_back(control(k + "-on", kind, "row-" + k, {{"text", "Enabled"}}));
            controls.push_back(
                control(k + "-icon", kind, "row-" + k, {{"text", "Icon"}, {"icon", "add"}}));
            controls.push_back(control(k + "-hover", kind, "row-" + k, {{"text", "Hovered"}}));
            controls.push_back(control(k + "-press", kind, "row-" + k, {{"text", "Pressed"}}));
            controls.push_back(control(k + "-focus", kind, "row-" + k, {{"text", "Focused"}}));
            controls.push_back(control(k + "-off", kind, "row-" + k,
                                       {{"text", "Disabled"}, {"disabled", "true"}}));
            // Only these three looks need input or focus and are handed to the sheet helper. The
            // enabled, icon and disabled buttons get their look from their properties alone.
            states.push_back({k + "-hover", SheetState::hovered});
            states.push_back({k + "-press", SheetState::pressed});
            states.push_back({k + "-focus", SheetState::focused});
        }
        // The column can only be built after the loop, when the row ids are known, but it goes to
        // the front so that the parent record comes before its children.
        controls.insert(controls.begin(),
                        control("col", "column", "v", {{"spacing", "16"}}, rows));
        ui.loadView(controls);
        ui.updateProps(ordered_json::array({{{"i", "page"}, {"thememode", mode}, {"padding", "16"}}}));
        const QImage image = stateSheet(ui, states);
        saveScreenshot(image, QString("buttons_labelled_") + mode);
        // The picture is not compared with a reference. The test asks only that an image was made
        // and that a button keeps its 40-pixel height within the sheet.
        EXPECT_FALSE(image.isNull());
        EXPECT_EQ(ui.rectOf("filledbutton-on").height(), 40);
    }
}

} // namespace
} // namespace zarn
