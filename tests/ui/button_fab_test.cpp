// The floating action button: its sizes per kind from the component tokens, the missing-face
// error, clicks with links, disabled buttons, the state layer and elevation per interaction
// state, keyboard focus and activation, own colours and elevations, its place in the view for
// each location, and a screenshot sheet of every kind in every state.
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QAccessible>

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/wrappers/badge_box.h"
#include "ui/wrappers/tooltip_box.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/buttons/floating_action_button_control.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "button_fixture.h"

namespace zarn {

// Takes the links the client asks the desktop to open.
class FabLinkCatcher : public QObject {
    Q_OBJECT
public:
    // Links in the order they arrive, kept for the catcher's whole life. A test that makes one
    // catcher for several cases therefore sees the links of all cases so far.
    std::vector<QUrl> opened;
    // Qt calls the slot by its name at run time, so the string must match the slot below. Renaming
    // the slot alone still compiles, but then no link arrives here. The handler covers the https
    // scheme, so links under test have to use it.
    FabLinkCatcher() { QDesktopServices::setUrlHandler("https", this, "open"); }
    // The registration is process-wide and points at this object, so it has to end with it.
    // Otherwise a link opened by a later test would still be sent here.
    ~FabLinkCatcher() override { QDesktopServices::unsetUrlHandler("https"); }
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

namespace {

using nlohmann::ordered_json;
using testing::control;
using testing::hover;
using testing::largeFabTheme;
using testing::leave;
using testing::lightScheme;
using testing::SheetState;
using testing::UiFixture;

// The tree is linked from both sides: this names the parent, and a row, column or container used
// as parent must also list the id among its own children.
ordered_json fab(const std::string& id, ordered_json attrs, const std::string& parent = "v")
{
    return control(id, "floatingactionbutton", parent, std::move(attrs));
}

// Gives null both for an unknown id and for a host whose element is something else. The
// missing-face test relies on that to tell a real button from the error shown in its place.
FloatingActionButtonControl* fabOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<FloatingActionButtonControl*>(host->element()) : nullptr;
}

// Gives the inner box that carries the look, the interaction states and the focus, as opposed to
// the outermost box, which may be a wrapper such as a badge. Callers assert the result before
// using it.
ButtonBox* boxOf(UiFixture& ui, const std::string& id)
{
    return testing::buttonOf<FloatingActionButtonControl>(ui, id);
}

TEST(ButtonFab, EachKindTakesItsTokenSizeShapeAndColours)
{
    const ColorScheme& s = lightScheme();
    struct Case {
        const char* name;
        ordered_json attrs;
        bool largeTheme;
        FabKind kind;
        const char* component;
        bool iconShown;
        bool labelShown;
    };
    // The kind follows from the attributes and the theme together: icon and text make it extended,
    // "mini" makes it small, and large is reached through the theme alone. Text without an icon
    // stays regular, which is why its label sits in the regular container.
    const Case cases[] = {
        {"regular", {{"icon", "add"}}, false, FabKind::regular, "fab-primary", true, false},
        {"mini", {{"icon", "add"}, {"mini", "true"}}, false, FabKind::small, "fab-primary-small",
         true, false},
        {"large", {{"icon", "add"}}, true, FabKind::large, "fab-primary-large", true, false},
        {"extended", {{"icon", "add"}, {"text", "Compose"}}, false, FabKind::extended,
         "extended-fab-primary", true, true},
        // "mini" does not shrink the extended button.
        {"extended mini", {{"icon", "add"}, {"text", "Compose"}, {"mini", "true"}}, false,
         FabKind::extended, "extended-fab-primary", true, true},
        {"text", {{"text", "Go"}}, false, FabKind::regular, "fab-primary", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case keeps the large theme of one case from reaching the next.
        UiFixture ui({400, 300});
        ui.loadView({fab("f", c.attrs)});
        // The theme arrives after the button has been built, so this also covers a live change of
        // kind. The element and its box are looked up after the update.
        if (c.largeTheme)
            ui.updateProps(ordered_json::array({{{"i", "page"}, {"theme", largeFabTheme()}}}));
        FloatingActionButtonControl* element = fabOf(ui, "f");
        ASSERT_TRUE(element);
        ButtonBox* b = element->buttonBox();
        EXPECT_EQ(element->kind(), c.kind);
        EXPECT_EQ(fabTokenComponent(c.kind), std::string(c.component));
        // Expected sizes are read from the token table, so a changed token moves the expectation
        // along with the button.
        const double height = *look::tokenNumber(c.component, "container-height");
        const QSizeF size = ui.rectOf("f").size();
        EXPECT_EQ(size.height(), height);
        // Just the icon-only kinds have a fixed width. The extended button and the one with a
        // label alone take their width from the text, checked separately below.
        if (c.kind != FabKind::extended && c.iconShown)
            EXPECT_EQ(size.width(), *look::tokenNumber(c.component, "container-width"));
        EXPECT_EQ(b->look().radius, *look::tokenNumber(c.component, "container-shape"));
        EXPECT_EQ(b->iconBox()->isVisible(), c.iconShown);
        EXPECT_EQ(b->labelBox()->isVisible(), c.labelShown);
        if (c.iconShown)
            EXPECT_EQ(b->iconBox()->iconSize(), *look::tokenNumber(c.component, "icon-size"));
        if (c.kind == FabKind::extended) {
            // 16 before the icon, 12 between icon and label, 20 after the label.
            const double leading = *look::tokenNumber(c.component, "leading-space");
            const double gap = *look::tokenNumber(c.component, "icon-label-space");
            const double trailing = *look::tokenNumber(c.component, "trailing-space");
            // The token values are pinned here as numbers. Without this, a wrong spacing token
            // would go unnoticed, because the positions below are computed from the same tokens.
            EXPECT_EQ(std::tuple(leading, gap, trailing), std::tuple(16.0, 12.0, 20.0));
            EXPECT_EQ(b->iconBox()->x(), leading);
            // With an icon 24 wide the label starts at 16 + 24 + 12 = 52.
            EXPECT_EQ(b->labelBox()->x(), leading + 24 + gap);
            // The parts around the label add up to 16 + 24 + 12 + 20 = 72, so a label 60 wide
            // gives a button 132 wide.
            EXPECT_EQ(size.width(), leading + 24 + gap + b->labelBox()->width() + trailing);
        }
        if (!c.iconShown) {
            // A label alone widens the button past its square when it needs the room.
            EXPECT_GE(size.width(), height);
            // The label is centred but never starts closer than 20 to the edge. In a button 56
            // wide, a label of 10 starts at (56 - 10) / 2 = 23, while one of 30 would centre at
            // 13, so the minimum of 20 applies.
            EXPECT_EQ(b->labelBox()->x(), std::max(20.0, (size.width() - b->labelBox()->width()) / 2));
        }
        EXPECT_EQ(b->look().container, s.primaryContainer);
        EXPECT_EQ(b->look().content, *s.onPrimaryContainer);
        // The resting elevation is 6 for every kind in the table.
        EXPECT_EQ(b->look().shadows, look::elevationShadows(6, *s.shadow));
    }
}

TEST(ButtonFab, NothingToDisplayShowsTheErrorElement)
{
    const std::string message = "FloatingActionButton has nothing to display. Provide at minimum "
                                "one of these: text, icon, content";
    struct Case {
        const char* name;
        std::vector<ordered_json> controls;
        bool error;
    };
    ordered_json content = control("c", "text", "f", {{"value", "Hi"}});
    // The "n" entry tells the parent which slot the child fills. The child's id in the parent's
    // list does not say that it is the face.
    content["n"] = "content";
    // Still listed as a child and still in the content slot, but invisible, so it must not count
    // as a face.
    ordered_json hiddenContent = control("c", "text", "f", {{"value", "Hi"}, {"visible", "false"}});
    hiddenContent["n"] = "content";
    // The three failing cases show that an empty text and a hidden child count the same as having
    // none. In the others a single icon, text or content child is enough.
    const Case cases[] = {
        {"nothing", {fab("f", ordered_json::object())}, true},
        {"empty text", {fab("f", {{"text", ""}})}, true},
        {"hidden content only",
         {control("f", "floatingactionbutton", "v", ordered_json::object(), {"c"}), hiddenContent},
         true},
        {"icon", {fab("f", {{"icon", "add"}})}, false},
        {"text", {fab("f", {{"text", "Go"}})}, false},
        {"content", {control("f", "floatingactionbutton", "v", ordered_json::object(), {"c"}), content},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui({300, 200});
        ui.loadView(c.controls);
        // An empty string stands for no error, so the good cases also prove that no message is
        // shown.
        EXPECT_EQ(ui.shownError("f").first, c.error ? QString::fromStdString(message) : QString());
        // The error takes the place of the button instead of sitting beside it, so exactly one of
        // the two exists.
        EXPECT_EQ(fabOf(ui, "f") != nullptr, !c.error);
    }
}

TEST(ButtonFab, ContentChildIsTheFace)
{
    UiFixture ui({300, 200});
    ordered_json content = control("c", "icon", "f", {{"name", "star"}});
    content["n"] = "content";
    // Icon and text are given as well, to show that the content child wins over both.
    ui.loadView({control("f", "floatingactionbutton", "v", {{"icon", "add"}, {"text", "x"}}, {"c"}),
                 content});
    ButtonBox* b = boxOf(ui, "f");
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->iconBox()->isVisible());
    EXPECT_FALSE(b->labelBox()->isVisible());
    // Icon plus text would normally make the button extended. With a content child neither is
    // shown, so the kind must not be derived from them.
    EXPECT_NE(fabOf(ui, "f")->kind(), FabKind::extended);
    EXPECT_TRUE(ui.rectOf("f").contains(ui.rectOf("c")));

    // "clipBehavior" clips the face, never the button's own shadow and focus ring.
    EXPECT_FALSE(ui.box("c")->clip());
    // The value goes from unset to "hardEdge" and then to "none", so the test also catches a clip
    // that is switched on but not off again.
    ui.updateProps(ordered_json::array({{{"i", "f"}, {"clipbehavior", "hardEdge"}}}));
    EXPECT_TRUE(ui.box("c")->clip());
    EXPECT_FALSE(b->clip());
    ui.updateProps(ordered_json::array({{{"i", "f"}, {"clipbehavior", "none"}}}));
    EXPECT_FALSE(ui.box("c")->clip());
}

TEST(ButtonFab, ClickOpensTheLinkAndSendsClick)
{
    // Made before the fixture and therefore destroyed after it, so the handler is in place for as
    // long as the window can open links.
    FabLinkCatcher links;
    UiFixture ui({300, 200});
    ui.loadView({control("r", "row", "v", {}, {"plain", "link"}),
                 fab("plain", {{"icon", "add"}}, "r"),
                 fab("link", {{"icon", "open_in_new"}, {"url", "https://example.com/a"},
                              {"urltarget", "_blank"}},
                     "r")});
    // The button without a link is clicked first. The empty list afterwards then shows that a
    // plain click opens nothing, before the second button adds an entry.
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("plain"));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("plain", "click", std::nullopt));
    EXPECT_TRUE(links.opened.empty());
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("link"));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("link", "click", std::nullopt));
    // An assertion rather than an expectation, because the next line reads the first entry. The
    // exact count also catches a link opened twice by one click.
    ASSERT_EQ(links.opened.size(), 1u);
    EXPECT_EQ(links.opened[0], QUrl("https://example.com/a"));
}

