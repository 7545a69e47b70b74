// The gesture detector: each event with its data as the gates ask, throttled drag and hover
// updates whose deltas add up to the whole movement, scroll, the cursor alone, devices it does
// not listen to, the error without any handler; and the window drag area's double tap.
#include <cmath>

#include <QtGui/QAccessible>
#include <QtGui/QWheelEvent>
#include <QtQuick/QQuickWindow>

#include <gtest/gtest.h>

#include "ui/input/pointer_routing.h"
#include "gesture_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::RecordedEvent;
using testing::UiFixture;
using testing::wire;

// A detector "g" with the given attributes around a 100 x 60 container at the top left.
void loadDetector(UiFixture& ui, ordered_json attrs, bool withContent = true)
{
    // The id "box" has to stand both in the detector's child list and in a record of its own; the
    // two checks of withContent keep these in step.
    std::vector<std::string> children;
    if (withContent)
        children.push_back("box");
    // wire() lower-cases the names and turns values that are not strings into text, so a test
    // writes onTap as true and the detector is sent ontap as "true".
    std::vector<ordered_json> records = {
        testing::control("g", "gesturedetector", "v", wire(attrs), children)};
    if (withContent)
        records.push_back(testing::slotted(testing::control(
            "box", "container", "g", {{"width", "100"}, {"height", "60"}, {"bgcolor", "#eeeeee"}})));
    ui.loadView(records);
}

// Gives copies in the order they were recorded, so a result stays valid after a test clears
// backend.events. Events for other controls are left out.
std::vector<RecordedEvent> eventsOf(const UiFixture& ui, const std::string& id = "g")
{
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& e : ui.backend.events)
        if (e.target == id)
            out.push_back(e);
    return out;
}

std::vector<std::string> namesOf(const std::vector<RecordedEvent>& events)
{
    std::vector<std::string> names;
    for (const RecordedEvent& e : events)
        names.push_back(e.name);
    return names;
}

// An event without data gives a JSON null. Reading a key of that through a const value throws
// instead of comparing unequal, so ask for data where the event is expected to carry it.
ordered_json dataOf(const RecordedEvent& e)
{
    return e.data ? ordered_json::parse(*e.data) : ordered_json();
}

// Tests add a local offset to this point to get the place to click: the offset is what the events
// report as lx and ly, the sum is gx and gy.
QPointF origin(UiFixture& ui)
{
    return ui.rectOf("g").topLeft();
}

// Each case gets a fresh fixture, so neither events nor an unfinished double tap can leak into the
// next. Comparing the whole name list checks the order and also that nothing extra was sent.
TEST(GestureDetector, TapsSendTheEventsTheirGatesAsk)
{
    struct Case {
        const char* what;
        ordered_json gates;
        Qt::MouseButton button;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"tap alone", {{"onTap", true}}, Qt::LeftButton, {"tap"}},
        {"down, up and tap",
         {{"onTap", true}, {"onTapDown", true}, {"onTapUp", true}},
         Qt::LeftButton,
         {"tap_down", "tap_up", "tap"}},
        {"secondary taps answer the right button only",
         {{"onSecondaryTap", true}, {"onSecondaryTapDown", true}, {"onSecondaryTapUp", true},
          {"onTap", true}},
         Qt::RightButton,
         {"secondary_tap_down", "secondary_tap_up", "secondary_tap"}},
        {"a right click is no tap", {{"onTap", true}}, Qt::RightButton, {}},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        loadDetector(ui, c.gates);
        // QTest takes whole pixels, so the point is rounded. The exact 30.0 and 20.0 expected
        // below rely on the detector starting on a whole pixel.
        const QPoint at = (origin(ui) + QPointF(30, 20)).toPoint();
        QTest::mouseClick(ui.window.get(), c.button, {}, at);
        ui.settle();
        const auto events = eventsOf(ui);
        EXPECT_EQ(namesOf(events), c.names) << c.what;
        for (const RecordedEvent& e : events) {
            // The name decides what is expected: the down and up events carry positions and the
            // device kind, while the completed tap must have no data at all, not even an empty
            // object.
            if (!e.name.ends_with("_down") && !e.name.ends_with("_up")) {
                EXPECT_EQ(e.data, std::nullopt) << c.what;
                continue;
            }
            const ordered_json data = dataOf(e);
            EXPECT_EQ(data["kind"], "mouse") << c.what;
            EXPECT_EQ(data["lx"], 30.0) << c.what;
            EXPECT_EQ(data["ly"], 20.0) << c.what;
            EXPECT_EQ(data["gx"], double(at.x())) << c.what;
            EXPECT_EQ(data["gy"], double(at.y())) << c.what;
        }
    }
}

