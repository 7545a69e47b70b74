// The animated switcher stepped through its transitions, the semantics and merge-semantics
// wrappers read back through Qt's accessibility, the pointer-transparent wrapper and the
// placeholder.
#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "animation_clock.h"
#include "ui/controls/images/animated_switcher_control.h"
#include "ui/controls/images/merge_semantics_control.h"
#include "ui/controls/images/semantics_control.h"
#include "ui/look/accessibility.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace testing;

// Gives null both when no host has the id and when the host's element is of another type. Several
// callers use the result unchecked and so rely on the tree having loaded as written.
template <typename Element> Element* elementOf(UiFixture& ui, const std::string& id)
{
    ControlHost* h = ui.host(id);
    return h ? dynamic_cast<Element*>(h->element()) : nullptr;
}

// The parent is fixed to "sw", so the switcher in the test must carry that id.
ordered_json square(const std::string& id, const char* color)
{
    return slotted(control(id, "container", "sw",
                           {{"bgcolor", color}, {"width", "50"}, {"height", "50"}}));
}

// Replaces the switcher's content with a new control of its own id, in one batch.
void replaceContent(UiFixture& ui, const std::string& oldId, const ordered_json& record)
{
    // The addition comes before the removal and both travel in one batch. Sent apart, the switcher
    // could be seen with two contents or, the other way round, with none, which is its error
    // state.
    ui.send(ordered_json{
        {"action", "pageControlsBatch"},
        {"payload",
         {{{"action", "addPageControls"},
           {"payload", {{"controls", {record}}, {"trimIDs", ordered_json::array()}}}},
          {{"action", "removeControl"}, {"payload", {{"ids", {oldId}}}}}}}}
                .dump());
}

TEST(AnimatedSwitcher, TransitionsRunBetweenTheOldAndTheNewChild)
{
    // `midwayMs` counts from the start of the transition. The last two fields are what `property`
    // should read at that moment on the leaving and on the entering child.
    struct Case {
        ordered_json attrs;
        int midwayMs, totalMs;
        const char* property;
        double oldMidway, newMidway;
    };
    // The old child runs on the reverse duration, the new one on the duration. In the scale case,
    // at 100 ms the old one is halfway through its 200 ms and reads 0.5, while the new one has
    // done a quarter of 400 ms and reads 0.25. Rotation covers 360 degrees, so half is 180.
    // Ease-in lags behind linear progress: 0.315 at half time, with the old child still at 0.5.
    const std::vector<Case> cases = {
        {ordered_json::object(), 500, 1000, "opacity", 0.5, 0.5},
        {{{"duration", "400"}, {"reverseduration", "200"}, {"transition", "SCALE"}}, 100, 400,
         "scale", 0.5, 0.25},
        {{{"duration", "800"}, {"reverseduration", "800"}, {"transition", "rotation"}}, 400, 800,
         "rotation", 180, 180},
        {{{"duration", "1000"}, {"switchincurve", "easeIn"}}, 500, 1000, "opacity", 0.5, 0.315},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs.dump());
        // Animation time moves by the explicit steps below, which makes the midway values
        // repeatable. Declared before the fixture, the clock also outlives it.
        ManualClock clock;
        UiFixture ui(QSize(300, 200));
        ui.loadView({control("sw", "animatedswitcher", "v", c.attrs, {"a"}), square("a", "#ff0000")});
        SwitcherBox* box = elementOf<AnimatedSwitcherControl>(ui, "sw")->switcherBox();
        // The first child enters without a transition: it is fully opaque before the clock has
        // been moved at all.
        ASSERT_EQ(box->entries().size(), 1u);
        EXPECT_EQ(box->entries()[0]->frame->opacity(), 1.0);

        replaceContent(ui, "a", square("b", "#0000ff"));
        // The step of zero lets the replacement take effect at the starting time, so that the next
        // step measures the transition from its beginning.
        clock.advanceBy(ui, 0);
        clock.advanceBy(ui, c.midwayMs);
        ASSERT_EQ(box->entries().size(), 2u);
        ui.screenshot("switcher-midway");
        const double oldValue = box->find("a")->frame->property(c.property).toDouble();
        const double newValue = box->find("b")->frame->property(c.property).toDouble();
        // The tolerance is 3 percent of the expected value but never below 0.03: 0.03 for a scale
        // of 0.25, 5.4 degrees for a rotation of 180.
        EXPECT_NEAR(oldValue, c.oldMidway, 0.03 * std::max(1.0, c.oldMidway));
        EXPECT_NEAR(newValue, c.newMidway, 0.03 * std::max(1.0, c.newMidway));
        EXPECT_NE(ui.host("a"), nullptr); // still shown while it goes

        // Added to the midway step this goes past the end for both children, 500 ms of 400 in the
        // scale case. The further 16 ms give the switcher a frame in which to drop the finished
        // entry.
        clock.advanceBy(ui, c.totalMs);
        clock.advanceBy(ui, 16);
        ASSERT_EQ(box->entries().size(), 1u);
        EXPECT_EQ(box->entries()[0]->id, "b");
        // A rotation ends on a full turn, so its resting value is 360 and not 0; opacity and scale
        // rest at 1.
        EXPECT_EQ(box->find("b")->frame->property(c.property).toDouble(),
                  std::string(c.property) == "rotation" ? 360.0 : 1.0);
        // The record left the store with the batch, but the host lived on for the transition and
        // must be gone once that is over.
        EXPECT_EQ(ui.host("a"), nullptr);
    }
}