TEST(ButtonFab, DisabledSendsNothingAndShowsNoHover)
{
    const ColorScheme& s = lightScheme();
    // Shared by both cases, so the emptiness check in the second also covers the first.
    FabLinkCatcher links;
    struct Case {
        const char* name;
        std::vector<ordered_json> controls;
    };
    // The button is disabled by its own attribute in one case and through its column in the other.
    // Both carry a link, so a click that got through would show up as an event, an opened link, or
    // both.
    const Case cases[] = {
        {"own", {fab("f", {{"icon", "add"}, {"disabled", "true"}, {"url", "https://example.com/"}})}},
        {"parent",
         {control("col", "column", "v", {{"disabled", "true"}}, {"f"}),
          fab("f", {{"icon", "add"}, {"url", "https://example.com/"}}, "col")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui({300, 200});
        ui.loadView(c.controls);
        ButtonBox* b = boxOf(ui, "f");
        ASSERT_TRUE(b);
        // The pointer is moved over the button before the click, so the hover checks run while it
        // is really there.
        hover(ui, ui.centerOf("f"));
        EXPECT_FALSE(b->states().has(WidgetState::hovered));
        // Zero is a fully transparent colour, meaning no layer is drawn.
        EXPECT_EQ(b->look().stateLayer, 0u);
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("f"));
        // Tab would move the focus to the button if it could take it, and Space would then
        // activate it. Sending both tests the keyboard path from end to end.
        QTest::keyClick(ui.window.get(), Qt::Key_Tab);
        QTest::keyClick(ui.window.get(), Qt::Key_Space);
        ui.settle();
        // No event of any kind is allowed, so a focus event would fail this just like a click.
        EXPECT_TRUE(ui.backend.events.empty());
        EXPECT_TRUE(links.opened.empty());
        EXPECT_FALSE(b->hasActiveFocus());
        EXPECT_EQ(b->look().container, look::withOpacity(*s.onSurface, 0.12));
        EXPECT_EQ(b->look().content, look::withOpacity(*s.onSurface, 0.38));
        EXPECT_TRUE(b->look().shadows.empty());
    }
}

// Rest, hovered, pressed and keyboard-focused, each against the tokens of its kind.
TEST(ButtonFab, StateLayerAndElevationPerState)
{
    const ColorScheme& s = lightScheme();
    for (const auto& [attrs, component] :
         {std::pair{ordered_json{{"icon", "add"}}, "fab-primary"},
          std::pair{ordered_json{{"icon", "add"}, {"mini", "true"}}, "fab-primary-small"},
          std::pair{ordered_json{{"icon", "add"}, {"text", "New"}}, "extended-fab-primary"}}) {
        SCOPED_TRACE(component);
        UiFixture ui({300, 200});
        // The second button gives the focus somewhere else to start from. It follows the tested
        // one in the row, so stepping back from it lands on the tested button.
        ui.loadView({control("r", "row", "v", {}, {"f", "g"}), fab("f", attrs, "r"),
                     fab("g", {{"icon", "edit"}}, "r")});
        ButtonBox* b = boxOf(ui, "f");
        ASSERT_TRUE(b);
        const Color layer = *s.onPrimaryContainer;
        // Reads a number from the tokens of the current kind. It captures a structured binding,
        // which needs C++20.
        const auto dp = [&](const char* token) { return *look::tokenNumber(component, token); };
        EXPECT_EQ(b->look().stateLayer, 0u);
        EXPECT_EQ(b->look().shadows, look::elevationShadows(dp("container-elevation"), *s.shadow));

        // The states are entered in sequence on the same button: hover, press while still
        // hovering, release, and then keyboard focus with the pointer gone.
        hover(ui, ui.centerOf("f"));
        EXPECT_EQ(b->look().stateLayer,
                  look::withOpacity(layer, dp("hover-state-layer-opacity")));
        EXPECT_EQ(b->look().shadows,
                  look::elevationShadows(dp("hover-container-elevation"), *s.shadow));

        // The pointer is still over the button, so hovered and pressed hold together. The checks
        // below require the pressed layer and elevation to win over the hovered ones.
        QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("f"));
        ui.settle();
        EXPECT_EQ(b->look().stateLayer,
                  look::withOpacity(layer, dp("pressed-state-layer-opacity")));
        EXPECT_EQ(b->look().shadows,
                  look::elevationShadows(dp("pressed-container-elevation"), *s.shadow));
        QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("f"));
        // The pointer leaves so that hover cannot mix with the focus values checked further down.
        leave(ui);
        EXPECT_TRUE(ui.hasEvent("f", "click", std::nullopt));

        // Keyboard focus: Tab from the neighbour back (Shift+Tab) shows the ring.
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("g"));
        // The click leaves the pointer over the neighbour. Moving it away means the keyboard is
        // the sole input still in play.
        leave(ui);
        // Qt reports Shift+Tab as its own key, Backtab, with the Shift modifier, so sending a
        // plain Tab with Shift would not be the same event.
        QTest::keyClick(ui.window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
        ui.settle();
        // If the focus did not arrive, the ring, layer and elevation checks below would say
        // nothing about the focused state, so the test stops here.
        ASSERT_TRUE(b->hasActiveFocus());
        EXPECT_TRUE(b->look().focusRing.has_value());
        EXPECT_EQ(b->look().stateLayer,
                  look::withOpacity(layer, dp("focus-state-layer-opacity")));
        EXPECT_EQ(b->look().shadows,
                  look::elevationShadows(dp("focus-container-elevation"), *s.shadow));
    }
}

