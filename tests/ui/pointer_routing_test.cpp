// Pointer routing through Qt Test mouse events on the offscreen platform: hit testing from the
// top layer down (painted containers solid, unpainted ones transparent, "ignoreInteractions"
// transparent for clicks, hover and tooltips), nested hover regions, gesture arbitration on the
// hit path, native Qt input and keyboard focus next to routed regions, and tooltips that follow
// their control's transformed geometry.
#include <cmath>
#include <functional>
#include <numbers>

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtQuick/QQuickWindow>

#include <gtest/gtest.h>

#include "ui/wrappers/tooltip_box.h"
#include "ui/input/pointer_routing.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::RecordedEvent;
using testing::UiFixture;

// Builds one control record for UiFixture::loadView. The defaults are an empty child list and a
// size of 100 by 50; keys in attrs replace them, so passing "width" or "c" overrides the value set
// here.
ordered_json container(const std::string& id, const std::string& parent, ordered_json attrs)
{
    ordered_json out = {{"i", id},          {"p", parent},     {"t", "container"},
                        {"c", ordered_json::array()}, {"width", "100"}, {"height", "50"}};
    // A case that passes {} arrives here as a JSON null, and nlohmann's update() throws on a null,
    // so a null leaves the defaults as they are.
    if (!attrs.is_null())
        out.update(attrs);
    return out;
}

// A window point outside the controls these tests build. Moving here first makes the next move
// onto a control a true entry, whatever the pointer did before.
const QPoint kAway(390, 290);

void hoverTo(UiFixture& ui, QPoint at)
{
    // Sends a mouse move to the fixture's window and then settles the fixture, so callers can
    // check events and cursor straight after the call.
    QTest::mouseMove(ui.window.get(), at);
    ui.settle();
}

// The tooltip box of a control, wherever it sits among its wrappers.
TooltipBox* tooltipOf(UiFixture& ui, const std::string& id)
{
    // Starts at the control's box and follows the chain of single children inwards. The tooltip
    // test comes before the step down, so the first tooltip box met is the one returned.
    for (QQuickItem* item = ui.box(id); item;) {
        if (auto* tooltip = dynamic_cast<TooltipBox*>(item))
            return tooltip;
        // A box that is not a SingleChildBox gives a null cast, which sets item to null and ends
        // the loop.
        auto* single = dynamic_cast<layout::SingleChildBox*>(item);
        item = single ? single->child() : nullptr;
    }
    // Reached when the chain ends without a tooltip box. Callers assert the result before using
    // it, so a control that lost its tooltip fails clearly.
    return nullptr;
}

// A tooltip that shows and hides without waiting.
const char* kQuickTooltip = R"({"message": "Covered", "wait_duration": 0, "exit_duration": 0})";

// ---------------------------------------------------------------------------------------------
// Hit testing on stacked containers.

TEST(PointerRouting, PaintedContainersStopThePointerUnpaintedOnesLetItThrough)
{
    // reachesUnder is the one expected answer for click, hover and cursor alike, so a row states
    // that these agree: the cover either blocks them together or passes them together.
    struct Case {
        const char* what;
        ordered_json cover; // attributes of the container on top
        bool reachesUnder;
    };
    // The rows show that having paint attributes decides solidity, not what can be seen: a colour
    // with alpha 00 still blocks, while rounded corners without paint do not. The last row shows
    // that ignoring interactions wins over paint.
    const std::vector<Case> cases = {
        {"colour", {{"bgcolor", "#2196f3"}}, false},
        {"transparent colour", {{"bgcolor", "#00000000"}}, false},
        {"gradient",
         {{"gradient", R"({"type": "linear", "colors": ["red", "blue"]})"}},
         false},
        {"border", {{"border", R"({"l": {"w": 2}, "t": {"w": 2}, "r": {"w": 2}, "b": {"w": 2}})"}},
         false},
        {"shadow", {{"shadow", R"([{"blur_radius": 4, "color": "black"}])"}}, false},
        {"unpainted", {}, true},
        {"only rounded corners", {{"borderradius", "8"}}, true},
        {"painted but ignoring interactions",
         {{"bgcolor", "#2196f3"}, {"ignoreinteractions", "true"}},
         true},
    };
    for (const Case& c : cases) {
        // Names the row in failures raised inside the loop, including those from fixture calls
        // that do not print c.what themselves.
        SCOPED_TRACE(c.what);
        UiFixture ui;
        // The stack lists "under" before "cover", so the cover is drawn above it and is tested
        // first by the pointer.
        ui.loadView({{{"i", "s"}, {"t", "stack"}, {"c", {"under", "cover"}}},
                     container("under", "s",
                               {{"bgcolor", "#e0e0e0"},
                                {"onclick", "true"},
                                {"onhover", "true"},
                                {"tooltip", kQuickTooltip}}),
                     container("cover", "s", c.cover)});
        // Both boxes must fill the same rectangle. Otherwise the centre of "under" could lie
        // beside the cover, and the blocked rows would test nothing.
        ASSERT_EQ(ui.rectOf("under"), ui.rectOf("cover")) << c.what;
        const QPoint at = ui.centerOf("under");
        // The pointer goes away first so that the move to the centre is an entry, which is what
        // raises the hover event and starts the tooltip.
        hoverTo(ui, kAway);
        hoverTo(ui, at);
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
        ui.settle();
        TooltipBox* tooltip = tooltipOf(ui, "under");
        ASSERT_TRUE(tooltip) << c.what;
        // A hover that should arrive can be polled for. One that should not arrive has no such
        // signal, so the other branch waits a fixed time instead.
        if (c.reachesUnder) {
            EXPECT_TRUE(ui.waitUntil([&] { return ui.hasEvent("under", "hover", "true"); }))
                << c.what;
        } else {
            // Give a wrongly routed hover or tooltip every chance to show.
            QTest::qWait(50);
            ui.settle();
        }
        // Comparing against reachesUnder checks both directions: a missing click fails the open
        // rows and a stray click fails the blocked ones.
        EXPECT_EQ(ui.hasEvent("under", "click", std::nullopt), c.reachesUnder) << c.what;
        EXPECT_EQ(ui.hasEvent("under", "hover", "true"), c.reachesUnder) << c.what;
        // The tooltip is checked for the blocked rows alone; for the open rows this test makes no
        // claim about whether it is showing yet.
        if (!c.reachesUnder)
            EXPECT_FALSE(tooltip->isShowing()) << c.what;
        // The window shows the click cursor only where the pointer reaches the clickable box.
        EXPECT_EQ(ui.window->cursor().shape() == Qt::PointingHandCursor, c.reachesUnder)
            << c.what;
    }
}

