// Radio groups and radios: selection written on the group and sent as the group's "change",
// every way of selecting, toggleable radios, the arrow keys within a group, the errors of a radio
// without a group and a group without content, accessibility and screenshots.
#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "ui/controls/toggles/radio_control.h"
#include "toggle_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace testing;

// Loads one group with radios "a", "b" and "c" and logs what they send. The radios are not direct
// children of the group: "a" and "c" are inside a column and "b" one box deeper, so each test also
// covers finding the group through its ancestors. Attributes passed for the radios apply to all
// three.
struct RadioUi {
    explicit RadioUi(ordered_json groupAttrs = ordered_json::object(),
                     ordered_json radioAttrs = ordered_json::object())
        : ui({400, 300})
    {
        // The backend is set before the view loads, so anything sent while loading would also be
        // in the log. Tests that compare the whole log rely on loading sending nothing.
        ui.services->setBackend(&backend);
        std::vector<ordered_json> controls = {
            control("g", "radiogroup", "v", groupAttrs, {"col"}),
            slotted(control("col", "column", "g", {}, {"a", "tile", "c"})),
            // "b" lies in a box that stands for a list tile.
            control("tile", "container", "col", {}, {"b"})};
        for (const char* id : {"a", "b", "c"}) {
            // Each radio starts from its own copy of the shared attributes, so the value and label
            // set here do not leak into the next one. "b" gets the value "b" and the label "Option
            // b".
            ordered_json attrs = radioAttrs;
            attrs["value"] = id;
            attrs["label"] = std::string("Option ") + id;
            ordered_json radio = control(id, "radio", id == std::string("b") ? "tile" : "col", attrs);
            controls.push_back(id == std::string("b") ? slotted(radio) : radio);
        }
        ui.loadView(controls);
    }
    ToggleBox* radio(const std::string& id) { return toggleOf<RadioControl>(ui, id); }
    // The id must belong to a loaded control, since its host is used unchecked. An element that is
    // no radio counts as not selected.
    bool selected(const std::string& id)
    {
        auto* element = dynamic_cast<RadioControl*>(ui.host(id)->element());
        return element && element->selected();
    }
    UiFixture ui;
    OrderedBackend backend;
};

TEST(ToggleRadio, SelectingWritesTheGroupAndSendsChangeOnIt)
{
    // The ways share one expected log, so a way that sent the event twice, or before the value,
    // would fail.
    const Operate ways[] = {Operate::clickFace, Operate::clickLabel, Operate::space,
                            Operate::enter,     Operate::listTile,   Operate::screenReader};
    for (Operate how : ways) {
        SCOPED_TRACE(operateName(how));
        RadioUi r(ordered_json{{"value", "a"}});
        EXPECT_TRUE(r.selected("a"));
        EXPECT_FALSE(r.selected("b"));
        // Only the list tile way uses the last argument. It searches "tile" for something to
        // activate and has to arrive at the radio "b" inside it.
        operate(r.ui, r.radio("b"), how, r.ui.box("tile"));
        EXPECT_EQ(r.backend.log,
                  (std::vector<std::string>{"state g value=b", "event g change b"}));
        EXPECT_TRUE(r.selected("b"));
        EXPECT_FALSE(r.selected("a"));
        // Selecting the selected radio again does nothing.
        r.backend.log.clear();
        operate(r.ui, r.radio("b"), Operate::clickFace, nullptr);
        EXPECT_TRUE(r.backend.log.empty());
    }
}

TEST(ToggleRadio, AToggleableRadioClearsTheSelection)
{
    RadioUi r(ordered_json{{"value", "c"}}, {{"toggleable", "true"}});
    operate(r.ui, r.radio("c"), Operate::clickFace, nullptr);
    // The cleared selection is sent as an empty string, not as missing data. The log adds a space
    // whenever an event has data, which is why the expected event line ends in one.
    EXPECT_EQ(r.backend.log, (std::vector<std::string>{"state g value=", "event g change "}));
    EXPECT_FALSE(r.selected("c"));
}