TEST(ButtonFab, OwnColoursElevationsAndShapeReplaceTheTokens)
{
    UiFixture ui({300, 200});
    // Eight-digit colours put alpha first: "#400000ff" is blue at alpha 0x40 and is expected
    // unchanged as the hover layer, with no state opacity applied on top. Six-digit ones are
    // opaque, so "#ff0000" becomes 0xFFFF0000.
    ui.loadView({fab("f", {{"icon", "add"},
                           {"bgcolor", "#ff0000"},
                           {"foregroundcolor", "#00ff00"},
                           {"hovercolor", "#400000ff"},
                           {"splashcolor", "#40ffff00"},
                           {"elevation", "2"},
                           {"hoverelevation", "12"},
                           {"highlightelevation", "1"},
                           {"shape", R"({"type": "circle"})"}})});
    ButtonBox* b = boxOf(ui, "f");
    ASSERT_TRUE(b);
    const Color shadow = *lightScheme().shadow;
    EXPECT_EQ(b->look().container, 0xFFFF0000u);
    EXPECT_EQ(b->look().content, 0xFF00FF00u);
    // A circle on a button of 56 by 56 has a radius of half its side, 28, in place of the regular
    // 16.
    EXPECT_EQ(b->look().radius, 28);
    EXPECT_EQ(b->look().shadows, look::elevationShadows(2, shadow));
    hover(ui, ui.centerOf("f"));
    EXPECT_EQ(b->look().stateLayer, 0x400000FFu);
    // The three elevations 2, 12 and 1 all differ, and the pressed one is the lowest, so no state
    // can pass by showing the value of another.
    EXPECT_EQ(b->look().shadows, look::elevationShadows(12, shadow));
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("f"));
    ui.settle();
    // The splash colour serves twice, as the pressed layer and as the ripple.
    EXPECT_EQ(b->look().stateLayer, 0x40FFFF00u);
    EXPECT_EQ(b->look().ripple, 0x40FFFF00u);
    EXPECT_EQ(b->look().shadows, look::elevationShadows(1, shadow));
    // Released before the button is disabled, so the last check does not start from a held press.
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("f"));
    ui.settle();

    // The disabled elevation applies while disabled.
    ui.updateProps(ordered_json::array(
        {{{"i", "f"}, {"disabled", "true"}}, {{"i", "f"}, {"disabledelevation", "3"}}}));
    // By default a disabled button has no shadow at all, so 3 can come only from its own
    // attribute. The pointer has not left, so this also shows that disabled wins over the hover
    // elevation of 12. Both changes address the same control within one update, and both must take
    // effect.
    EXPECT_EQ(b->look().shadows, look::elevationShadows(3, shadow));
}