TEST(PointerRouting, IgnoreInteractionsSilencesClicksHoverAndTooltips)
{
    UiFixture ui;
    // The control asks for click, hover, long press and tooltip at once, so one attribute has to
    // silence them together. The background makes it solid, which rules out silence from being
    // unpainted.
    ui.loadView({container("x", "v",
                           {{"bgcolor", "#e0e0e0"},
                            {"onclick", "true"},
                            {"onhover", "true"},
                            {"onlongpress", "true"},
                            {"tooltip", kQuickTooltip},
                            {"ignoreinteractions", "true"}})});
    const QPoint at = ui.centerOf("x");
    hoverTo(ui, kAway);
    hoverTo(ui, at);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
    // The tooltip has a wait of 0, so 50 ms of running event loop is ample time for it to appear
    // if the pointer had been let in.
    QTest::qWait(50);
    ui.settle();
    // Requires an empty event list and not just the absence of click and hover, so an unexpected
    // event of another kind fails too.
    EXPECT_TRUE(ui.backend.events.empty());
    ASSERT_TRUE(tooltipOf(ui, "x"));
    EXPECT_FALSE(tooltipOf(ui, "x")->isShowing());
    EXPECT_NE(ui.window->cursor().shape(), Qt::PointingHandCursor);

    // Taking the attribute away gives the control its pointer back.
    ui.updateProps({{{"i", "x"}, {"ignoreinteractions", "false"}}});
    // The pointer already rests on the control from the first half. It has to leave and come back
    // for an entry to happen under the new property value.
    hoverTo(ui, kAway);
    hoverTo(ui, at);
    // The tooltip box is looked up afresh on each poll, so the check does not rely on a box found
    // before the property update.
    EXPECT_TRUE(ui.waitUntil([&] { return tooltipOf(ui, "x")->isShowing(); }));
    EXPECT_TRUE(ui.hasEvent("x", "hover", "true"));
    EXPECT_EQ(ui.window->cursor().shape(), Qt::PointingHandCursor);
}

TEST(PointerRouting, RoundedAndCircularBoxesTakeTheirShapeOnly)
{
    UiFixture ui;
    // Both boxes are clickable and equal in size, so the id in the click event tells which of them
    // took the press.
    ui.loadView({{{"i", "s"}, {"t", "stack"}, {"c", {"under", "round"}}},
                 container("under", "s", {{"onclick", "true"}, {"width", "100"}, {"height", "100"}}),
                 container("round", "s",
                           {{"onclick", "true"},
                            {"bgcolor", "#2196f3"},
                            {"shape", "circle"},
                            {"width", "100"},
                            {"height", "100"}})});
    // In a box of 100 by 100 the circle has radius 50. The point (4, 4) is 46 from the centre on
    // both axes, about 65 in a straight line, so it is inside the square but outside the circle.
    const QRectF r = ui.rectOf("round");
    // A corner of the square lies outside the circle: it goes to the box beneath.
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, (r.topLeft() + QPointF(4, 4)).toPoint());
    // The centre lies inside both boxes, so here the upper one must win.
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, r.center().toPoint());
    ui.settle();
    // The whole list is compared, so it also proves that neither click was reported to both boxes.
    EXPECT_EQ(ui.backend.events, (std::vector<RecordedEvent>{{"under", "click", std::nullopt},
                                                             {"round", "click", std::nullopt}}));
}

// ---------------------------------------------------------------------------------------------
// Nested hover.

TEST(PointerRouting, NestedHoverRegionsStayInsideWhileThePointerIsInAnInnerOne)
{
    UiFixture ui;
    // The padding of 30 leaves a band around the inner box that belongs to the outer one alone.
    // The inner box has its own background and click, so it is solid and brings its own cursor.
    ui.loadView({container("outer", "v",
                           {{"width", "200"},
                            {"height", "120"},
                            {"padding", "30"},
                            {"bgcolor", "#e0e0e0"},
                            {"onhover", "true"},
                            {"c", {"inner"}}}),
                 {{"i", "inner"},
                  {"p", "outer"},
                  {"n", "content"},
                  {"t", "container"},
                  {"c", ordered_json::array()},
                  {"bgcolor", "#90caf9"},
                  {"onhover", "true"},
                  {"onclick", "true"}}});
    const QRectF outer = ui.rectOf("outer");
    hoverTo(ui, kAway);
    // Ten pixels in from the corner is within the padding of 30, so this enters the outer box
    // without touching the inner.
    hoverTo(ui, (outer.topLeft() + QPointF(10, 10)).toPoint()); // outer only
    hoverTo(ui, ui.centerOf("inner"));                            // inner, inside outer
    // Over the inner box the click cursor of the inner one shows.
    EXPECT_EQ(ui.window->cursor().shape(), Qt::PointingHandCursor);
    hoverTo(ui, (outer.topLeft() + QPointF(10, 10)).toPoint()); // back to outer only
    // The outer box has no click handler, so the hand cursor must go when the pointer returns to
    // the padding.
    EXPECT_NE(ui.window->cursor().shape(), Qt::PointingHandCursor);
    hoverTo(ui, kAway);
    // Four events for four moves. Entering the inner box must not report "false" for the outer,
    // and going back must not report a second "true"; either would add an entry and break the
    // equality.
    EXPECT_EQ(ui.backend.events, (std::vector<RecordedEvent>{{"outer", "hover", "true"},
                                                             {"inner", "hover", "true"},
                                                             {"inner", "hover", "false"},
                                                             {"outer", "hover", "false"}}));
}

TEST(PointerRouting, LeavingTheWindowEndsEveryHover)
{
    UiFixture ui;
    ui.loadView({container("outer", "v",
                           {{"padding", "10"}, {"onhover", "true"}, {"c", {"inner"}}}),
                 {{"i", "inner"},
                  {"p", "outer"},
                  {"n", "content"},
                  {"t", "container"},
                  {"c", ordered_json::array()},
                  {"bgcolor", "#90caf9"},
                  {"onhover", "true"}}});
    // The inner box lies within the outer, so this single move puts both into the hovered state
    // that the leave must undo.
    hoverTo(ui, ui.centerOf("inner"));
    // QTest::mouseMove sends moves and not a leave, so the event that a platform sends when the
    // pointer exits the window is sent by hand.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(ui.window.get(), &leave);
    ui.settle();
    // Checks that both ends were reported without fixing their order.
    EXPECT_TRUE(ui.hasEvent("inner", "hover", "false"));
    EXPECT_TRUE(ui.hasEvent("outer", "hover", "false"));
}

