// Draggables and drag targets: the feedback follows the pointer while the content stays, targets
// of the same group accept the drop (accept on the target, dragComplete on the draggable), other
// groups refuse it and see it leave, leaving a target without dropping sends leave, and fingers
// drag at once up to maxSimultaneousDrags.
#include <algorithm>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <gtest/gtest.h>

#include "ui/controls/gestures/draggable_control.h"
#include "gesture_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::RecordedEvent;
using testing::UiFixture;

// A coloured 80 by 50 container for use as the content of `parent`. With all boxes the same size,
// a drag from centre to centre puts the feedback exactly over the target's content.
ordered_json box(const std::string& id, const std::string& parent, const char* color)
{
    return testing::slotted(testing::control(
        id, "container", parent, {{"width", "80"}, {"height", "50"}, {"bgcolor", color}}));
}

// A draggable "d" of group "a" and two targets "ta" (group "a") and "tb" (group "b") in a row.
void loadScene(UiFixture& ui)
{
    // The order in the row matters: boxes 80 wide with gaps of 40 have centres 120 apart, so a
    // straight drag from "d" to "tb" passes over "ta" on its way.
    ui.loadView({testing::control("r", "row", "v", {{"spacing", "40"}}, {"d", "ta", "tb"}),
                 testing::control("d", "draggable", "r", {{"group", "a"}}, {"dc"}),
                 box("dc", "d", "#2196f3"),
                 testing::control("ta", "dragtarget", "r", {{"group", "a"}}, {"tac"}),
                 box("tac", "ta", "#4caf50"),
                 testing::control("tb", "dragtarget", "r", {{"group", "b"}}, {"tbc"}),
                 box("tbc", "tb", "#f44336")});
}

// Drags from the middle of the draggable's content to the middle of `to` in eight equal steps, and
// returns a copy of the events so far. With `release` false the button stays down, and the caller
// must release it; later events are then found in `ui.backend.events`.
std::vector<RecordedEvent> drag(UiFixture& ui, const std::string& to, bool release = true)
{
    const QPoint from = ui.centerOf("dc");
    const QPoint end = to.empty() ? QPoint(380, 280) : ui.centerOf(to);
    // Starts the record afresh, so the lists compared in the tests begin with this drag.
    ui.backend.events.clear();
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, from);
    // To "tac" each step is 120 / 8 = 15, to "tbc" 30. Both are well below the box width of 80, so
    // no target on the way is jumped over.
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(ui.window.get(), from + (end - from) * i / 8);
    if (release)
        QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, end);
    ui.settle();
    return ui.backend.events;
}

// Writes each event as "target:name", with "=data" where there is data. Moves are dropped because
// they repeat along the path, and the data of an accept is left out because it is JSON with
// coordinates, which the tests check with a tolerance instead.
std::vector<std::string> names(const std::vector<RecordedEvent>& events, bool withMoves = false)
{
    std::vector<std::string> out;
    for (const RecordedEvent& e : events)
        if (withMoves || e.name != "move")
            out.push_back(e.target + ":" + e.name + (e.data && e.name != "accept" ? "=" + *e.data : ""));
    return out;
}

TEST(DragAndDrop, ATargetOfTheSameGroupAcceptsTheDrop)
{
    UiFixture ui;
    loadScene(ui);
    // The order is part of the expectation: the target's accept comes before the draggable's
    // dragComplete.
    const auto events = drag(ui, "tac");
    EXPECT_EQ(names(events), (std::vector<std::string>{"d:dragStart", "ta:will_accept=true",
                                                       "ta:accept", "d:dragComplete"}));
    // The moves over the target and the drop carry the feedback's top-left in the window.
    const auto accept = std::find_if(events.begin(), events.end(),
                                     [](const RecordedEvent& e) { return e.name == "accept"; });
    // Must stop the test here, as the iterator is dereferenced next.
    ASSERT_NE(accept, events.end());
    const ordered_json data = ordered_json::parse(*accept->data);
    EXPECT_EQ(data["src_id"], "d");
    // The grip is the pointer's distance from the content's top-left, here (40, 25) for a press in
    // the middle of 80 by 50. Taking it from the drop point gives the feedback's top-left.
    const QPointF expected = QPointF(ui.centerOf("tac")) - (QPointF(ui.centerOf("dc")) - ui.rectOf("dc").topLeft());
    EXPECT_NEAR(data["x"].get<double>(), expected.x(), 1);
    EXPECT_NEAR(data["y"].get<double>(), expected.y(), 1);
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const RecordedEvent& e) { return e.target == "ta" && e.name == "move"; }));
}

TEST(DragAndDrop, AnotherGroupRefusesAndSeesTheDraggableLeave)
{
    UiFixture ui;
    loadScene(ui);
    // "ta" accepts and is then left on the way. "tb" refuses, so the release over it brings a
    // leave in place of an accept, and the draggable gets no dragComplete.
    EXPECT_EQ(names(drag(ui, "tbc")),
              (std::vector<std::string>{"d:dragStart", "ta:will_accept=true", "ta:leave=d",
                                        "tb:will_accept=false", "tb:leave=d"}));
}