// Values the button cannot use leave the defaults: the rest of the button still works.
TEST(ButtonFab, UnusableValuesFallBackToTheDefaults)
{
    const ColorScheme& s = lightScheme();
    UiFixture ui({300, 200});
    // The values fail in different ways: "nan" can be read as a number but is no usable height,
    // "abc" is no number, and the others are names or a colour that do not exist. They are set
    // together, so one bad value must not spoil the handling of the rest.
    ui.loadView({fab("f", {{"icon", "add"},
                           {"elevation", "nan"},
                           {"hoverelevation", "abc"},
                           {"mousecursor", "sideways"},
                           {"shape", R"({"type": "blob"})"},
                           {"clipbehavior", "nowhere"},
                           {"bgcolor", "notacolour"}})});
    ButtonBox* b = boxOf(ui, "f");
    ASSERT_TRUE(b);
    // The defaults are written as numbers: 6 at rest, 8 hovered and a corner radius of 16.
    EXPECT_EQ(b->look().shadows, look::elevationShadows(6, *s.shadow));
    EXPECT_EQ(b->look().radius, 16);
    EXPECT_EQ(b->states().region()->cursor(), Qt::PointingHandCursor);
    hover(ui, ui.centerOf("f"));
    EXPECT_EQ(b->look().shadows, look::elevationShadows(8, *s.shadow));
    // A click must still go through, since bad styling may not cost the button its function.
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("f"));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("f", "click", std::nullopt));
}