// ---------------------------------------------------------------------------------------------
// Gesture arbitration with containers.

TEST(PointerRouting, ShortTapOnALongPressChildGoesToTheParentsTap)
{
    UiFixture ui;
    // The press lands on the child's painted area, so both boxes are on the hit path: the child
    // offers a long press alone, the parent a tap alone.
    ui.loadView({container("parent", "v",
                           {{"width", "200"},
                            {"height", "120"},
                            {"padding", "20"},
                            {"onclick", "true"},
                            {"c", {"child"}}}),
                 {{"i", "child"},
                  {"p", "parent"},
                  {"n", "content"},
                  {"t", "container"},
                  {"c", ordered_json::array()},
                  {"bgcolor", "#90caf9"},
                  {"onlongpress", "true"}}});
    const QPoint at = ui.centerOf("child");
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
    ui.settle();
    // The button is up before the long press is due, so the child's recogniser drops out and the
    // tap is left to the parent.
    EXPECT_EQ(ui.backend.events, (std::vector<RecordedEvent>{{"parent", "click", std::nullopt}}));

    // Held, the press is the child's long press; the parent's tap is cancelled.
    ui.backend.events.clear();
    // The button stays down while waitUntil polls, since the long press comes from time passing
    // and not from a further mouse event.
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(ui.waitUntil([&] { return ui.hasEvent("child", "long_press", std::nullopt); }));
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, at);
    ui.settle();
    // Compared after the release, so a parent click that the release might still cause would show
    // up as an extra entry.
    EXPECT_EQ(ui.backend.events,
              (std::vector<RecordedEvent>{{"child", "long_press", std::nullopt}}));
}

TEST(PointerRouting, MovingBeyondTheTapSlopCancelsTheTap)
{
    // dx is the total horizontal distance between press and release in pixels; click says whether
    // a tap is still expected after it.
    struct Case {
        int dx;
        bool click;
    };
    // The box is 100 wide: both releases are inside it.
    for (const Case& c : std::vector<Case>{{10, true}, {40, false}}) {
        UiFixture ui;
        ui.loadView({container("x", "v", {{"bgcolor", "#e0e0e0"}, {"onclick", "true"}})});
        // The press is 20 from the left edge. With dx 40 the release is at 60 of 100, so the lost
        // click can come from the distance alone and not from leaving the box.
        const QPoint from = ui.rectOf("x").topLeft().toPoint() + QPoint(20, 25);
        QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, from);
        // Moves in four steps with integer division: dx 10 gives 2, 5, 7, 10 and dx 40 gives 10,
        // 20, 30, 40. The last step is already the release point, so the release adds no movement.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(ui.window.get(), from + QPoint(c.dx * step / 4, 0));
        QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, from + QPoint(c.dx, 0));
        ui.settle();
        EXPECT_EQ(ui.hasEvent("x", "click", std::nullopt), c.click) << c.dx;
    }
}

// ---------------------------------------------------------------------------------------------
// The arena with recognisers on plain items: a parent region over the whole window and a child
// region in its middle.

class ArenaScene {
public:
    // Sets up the geometry that the arena tests count on: the child covers (100, 100) to (200,
    // 200), so (150, 150) hits both regions and (20, 20) hits the parent alone. No recogniser is
    // added here; tests choose them through add().
    ArenaScene()
    {
        window.resize(300, 300);
        parent = new QQuickItem(window.contentItem());
        parent->setSize(QSizeF(300, 300));
        child = new QQuickItem(parent);
        child->setPosition(QPointF(100, 100));
        child->setSize(QSizeF(100, 100));
        parentRegion = new input::PointerRegion(parent);
        childRegion = new input::PointerRegion(child);
        window.show();
        // Lets the window handle being shown before a test sends input to it.
        QCoreApplication::processEvents();
    }

    // Adds the recognisers named in `kinds` ("tap", "double", "long", "hdrag", "vdrag", "pan") to the
    // region, logging what they report as "<name>:<what>".
    void add(input::PointerRegion* region, const std::string& name,
             const std::vector<std::string>& kinds)
    {
        // Recognisers are added in the order given. They write to one shared log, so the log also
        // records the order in which callbacks of different regions ran.
        for (const std::string& kind : kinds) {
            if (kind == "tap") {
                auto* tap = region->addTap();
                // The name is copied into the lambda because the callback runs long after add()
                // has returned. The scene is held by pointer, so it must stay in place while the
                // recognisers can still fire.
                tap->onTapDown = [this, name](const input::PointerEvent&) {
                    log.push_back(name + ":down");
                };
                tap->onTap = [this, name] { log.push_back(name + ":tap"); };
                // A cancel is logged under its own word, so tests can tell a tap that lost from
                // one that was not started.
                tap->onTapCancel = [this, name] { log.push_back(name + ":cancel"); };
            } else if (kind == "double") {
                // The down callback is logged as "doubleDown" to keep it apart from the "down" of
                // a tap on the same region.
                auto* doubleTap = region->addDoubleTap();
                doubleTap->onDoubleTapDown = [this, name](const input::PointerEvent&) {
                    log.push_back(name + ":doubleDown");
                };
                doubleTap->onDoubleTap = [this, name] { log.push_back(name + ":double"); };
            } else if (kind == "long") {
                // The start is logged as ":long" and the end as ":longEnd". perform() looks for
                // the suffix ":long" to know that the hold has begun, so these words must stay in
                // step with it.
                auto* hold = region->addLongPress();
                hold->onLongPressStart = [this, name](const input::PointerEvent&) {
                    log.push_back(name + ":long");
                };
                hold->onLongPressEnd = [this, name](const input::PointerEvent&) {
                    log.push_back(name + ":longEnd");
                };
            } else {
                // The branch takes whatever is not a tap, double or long press. A kind other than
                // "hdrag" and "vdrag" becomes a free drag, so a misspelt name would silently act
                // as "pan".
                const input::DragAxis axis = kind == "hdrag"   ? input::DragAxis::horizontal
                                             : kind == "vdrag" ? input::DragAxis::vertical
                                                               : input::DragAxis::free;
                auto* drag = region->addDrag(axis);
                drag->onStart = [this, name](const input::PointerEvent&) {
                    log.push_back(name + ":dragStart");
                };
                // Updates are summed and not logged, which keeps the log independent of how many
                // moves were sent. The sum is shared by the scene's drags, so a test can compare
                // it with the total distance, such as 30 for three steps of 10.
                drag->onUpdate = [this](const input::PointerEvent& e) { dragged += e.delta; };
                drag->onEnd = [this, name](QPointF) { log.push_back(name + ":dragEnd"); };
                drag->onCancel = [this, name] { log.push_back(name + ":dragCancel"); };
            }
        }
    }