// With both gates set, the first click cannot be reported as a tap at once, because a second one
// may follow. The first half sends the second click, the second half lets the wait run out.
TEST(GestureDetector, DoubleTapWinsOverTapAndASingleTapWaitsForIt)
{
    UiFixture ui;
    loadDetector(ui, {{"onTap", true}, {"onDoubleTap", true}, {"onDoubleTapDown", true}});
    const QPoint at = (origin(ui) + QPointF(30, 20)).toPoint();
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
    ui.settle();
    EXPECT_EQ(namesOf(eventsOf(ui)), (std::vector<std::string>{"double_tap_down", "double_tap"}));
    EXPECT_EQ(dataOf(eventsOf(ui).front())["lx"], 30.0);

    // The pause outlasts the double tap timeout by 50 ms, so the next click cannot pair with the
    // two before it and counts as a first tap.
    ui.backend.events.clear();
    QTest::qWait(int(input::kDoubleTapTimeout.count()) + 50);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
    ui.settle();
    // Checked before the timeout has passed: a tap already here would mean that the detector did
    // not wait for a second click. The tap may arrive only during the wait that follows.
    EXPECT_TRUE(eventsOf(ui).empty());
    EXPECT_TRUE(ui.waitUntil([&] { return !eventsOf(ui).empty(); }));
    EXPECT_EQ(namesOf(eventsOf(ui)), (std::vector<std::string>{"tap"}));
}

// Runs the same press with the left and the right button; the event names differ just by the
// "secondary_" prefix and the data has the same form.
TEST(GestureDetector, LongPressStartAndEndCarryPositionsAndVelocity)
{
    for (bool secondary : {false, true}) {
        UiFixture ui;
        loadDetector(ui, secondary ? ordered_json{{"onSecondaryLongPressStart", true},
                                                  {"onSecondaryLongPressEnd", true}}
                                   : ordered_json{{"onLongPressStart", true},
                                                  {"onLongPressEnd", true}});
        const Qt::MouseButton button = secondary ? Qt::RightButton : Qt::LeftButton;
        const std::string prefix = secondary ? "secondary_" : "";
        const QPoint at = (origin(ui) + QPointF(40, 30)).toPoint();
        QTest::mousePress(ui.window.get(), button, {}, at);
        // The button stays down until the start event is seen, with no fixed hold time to keep in
        // step with the detector. Released sooner, the press would be no long press.
        EXPECT_TRUE(ui.waitUntil([&] { return !eventsOf(ui).empty(); }));
        QTest::mouseRelease(ui.window.get(), button, {}, at);
        ui.settle();
        const auto events = eventsOf(ui);
        ASSERT_EQ(namesOf(events), (std::vector<std::string>{prefix + "long_press_start",
                                                             prefix + "long_press_end"}));
        const ordered_json start = dataOf(events[0]);
        EXPECT_EQ(start["lx"], 40.0);
        EXPECT_EQ(start["gy"], double(at.y()));
        // Unlike the tap down and drag start data, a long press start names no device kind.
        EXPECT_FALSE(start.contains("kind"));
        const ordered_json end = dataOf(events[1]);
        // Press and release are at the same point with no move between them, so both velocities
        // must be exactly zero.
        EXPECT_EQ(end["vx"], 0.0);
        EXPECT_EQ(end["vy"], 0.0);
        EXPECT_EQ(end["ly"], 30.0);
    }
}