TEST(ButtonFab, KeyboardFocusActivationAndFocusEvents)
{
    UiFixture ui({300, 200});
    ui.loadView({control("r", "row", "v", {}, {"a", "b"}),
                 fab("a", {{"icon", "add"}, {"autofocus", "true"}}, "r"),
                 fab("b", {{"icon", "edit"}, {"text", "Edit"}}, "r")});
    ButtonBox* a = boxOf(ui, "a");
    ButtonBox* b = boxOf(ui, "b");
    ASSERT_TRUE(a && b);
    // No input has been sent yet, so the focus can come only from "autofocus".
    EXPECT_TRUE(a->hasActiveFocus());
    EXPECT_TRUE(ui.hasEvent("a", "focus", std::nullopt));
    // Space is used on this button and Return on the next, so both activation keys are covered.
    QTest::keyClick(ui.window.get(), Qt::Key_Space);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("a", "click", std::nullopt));

    QTest::keyClick(ui.window.get(), Qt::Key_Tab);
    ui.settle();
    EXPECT_TRUE(b->hasActiveFocus());
    // Moving the focus reports both sides: a blur for the button that lost it and a focus for the
    // one that gained it.
    EXPECT_TRUE(ui.hasEvent("a", "blur", std::nullopt));
    EXPECT_TRUE(ui.hasEvent("b", "focus", std::nullopt));
    QTest::keyClick(ui.window.get(), Qt::Key_Return);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("b", "click", std::nullopt));

    // A later build does not take the focus back.
    ui.updateProps(ordered_json::array({{{"i", "a"}, {"icon", "remove"}}}));
    // The updated button still carries "autofocus". If that acted on every build, any change to
    // the button would pull the focus away from where the user has moved it.
    EXPECT_TRUE(b->hasActiveFocus());
}