    // The window owns the item tree through its content item, so the raw item pointers below are
    // valid for as long as the window lives.
    QQuickWindow window;
    QQuickItem* parent;
    QQuickItem* child;
    input::PointerRegion* parentRegion;
    input::PointerRegion* childRegion;
    std::vector<std::string> log;
    QPointF dragged;
};

// The gestures perform() can play. They start at (150, 150), inside the child; the number in a
// name is the rough distance moved in pixels.
enum class Move { click, hold, drag30Right, drag30Down, wander10, wander30, twoClicks, clickFar, clickWait };

// Plays one gesture to its end. Gestures with complete clicks and a wait return early; the others
// share one press and one release with the movement or hold between them.
void perform(ArenaScene& scene, Move move)
{
    QWindow* w = &scene.window;
    const QPoint at(150, 150);
    if (move == Move::clickWait) {
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
        // Waits 100 ms longer than the double tap timeout, so a tap held back for a possible
        // second click has been decided before the log is read.
        QTest::qWait(int(input::kDoubleTapTimeout.count()) + 100);
        return;
    }
    if (move == Move::twoClicks || move == Move::clickFar) {
        // A first click, then (at once) a second one there or far away, then time for a
        // pending double tap to run out.
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        // The near click is off by (4, 2), which must still count as the same place. The far one
        // at (290, 290) is outside the child, whose area ends at 200, but still inside the parent.
        const QPoint second = move == Move::twoClicks ? at + QPoint(4, 2) : QPoint(290, 290);
        QTest::mouseClick(w, Qt::LeftButton, {}, second);
        QTest::qWait(int(input::kDoubleTapTimeout.count()) + 100);
        return;
    }
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    QPoint end = at;
    switch (move) {
    case Move::click:
        break;
    // These three have returned above; naming them here keeps the switch listing each value of the
    // enum.
    case Move::twoClicks:
    case Move::clickFar:
    case Move::clickWait:
        break;
    // Holds the button until a long press has been logged instead of sleeping for a set time. It
    // needs a region with a "long" recogniser; without one the loop ends after 20 seconds and the
    // log comparison fails.
    case Move::hold: {
        QElapsedTimer guard;
        guard.start();
        // The match is on the end of the entry, so "child:long" counts and "child:longEnd" does
        // not.
        while (std::find_if(scene.log.begin(), scene.log.end(), [](const std::string& s) {
                   return s.ends_with(":long");
               }) == scene.log.end() &&
               guard.elapsed() < 20000)
            QTest::qWait(10);
        break;
    }
    case Move::drag30Right:
    case Move::drag30Down:
    case Move::wander10:
    case Move::wander30: {
        // Three steps give totals of (0, 30) for the downward drag, (9, 3) for wander10, about 9.5
        // pixels long, and (30, 0) for the other two.
        const QPoint step = move == Move::drag30Down ? QPoint(0, 10)
                            : move == Move::wander10 ? QPoint(3, 1)
                                                     : QPoint(10, 0);
        for (int i = 1; i <= 3; ++i) {
            // Points are counted from the start and kept in end, so the release below happens
            // exactly where the last move stopped.
            end = at + step * i;
            QTest::mouseMove(w, end);
        }
        break;
    }
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, end);
    QCoreApplication::processEvents();
}

TEST(PointerRouting, RecognisersOnTheHitPathCompeteInOneArena)
{
    // child and parent list the recogniser kinds for the two regions. A row that leaves out
    // dragged gets (0, 0), which then asserts that no drag update was reported.
    struct Case {
        const char* what;
        std::vector<std::string> child, parent;
        Move move;
        std::vector<std::string> log;
        QPointF dragged;
    };
    // Logs are matched in full, so the order of callbacks is part of the rule: a loser's cancel
    // comes before the winner's result. Drags expect the whole 30 pixels, so movement made before
    // dragStart must not be lost. In the double tap row the parent gets down and cancel twice,
    // once for each press.
    const std::vector<Case> cases = {
        {"two taps: the inner one wins",
         {"tap"},
         {"tap"},
         Move::click,
         {"child:down", "parent:down", "parent:cancel", "child:tap"}},
        {"short tap on a long-press child reaches the parent's tap",
         {"long"},
         {"tap"},
         Move::click,
         {"parent:down", "parent:tap"}},
        {"long press on the child cancels the parent's tap",
         {"long"},
         {"tap"},
         Move::hold,
         {"parent:down", "parent:cancel", "child:long", "child:longEnd"}},
        {"a drag beyond the slop cancels the pending tap",
         {"tap"},
         {"hdrag"},
         Move::drag30Right,
         {"child:down", "child:cancel", "parent:dragStart", "parent:dragEnd"},
         {30, 0}},
        {"a click without movement stays a tap next to a drag",
         {"tap"},
         {"hdrag"},
         Move::click,
         {"child:down", "child:tap"}},
        {"a vertical drag is not a horizontal one",
         {"vdrag"},
         {"hdrag"},
         Move::drag30Right,
         {"parent:dragStart", "parent:dragEnd"},
         {30, 0}},
        {"the inner drag of the right axis wins",
         {"vdrag"},
         {"hdrag"},
         Move::drag30Down,
         {"child:dragStart", "child:dragEnd"},
         {0, 30}},
        {"a tap alone survives movement within the tap slop",
         {"tap"},
         {},
         Move::wander10,
         {"child:down", "child:tap"}},
        {"a tap alone is cancelled beyond the tap slop",
         {"tap"},
         {},
         Move::wander30,
         {"child:down", "child:cancel"}},
        {"a double tap holds the parent's tap and wins at the second press",
         {"double"},
         {"tap"},
         Move::twoClicks,
         {"parent:down", "parent:cancel", "child:doubleDown", "parent:down", "parent:cancel",
          "child:double"}},
        {"a single click next to a double tap reaches the tap once the double tap runs out",
         {"double"},
         {"tap"},
         Move::clickWait,
         {"parent:down", "parent:tap"}},
        {"a second press elsewhere lets the held tap go before it",
         {"tap", "double"},
         {},
         Move::clickFar,
         {"child:down", "child:tap"}},
        {"a lone double tap",
         {"double"},
         {},
         Move::twoClicks,
         {"child:doubleDown", "child:double"}},
        {"a lone pan starts at the press",
         {},
         {"pan"},
         Move::click,
         {"parent:dragStart", "parent:dragEnd"}},
    };
    for (const Case& c : cases) {
        // A new scene for each row keeps a pending tap or timer of one row from reaching the next.
        ArenaScene scene;
        scene.add(scene.childRegion, "child", c.child);
        // An empty list leaves the region on the hit path without a competitor, which is how the
        // "alone" and "lone" rows are made.
        scene.add(scene.parentRegion, "parent", c.parent);
        perform(scene, c.move);
        EXPECT_EQ(scene.log, c.log) << c.what;
        EXPECT_EQ(scene.dragged, c.dragged) << c.what;
        // Whoever won, the release must also have cleared the region's pressed state.
        EXPECT_FALSE(scene.childRegion->isPressed()) << c.what;
    }
}

