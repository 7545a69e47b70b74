// The checkbox and the switch: the value cycle, every way of operating them, the value written
// back before "change", the label, disabled boxes, error and token colours, the switch's thumb,
// accessibility, and screenshots in light and dark.
#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "theme/theme.h"
#include "ui/controls/toggles/checkbox_control.h"
#include "ui/controls/toggles/radio_control.h"
#include "ui/controls/toggles/slider_control.h"
#include "ui/controls/toggles/switch_control.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "toggle_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace testing;

// Connects the services to a backend that logs state writes and events in one list, so tests can
// check their order. The backend is set in the constructor's body, when both members exist.
struct ToggleUi {
    ToggleUi(QSize size = {420, 300}) : ui(size) { ui.services->setBackend(&backend); }
    UiFixture ui;
    OrderedBackend backend;
};

// Without tristate a tap flips between on and off. With it the cycle is off, on, mixed, off, and
// an absent value counts as mixed, so the first tap there gives "false".
TEST(ToggleCheckbox, TapsFollowTheCycleAndWriteTheValueBeforeChange)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        std::vector<std::string> written; // after each of the taps
    };
    // The cases differ in where the cycle starts. "maybe" is read as off, so its first tap gives
    // "true".
    const Case cases[] = {
        {"two-state from absent", ordered_json::object(), {"true", "false", "true"}},
        {"two-state from on", {{"value", "true"}}, {"false", "true"}},
        {"tristate from absent (mixed)", {{"tristate", "true"}}, {"false", "true", "", "false"}},
        {"tristate from off", {{"tristate", "true"}, {"value", "false"}}, {"true", "", "false"}},
        {"a value that is no boolean is off", {{"value", "maybe"}}, {"true"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture for each case starts with an empty log.
        ToggleUi t;
        t.ui.loadView({control("cb", "checkbox", "v", c.attrs)});
        ToggleBox* box = toggleOf<CheckboxControl>(t.ui, "cb");
        ASSERT_TRUE(box);
        std::vector<std::string> expected;
        // Each tap adds two entries, the state before the event. A first tap to "true" gives
        // "state cb value=true", then "event cb change true".
        for (const std::string& v : c.written) {
            operate(t.ui, box, Operate::clickFace, nullptr);
            expected.push_back("state cb value=" + v);
            // Mixed goes out as the empty text.
            expected.push_back("event cb change " + v);
        }
        // Comparing the whole log also catches a doubled event or a write in the wrong order.
        EXPECT_EQ(t.backend.log, expected);
    }
}

// Runs six ways on two types, enabled and disabled: 24 combinations, each with its own fixture.
TEST(ToggleCheckboxSwitch, EveryWayOfOperatingTogglesOnceAndNotWhenDisabled)
{
    const Operate ways[] = {Operate::clickFace, Operate::clickLabel, Operate::space,
                            Operate::enter,     Operate::listTile,   Operate::screenReader};
    for (const char* type : {"checkbox", "switch"}) {
        for (Operate how : ways) {
            for (bool disabled : {false, true}) {
                SCOPED_TRACE(std::string(type) + ", " + operateName(how) +
                             (disabled ? ", disabled" : ""));
                ToggleUi t;
                // The toggle sits in a container whose box is handed to operate along with the
                // toggle's own; tests without a tile pass nullptr there.
                t.ui.loadView({control("tile", "container", "v", {}, {"t"}),
                               slotted(control("t", type, "tile",
                                               {{"label", "Wi-Fi"},
                                                {"disabled", disabled ? "true" : "false"}}))});
                // Both controls are driven through the same ToggleBox type, so the steps after
                // this don't depend on which one it is.
                ToggleBox* box = std::string(type) == "checkbox"
                                     ? toggleOf<CheckboxControl>(t.ui, "t")
                                     : toggleOf<SwitchControl>(t.ui, "t");
                ASSERT_TRUE(box);
                operate(t.ui, box, how, t.ui.box("tile"));
                // A disabled toggle must leave the log empty: no event, and no state write either.
                const std::vector<std::string> expected =
                    disabled ? std::vector<std::string>{}
                             : std::vector<std::string>{"state t value=true", "event t change true"};
                EXPECT_EQ(t.backend.log, expected);
            }
        }
    }
}

// Checks what Qt's accessibility layer reports for a checked box, a mixed box and a switch.
TEST(ToggleCheckboxSwitch, AScreenReaderReadsRoleNameAndState)
{
    ToggleUi t;
    // "b" has a label and a different semanticslabel, so the expected name "Part" shows that the
    // latter wins. Being tristate without a value, it is mixed and not checked.
    t.ui.loadView({control("a", "checkbox", "v", {{"label", "Accept"}, {"value", "true"}}),
                   control("b", "checkbox", "v",
                           {{"label", "Some"}, {"tristate", "true"}, {"semanticslabel", "Part"}}),
                   control("c", "switch", "v", {{"label", "Dark mode"}})});
    struct Case {
        std::string id;
        QString name;
        bool checked, mixed;
    };
    for (const Case& c : {Case{"a", "Accept", true, false}, Case{"b", "Part", false, true},
                          Case{"c", "Dark mode", false, false}}) {
        SCOPED_TRACE(c.id);
        ToggleBox* box = c.id == "c" ? toggleOf<SwitchControl>(t.ui, c.id)
                                     : toggleOf<CheckboxControl>(t.ui, c.id);
        ASSERT_TRUE(box);
        // Qt owns the returned interface, so the test must not delete it.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
        ASSERT_TRUE(a);
        // The switch reports the checkbox role too.
        EXPECT_EQ(a->role(), QAccessible::CheckBox);
        EXPECT_EQ(a->text(QAccessible::Name), c.name);
        EXPECT_TRUE(a->state().checkable);
        // The state's members are one-bit integer fields; the casts make them comparable with the
        // expected bools.
        EXPECT_EQ(bool(a->state().checked), c.checked);
        EXPECT_EQ(bool(a->state().checkStateMixed), c.mixed);
        // Must be there before its action names are read on the next line.
        ASSERT_TRUE(a->actionInterface());
        EXPECT_TRUE(a->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
    }
    // The state follows a toggle.
    ToggleBox* c = toggleOf<SwitchControl>(t.ui, "c");
    // "c" started off, so one toggle through the screen reader's way must leave it checked.
    operate(t.ui, c, Operate::screenReader, nullptr);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(c)->state().checked);
}

// The colour painted at `at` (face coordinates) of `box`.
QColor faceColor(UiFixture& ui, ToggleBox* box, QPointF at)
{
    // toPoint rounds to the nearest pixel: with the face's corner on a whole pixel, an offset of
    // 15.5 reads pixel 16. Scene and image coordinates agree only at a device pixel ratio of 1.
    const QPoint p = box->mapToScene(box->faceRect().topLeft() + at).toPoint();
    return ui.window->grabWindow().pixelColor(p);
}

// Expected colours come from the default theme's scheme for each brightness, apart from the cases
// that set their own colour.
TEST(ToggleCheckbox, ColoursFollowTheTokensPerState)
{
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        const ColorScheme& s = defaultTheme(brightness)->colorScheme;
        // An unchecked box is expected to show the surface colour inside, with or without an
        // error.
        const Color surface = *s.surface;
        struct Case {
            const char* what;
            ordered_json attrs;
            // Inside the box near its corner, and the outline's middle on the left edge.
            Color inside, edge;
        };
        // When checked, fill and outline share one colour, so both probes expect the same value.
        // An error replaces primary when on and the outline's colour when off.
        const Case cases[] = {
            {"off", ordered_json::object(), surface, *s.onSurfaceVariant},
            {"on", {{"value", "true"}}, *s.primary, *s.primary},
            {"on with an error", {{"value", "true"}, {"iserror", "true"}}, *s.error, *s.error},
            {"off with an error", {{"iserror", "true"}}, surface, *s.error},
            {"on with its own active colour", {{"value", "true"}, {"activecolor", "#00ff00"}},
             0xFF00FF00, 0xFF00FF00},
            {"on with a fill per state", {{"value", "true"}, {"fillcolor", R"({"selected": "#0000ff"})"}},
             0xFF0000FF, 0xFF0000FF},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (brightness == Brightness::dark ? ", dark" : ""));
            ToggleUi t({200, 100});
            // The page's mode must match the brightness the expected colours were taken from.
            t.ui.loadView({control("cb", "checkbox", "v", c.attrs)},
                          {{"thememode", brightness == Brightness::dark ? "dark" : "light"}});
            ToggleBox* box = toggleOf<CheckboxControl>(t.ui, "cb");
            ASSERT_TRUE(box);
            // The probe offsets below hold only for a face of this size.
            EXPECT_EQ(box->look().face, QSizeF(48, 48));
            // The 18-pixel box sits in the middle of the 48-pixel face: 15 to 33.
            EXPECT_EQ(faceColor(t.ui, box, {18.5, 18.5}).rgba(), QColor::fromRgba(c.inside).rgba());
            // Half way down the left edge, away from the corners. Comparing rgba values leaves out
            // the colour model, which QColor's own == also looks at.
            EXPECT_EQ(faceColor(t.ui, box, {15.5, 24}).rgba(), QColor::fromRgba(c.edge).rgba());
        }
    }
}

// The 52-pixel track is centred in the 60-pixel face, so it runs from 4 to 56. The thumb's centre
// stays 16 from the track's end: 4 + 16 = 20 when off, 56 - 16 = 40 when on.
TEST(ToggleSwitch, TheThumbSlidesAndGrowsWithTheValuePressAndIcon)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        bool press;
        double diameter, centreX; // in face coordinates (the face is 60 wide, the track 52)
    };
    // An icon makes the off thumb as large as the on thumb, 24 instead of 16. A press makes the on
    // thumb grow to 28 without moving its centre.
    const Case cases[] = {
        {"off", ordered_json::object(), false, 16, 4 + 16},
        {"on", {{"value", "true"}}, false, 24, 56 - 16},
        {"off with an icon", {{"thumbicon", R"({"default": "close"})"}}, false, 24, 20},
        {"on, pressed", {{"value", "true"}}, true, 28, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToggleUi t({200, 100});
        t.ui.loadView({control("sw", "switch", "v", c.attrs)});
        // The thumb's rectangle is asked of the control's element, so the test needs the
        // SwitchControl itself and not just its ToggleBox.
        auto* element = dynamic_cast<SwitchControl*>(t.ui.host("sw")->element());
        ASSERT_TRUE(element);
        ToggleBox* box = element->toggleBox();
        const QPoint at = sceneCenter(box, box->faceRect());
        if (c.press)
            QTest::mousePress(t.ui.window.get(), Qt::LeftButton, {}, at);
        // The thumb may still be changing size, so the test waits for the exact diameter before it
        // checks the position.
        ASSERT_TRUE(t.ui.waitUntil([&] { return element->thumbRect().width() == c.diameter; }));
        EXPECT_DOUBLE_EQ(element->thumbRect().center().x(), c.centreX);
        EXPECT_DOUBLE_EQ(element->thumbRect().center().y(), 24);
        // Released only after the checks, because letting go ends the pressed size; it also keeps
        // the button from staying down into the next case.
        if (c.press)
            QTest::mouseRelease(t.ui.window.get(), Qt::LeftButton, {}, at);
    }
}

