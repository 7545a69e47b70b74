// The iOS-style button in a real window: its look at rest, filled, disabled and styled, the fade
// while pressed, its events, the error for a button with nothing to show, and the adaptive rule
// that turns the material buttons into it and back.
#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "ui/controls/buttons/button_box.h"
#include "ui/controls/buttons/icon_button_control.h"
#include "ui/controls/buttons/labelled_button.h"
#include "ui/controls/cupertino/cupertino_button_control.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/look/cupertino_look.h"
#include "ui/look/interaction_states.h"
#include "button_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace testing;

// Loads button records into a real window and checks what the control made of them: the values in
// the box's look, the measured rectangles, the fade, and the events recorded by the fixture's
// backend. Each test builds its own UiFixture, so no state passes between tests. Elements are
// looked up by id again for each check instead of being kept, because a change of platform or of
// the adaptive flag puts a different element behind the same id. The material buttons are covered
// by the same lookup: it gives null as long as the host holds something other than the iOS-style
// button.
CupertinoButtonControl* cupertinoOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<CupertinoButtonControl*>(host->element()) : nullptr;
}

// Gives null both for an unknown id and for a host whose element is another kind of control, such
// as a material button or the error element. Tests that use the box repeatedly therefore assert it
// first.
ButtonBox* buttonOf(UiFixture& ui, const std::string& id)
{
    CupertinoButtonControl* element = cupertinoOf(ui, id);
    return element ? element->buttonBox() : nullptr;
}

// Expected colours are read from the default light theme instead of being written out, so the
// cases follow the theme's values. Only colours that a case sets through its own attributes appear
// as numbers.
const Theme& lightTheme()
{
    return *defaultTheme(Brightness::light);
}