TEST(PointerRouting, TranslucentRegionsLetTheLayerBeneathBeHitToo)
{
    ArenaScene scene;
    // A sibling above the parent's child, covering it, that is translucent.
    auto* overlay = new QQuickItem(scene.window.contentItem());
    // The overlay is created after the scene's parent item under the same content item, so with
    // equal z it is stacked on top and its region is hit first.
    overlay->setSize(QSizeF(300, 300));
    auto* region = new input::PointerRegion(overlay);
    region->setBehavior(input::HitBehavior::translucent);
    scene.add(region, "overlay", {"tap"});
    scene.add(scene.childRegion, "child", {"tap"});
    perform(scene, Move::click);
    // Both are on the path; the overlay, hit first, is the arena's first member.
    EXPECT_EQ(scene.log, (std::vector<std::string>{"overlay:down", "child:down", "child:cancel",
                                                   "overlay:tap"}));

    // Opaque, it covers the child.
    scene.log.clear();
    // The same region changes behaviour between clicks, so this also shows that the setting is
    // read for later presses and not fixed when the region was made.
    region->setBehavior(input::HitBehavior::opaque);
    perform(scene, Move::click);
    EXPECT_EQ(scene.log, (std::vector<std::string>{"overlay:down", "overlay:tap"}));
}

TEST(PointerRouting, RegionStatesFollowHoverAndPress)
{
    ArenaScene scene;
    scene.childRegion->setCursor(Qt::OpenHandCursor);
    std::vector<std::string> states;
    // States are gathered from the signals in one list, which shows the order of hover and press
    // changes relative to each other.
    QObject::connect(scene.childRegion, &input::PointerRegion::hoveredChanged,
                     [&](bool on) { states.push_back(on ? "hovered" : "unhovered"); });
    QObject::connect(scene.childRegion, &input::PointerRegion::pressedChanged,
                     [&](bool on) { states.push_back(on ? "pressed" : "released"); });
    // Starts on the parent alone, so the next move is a real entry into the child region.
    QTest::mouseMove(&scene.window, QPoint(20, 20));
    QTest::mouseMove(&scene.window, QPoint(150, 150));
    EXPECT_EQ(scene.window.cursor().shape(), Qt::OpenHandCursor);
    QTest::mouseClick(&scene.window, Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseMove(&scene.window, QPoint(20, 20));
    EXPECT_EQ(scene.window.cursor().shape(), Qt::ArrowCursor);
    // No recogniser has been added yet, so the pressed state does not depend on one. Hover lasts
    // through the click; an extra unhovered and hovered pair would fail here.
    EXPECT_EQ(states,
              (std::vector<std::string>{"hovered", "pressed", "released", "unhovered"}));

    // Disabled, the region neither hovers, nor shows its cursor, nor takes gestures; the press
    // goes on to the region around it, as it would around a disabled button.
    scene.add(scene.childRegion, "child", {"tap"});
    scene.add(scene.parentRegion, "parent", {"tap"});
    // The pointer is at (20, 20) at this moment, so the region is disabled before the pointer
    // comes back to it.
    scene.childRegion->setEnabled(false);
    QTest::mouseMove(&scene.window, QPoint(150, 150));
    EXPECT_FALSE(scene.childRegion->isHovered());
    EXPECT_TRUE(scene.parentRegion->isHovered());
    EXPECT_EQ(scene.window.cursor().shape(), Qt::ArrowCursor);
    perform(scene, Move::click);
    // The child has a tap as well and would win as the inner one if enabled; its absence from the
    // log shows that it did not enter the arena at all.
    EXPECT_EQ(scene.log, (std::vector<std::string>{"parent:down", "parent:tap"}));
}

// ---------------------------------------------------------------------------------------------
// Native Qt input next to routed regions.

// An item that takes Qt's own mouse, hover and key events, as a text field does.
class NativeItem : public QQuickItem {
public:
    explicit NativeItem(QQuickItem* parent) : QQuickItem(parent)
    {
        // A QQuickItem accepts no mouse buttons and no hover by default, so without these two
        // calls Qt would not deliver the events counted here.
        setAcceptedMouseButtons(Qt::LeftButton);
        setAcceptHoverEvents(true);
        setActiveFocusOnTab(true);
    }
    // Plain counters read by the test. They show whether Qt's own delivery reached the item,
    // separately from what the regions logged.
    int presses = 0;
    int hovers = 0;
    int keys = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        // Key events go to the item with active focus, so keys can rise only after a press has
        // arrived. The test therefore clicks before it types.
        forceActiveFocus(Qt::MouseFocusReason);
        // Accepting the press keeps it with this item, as a text field would, so Qt does not pass
        // it on to items beneath.
        event->accept();
    }
    void hoverEnterEvent(QHoverEvent*) override { ++hovers; }
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keys;
        event->accept();
    }
};

// An item that paints (a plain rectangle).
class PaintedItem : public QQuickItem {
public:
    // Sets the flag that marks an item as having contents but supplies no paint node, so hit
    // testing has to go by the flag and not by visible pixels.
    explicit PaintedItem(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }
};