// 120 by 96 is twice the usual 60 by 48 face in both directions, so the proportions are kept.
TEST(ToggleSwitch, AGivenSizeStretchesTheSwitch)
{
    ToggleUi t({300, 200});
    t.ui.loadView({control("sw", "switch", "v", {{"width", "120"}, {"height", "96"}})});
    EXPECT_EQ(t.ui.rectOf("sw").size(), QSizeF(120, 96));
    ToggleBox* box = toggleOf<SwitchControl>(t.ui, "sw");
    // Measured in scene coordinates, so the check holds whether the face itself grows or is scaled
    // up.
    EXPECT_EQ(box->mapRectToScene(box->faceRect()).size(), QSizeF(120, 96));
}

// The checkbox sets no position and must put its label on the right; the switch asks for the left.
TEST(ToggleCheckboxSwitch, LabelsSitOnTheirSide)
{
    ToggleUi t({400, 200});
    t.ui.loadView({control("r", "checkbox", "v", {{"label", "Right"}}),
                   control("l", "switch", "v", {{"label", "Left"}, {"labelposition", "left"}})});
    for (const char* id : {"r", "l"}) {
        SCOPED_TRACE(id);
        ToggleBox* box = std::string(id) == "r" ? toggleOf<CheckboxControl>(t.ui, id)
                                                : toggleOf<SwitchControl>(t.ui, id);
        ASSERT_TRUE(box && box->labelBox());
        const QRectF face = box->faceRect();
        // Brings the label's rectangle into the toggle box's coordinates, where faceRect already
        // is; without this the edges couldn't be compared.
        const QRectF label = box->labelBox()->mapRectToItem(
            box, QRectF(0, 0, box->labelBox()->width(), box->labelBox()->height()));
        if (std::string(id) == "r")
            EXPECT_GE(label.left(), face.right());
        else
            EXPECT_LE(label.right(), face.left());
        EXPECT_NEAR(label.center().y(), face.center().y(), 1);
        // Face and label fill the box's width exactly, so extra spacing between or around them
        // would fail here.
        EXPECT_EQ(box->width(), face.width() + label.width());
    }
}