TEST(ButtonFab, CursorAccessibleNameAndRole)
{
    UiFixture ui({300, 200});
    testing::importQtQuick(ui);
    ui.loadView({control("r", "row", "v", {}, {"a", "b"}),
                 fab("a", {{"icon", "add"}, {"tooltip", "Add item"}}, "r"),
                 fab("b", {{"icon", "edit"}, {"text", "Edit"}, {"mousecursor", "help"}}, "r")});
    ButtonBox* a = boxOf(ui, "a");
    ButtonBox* b = boxOf(ui, "b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->states().region()->cursor(), Qt::PointingHandCursor);
    // The name "help" maps to Qt's what's-this cursor. The other button sets no cursor and keeps
    // the pointing hand.
    EXPECT_EQ(b->states().region()->cursor(), Qt::WhatsThisCursor);
    QObject* ia = testing::accessibleOf(a);
    QObject* ib = testing::accessibleOf(b);
    ASSERT_TRUE(ia && ib);
    EXPECT_EQ(ia->property("role").toInt(), int(QAccessible::Button));
    // A button with just an icon has no text of its own to announce, so its tooltip serves as the
    // name. The one with a label uses the label.
    EXPECT_EQ(ia->property("name").toString(), "Add item");
    EXPECT_EQ(ib->property("name").toString(), "Edit");
}

// The common wrappers hold the button in the view's slot: the tooltip shows while it is
// hovered, the badge sits on it, and the view places the outermost box.
TEST(ButtonFab, TooltipAndBadgeWrapTheButtonInItsSlot)
{
    UiFixture ui({400, 300});
    ordered_json button = fab("f", {{"icon", "add"}, {"tooltip", "Add item"}, {"badge", "3"}});
    // Puts the button in the view's own slot for it, so the view places it instead of laying it
    // out with the page content.
    button["n"] = "fab";
    ui.loadView({button});
    // This lookup returns the outermost box of the control, which is the badge here, while the
    // button box is found inside it.
    auto* badge = dynamic_cast<BadgeBox*>(ui.box("f"));
    ASSERT_TRUE(badge);
    ASSERT_TRUE(badge->badgeItem() && badge->badgeItem()->isVisible());
    // The top left corner is at 400 - 16 - 56 = 328 and 300 - 16 - 56 = 228. The size stays 56 by
    // 56, so the badge must not enlarge the box that the view places.
    EXPECT_EQ(ui.rectOf("f"), QRectF(400 - 16 - 56, 300 - 16 - 56, 56, 56));
    ButtonBox* b = boxOf(ui, "f");
    ASSERT_TRUE(b);
    TooltipBox* tooltip = nullptr;
    // Climbs from the button towards the root until a tooltip box turns up. The cast gives null
    // for other items, and the loop ends at the root if there is none.
    for (QQuickItem* item = b->parentItem(); item && !tooltip; item = item->parentItem())
        tooltip = qobject_cast<TooltipBox*>(item);
    ASSERT_TRUE(tooltip);
    hover(ui, ui.centerOf("f"));
    // The tooltip need not show at once, so the test waits for it instead of checking straight
    // after the hover.
    EXPECT_TRUE(ui.waitUntil([&] { return tooltip->isShowing(); }));
    EXPECT_TRUE(b->states().has(WidgetState::hovered));
    // The click has to reach the button through both wrappers.
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("f"));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("f", "click", std::nullopt));
}