TEST(AnimatedSwitcher, WithoutContentShowsTheError)
{
    UiFixture ui;
    ui.loadView({control("sw", "animatedswitcher", "v")});
    EXPECT_EQ(ui.shownError("sw").first, "AnimatedSwitcher.content must be provided and visible");
}

// Qt keeps the returned interface in its own cache, so callers must not delete it. The result can
// be null and is asserted where the test is not sure of its item.
QAccessibleInterface* accessibleOf(QQuickItem* item)
{
    return QAccessible::queryAccessibleInterface(item);
}

TEST(Semantics, WhatItSaysReachesQtsAccessibility)
{
    // `check` returns void because the ASSERT macros need that. A fatal failure inside it leaves
    // the check alone, and the loop goes on to the next case.
    struct Case {
        ordered_json attrs;
        std::function<void(QAccessibleInterface*)> check;
    };
    const std::vector<Case> cases = {
        {{{"label", "Profile picture"}},
         [](QAccessibleInterface* a) { EXPECT_EQ(a->text(QAccessible::Name), "Profile picture"); }},
        {{{"hint", "Opens the profile"}},
         [](QAccessibleInterface* a) {
             EXPECT_EQ(a->text(QAccessible::Description), "Opens the profile");
         }},
        {{{"button", "true"}}, [](QAccessibleInterface* a) { EXPECT_EQ(a->role(), QAccessible::Button); }},
        {{{"link", "true"}}, [](QAccessibleInterface* a) { EXPECT_EQ(a->role(), QAccessible::Link); }},
        {{{"header", "true"}}, [](QAccessibleInterface* a) { EXPECT_EQ(a->role(), QAccessible::Heading); }},
        {{{"image", "true"}}, [](QAccessibleInterface* a) { EXPECT_EQ(a->role(), QAccessible::Graphic); }},
        {{{"container", "true"}},
         [](QAccessibleInterface* a) { EXPECT_EQ(a->role(), QAccessible::Grouping); }},
        {{{"liveregion", "true"}},
         [](QAccessibleInterface* a) { EXPECT_EQ(a->role(), QAccessible::Notification); }},
        {{{"checked", "true"}},
         [](QAccessibleInterface* a) {
             // "checked" brings the checkbox role with it, without any other attribute naming a
             // role.
             EXPECT_EQ(a->role(), QAccessible::CheckBox);
             EXPECT_TRUE(a->state().checkable);
             EXPECT_TRUE(a->state().checked);
         }},
        {{{"checked", "false"}}, [](QAccessibleInterface* a) { EXPECT_FALSE(a->state().checked); }},
        {{{"mixed", "true"}}, [](QAccessibleInterface* a) { EXPECT_TRUE(a->state().checkStateMixed); }},
        {{{"toggled", "true"}},
         [](QAccessibleInterface* a) {
             // "toggled" shares the checked flag with "checked" but reports itself as a button, so
             // the role is what tells the two apart.
             EXPECT_EQ(a->role(), QAccessible::Button);
             EXPECT_TRUE(a->state().checked);
         }},
        {{{"selected", "true"}},
         [](QAccessibleInterface* a) {
             EXPECT_TRUE(a->state().selectable);
             EXPECT_TRUE(a->state().selected);
         }},
        {{{"obscured", "true"}, {"textfield", "true"}},
         [](QAccessibleInterface* a) {
             EXPECT_EQ(a->role(), QAccessible::EditableText);
             EXPECT_TRUE(a->state().passwordEdit);
         }},
        {{{"textfield", "true"}, {"value", "hello"}, {"multiline", "true"}, {"readonly", "true"}},
         [](QAccessibleInterface* a) {
             EXPECT_EQ(a->text(QAccessible::Value), "hello");
             EXPECT_TRUE(a->state().multiLine);
             EXPECT_TRUE(a->state().readOnly);
         }},
        {{{"slider", "true"}, {"value", "30"}},
         [](QAccessibleInterface* a) {
             EXPECT_EQ(a->role(), QAccessible::Slider);
             // Guards the next line: Qt returns null here for a node that offers no value. The
             // attribute is the string "30" and has to arrive as a number.
             ASSERT_NE(a->valueInterface(), nullptr);
             EXPECT_EQ(a->valueInterface()->currentValue().toDouble(), 30);
         }},
        {{{"focusable", "true"}}, [](QAccessibleInterface* a) { EXPECT_TRUE(a->state().focusable); }},
        {{{"disabled", "true"}}, [](QAccessibleInterface* a) { EXPECT_TRUE(a->state().disabled); }},
        {ordered_json::object(), [](QAccessibleInterface* a) { EXPECT_FALSE(a->state().disabled); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs.dump());
        UiFixture ui;
        ui.loadView({control("s", "semantics", "v", c.attrs, {"t"}),
                     slotted(control("t", "text", "s", {{"value", "inside"}}))});
        // The cast also fails when some other element stands under this id, so a null here can
        // mean that the control did not build as itself.
        auto* element = elementOf<SemanticsControl>(ui, "s");
        ASSERT_NE(element, nullptr);
        QAccessibleInterface* a = accessibleOf(element->semanticsBox());
        ASSERT_NE(a, nullptr);
        c.check(a);
    }
}

// Runs the table with the gate on and off. Offering an action and carrying it out are checked
// apart, because assistive software may call an action without looking at the list.
TEST(Semantics, ActionsAreOfferedOnlyThroughTheirGates)
{
    struct Case {
        const char* gate;
        QString action;
        const char* event;
    };
    // The gates are all lower case, whereas the event names sent to the backend are in camel case,
    // as in "onscrollup" and "scrollUp".
    const std::vector<Case> cases = {
        {"onclick", QAccessibleActionInterface::pressAction(), "click"},
        {"onincrease", QAccessibleActionInterface::increaseAction(), "increase"},
        {"ondecrease", QAccessibleActionInterface::decreaseAction(), "decrease"},
        {"onscrollup", QAccessibleActionInterface::scrollUpAction(), "scrollUp"},
        {"onscrollleft", QAccessibleActionInterface::scrollLeftAction(), "scrollLeft"},
    };
    for (const Case& c : cases) {
        for (bool gated : {true, false}) {
            SCOPED_TRACE(std::string(c.gate) + (gated ? " on" : " off"));
            UiFixture ui;
            ui.loadView({control("s", "semantics", "v", {{c.gate, gated ? "true" : "false"}}, {"t"}),
                         slotted(control("t", "text", "s", {{"value", "inside"}}))});
            QAccessibleInterface* a = accessibleOf(elementOf<SemanticsControl>(ui, "s")->semanticsBox());
            // The interface exists even with the gate off; what the gate changes is the list of
            // names it offers.
            ASSERT_NE(a->actionInterface(), nullptr);
            EXPECT_EQ(a->actionInterface()->actionNames().contains(c.action), gated);
            // Called in the gated-off round as well: an action that is not offered must also do
            // nothing when it is invoked by name.
            a->actionInterface()->doAction(c.action);
            ui.settle();
            // `std::nullopt` leaves the event's data open; the name and the control are what count
            // here.
            EXPECT_EQ(ui.hasEvent("s", c.event, std::nullopt), gated);
        }
    }
}

TEST(Semantics, ExcludeSemanticsSilencesTheContent)
{
    UiFixture ui;
    ui.loadView({control("s", "semantics", "v", {{"label", "Total"}, {"excludesemantics", "true"}},
                         {"t"}),
                 slotted(control("t", "text", "s", {{"value", "inside"}}))});
    auto* box = elementOf<SemanticsControl>(ui, "s")->semanticsBox();
    EXPECT_EQ(look::accessibleText(box), "Total");
    bool anyHeard = false;
    // A `std::function` and not plain `auto`, since the lambda calls itself by name. It begins
    // with the children, so the box's own label "Total" is not counted as content.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            // An item counts as heard if it has accessible properties, is not marked ignored and
            // has a name. One without such properties is silent, which is why null is tested
            // first.
            QObject* p = look::accessibleProperties(child, false);
            anyHeard |= p && !p->property("ignored").toBool() &&
                        !p->property("name").toString().isEmpty();
            walk(child);
        }
    };
    walk(box);
    EXPECT_FALSE(anyHeard);
}