TEST(PointerRouting, NativeInputKeepsQtDeliveryAndFocusUnlessCovered)
{
    // reachesNative is the shared expectation for press, hover, focus, key and the parent's hover
    // state.
    struct Case {
        const char* what;
        bool cover;
        bool ignoreCover;
        bool reachesNative;
    };
    const std::vector<Case> cases = {
        {"uncovered", false, false, true},
        {"under a painted item", true, false, false},
        {"under a painted item that ignores the pointer", true, true, true},
    };
    for (const Case& c : cases) {
        ArenaScene scene;
        // A tap on the surrounding region gives it a reason to compete, so the empty log at the
        // end means that it was kept out and not that it had nothing to report.
        scene.add(scene.parentRegion, "parent", {"tap"});
        auto* native = new NativeItem(scene.child);
        native->setSize(QSizeF(100, 100));
        if (c.cover) {
            // The cover spans (120, 120) to (180, 180) and so contains the click point (150, 150).
            // It is a later child of the content item, which puts it above the scene's parent and
            // everything in it.
            auto* cover = new PaintedItem(scene.window.contentItem());
            cover->setPosition(QPointF(120, 120));
            cover->setSize(QSizeF(60, 60));
            if (c.ignoreCover)
                input::setHitMode(cover, input::HitMode::ignoreSubtree);
        }
        // The order matters: the moves give an entry for the hover count, the click gives focus,
        // and the key press then goes to whichever item holds focus.
        QTest::mouseMove(&scene.window, QPoint(20, 20));
        QTest::mouseMove(&scene.window, QPoint(150, 150));
        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, QPoint(150, 150));
        QTest::keyClick(&scene.window, Qt::Key_A);
        EXPECT_EQ(native->presses > 0, c.reachesNative) << c.what;
        EXPECT_EQ(native->hovers > 0, c.reachesNative) << c.what;
        EXPECT_EQ(native->hasActiveFocus(), c.reachesNative) << c.what;
        EXPECT_EQ(native->keys > 0, c.reachesNative) << c.what;
        // The region around the native item is hovered with it; its tap never fires: the
        // native item took the press, or the cover did.
        EXPECT_EQ(scene.parentRegion->isHovered(), c.reachesNative) << c.what;
        // The log would hold "parent:down" even for a tap that was later cancelled, so an empty
        // log means that the parent's tap was not even begun.
        EXPECT_TRUE(scene.log.empty()) << c.what;
    }
}

TEST(PointerRouting, RegionsTakeFocusOnPressWhenAsked)
{
    ArenaScene scene;
    // Being reachable by Tab is not enough for a press to give focus: the first click below must
    // leave the item without it.
    scene.child->setActiveFocusOnTab(true);
    scene.add(scene.childRegion, "child", {"tap"});
    QTest::mouseClick(&scene.window, Qt::LeftButton, {}, QPoint(150, 150));
    EXPECT_FALSE(scene.child->hasActiveFocus());
    // The focus is taken by the next press, so the second click is needed after the switch is set.
    scene.childRegion->setFocusOnPress(true);
    QTest::mouseClick(&scene.window, Qt::LeftButton, {}, QPoint(160, 150));
    EXPECT_TRUE(scene.child->hasActiveFocus());
}

// Painted parts of a native item that takes only extra buttons (a navigator's back button) are
// still solid; those of an interactive native item belong to it.
TEST(PointerRouting, PaintedItemsInsideNativeInput)
{
    // buttons is what the native item accepts; paintedIsSolid says whether a painted child of it
    // forms its own entry at the front of the path.
    struct Case {
        Qt::MouseButtons buttons;
        bool paintedIsSolid;
    };
    for (const Case& c : std::vector<Case>{{Qt::BackButton, true}, {Qt::LeftButton, false}}) {
        ArenaScene scene;
        auto* native = new QQuickItem(scene.child);
        native->setSize(QSizeF(100, 100));
        native->setAcceptedMouseButtons(c.buttons);
        auto* painted = new PaintedItem(native);
        // The painted square covers (100, 100) to (150, 150) in the window, so the probe at (110,
        // 110) is over both it and the native item.
        painted->setSize(QSizeF(50, 50));
        const auto path = input::PointerRouter::of(&scene.window)->hitTest(QPointF(110, 110));
        // Calling front() on an empty path is undefined, so the test has to stop here if nothing
        // was hit.
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front().item == painted, c.paintedIsSolid) << int(c.buttons);
        // The two checks belong together: either the painted item leads the path as an ordinary
        // entry, or the leading entry is marked native and is not the painted item.
        EXPECT_EQ(path.front().native, !c.paintedIsSolid) << int(c.buttons);
    }
}

TEST(PointerRouting, HitPathListsInnermostFirst)
{
    ArenaScene scene;
    auto* painted = new PaintedItem(scene.child);
    painted->setSize(QSizeF(50, 50));
    const auto path = input::PointerRouter::of(&scene.window)->hitTest(QPointF(110, 110));
    // The size is asserted first because the entries are then read by index. Three entries also
    // mean that the window's content item is not listed.
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0].item, painted);
    EXPECT_EQ(path[1].item, scene.child);
    EXPECT_EQ(path[2].item, scene.parent);
    // Outside the painted square the child region (opaque) is the first entry.
    const auto beside = input::PointerRouter::of(&scene.window)->hitTest(QPointF(180, 180));
    ASSERT_EQ(beside.size(), 2u);
    EXPECT_EQ(beside[0].item, scene.child);
}