// Where a scaffold puts the button for each location: 16 from the edges floating (12 for the
// mini locations), centred on the bottom bar's top edge docked, inside it contained, and the
// custom offset from the bottom right corner. A 400x300 pagelet holds it with an 80-pixel bar.
TEST(ButtonFab, PlacementPerLocation)
{
    // TOP is the upper edge of the bar, 300 - 80 = 220.
    constexpr double W = 400, H = 300, F = 56, BAR = 80, TOP = H - BAR;
    struct Case {
        const char* location; // absent: nullptr
        bool bottomBar;
        bool rtl;
        QPointF topLeft;
    };
    // Some worked places: centred gives x = (400 - 56) / 2 = 172; docked gives y = 220 - 28 = 192;
    // contained gives y = 220 + (80 - 56) / 2 = 232. Names are accepted in any case shown here and
    // also as a quoted JSON string. Start and end swap sides for right-to-left, while custom
    // offsets do not.
    const Case cases[] = {
        {nullptr, false, false, {W - 16 - F, H - 16 - F}},
        {"endFloat", false, false, {W - 16 - F, H - 16 - F}},
        {"\"endFloat\"", false, false, {W - 16 - F, H - 16 - F}},
        {"CENTERFLOAT", false, false, {(W - F) / 2, H - 16 - F}},
        {"startFloat", false, false, {16, H - 16 - F}},
        {"startFloat", false, true, {W - 16 - F, H - 16 - F}},
        {"miniStartFloat", false, false, {12, H - 12 - F}},
        {"miniEndFloat", false, false, {W - 12 - F, H - 12 - F}},
        {"miniCenterFloat", true, false, {(W - F) / 2, TOP - 12 - F}},
        {"endFloat", true, false, {W - 16 - F, TOP - 16 - F}},
        // Top places straddle the app bar's lower edge; without one they stay inside.
        {"endTop", false, false, {W - 16 - F, 0}},
        {"miniStartTop", false, false, {12, 0}},
        {"centerTop", false, false, {(W - F) / 2, 0}},
        // Docked places sit centred on the bar's top edge; without a bar they float.
        {"centerDocked", true, false, {(W - F) / 2, TOP - F / 2}},
        {"endDocked", true, false, {W - 16 - F, TOP - F / 2}},
        {"startDocked", true, false, {16, TOP - F / 2}},
        {"startDocked", true, true, {W - 16 - F, TOP - F / 2}},
        {"miniStartDocked", true, false, {12, TOP - F / 2}},
        {"miniCenterDocked", true, false, {(W - F) / 2, TOP - F / 2}},
        {"startDocked", false, false, {16, H - 16 - F}},
        {"endContained", true, false, {W - 16 - F, TOP + (BAR - F) / 2}},
        {"endContained", false, false, {W - 16 - F, H - 16 - F}},
        // Custom offsets: the top-left corner dx left of the right edge and dy above the bottom,
        // whatever the bar and the direction.
        {"[100, 200]", false, false, {W - 100, H - 200}},
        {"[100, 200]", true, true, {W - 100, H - 200}},
        {R"({"x": 80.5, "y": 70})", false, false, {W - 80.5, H - 70}},
        {"[30, 20]", false, false, {W - 30, H - 20}},
        // Unknown names and text that is no offset give the default place.
        {"middle", false, false, {W - 16 - F, H - 16 - F}},
        {"[1,", false, false, {W - 16 - F, H - 16 - F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.location ? c.location : "(absent)") +
                     (c.bottomBar ? " with bar" : "") + (c.rtl ? " rtl" : ""));
        ordered_json pageletAttrs = {{"width", std::to_string(int(W))},
                                     {"height", std::to_string(int(H))}};
        // For the absent case the attribute is left out altogether, which is different from
        // sending an empty text.
        if (c.location)
            pageletAttrs["floatingactionbuttonlocation"] = c.location;
        // The direction is set on the pagelet itself, the control that places the button.
        if (c.rtl)
            pageletAttrs["rtl"] = "true";
        std::vector<std::string> children = {"body", "f"};
        // The id is added here and the control itself further down under the same condition. The
        // two must stay in step, or the pagelet would name a child that does not exist.
        if (c.bottomBar)
            children.push_back("nav");
        ordered_json body = control("body", "container", "pl", {{"bgcolor", "#eeeeee"}});
        body["n"] = "content";
        ordered_json button = fab("f", {{"icon", "add"}}, "pl");
        // A pagelet calls this slot "floatingactionbutton", whereas the view calls its own "fab".
        button["n"] = "floatingactionbutton";
        ordered_json nav = control("nav", "container", "pl",
                                   {{"height", std::to_string(int(BAR))}, {"bgcolor", "#43a047"}});
        nav["n"] = "navigationbar";
        std::vector<ordered_json> controls = {
            control("pl", "pagelet", "v", pageletAttrs, children), body, button};
        if (c.bottomBar)
            controls.push_back(nav);
        // The window is 20 larger than the pagelet each way, so the pagelet can keep its fixed
        // size.
        UiFixture ui({int(W) + 20, int(H) + 20});
        ui.loadView(controls);
        // Positions are compared relative to the pagelet's corner, so the table does not depend on
        // where the view puts the pagelet.
        const QPointF origin = ui.rectOf("pl").topLeft();
        // The expected places are computed from the constants, so they mean something only if the
        // pagelet, and below it the bar, really have these dimensions.
        ASSERT_EQ(ui.rectOf("pl").size(), QSizeF(W, H));
        if (c.bottomBar)
            ASSERT_EQ(ui.rectOf("nav").top() - origin.y(), TOP);
        EXPECT_EQ(ui.rectOf("f").size(), QSizeF(F, F));
        EXPECT_EQ(ui.rectOf("f").topLeft() - origin, c.topLeft);
    }
}