// Plain, filled, disabled, coloured and styled buttons against the iOS values.
TEST(CupertinoButton, LooksOfPlainFilledDisabledAndStyledButtons)
{
    const CupertinoTheme& ios = lightTheme().cupertino;
    const look::CupertinoPalette& palette = look::cupertinoPalette(Brightness::light);
    const Color disabledColor = lightTheme().colors.disabled;
    struct Case {
        const char* name;
        ordered_json attrs;
        // An empty optional means the button paints no fill at all, which is different from a
        // transparent colour.
        std::optional<Color> container;
        Color content;
        // Follows the fill unless a minimum size asks for more: 44 for a button without one, 50
        // for a filled one.
        double height;
    };
    // A six-digit colour comes out opaque, so "#FF3B30" is expected as 0xFFFF3B30. A fill makes
    // the button 50 high wherever it comes from: the "style" case sets it only inside the style
    // and still expects 50. A disabled button keeps that height but swaps the fill for the
    // palette's, unless "disabledbgcolor" gives one, and its label takes the theme's disabled
    // colour. In the state case "selected" is true, so #112233 is chosen over #000000.
    const std::vector<Case> cases = {
        {"plain", ordered_json::object(), std::nullopt, ios.primaryColor, 44},
        {"filled", {{"bgcolor", "#FF3B30"}}, 0xFFFF3B30, ios.primaryContrastingColor, 50},
        {"coloured text", {{"color", "#00FF00"}}, std::nullopt, 0xFF00FF00, 44},
        {"disabled plain", {{"disabled", "true"}}, std::nullopt, disabledColor, 44},
        {"disabled filled", {{"disabled", "true"}, {"bgcolor", "#FF3B30"}},
         palette.quaternarySystemFill, disabledColor, 50},
        {"disabled filled, own disabled colour",
         {{"disabled", "true"}, {"bgcolor", "#FF3B30"}, {"disabledbgcolor", "#0000FF"}},
         0xFF0000FF, disabledColor, 50},
        {"style", {{"style", R"({"color": "#112233", "bgcolor": "#445566"})"}}, 0xFF445566,
         0xFF112233, 50},
        {"style for the selected state",
         {{"selected", "true"},
          {"style", R"({"color": {"selected": "#112233", "": "#000000"}})"}},
         std::nullopt, 0xFF112233, 44},
        {"larger minimum", {{"minsize", "60"}}, std::nullopt, ios.primaryColor, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui({400, 200});
        // Copied because the case is const and every button needs a label added; a button with
        // nothing to show would become the error element and have no box to check.
        ordered_json attrs = c.attrs;
        attrs["text"] = "Done";
        ui.loadView({control("b", "cupertinobutton", "v", attrs)});
        ButtonBox* b = buttonOf(ui, "b");
        ASSERT_TRUE(b);
        // Both sides are optionals, so a plain button passes only if the look holds no fill, and a
        // filled one only if it holds exactly this colour.
        EXPECT_EQ(b->look().container, c.container);
        EXPECT_EQ(b->look().content, c.content);
        EXPECT_EQ(b->look().corners, BorderRadius::circular(8));
        // Zero means no overlay colour lies over the button at rest.
        EXPECT_EQ(b->look().stateLayer, 0u);
        // The label's line (22 on iOS) comes out a pixel taller in Roboto.
        EXPECT_NEAR(ui.rectOf("b").height(), c.height, 1);
        // Only a lower bound, since the real width depends on how wide the label comes out in the
        // font.
        EXPECT_GE(ui.rectOf("b").width(), 44);
    }
}

// A press fades the whole button to "opacityOnClick" (0.4) and a release brings it back; the
// click and long press go out as "click" and "longPress", and a disabled button sends nothing.
TEST(CupertinoButton, PressFadesAndSendsClickAndLongPress)
{
    UiFixture ui({400, 200});
    // One button takes the default pressed opacity, one sets its own, and one is disabled. They
    // share a page, so the events of all three end up in the same record.
    ui.loadView({control("r", "row", "v", {}, {"a", "b", "off"}),
                 control("a", "cupertinobutton", "r", {{"text", "A"}}),
                 control("b", "cupertinobutton", "r", {{"text", "B"}, {"opacityonclick", "0.7"}}),
                 control("off", "cupertinobutton", "r", {{"text", "Off"}, {"disabled", "true"}})});
    // The same steps run for the default and for the button's own value, which shows that 0.7
    // replaces 0.4 and is not multiplied with it.
    for (const auto& [id, opacity] : {std::pair{"a", 0.4}, std::pair{"b", 0.7}}) {
        SCOPED_TRACE(id);
        QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf(id));
        ui.settle();
        // The target switches as soon as the press is handled, while the opacity of the box moves
        // towards it over time. The target can be checked at once; the box has to be waited for.
        EXPECT_DOUBLE_EQ(cupertinoOf(ui, id)->opacityTarget(), opacity);
        // The exact comparison works because the fade ends on the target value itself. A fade that
        // stopped just short of it would run into the timeout.
        ASSERT_TRUE(ui.waitUntil([&] { return buttonOf(ui, id)->opacity() == opacity; }));
        // Released over the same point as the press, so that it counts as a click as well as
        // ending the fade.
        QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf(id));
        ui.settle();
        EXPECT_DOUBLE_EQ(cupertinoOf(ui, id)->opacityTarget(), 1.0);
        ASSERT_TRUE(ui.waitUntil([&] { return buttonOf(ui, id)->opacity() == 1.0; }));
        EXPECT_TRUE(ui.hasEvent(id, "click", std::nullopt));
    }
    // The button is held until the event arrives; a release before the wait would end the press
    // too early for a long press.
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("a"));
    ASSERT_TRUE(ui.waitUntil([&] { return ui.hasEvent("a", "longPress", std::nullopt); }));
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("a"));
    // The event has one spelling on this control. Sending the snake-case name as well would make a
    // handler see the press under two names.
    EXPECT_FALSE(ui.hasEvent("a", "long_press", std::nullopt));

    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("off"));
    ui.settle();
    EXPECT_DOUBLE_EQ(cupertinoOf(ui, "off")->opacityTarget(), 1.0);
    // Goes through everything recorded since the page was loaded, so an event of any name from the
    // disabled button fails the test, not just a click.
    for (const RecordedEvent& event : ui.backend.events)
        EXPECT_NE(event.target, "off") << event.name;
}