TEST(MergeSemantics, TheContentSpeaksAsOneNode)
{
    UiFixture ui;
    // The texts sit one level deeper, inside a row, so the merged name has to be gathered from
    // descendants and not just from direct children.
    ui.loadView({control("m", "mergesemantics", "v", {}, {"r"}),
                 slotted(control("r", "row", "m", {}, {"a", "b"})),
                 control("a", "text", "r", {{"value", "Hello"}}),
                 control("b", "text", "r", {{"value", "world"}})});
    auto* box = elementOf<MergeSemanticsControl>(ui, "m")->mergeBox();
    QAccessibleInterface* a = accessibleOf(box);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), "Hello world");
    // The parts no longer speak for themselves, and a change of a part reaches the whole.
    EXPECT_EQ(a->childCount(), 0);
    ui.updateProps(ordered_json::array({{{"i", "b"}, {"value", "there"}}}));
    // The interface is asked for afresh after the update. Only the second text changed, so "Hello"
    // has to survive in the rebuilt name.
    EXPECT_EQ(accessibleOf(box)->text(QAccessible::Name), "Hello there");
}

TEST(TransparentPointer, WhatLiesBeneathGetsThePointerToo)
{
    // The plain round is the control: the same two containers without the wrapper, where the upper
    // one keeps the pointer to itself.
    for (bool transparent : {true, false}) {
        SCOPED_TRACE(transparent ? "transparent" : "plain");
        UiFixture ui(QSize(300, 200));
        const ordered_json under = {{"onhover", "true"}, {"bgcolor", "#ff0000"}, {"width", "200"},
                                    {"height", "100"}};
        const ordered_json top = {{"onhover", "true"}, {"bgcolor", "#0000ff"}, {"width", "100"},
                                  {"height", "50"}};
        std::vector<ordered_json> records = {
            control("st", "stack", "v", {{"width", "200"}, {"height", "100"}},
                    {"under", transparent ? "top" : "inner"}),
            control("under", "container", "st", under),
        };
        // "inner" sits below the wrapper in one round and directly in the stack in the other. Its
        // id stays the same, so the pointer moves and the checks serve both.
        if (transparent) {
            records.push_back(control("top", "transparentpointer", "st", {}, {"inner"}));
            records.push_back(slotted(control("inner", "container", "top", top)));
        } else {
            records.push_back(control("inner", "container", "st", top));
        }
        ui.loadView(records);
        // The pointer first rests at a point outside the 200 by 100 stack, so the second move is a
        // true entry and raises the hover events.
        QTest::mouseMove(ui.window.get(), QPoint(250, 190));
        QTest::mouseMove(ui.window.get(), ui.centerOf("inner"));
        ui.settle();
        EXPECT_TRUE(ui.hasEvent("inner", "hover", "true"));
        EXPECT_EQ(ui.hasEvent("under", "hover", "true"), transparent);
    }
}