// Hit testing skips subtrees away from the pointer; whatever moves, grows, turns or arrives under
// the pointer after an earlier test is hit, drawn in a frame since or not, also where it lies
// outside its parent.
TEST(PointerRouting, HitTestingFollowsWhatComesUnderThePointer)
{
    struct Case {
        const char* what;
        // May return null for a case whose item does not exist until change runs; the checks below
        // allow for that.
        std::function<QQuickItem*(ArenaScene&)> setUp; // the item to be hit, away from the point
        std::function<void(ArenaScene&, QQuickItem*)> change;
    };
    const auto painted = [](QQuickItem* parent, QPointF at, QSizeF size) {
        auto* item = new PaintedItem(parent);
        item->setPosition(at);
        item->setSize(size);
        return item;
    };
    // The probe is (150, 150) in the child's coordinates, outside its 100 by 100. Moved to 140
    // with size 20 the item spans 140 to 160; grown it spans 0 to 170. Both contain the probe
    // although the parent does not.
    const std::vector<Case> cases = {
        {"moved beyond its parent",
         [&](ArenaScene& s) { return painted(s.child, {0, 0}, {20, 20}); },
         [](ArenaScene&, QQuickItem* item) { item->setPosition(QPointF(140, 140)); }},
        {"grown", [&](ArenaScene& s) { return painted(s.child, {0, 0}, {20, 20}); },
         [](ArenaScene&, QQuickItem* item) { item->setSize(QSizeF(170, 170)); }},
        {"scaled",
         [&](ArenaScene& s) {
             QQuickItem* item = painted(s.child, {0, 0}, {80, 80});
             // With the origin at the top left, scale 2 stretches 80 to 160 and passes 150. About
             // the default centre the item would span -40 to 120 and miss the probe.
             item->setTransformOrigin(QQuickItem::TopLeft);
             return item;
         },
         [](ArenaScene&, QQuickItem* item) { item->setScale(2); }},
        {"rotated",
         [&](ArenaScene& s) {
             QQuickItem* item = painted(s.child, {0, 0}, {100, 20});
             item->setTransformOrigin(QQuickItem::TopLeft);
             return item;
         },
         [](ArenaScene&, QQuickItem* item) {
             // Turned by 90 degrees about its top left corner, the 100 by 20 item hangs down and
             // to the left of (160, 140). It covers x 140 to 160 and y 140 to 240, which contains
             // (150, 150).
             item->setPosition(QPointF(160, 140));
             item->setRotation(90);
         }},
        {"its parent moved", [&](ArenaScene& s) { return painted(s.child, {40, 40}, {20, 20}); },
         [](ArenaScene& s, QQuickItem*) { s.child->setPosition(QPointF(210, 210)); }},
        {"added", [](ArenaScene&) { return nullptr; },
         [&](ArenaScene& s, QQuickItem*) { painted(s.child, {140, 140}, {20, 20}); }},
        {"re-parented",
         [&](ArenaScene& s) { return painted(s.window.contentItem(), {140, 140}, {20, 20}); },
         [](ArenaScene& s, QQuickItem* item) {
             // The local position stays (140, 140) but now counts from the child at (100, 100), so
             // the item moves from 140 to 240 in the window and covers 250.
             item->setParentItem(s.child);
             item->setZ(1);
         }},
        {"shown", [&](ArenaScene& s) {
             QQuickItem* item = painted(s.child, {140, 140}, {20, 20});
             // The item is already in the right place, so visibility alone is what changes between
             // the two hit tests.
             item->setVisible(false);
             return item;
         },
         [](ArenaScene&, QQuickItem* item) { item->setVisible(true); }},
    };
    // Inside the parent but outside the child, so before the change the parent must be the front
    // entry.
    const QPointF point(250, 250);
    for (const Case& c : cases) {
        // Runs each change with and without rendered frames around it, since a result that is
        // refreshed just when drawing would pass one way and fail the other.
        for (const bool frameBetween : {false, true}) {
            ArenaScene scene;
            QQuickItem* item = c.setUp(scene);
            auto* router = input::PointerRouter::of(&scene.window);
            // This first test has to come before the change: it lets the router settle on skipping
            // the subtree, which is the state the change must overcome.
            const auto before = router->hitTest(point);
            ASSERT_FALSE(before.empty()) << c.what;
            EXPECT_EQ(before.front().item, scene.parent) << c.what;
            if (frameBetween)
                scene.window.grabWindow();
            c.change(scene, item);
            if (frameBetween)
                scene.window.grabWindow();
            const auto after = router->hitTest(point);
            ASSERT_FALSE(after.empty()) << c.what;
            // Ruling out both scene items covers the "added" case, where no item pointer is at
            // hand to compare with.
            EXPECT_NE(after.front().item, scene.parent) << c.what << " frame " << frameBetween;
            EXPECT_NE(after.front().item, scene.child) << c.what << " frame " << frameBetween;
            if (item)
                EXPECT_EQ(after.front().item, item) << c.what << " frame " << frameBetween;
        }
    }
}

// A region whose item is made away from any window is routed in the window it reaches later,
// whether its own parent changes or one further up, below declared items or plain ones, and
// when the item it relied on for that stops being declared.
TEST(PointerRouting, RegionsAreRoutedInTheWindowTheirItemsReachLater)
{
    // top > middle > leaf, made without a window; leaf has a region over (0,0)-(100,100).
    struct Tree {
        // Members are initialised in the order declared, so top exists before middle and middle
        // before leaf, as the constructors need.
        QQuickItem* top = new QQuickItem();
        QQuickItem* middle = new QQuickItem(top);
        QQuickItem* leaf = new QQuickItem(middle);
        input::PointerRegion* middleRegion = nullptr;
        input::PointerRegion* leafRegion = nullptr;
        // Deleting top frees all three items, even after a case has moved one elsewhere:
        // setParentItem() changes the visual parent and leaves the QObject parent from the
        // constructor in place.
        ~Tree() { delete top; }
    };
    struct Case {
        const char* what;
        // Whether the middle item gets a region of its own, so that the leaf has a declared
        // ancestor to rely on, or a plain one.
        bool middleDeclared;
        std::function<void(Tree&, QQuickWindow& first, QQuickWindow& second)> arrive;
    };
    const auto into = [](QQuickWindow& window) { return window.contentItem(); };
    // In each row the leaf ends up at (0, 0) of the second window, whichever of the three items is
    // moved, so a single press point serves them all.
    const std::vector<Case> cases = {
        {"the top item is placed", false,
         [&](Tree& t, QQuickWindow&, QQuickWindow& w) { t.top->setParentItem(into(w)); }},
        {"the top item is placed, below a declared parent", true,
         [&](Tree& t, QQuickWindow&, QQuickWindow& w) { t.top->setParentItem(into(w)); }},
        {"the item itself is placed", true,
         [&](Tree& t, QQuickWindow&, QQuickWindow& w) { t.leaf->setParentItem(into(w)); }},
        {"the item between is placed", false,
         [&](Tree& t, QQuickWindow&, QQuickWindow& w) { t.middle->setParentItem(into(w)); }},
        {"the declared parent drops its region, then the top item is placed", true,
         [&](Tree& t, QQuickWindow&, QQuickWindow& w) {
             // The region is deleted while the tree still has no window, so the leaf must learn of
             // the window without the ancestor it had been relying on.
             delete t.middleRegion;
             t.top->setParentItem(into(w));
         }},
        {"the top item moves on from another window", false,
         [&](Tree& t, QQuickWindow& first, QQuickWindow& w) {
             // Passing through the first window means that the leaf may already be routed there,
             // and it has to change over when the tree moves on.
             t.top->setParentItem(into(first));
             t.top->setParentItem(into(w));
         }},
        {"the top item moves on from another window, below a declared parent", true,
         [&](Tree& t, QQuickWindow& first, QQuickWindow& w) {
             t.top->setParentItem(into(first));
             t.top->setParentItem(into(w));
         }},
    };
    for (const Case& c : cases) {
        QQuickWindow first, window;
        for (QQuickWindow* w : {&first, &window}) {
            w->resize(200, 200);
            w->show();
        }
        QCoreApplication::processEvents();
        // Declared after the windows, so it is destroyed before them.
        Tree tree;
        tree.leaf->setSize(QSizeF(100, 100));
        if (c.middleDeclared)
            tree.middleRegion = new input::PointerRegion(tree.middle);
        // The region is made while its item has no window, which is the condition under test; the
        // middle region, where used, is made before it.
        tree.leafRegion = new input::PointerRegion(tree.leaf);
        int presses = 0;
        tree.leafRegion->onPress = [&presses](const input::PointerEvent&) { ++presses; };
        c.arrive(tree, first, window);
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(50, 50));
        // Exactly one press: none would mean that the region was not picked up by the window, two
        // that it was registered twice on the way.
        EXPECT_EQ(presses, 1) << c.what;
        // Takes the tree out of the window and restores top, middle and leaf to their first
        // arrangement, whichever item the case moved.
        tree.top->setParentItem(nullptr);
        tree.leaf->setParentItem(tree.middle);
        tree.middle->setParentItem(tree.top);
    }
}