// Presses at `from`, moves by `step` `count` times with `pauseMs` between moves, waits
// `settleMs`, moves once more and releases there.
QPoint dragAlong(UiFixture& ui, QPoint from, QPoint step, int count, int pauseMs, int settleMs)
{
    // The pointer ends count + 1 steps from the start, since one more move follows the pause. With
    // a step of (3, 1) and a count of 5 it ends 18 right and 6 down. The return value is that end
    // point, for comparing with the summed deltas.
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, from);
    QPoint at = from;
    for (int i = 0; i < count; ++i) {
        at += step;
        QTest::mouseMove(ui.window.get(), at);
        QTest::qWait(pauseMs);
    }
    // A pause longer than the throttle interval lets the interval run out while the button is
    // still down, so the last move meets an open gate.
    QTest::qWait(settleMs);
    at += step;
    QTest::mouseMove(ui.window.get(), at);
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, at);
    ui.settle();
    return at;
}

TEST(GestureDetector, DragsReportStartUpdatesAndEndWithTheirData)
{
    struct Case {
        const char* prefix;
        const char* gatePrefix;
        QPoint step;
        bool axis;
    };
    // The steps of the axis drags run purely along their axis, the pan's run along both. The flag
    // says whether the axis fields pd and pv must hold a value.
    const std::vector<Case> cases = {
        {"pan", "onPan", {3, 1}, false},
        {"horizontal_drag", "onHorizontalDrag", {3, 0}, true},
        {"vertical_drag", "onVerticalDrag", {0, 3}, true},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        const std::string gate = c.gatePrefix;
        // The gate names are put together from the prefix, for example "onPan" and "Start", and
        // wire() then lower-cases them.
        loadDetector(ui, {{gate + "Start", true}, {gate + "Update", true}, {gate + "End", true}});
        const QPoint from = (origin(ui) + QPointF(20, 20)).toPoint();
        const QPoint to = dragAlong(ui, from, c.step, 5, 2, 2);
        const auto events = eventsOf(ui);
        // A start, at least one update and an end are needed. The exact number of updates is left
        // open because moves may be merged; the assertion also guards the indexing below.
        ASSERT_GE(events.size(), 3u) << c.prefix;
        const std::string prefix = c.prefix;
        EXPECT_EQ(events.front().name, prefix + "_start");
        EXPECT_EQ(events.back().name, prefix + "_end");
        const ordered_json start = dataOf(events.front());
        EXPECT_EQ(start["kind"], "mouse") << c.prefix;
        // The start reports where the button went down, 20 from the left edge, and not the later
        // point at which the movement was recognised as a drag.
        EXPECT_EQ(start["lx"], 20.0) << c.prefix;
        EXPECT_TRUE(start.contains("ts")) << c.prefix;
        double dx = 0, dy = 0;
        // Skips the start and the end event. Writing i + 1 < size() avoids subtracting from an
        // unsigned size.
        for (std::size_t i = 1; i + 1 < events.size(); ++i) {
            EXPECT_EQ(events[i].name, prefix + "_update") << c.prefix;
            const ordered_json update = dataOf(events[i]);
            dx += update["dx"].get<double>();
            dy += update["dy"].get<double>();
            // The key is read from a const object, so it must be present for a pan too, with null
            // as its value.
            EXPECT_EQ(update["pd"].is_null(), !c.axis) << c.prefix;
        }
        // The sum must reach from the press to the release, so movement made before the drag was
        // recognised counts as well. Whole pixel steps make the exact comparison of doubles sound.
        EXPECT_EQ(dx, double(to.x() - from.x())) << c.prefix;
        EXPECT_EQ(dy, double(to.y() - from.y())) << c.prefix;
        const ordered_json end = dataOf(events.back());
        EXPECT_EQ(end["pv"].is_null(), !c.axis) << c.prefix;
        EXPECT_TRUE(end.contains("vx") && end.contains("vy")) << c.prefix;
    }
}