// The order is a, b, c and it wraps at both ends: Down on "c" goes to "a", and Up on "a" goes to
// "c". "b" takes part although it lies in the nested box.
TEST(ToggleRadio, ArrowsSelectTheNextRadioOfTheGroupAndMoveTheFocus)
{
    struct Case {
        const char* from;
        Qt::Key key;
        const char* to;
    };
    for (const Case& c : {Case{"a", Qt::Key_Down, "b"}, Case{"b", Qt::Key_Right, "c"},
                          Case{"c", Qt::Key_Down, "a"}, Case{"a", Qt::Key_Up, "c"},
                          Case{"b", Qt::Key_Left, "a"}}) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        RadioUi r(ordered_json{{"value", c.from}});
        // The key goes to the window, which passes it to the focused item, so the radio needs the
        // focus first. Focus and blur events are kept out of the log, so moving the focus adds no
        // lines to it.
        r.radio(c.from)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(r.ui.window.get(), c.key);
        r.ui.settle();
        EXPECT_TRUE(r.radio(c.to)->hasActiveFocus());
        EXPECT_TRUE(r.selected(c.to));
        EXPECT_EQ(r.backend.log, (std::vector<std::string>{std::string("state g value=") + c.to,
                                                           std::string("event g change ") + c.to}));
    }
}

TEST(ToggleRadio, TheGroupValueFromPythonSelects)
{
    RadioUi r(ordered_json{{"value", "a"}});
    r.ui.updateProps(ordered_json::array({{{"i", "g"}, {"value", "c"}}}));
    EXPECT_FALSE(r.selected("a"));
    EXPECT_TRUE(r.selected("c"));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(r.radio("c"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::RadioButton);
    EXPECT_EQ(a->text(QAccessible::Name), "Option c");
    EXPECT_TRUE(a->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(r.radio("a"))->state().checked);
}

// The checkbox is a control with nothing wrong. It shows that an error stays with the control that
// caused it.
TEST(ToggleRadio, MisplacedRadiosAndEmptyGroupsShowTheirErrors)
{
    UiFixture ui({400, 200});
    ui.loadView({control("lone", "radio", "v", {{"value", "x"}}),
                 control("empty", "radiogroup", "v"),
                 control("ok", "checkbox", "v")});
    EXPECT_EQ(ui.shownError("lone").first, "Radio must be enclosed within RadioGroup");
    EXPECT_EQ(ui.shownError("empty").first, "RadioGroup.content must be provided and visible");
    EXPECT_TRUE(ui.shownError("ok").first.isEmpty());
}

TEST(ToggleRadio, Screenshots)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({360, 300});
        ui.window->setColor(std::string(mode) == "dark" ? QColor(0x14, 0x12, 0x18) : Qt::white);
        ui.loadView({control("g", "radiogroup", "v", {{"value", "b"}}, {"col"}),
                     slotted(control("col", "column", "g", {}, {"a", "b", "c", "d", "e"})),
                     control("a", "radio", "col", {{"value", "a"}, {"label", "hovered"}}),
                     control("b", "radio", "col", {{"value", "b"}, {"label", "selected, focused"}}),
                     control("c", "radio", "col", {{"value", "c"}, {"label", "pressed"}}),
                     control("d", "radio", "col",
                             {{"value", "d"}, {"label", "disabled"}, {"disabled", "true"}}),
                     control("e", "radio", "col",
                             {{"value", "e"}, {"label", "left"}, {"labelposition", "left"}})},
                    {{"thememode", mode}});
        // The states are set up only once the page has taken the theme of this mode; otherwise the
        // sheet could show the colors of the other one.
        ui.waitForPageTheme();
        const QImage sheet = stateSheet(ui, {{"a", SheetState::hovered},
                                             {"b", SheetState::focused},
                                             {"c", SheetState::pressed}});
        EXPECT_FALSE(sheet.isNull());
        saveScreenshot(sheet, QString("toggles_radio_") + mode);
    }
}

} // namespace
} // namespace zarn