// Adaptive toggles (own flag or the parent's) on an iOS or macOS page build their iOS-style
// twins; elsewhere, and with "adaptive" false, the Material forms.
TEST(ToggleCheckboxSwitch, AdaptiveOnApplePlatformsBuildsTheIosStyleTwins)
{
    for (const char* platform : {"macos", "ios", "linux"}) {
        SCOPED_TRACE(platform);
        const bool apple = std::string(platform) != "linux";
        UiFixture ui({400, 300});
        // "cb", "sl" and the radio inside "g" set no flag and take the column's. "sw" sets its
        // own, and the "false" on "off" must win over the column.
        ui.loadView({control("col", "column", "v", {{"adaptive", "true"}},
                             {"cb", "sw", "g", "sl", "off"}),
                     control("cb", "checkbox", "col"),
                     control("sw", "switch", "col", {{"adaptive", "true"}}),
                     control("g", "radiogroup", "col", {}, {"ra"}),
                     slotted(control("ra", "radio", "g", {{"value", "a"}})),
                     control("sl", "slider", "col"),
                     control("off", "checkbox", "col", {{"adaptive", "false"}})});
        // The platform arrives after the tree is loaded, so controls already in place must follow
        // the change.
        ui.updateProps(ordered_json::array({{{"i", "page"}, {"platform", platform}}}));
        const auto material = [&](const char* id, const std::type_info& type) {
            // Fetched from the host on each call, after the update, so that the element checked is
            // the current one.
            ControlElement* element = ui.host(id)->element();
            // typeid compares the exact class, where a dynamic_cast would also accept a class
            // derived from the Material one.
            return element && typeid(*element) == type;
        };
        EXPECT_EQ(material("cb", typeid(CheckboxControl)), !apple);
        EXPECT_EQ(material("sw", typeid(SwitchControl)), !apple);
        EXPECT_EQ(material("ra", typeid(RadioControl)), !apple);
        EXPECT_EQ(material("sl", typeid(SliderControl)), !apple);
        // Expected on all three platforms, unlike the checks above.
        EXPECT_TRUE(material("off", typeid(CheckboxControl)));
    }
}