// The 41 moves of one pixel must add up to dx 41 however they are merged. A throttle that dropped
// moves in place of collecting them would come out short.
TEST(GestureDetector, ThrottledPanUpdatesLoseNoMovement)
{
    UiFixture ui;
    loadDetector(ui, {{"onPanUpdate", true}, {"dragInterval", 100}});
    const QPoint from = (origin(ui) + QPointF(10, 10)).toPoint();
    QElapsedTimer elapsed;
    elapsed.start();
    // 40 moves 5 ms apart, then a pause past the interval before the last move.
    const QPoint to = dragAlong(ui, from, {1, 1}, 40, 5, 150);
    // Read after the drag has settled, so it is never less than the drag took and the limit below
    // is not too strict. At 420 ms it allows 420 / 100 + 1 = 5 updates, the extra one being for an
    // update sent before a full interval has passed.
    const qint64 ms = elapsed.elapsed();
    const auto events = eventsOf(ui);
    double dx = 0;
    for (const RecordedEvent& e : events) {
        ASSERT_EQ(e.name, "pan_update");
        dx += dataOf(e)["dx"].get<double>();
    }
    EXPECT_EQ(dx, double(to.x() - from.x()));
    // At most one update per 100 ms of the drag.
    EXPECT_LE(qint64(events.size()), ms / 100 + 1);
    // Holds on a slow machine too, where the time limit above grows large: fewer events than the
    // 41 moves means that some were merged.
    EXPECT_LT(events.size(), 41u);
}

// The first move inside gives enter and no hover. The second, from (10, 10) to (15, 12), gives the
// hover its delta of 5 and 2, and the third lands far outside the 100 x 60 box.
TEST(GestureDetector, HoverEnterAndExit)
{
    UiFixture ui;
    loadDetector(ui, {{"onEnter", true}, {"onHover", true}, {"onExit", true}});
    const QPointF o = origin(ui);
    QTest::mouseMove(ui.window.get(), (o + QPointF(10, 10)).toPoint());
    QTest::qWait(3);
    QTest::mouseMove(ui.window.get(), (o + QPointF(15, 12)).toPoint());
    QTest::qWait(3);
    QTest::mouseMove(ui.window.get(), QPoint(390, 290));
    ui.settle();
    const auto events = eventsOf(ui);
    ASSERT_EQ(namesOf(events), (std::vector<std::string>{"enter", "hover", "exit"}));
    const ordered_json enter = dataOf(events[0]);
    EXPECT_EQ(enter["kind"], "mouse");
    EXPECT_EQ(enter["lx"], 10.0);
    const ordered_json hover = dataOf(events[1]);
    EXPECT_EQ(hover["dx"], 5.0);
    EXPECT_EQ(hover["dy"], 2.0);
    EXPECT_EQ(hover["lx"], 15.0);
    EXPECT_TRUE(events[2].data);
}