// The view places its "fab" child by its own location; a docked button on a bar too thin to
// hold its lower half stays inside the view.
TEST(ButtonFab, PlacementInTheView)
{
    constexpr double W = 400, H = 300, F = 56;
    struct Case {
        const char* location;
        bool bar;
        // A function instead of a fixed point, because the bar's own height is known only once it
        // has been laid out.
        std::function<QPointF(const QRectF& bar)> topLeft;
    };
    const std::vector<Case> cases = {
        {"centerFloat", false, [](const QRectF&) { return QPointF((W - F) / 2, H - 16 - F); }},
        {"[100, 200]", false, [](const QRectF&) { return QPointF(W - 100, H - 200); }},
        {"endDocked", true,
         [](const QRectF& bar) {
             // Half the button hangs below the bar's top edge unless that would leave the view.
             // With the bar's top at 260 the button goes to 260 - 28 = 232. At 290 it would be at
             // 262, so it is held at 300 - 56 = 244.
             return QPointF(W - 16 - F, std::min(bar.top() - F / 2, H - F));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        std::vector<std::string> children = {"f"};
        if (c.bar)
            children.push_back("nav");
        // The whole tree is written out, page and view included, because here the location is an
        // attribute of the view itself.
        ordered_json tree = {
            {"page", {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v"}}}},
            {"v", control("v", "view", "page", {{"floatingactionbuttonlocation", c.location}},
                          children)},
            {"f", control("f", "floatingactionbutton", "v", {{"icon", "add"}})},
        };
        tree["f"]["n"] = "fab";
        if (c.bar)
            tree["nav"] = control("nav", "navigationbar", "v");
        UiFixture ui({int(W), int(H)});
        ui.send(ordered_json{{"action", "registerWebClient"},
                             {"payload",
                              {{"session", {{"id", "s1"}, {"controls", tree}}},
                               {"appInactive", false}}}}
                    .dump());
        ui.settle();
        // The bar's rectangle is read after settling. Cases without a bar ignore the argument, so
        // an empty rectangle will do.
        EXPECT_EQ(ui.rectOf("f").topLeft(), c.topLeft(c.bar ? ui.rectOf("nav") : QRectF()));
        EXPECT_LE(ui.rectOf("f").bottom(), H);
    }
}

// Every kind in every state, light and dark: rows small, regular, large, extended, label only;
// columns at rest, hovered, pressed, focused, disabled.
TEST(ButtonFab, ScreenshotSheet)
{
    // The second and third rows have equal attributes. They differ through the theme set on the
    // cells of the third.
    const ordered_json rows[] = {
        {{"icon", "add"}, {"mini", "true"}},
        {{"icon", "add"}},
        {{"icon", "add"}}, // large through its scope's theme
        {{"icon", "edit"}, {"text", "Compose"}},
        {{"text", "Go"}},
    };
    // Five columns and five rows make a window of 5 * 170 + 20 = 870 by 5 * 120 + 20 = 620.
    constexpr int kCellW = 170, kCellH = 120, kColumns = 5;
    // The last column is listed as rest because disabled is not an input state. It comes from an
    // attribute set on the button in the loop below.
    const SheetState states[] = {SheetState::rest, SheetState::hovered, SheetState::pressed,
                                 SheetState::focused, SheetState::rest};
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({kCellW * kColumns + 20, kCellH * int(std::size(rows)) + 20});
        std::vector<ordered_json> controls;
        ordered_json rowIds = ordered_json::array();
        std::vector<std::pair<std::string, SheetState>> sheet;
        for (int r = 0; r < int(std::size(rows)); ++r) {
            const std::string row = "r" + std::to_string(r);
            rowIds.push_back(row);
            ordered_json cells = ordered_json::array();
            for (int i = 0; i < kColumns; ++i) {
                // Row and column are one digit each, so "f20" is the first button of the third
                // row. From ten rows or columns on, such ids could collide: row 1, column 11 and
                // row 11, column 1 would both give "f111".
                const std::string cell = "c" + std::to_string(r) + std::to_string(i);
                const std::string id = "f" + std::to_string(r) + std::to_string(i);
                cells.push_back(cell);
                ordered_json cellAttrs = {{"width", std::to_string(kCellW)},
                                          {"height", std::to_string(kCellH)},
                                          {"alignment", R"({"x": 0, "y": 0})"}};
                // Both theme attributes are set, so the row is large in the dark sheet as well as
                // in the light one.
                if (r == 2) {
                    cellAttrs["theme"] = largeFabTheme();
                    cellAttrs["darktheme"] = largeFabTheme();
                }
                controls.push_back(control(cell, "container", row, cellAttrs, {id}));
                ordered_json attrs = rows[r];
                if (i == 4)
                    attrs["disabled"] = "true";
                ordered_json button = fab(id, attrs, cell);
                button["n"] = "content";
                controls.push_back(button);
                sheet.emplace_back(id, states[i]);
            }
            // The row follows its cells, and the column follows the rows, because each needs the
            // finished list of its children's ids.
            controls.push_back(control(row, "row", "col", {{"spacing", "0"}}, cells));
        }
        controls.push_back(control("col", "column", "v", {{"spacing", "0"}}, rowIds));
        ui.loadView(controls);
        // The mode is switched on the loaded page, so the sheet shows the colours after a live
        // change of theme.
        ui.updateProps(ordered_json::array({{{"i", "page"}, {"thememode", mode}}}));
        // Checks the two kinds that depend on more than a single attribute. Otherwise a lost theme
        // or label would still give a plausible sheet, but of the wrong buttons.
        ASSERT_EQ(fabOf(ui, "f20")->kind(), FabKind::large);
        ASSERT_EQ(fabOf(ui, "f30")->kind(), FabKind::extended);
        // Each mode is saved under its own name, "buttons_fab_light" and "buttons_fab_dark", so
        // the second pass does not overwrite the first.
        testing::saveScreenshot(testing::stateSheet(ui, sheet),
                                QString("buttons_fab_") + mode);
    }
}

} // namespace
} // namespace zarn

#include "button_fab_test.moc"