// ---------------------------------------------------------------------------------------------
// Tooltips on transformed controls.

TEST(PointerRouting, TooltipsFollowTheirControlsTransformedGeometry)
{
    // A null emptied point means that the control still covers its whole slot, and the loop then
    // skips that check.
    struct Case {
        const char* what;
        ordered_json attrs;
        QPointF inside;  // a window point on the drawn control, outside its layout slot
        QPointF emptied; // a window point in its layout slot that the control left
        QString screenshot;
    };
    // The control's slot is (10, 10, 100, 50).
    const std::vector<Case> cases = {
        {"offset", {{"offset", R"({"x": 1.5, "y": 1})"}}, {220, 80}, {40, 30}, "tooltip_offset"},
        {"rotation",
         {{"rotate", std::to_string(std::numbers::pi / 2)}},
         {60, 70},
         {20, 20},
         "tooltip_rotated"},
        {"scale", {{"scale", "2"}}, {130, 35}, {}, "tooltip_scaled"},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ordered_json attrs = {{"bgcolor", "#90caf9"}, {"tooltip", kQuickTooltip}};
        // Adds the case's transform to the shared attributes, so the rows differ in nothing but
        // the transform.
        attrs.update(c.attrs);
        ui.loadView({container("x", "v", attrs)});
        TooltipBox* tooltip = tooltipOf(ui, "x");
        ASSERT_TRUE(tooltip) << c.what;
        // Checks the abandoned slot first, while no tooltip has been shown yet, so a tooltip seen
        // here can come from this point alone.
        if (!c.emptied.isNull()) {
            hoverTo(ui, kAway);
            hoverTo(ui, c.emptied.toPoint());
            QTest::qWait(50);
            ui.settle();
            EXPECT_FALSE(tooltip->isShowing()) << c.what;
        }
        hoverTo(ui, kAway);
        hoverTo(ui, c.inside.toPoint());
        // Asserted and not just expected, because the lines below read the popup that is shown.
        ASSERT_TRUE(ui.waitUntil([&] { return tooltip->isShowing(); })) << c.what;
        // Centred under the drawn control's centre.
        QQuickItem* drawn = tooltip->child();
        // Maps the middle of the tooltip's child to the scene, so the transform is included. For
        // the offset case this gives (210, 85), where the slot's own centre is (60, 35).
        const QPointF centre = drawn->mapToScene(QPointF(drawn->width() / 2, drawn->height() / 2));
        const QQuickItem* popup = tooltip->shownPopup();
        // The top left corner is mapped and the popup's own size is used as it is, which holds
        // because the popup is not expected to be rotated or scaled with its control.
        const QRectF popupRect(popup->mapToScene(QPointF(0, 0)), popup->size());
        EXPECT_NEAR(popupRect.center().x(), centre.x(), 1) << c.what;
        // The distance of 24 is measured from the control's centre and not from its lower edge, so
        // it is the same for a scaled or rotated control. In the offset case the popup's top is at
        // about 85 + 24 = 109.
        EXPECT_NEAR(popupRect.top(), centre.y() + 24, 1) << c.what;
        ui.screenshot(c.screenshot);
        // Leaving must hide the tooltip again; with an exit duration of 0 this needs no long wait.
        hoverTo(ui, kAway);
        EXPECT_TRUE(ui.waitUntil([&] { return !tooltip->isShowing(); })) << c.what;
    }
}

TEST(PointerRouting, CoveredTooltipStaysHiddenScreenshot)
{
    UiFixture ui;
    // The cover is 50 wide over a control that is 100 wide, so one half of the control stays open
    // to the pointer.
    ui.loadView({{{"i", "s"}, {"t", "stack"}, {"c", {"under", "cover"}}},
                 container("under", "s", {{"bgcolor", "#e0e0e0"}, {"tooltip", kQuickTooltip}}),
                 container("cover", "s",
                           {{"bgcolor", "#2196f3"}, {"width", "50"}, {"height", "50"}})});
    TooltipBox* tooltip = tooltipOf(ui, "under");
    ASSERT_TRUE(tooltip);
    // Over the cover: nothing; over the uncovered half of the control: the tooltip.
    hoverTo(ui, kAway);
    hoverTo(ui, ui.centerOf("cover"));
    // Gives a tooltip with no wait time 50 ms to appear before its absence is checked and
    // captured.
    QTest::qWait(50);
    ui.settle();
    EXPECT_FALSE(tooltip->isShowing());
    ui.screenshot("tooltip_covered");
    // The point is 20 in from the right edge, 80 of 100, and so 30 past the end of the cover. The
    // pointer comes straight from the cover, so the control must notice the entry without the
    // pointer leaving its rectangle.
    hoverTo(ui, (ui.rectOf("under").topRight() + QPointF(-20, 25)).toPoint());
    EXPECT_TRUE(ui.waitUntil([&] { return tooltip->isShowing(); }));
    ui.screenshot("tooltip_uncovered_half");
}

} // namespace
} // namespace zarn