// Draws one sheet per brightness. Rows r1 and r3 show values, errors, icons and disabled toggles;
// r2 and r4 hold the labelled ones that are put into interaction states.
TEST(ToggleCheckboxSwitch, Screenshots)
{
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        const bool dark = brightness == Brightness::dark;
        ToggleUi t({560, 330});
        // The window's own colour is set to suit the mode, so that the sheet's background is dark
        // in the dark run.
        t.ui.window->setColor(dark ? QColor(0x14, 0x12, 0x18) : Qt::white);
        const auto row = [](const std::string& id, std::vector<std::string> children) {
            return control(id, "row", "v", {}, std::move(children));
        };
        t.ui.loadView(
            {row("r1", {"c1", "c2", "c3", "c4", "c5", "c6", "c7"}),
             control("c1", "checkbox", "r1"),
             control("c2", "checkbox", "r1", {{"value", "true"}}),
             control("c3", "checkbox", "r1", {{"tristate", "true"}}),
             control("c4", "checkbox", "r1", {{"value", "true"}, {"iserror", "true"}}),
             control("c5", "checkbox", "r1", {{"iserror", "true"}}),
             control("c6", "checkbox", "r1", {{"value", "true"}, {"disabled", "true"}}),
             control("c7", "checkbox", "r1", {{"disabled", "true"}}),
             row("r2", {"h1", "h2", "h3", "h4"}),
             control("h1", "checkbox", "r2", {{"label", "hovered"}}),
             control("h2", "checkbox", "r2", {{"label", "focused"}, {"value", "true"}}),
             control("h3", "checkbox", "r2", {{"label", "pressed"}}),
             control("h4", "checkbox", "r2", {{"label", "left"}, {"labelposition", "left"}}),
             row("r3", {"s1", "s2", "s3", "s4", "s5", "s6"}),
             control("s1", "switch", "r3"),
             control("s2", "switch", "r3", {{"value", "true"}}),
             control("s3", "switch", "r3", {{"thumbicon", R"({"selected": "check", "default": "close"})"}}),
             control("s4", "switch", "r3", {{"value", "true"}, {"thumbicon", R"({"selected": "check"})"}}),
             control("s5", "switch", "r3", {{"disabled", "true"}}),
             control("s6", "switch", "r3", {{"value", "true"}, {"disabled", "true"}}),
             row("r4", {"k1", "k2", "k3"}),
             control("k1", "switch", "r4", {{"label", "hovered"}}),
             control("k2", "switch", "r4", {{"label", "focused"}, {"value", "true"}}),
             control("k3", "switch", "r4", {{"label", "pressed"}})},
            {{"thememode", dark ? "dark" : "light"}});
        t.ui.waitForPageTheme();
        // Real time for running animations to finish before the grab; 400 ms is twice the length
        // of the theme blend.
        QTest::qWait(400);
        // The ids given a state here match the labels in the tree: h1 and k1 read "hovered", and
        // so on. "h4" is left at rest because it shows the label's position.
        const QImage sheet = stateSheet(t.ui, {{"h1", SheetState::hovered},
                                                 {"h2", SheetState::focused},
                                                 {"h3", SheetState::pressed},
                                                 {"k1", SheetState::hovered},
                                                 {"k2", SheetState::focused},
                                                 {"k3", SheetState::pressed}});
        // Checks only that an image came out; the sheet is saved for looking at and isn't compared
        // with a reference here.
        EXPECT_FALSE(sheet.isNull());
        // Separate names keep the dark run from overwriting the light one.
        saveScreenshot(sheet, dark ? "toggles_checkbox_switch_dark" : "toggles_checkbox_switch_light");
    }
}

} // namespace
} // namespace zarn