TEST(GestureDetector, ScrollReportsTheWheelDelta)
{
    UiFixture ui;
    loadDetector(ui, {{"onScroll", true}});
    const QPointF at = origin(ui) + QPointF(20, 30);
    // The pixel delta is zero, so the scroll amount has to come from the angle delta of -120. The
    // event takes the local and the global position separately.
    QWheelEvent wheel(at, ui.window->mapToGlobal(at), QPoint(0, 0), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(ui.window.get(), &wheel);
    ui.settle();
    const auto events = eventsOf(ui);
    ASSERT_EQ(namesOf(events), (std::vector<std::string>{"scroll"}));
    const ordered_json data = dataOf(events[0]);
    EXPECT_EQ(data["lx"], 20.0);
    EXPECT_EQ(data["ly"], 30.0);
    EXPECT_EQ(data["dx"], 0.0);
    // Qt's negative angle delta must arrive as a positive dy, so the sign is turned round. The
    // size of the step is left open.
    EXPECT_GT(data["dy"].get<double>(), 0.0);
}

// A cursor is enough for a detector to be accepted and to change the pointer's shape, yet a move
// and a click over it must record nothing.
TEST(GestureDetector, CursorAloneSendsNothingAndNoHandlerIsAnError)
{
    UiFixture ui;
    loadDetector(ui, {{"mouseCursor", "click"}});
    const QPoint at = (origin(ui) + QPointF(30, 20)).toPoint();
    QTest::mouseMove(ui.window.get(), at);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
    ui.settle();
    EXPECT_EQ(ui.window->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(eventsOf(ui).empty());

    UiFixture bare;
    // A drag interval just tunes handlers, so on its own it does not count as one and the error
    // takes the detector's place.
    loadDetector(bare, {{"dragInterval", 10}});
    EXPECT_EQ(bare.shownError("g").first,
              "GestureDetector should have at least one event handler defined");
}

TEST(GestureDetector, AllowedDevicesLeaveOthersUnheard)
{
    // The lists are given as JSON text, which wire() passes on unchanged. The second shows that
    // upper case is understood and that an unknown name does not spoil the valid one beside it.
    for (const char* devices : {R"(["touch"])", R"(["MOUSE", "bogus"])"}) {
        UiFixture ui;
        loadDetector(ui, {{"onTapDown", true}, {"allowedDevices", devices}});
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {},
                          (origin(ui) + QPointF(30, 20)).toPoint());
        ui.settle();
        // The expected count comes from the list itself by a case-sensitive search: a new row with
        // "mouse" in lower case would be expected to send nothing.
        EXPECT_EQ(eventsOf(ui).size(), std::string(devices).find("MOUSE") != std::string::npos
                                           ? 1u
                                           : 0u)
            << devices;
    }
}

TEST(GestureDetector, WithoutContentItTakesTheRoomItIsGiven)
{
    UiFixture ui;
    ui.loadView({testing::control("g", "gesturedetector", "v",
                                  wire({{"onTap", true}, {"width", "80"}, {"height", "40"}}))});
    EXPECT_EQ(ui.rectOf("g").size(), QSizeF(80, 40));
    // The empty area must take clicks too, not just report its size.
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("g"));
    ui.settle();
    EXPECT_EQ(namesOf(eventsOf(ui)), (std::vector<std::string>{"tap"}));
}

TEST(GestureDetector, ScreenReadersPressATappableDetectorAsAButton)
{
    UiFixture ui;
    ui.loadView({testing::control("g", "gesturedetector", "v", wire({{"onTap", true}}), {"t"}),
                 testing::slotted(testing::control("t", "text", "g", {{"value", "Open map"}}))});
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(ui.box("g"));
    QQuickItem* item = ui.box("g");
    // The button may sit on an inner box, so the search goes down through the single-child boxes.
    // At any other kind of item it ends with both pointers null, and the assertion below fails
    // without touching them.
    while (item && (!a || a->role() != QAccessible::Button)) {
        auto* single = qobject_cast<layout::SingleChildBox*>(item);
        item = single ? single->child() : nullptr;
        a = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    }
    ASSERT_TRUE(a && a->role() == QAccessible::Button);
    // The detector has no label of its own here; the button takes its name from the text inside
    // it.
    EXPECT_EQ(a->text(QAccessible::Name), "Open map");
    ASSERT_TRUE(a->actionInterface());
    // The events are read straight after this call with no settling, so the press action has to
    // send the tap before it returns.
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(namesOf(eventsOf(ui)), (std::vector<std::string>{"tap"}));
}

TEST(WindowDragArea, DoubleTapMaximisesUnlessNotMaximizable)
{
    for (bool maximizable : {true, false}) {
        UiFixture ui;
        ui.loadView({testing::control("w", "windowdragarea", "v", wire({{"maximizable", maximizable}}),
                                      {"bar"}),
                     testing::slotted(testing::control("bar", "container", "w",
                                                       {{"width", "200"}, {"height", "40"},
                                                        {"bgcolor", "#cccccc"}}))});
        const QPoint at = ui.centerOf("w");
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
        ui.settle();
        // A window that maximises ends the wait early. The case that must not maximise uses the
        // whole limit of 1000, since only time can show that nothing happens.
        const bool maximized = ui.waitUntil(
            [&] { return ui.window->windowStates().testFlag(Qt::WindowMaximized); }, 1000);
        EXPECT_EQ(maximized, maximizable);
    }
    UiFixture empty;
    empty.loadView({testing::control("w", "windowdragarea", "v")});
    EXPECT_EQ(empty.shownError("w").first, "WindowDragArea.content must be provided and visible");
}

} // namespace
} // namespace zarn