// The face: icon and text side by side 8 apart, the selected icon in its colour, the theme's
// disabled colour for the icon of a disabled button, a content child instead of both, and the
// error element when there is nothing to show.
TEST(CupertinoButton, FaceIconTextSelectedIconContentAndNothing)
{
    UiFixture ui({500, 300});
    // The child "t" is tied to its button twice: by its parent id and by the "n" attribute, which
    // marks it as the content. Its button also has a text, so the test can tell which of the two
    // wins.
    ui.loadView(
        {control("col", "column", "v", {}, {"both", "sel", "off", "content", "none"}),
         control("both", "cupertinobutton", "col",
                 {{"text", "Share"}, {"icon", "cupertino_share"}, {"iconcolor", "#00FF00"}}),
         control("sel", "cupertinobutton", "col",
                 {{"icon", "star_border"}, {"selected", "true"}, {"selectedicon", "star"},
                  {"selectediconcolor", "#FF0000"}}),
         control("off", "cupertinobutton", "col", {{"icon", "add"}, {"disabled", "true"}}),
         control("content", "cupertinobutton", "col", {{"text", "Ignored"}}, {"t"}),
         control("t", "text", "content", {{"value", "Inside"}, {"n", "content"}}),
         control("none", "cupertinobutton", "col")});
    ButtonBox* both = buttonOf(ui, "both");
    ASSERT_TRUE(both && both->iconBox() && both->labelBox());
    EXPECT_EQ(both->look().iconColor, 0xFF00FF00u);
    EXPECT_EQ(both->look().gap, 8);
    // Each box has its own coordinate system, so both rectangles are mapped to the scene before
    // their edges are compared. The gap in the look is only the requested spacing; this measures
    // what the layout made of it.
    const QRectF icon = both->iconBox()->mapRectToScene(both->iconBox()->boundingRect());
    const QRectF label = both->labelBox()->mapRectToScene(both->labelBox()->boundingRect());
    EXPECT_NEAR(label.left() - icon.right(), 8, 0.5);
    EXPECT_EQ(both->iconBox()->icon(), parseIcon("cupertino_share"));

    // With "selected" true the star replaces star_border, and the selected colour applies to it.
    ButtonBox* sel = buttonOf(ui, "sel");
    ASSERT_TRUE(sel && sel->iconBox());
    EXPECT_EQ(sel->iconBox()->icon(), parseIcon("star"));
    EXPECT_EQ(sel->look().iconColor, 0xFFFF0000u);

    EXPECT_EQ(buttonOf(ui, "off")->look().iconColor, lightTheme().colors.disabled);

    ButtonBox* content = buttonOf(ui, "content");
    ASSERT_TRUE(content);
    EXPECT_TRUE(ui.box("t") && ui.box("t")->isVisible());
    // Either outcome is right: the label was never created, or it exists but is hidden behind the
    // content.
    EXPECT_TRUE(!content->labelBox() || !content->labelBox()->isVisible());

    // This button has no text, icon or content, so the page shows the error element in its place,
    // with a message and a line of details.
    const auto [message, details] = ui.shownError("none");
    EXPECT_EQ(message, "CupertinoButton has nothing to display");
    EXPECT_EQ(details, "Provide at minimum text or (visible) content");
}