TEST(DragAndDrop, LeavingATargetWithoutDroppingSendsLeave)
{
    UiFixture ui;
    loadScene(ui);
    const QPoint target = ui.centerOf("tac");
    // The returned copy is ignored because the drag is not over; the full list is read from the
    // backend after the release.
    drag(ui, "tac", false);
    // Away from every target, then dropped on nothing.
    QTest::mouseMove(ui.window.get(), target + QPoint(0, 150));
    // 150 below the centre is far outside boxes 50 high, so the drop hits no target. The draggable
    // then gets no dragComplete either.
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, target + QPoint(0, 150));
    ui.settle();
    EXPECT_EQ(names(ui.backend.events),
              (std::vector<std::string>{"d:dragStart", "ta:will_accept=true", "ta:leave=d"}));
}

TEST(DragAndDrop, FeedbackFollowsThePointerAndTheContentStays)
{
    UiFixture ui;
    loadScene(ui);
    const QRectF home = ui.rectOf("dc");
    drag(ui, "tac", false);
    auto* draggable = dynamic_cast<DraggableControl*>(ui.host("d")->element());
    // Both must be there before the feedback's position is read; it exists while the button is
    // held.
    ASSERT_TRUE(draggable && draggable->feedback());
    const QPointF grabbed = QPointF(ui.centerOf("dc")) - home.topLeft();
    // The feedback keeps the grip of the press, so it lies at the pointer minus the grip, not
    // centred on or starting at the pointer.
    EXPECT_NEAR(draggable->feedback()->position().x(), ui.centerOf("tac").x() - grabbed.x(), 1);
    EXPECT_EQ(ui.rectOf("dc"), home);
    ui.screenshot("drag_feedback");
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("tac"));
    ui.settle();
    // The release removes the feedback, so the item read above must not be used after it.
    EXPECT_EQ(draggable->feedback(), nullptr);
}

TEST(DragAndDrop, MissingContentIsAnError)
{
    UiFixture ui;
    ui.loadView({testing::control("d", "draggable", "v"), testing::control("t", "dragtarget", "v")});
    EXPECT_EQ(ui.shownError("d").first, "Draggable.content must be provided and visible");
    EXPECT_EQ(ui.shownError("t").first, "DragTarget.content must be provided and visible");
}

TEST(DragAndDrop, FingersDragAtOnceUpToMaxSimultaneousDrags)
{
    struct Case {
        const char* max;
        int drags;
    };
    // The empty value leaves the property unset, which means no limit: all three fingers drag. "0"
    // turns dragging off.
    for (const Case& c : {Case{"", 3}, Case{"2", 2}, Case{"1", 1}, Case{"0", 0}}) {
        UiFixture ui;
        loadScene(ui);
        if (*c.max)
            ui.updateProps(ordered_json::array({{{"i", "d"}, {"maxsimultaneousdrags", c.max}}}));
        auto* draggable = dynamic_cast<DraggableControl*>(ui.host("d")->element());
        ASSERT_TRUE(draggable);
        const QPoint from = ui.centerOf("dc");
        const QPoint to = ui.centerOf("tac");
        // Each call starts a new touch event that `commit` sends. Fingers already down have to be
        // listed again as stationary or moved in each event.
        const auto touch = [&] { return QTest::touchEvent(ui.window.get(), testing::touchScreen()); };
        // Three fingers on the content, then all move to the target of the same group.
        touch().press(0, from).commit();
        // The side fingers are 20 from the centre, inside the content's half width of 40, so all
        // three land on the draggable.
        touch().stationary(0).press(1, from + QPoint(-20, 0)).commit();
        touch().stationary(0).stationary(1).press(2, from + QPoint(20, 0)).commit();
        // All fingers shift by the same step and keep their distances, so they also end 20 apart
        // inside the equally wide target.
        for (int i = 1; i <= 8; ++i) {
            const QPoint step = (to - from) * i / 8;
            touch().move(0, from + step).move(1, from + QPoint(-20, 0) + step).move(2, from + QPoint(20, 0) + step).commit();
        }
        // Counted while the fingers are still down. With a limit of 2 the third finger is ignored
        // and does not take over a running drag.
        EXPECT_EQ(draggable->dragCount(), c.drags) << c.max;
        touch().release(0, to).release(1, to + QPoint(-20, 0)).release(2, to + QPoint(20, 0)).commit();
        ui.settle();
        EXPECT_EQ(draggable->dragCount(), 0) << c.max;
        const auto count = [&](const std::string& name) {
            return std::count_if(ui.backend.events.begin(), ui.backend.events.end(),
                                 [&](const RecordedEvent& e) { return e.name == name; });
        };
        // Each drag has its own start, accept and completion: a limit of 2 gives two of each, and
        // a limit of 0 gives none.
        EXPECT_EQ(count("dragStart"), c.drags) << c.max;
        EXPECT_EQ(count("accept"), c.drags) << c.max;
        EXPECT_EQ(count("dragComplete"), c.drags) << c.max;
        EXPECT_EQ(draggable->feedback(), nullptr);
    }
}

} // namespace
} // namespace zarn