TEST(Placeholder, TakesTheRoomOrItsFallbackOrItsChild)
{
    UiFixture ui(QSize(400, 300));
    ui.loadView({control("r", "row", "v", {}, {"p", "q"}),
                 control("p", "placeholder", "r", {{"fallbackwidth", "120"}, {"fallbackheight", "60"}}),
                 control("q", "placeholder", "r", {}, {"qc"}),
                 control("qc", "container", "q", {{"width", "30"}, {"height", "20"}})});
    // In a row the width is unbounded: the fallback width; the height is the row's.
    EXPECT_EQ(ui.rectOf("p").width(), 120);
    // A placeholder with a child takes the child's size and not a fallback.
    EXPECT_EQ(ui.rectOf("q").size(), QSizeF(30, 20));
    const QImage shot = ui.screenshot("placeholder");
    // One pixel in from the corner, to land on the drawn outline. The scene point serves directly
    // as a pixel index, which assumes one image pixel per scene unit.
    const QPointF corner = ui.rectOf("p").topLeft() + QPointF(1, 1);
    // 0x45 is 69, so a red value from 29 to 109 passes; a blended edge pixel may differ a little
    // from the pure line colour.
    EXPECT_LE(std::abs(QColor(shot.pixel(corner.toPoint())).red() - 0x45), 40);
}

} // namespace
} // namespace zarn