// Screen readers find a button named by its text, else its tooltip or icon; Tab reaches it and
// sends "focus" and "blur", and Space clicks it.
TEST(CupertinoButton, AccessibleNameFocusAndKeyboard)
{
    UiFixture ui({400, 200});
    importQtQuick(ui);
    ui.loadView({control("r", "row", "v", {}, {"a", "b"}),
                 control("a", "cupertinobutton", "r", {{"text", "Save"}}),
                 control("b", "cupertinobutton", "r", {{"icon", "cupertino_trash"}})});
    QObject* a = accessibleOf(buttonOf(ui, "a"));
    QObject* b = accessibleOf(buttonOf(ui, "b"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->property("role").toInt(), int(QAccessible::Button));
    EXPECT_EQ(a->property("name").toString(), "Save");
    // With no text and no tooltip the name comes from the icon, its underscore turned into a
    // space: "cupertino_trash" is read as "cupertino trash".
    EXPECT_EQ(b->property("name").toString(), "cupertino trash");

    // Focus is given by a property update, not by a click, so the later "click" can only come from
    // the Space key.
    ui.updateProps(ordered_json::array({{{"i", "a"}, {"focus", "t1"}}}));
    EXPECT_TRUE(ui.hasEvent("a", "focus", std::nullopt));
    EXPECT_TRUE(buttonOf(ui, "a")->look().focusRing.has_value());
    // Keys are sent to the window and go to whatever holds the focus, so this step relies on the
    // update above having reached "a".
    QTest::keyClick(ui.window.get(), Qt::Key_Space);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("a", "click", std::nullopt));
    // One Tab moves the focus from "a" to "b", so both events are expected from the same key
    // press.
    QTest::keyClick(ui.window.get(), Qt::Key_Tab);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("a", "blur", std::nullopt));
    EXPECT_TRUE(ui.hasEvent("b", "focus", std::nullopt));
}

// With "adaptive" (own or inherited) on an iOS or macOS page every material button becomes the
// iOS-style button from the same record, and turns back when the platform or the flag changes.
TEST(CupertinoButton, AdaptiveRuleTurnsMaterialButtonsIntoItAndBack)
{
    const std::vector<std::string> types = {"elevatedbutton", "filledbutton", "filledtonalbutton",
                                            "outlinedbutton", "textbutton", "iconbutton"};
    std::vector<ordered_json> records;
    std::vector<std::string> ids;
    for (const std::string& type : types) {
        ids.push_back(type);
        // Every type gets both a text and an icon, so that each has something to show in either
        // form.
        ordered_json attrs = {{"text", type}, {"icon", "add"}};
        records.push_back(control(type, type, "r", attrs));
    }
    // These two carry a flag of their own. The parent says "true", so "off" shows that a control's
    // own "false" beats the inherited value.
    ids.push_back("own");
    ids.push_back("off");
    records.push_back(control("own", "textbutton", "r", {{"text", "Own"}, {"adaptive", "true"}}));
    records.push_back(control("off", "textbutton", "r", {{"text", "Off"}, {"adaptive", "false"}}));
    // Built last because its child list needs all the ids, but inserted first so that the parent
    // comes before its children in the records.
    records.insert(records.begin(), control("r", "column", "v", {{"adaptive", "true"}}, ids));

    UiFixture ui({500, 700});
    ui.loadView(records);
    const auto isCupertino = [&](const std::string& id) { return cupertinoOf(ui, id) != nullptr; };
    // The flag alone changes nothing: until the page names an Apple platform, all of them stay
    // material buttons.
    for (const std::string& id : ids)
        EXPECT_FALSE(isCupertino(id)) << id;

    // The platform is given here as "macOS" and further down as "macos", so its letter case must
    // not matter.
    for (const char* platform : {"macOS", "ios"}) {
        SCOPED_TRACE(platform);
        ui.updateProps(ordered_json::array({{{"i", "page"}, {"platform", platform}}}));
        for (const std::string& id : ids)
            EXPECT_EQ(isCupertino(id), id != "off") << id;
        // Going back to linux inside the loop tests the way back, and lets the second platform
        // start from material buttons again.
        ui.updateProps(ordered_json::array({{{"i", "page"}, {"platform", "linux"}}}));
        for (const std::string& id : ids)
            EXPECT_FALSE(isCupertino(id)) << id;
    }
    // The local buttonOf knows only the iOS-style button, so the template from the testing
    // namespace is named in full to find the material controls.
    EXPECT_TRUE(testing::buttonOf<LabelledButton>(ui, "textbutton"));
    EXPECT_TRUE(testing::buttonOf<IconButtonControl>(ui, "iconbutton"));

    // The flag: the parent's taken away, the control's own given.
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"platform", "macos"}}}));
    // One update changes both records. Afterwards "textbutton" has only the parent's "false" to
    // inherit, while "own" and "off" each have a "true" of their own that outweighs it.
    ui.updateProps(ordered_json::array({{{"i", "r"}, {"adaptive", "false"}},
                                        {{"i", "off"}, {"adaptive", "true"}}}));
    EXPECT_FALSE(isCupertino("textbutton"));
    EXPECT_TRUE(isCupertino("own"));
    EXPECT_TRUE(isCupertino("off"));

    // The filled button keeps a fill in the theme's primary colour; the others are plain.
    ui.updateProps(ordered_json::array({{{"i", "r"}, {"adaptive", "true"}}}));
    // The page is still on macos, so giving the parent its flag back is enough to turn the
    // inheriting buttons again.
    EXPECT_EQ(buttonOf(ui, "filledbutton")->look().container,
              lightTheme().cupertino.primaryColor);
    EXPECT_EQ(buttonOf(ui, "textbutton")->look().container, std::nullopt);

    // A text button that became the iOS-style button long-presses as "longPress".
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("textbutton"));
    ASSERT_TRUE(
        ui.waitUntil([&] { return ui.hasEvent("textbutton", "longPress", std::nullopt); }));
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("textbutton"));
    EXPECT_FALSE(ui.hasEvent("textbutton", "long_press", std::nullopt));
    // An icon button in its iOS form must still answer to its own id, so handlers set on the
    // original control keep working.
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("iconbutton"));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("iconbutton", "click", std::nullopt));
}

// Draws a sheet of typical buttons once in light and once in dark and saves each under its own
// name. Beyond the pictures it checks only the adaptive button and the height of a plain one.
TEST(CupertinoButton, Screenshots)
{
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        const bool dark = brightness == Brightness::dark;
        UiFixture ui({520, 180});
        // The window's own background is matched to the theme, as it shows wherever the page
        // paints nothing.
        ui.window->setColor(dark ? Qt::black : Qt::white);
        ui.loadView(
            {control("r1", "row", "v", {}, {"plain", "icon", "filled", "red"}),
             control("plain", "cupertinobutton", "r1", {{"text", "Plain"}}),
             control("icon", "cupertinobutton", "r1",
                     {{"text", "Share"}, {"icon", "cupertino_share"}}),
             control("filled", "cupertinobutton", "r1", {{"text", "Filled"}, {"bgcolor", "primary"}}),
             control("red", "cupertinobutton", "r1",
                     {{"text", "Delete"}, {"bgcolor", "systemred"}, {"borderradius", "22"}}),
             control("r2", "row", "v", {}, {"pressed", "off", "offfilled", "adaptive"}),
             control("pressed", "cupertinobutton", "r2", {{"text", "Pressed"}}),
             control("off", "cupertinobutton", "r2", {{"text", "Off"}, {"disabled", "true"}}),
             control("offfilled", "cupertinobutton", "r2",
                     {{"text", "Off"}, {"disabled", "true"}, {"bgcolor", "primary"}}),
             control("adaptive", "filledbutton", "r2",
                     {{"text", "Adaptive"}, {"adaptive", "true"}})},
            {{"thememode", dark ? "dark" : "light"}, {"platform", "ios"}});
        ui.waitForPageTheme();
        // The pressed look exists only while the mouse is down, so the window is grabbed between
        // press and release, after the fade has reached its end value.
        QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("pressed"));
        ui.waitUntil([&] { return buttonOf(ui, "pressed")->opacity() == look::kPressedOpacity; });
        QImage sheet = ui.window->grabWindow();
        QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("pressed"));
        // The platform is "ios" from the first load here, so the filled button becomes the
        // iOS-style one without any later update.
        EXPECT_TRUE(cupertinoOf(ui, "adaptive"));
        // The label is in the iOS action colour: the theme's primary on a plain button.
        const QRectF plain = ui.rectOf("plain");
        EXPECT_NEAR(plain.height(), 44, 1);
        saveScreenshot(sheet, dark ? "cupertino_buttons_dark" : "cupertino_buttons_light");
    }
}

} // namespace
} // namespace zarn
