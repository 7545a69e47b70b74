// The dismissible: swipes past the threshold dismiss (the content slides out, the space
// collapses with resize events, then dismiss), short ones spring back, update events carry the
// progress, the confirmation exchange waits for the Python side's answer through the method, the
// Delete key dismisses a focused one, and directions it does not allow do not move it.
#include <map>

#include <QtQuick/QQuickWindow>

#include <gtest/gtest.h>

#include "ui/controls/gestures/dismissible_control.h"
#include "gesture_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::RecordedEvent;
using testing::UiFixture;

// A view with one dismissible "d" that holds content "c" and two slotted backgrounds, together
// with the backend that records its events. Each test builds its own Scene, so recorded events
// never carry over from one test or case to the next.
struct Scene {
    explicit Scene(ordered_json attrs)
    {
        // Events land in this backend and not in the fixture's own, so the tests must read
        // `backend.events`. It also offers `call`, which the confirmation test needs to answer.
        ui.services->setBackend(&backend);
        // The width is fixed here, overriding one in `attrs`, so that pixels translate to
        // progress: a swipe of 120 is 60% of the width, one of 40 is 20%.
        attrs["width"] = "200";
        ui.loadView({testing::control("d", "dismissible", "v", attrs, {"c", "bg", "bg2"}),
                     testing::slotted(testing::control("c", "container", "d",
                                                       {{"height", "50"}, {"bgcolor", "#2196f3"}})),
                     testing::slotted(testing::control("bg", "container", "d",
                                                       {{"bgcolor", "#4caf50"}}),
                                      "background"),
                     testing::slotted(testing::control("bg2", "container", "d",
                                                       {{"bgcolor", "#f44336"}}),
                                      "secondaryBackground")});
    }
    DismissibleControl* element() { return dynamic_cast<DismissibleControl*>(ui.host("d")->element()); }
    // Presses in the middle and moves by `dx` in steps, releasing unless told otherwise.
    void swipe(int dx, bool release = true)
    {
        // The press is 100 from either edge, so a swipe of 120 ends 20 beyond the control and the
        // drag has to go on outside its bounds.
        const QPoint from = ui.centerOf("d");
        QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, from);
        // 20 ms apart on the events' clock: a slow swipe, no fling.
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(ui.window.get(), from + QPoint(dx * i / 10, 0), 20);
        if (release)
            QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, from + QPoint(dx, 0), 20);
        ui.settle();
    }
    // Gives the events of "d" in order as "name" or "name=data". Updates and resizes arrive in a
    // number that depends on the movement and the animation, so they are left out by default and
    // the rest can be compared exactly.
    std::vector<std::string> names(bool withUpdates = false) const
    {
        std::vector<std::string> out;
        for (const RecordedEvent& e : backend.events)
            if (e.target == "d" && (withUpdates || (e.name != "update" && e.name != "resize")))
                out.push_back(e.name + (e.data ? "=" + *e.data : ""));
        return out;
    }
    // Looks at the unfiltered events, so it also finds the resizes that `names` drops.
    bool has(const std::string& name) const
    {
        for (const RecordedEvent& e : backend.events)
            if (e.target == "d" && e.name == name)
                return true;
        return false;
    }
    // Declared before `ui` so that it is destroyed after it: the fixture's services hold a pointer
    // to this backend.
    testing::MethodBackend backend;
    UiFixture ui;
};

TEST(Dismissible, SwipePastTheThresholdDismissesAndCollapses)
{
    Scene s({{"ondismiss", "true"}, {"onresize", "true"}, {"onupdate", "true"}});
    const double height = s.ui.rectOf("d").height();
    EXPECT_EQ(height, 50);
    s.swipe(120);
    // The dismiss is sent after the slide and the collapse, some time after the release, so it has
    // to be waited for.
    EXPECT_TRUE(s.ui.waitUntil([&] { return s.has("dismiss"); }));
    EXPECT_EQ(s.names(), (std::vector<std::string>{"dismiss=startToEnd"}));
    EXPECT_TRUE(s.has("resize"));
    // By the time dismiss is sent the collapse must be finished, not merely under way.
    EXPECT_EQ(s.ui.rectOf("d").height(), 0);
    // The updates carry the direction and progress, and when the threshold was passed.
    bool sawReached = false;
    for (const RecordedEvent& e : s.backend.events) {
        if (e.name != "update")
            continue;
        const ordered_json data = ordered_json::parse(*e.data);
        EXPECT_EQ(data["direction"], "startToEnd");
        EXPECT_GE(data["progress"].get<double>(), 0.0);
        // The one update in which `reached` is true while `previous_reached` is still false marks
        // the moment of crossing; later ones have both true.
        if (data["reached"] == true && data["previous_reached"] == false)
            sawReached = true;
    }
    EXPECT_TRUE(sawReached);
}

TEST(Dismissible, ShortSwipesAndDisallowedDirectionsSpringBack)
{
    struct Case {
        const char* what;
        const char* direction;
        int dx;
    };
    // The first case goes an allowed way but covers just 40 of 200. The other two go 150, far
    // enough to dismiss, so there it is the direction alone that must prevent it.
    for (const Case& c : {Case{"short", "horizontal", 40}, Case{"wrong way", "startToEnd", -150},
                          Case{"none", "none", 150}}) {
        Scene s({{"ondismiss", "true"}, {"dismissdirection", c.direction}});
        // The content's rectangle is compared, not that of "d", because the swipe moves the
        // content inside the dismissible.
        const QRectF home = s.ui.rectOf("c");
        s.swipe(c.dx);
        EXPECT_TRUE(s.ui.waitUntil([&] { return s.ui.rectOf("c") == home; })) << c.what;
        // Being home proves little when the content never moved, as the wait above then ends at
        // once. The extra time lets a late dismiss show up before its absence is checked.
        QTest::qWait(300);
        EXPECT_FALSE(s.has("dismiss")) << c.what;
    }
}

TEST(Dismissible, ConfirmationWaitsForTheAnswer)
{
    struct Case {
        const char* answer;
        bool dismissed;
    };
    // Just the exact text "true" confirms. "True" counts as a refusal, and the empty answer stands
    // for a call without the argument, which refuses as well.
    for (const Case& c : {Case{"true", true}, Case{"false", false}, Case{"True", false},
                          Case{"", false}}) {
        Scene s({{"ondismiss", "true"}, {"onconfirmdismiss", "true"}});
        s.swipe(-120);
        // The release asks for confirmation and sends nothing else; a dismiss in this list would
        // mean the answer was not awaited.
        EXPECT_EQ(s.names(), (std::vector<std::string>{"confirm_dismiss=endToStart"})) << c.answer;
        ASSERT_TRUE(s.element()->isWaitingForConfirmation());
        // The content stays where it was released while waiting.
        QTest::qWait(250);
        // Measured relative to "d", so the place of the dismissible in the window does not matter.
        // A release at -120 must still read below -100 after the pause, while a spring back would
        // bring it towards 0.
        const double waiting = s.ui.rectOf("c").x() - s.ui.rectOf("d").x();
        EXPECT_LT(waiting, -100) << c.answer;
        AttrMap arguments;
        if (*c.answer)
            arguments["dismiss"] = c.answer;
        s.backend.call("d", "confirm_dismiss", arguments);
        // The waiting state ends within the call itself, before any animation runs, so no settling
        // is needed here.
        EXPECT_FALSE(s.element()->isWaitingForConfirmation());
        if (c.dismissed) {
            EXPECT_TRUE(s.ui.waitUntil([&] { return s.has("dismiss"); })) << c.answer;
        } else {
            // A refusal sends the content all the way back, to the same x as the dismissible.
            EXPECT_TRUE(s.ui.waitUntil(
                [&] { return s.ui.rectOf("c").x() == s.ui.rectOf("d").x(); }))
                << c.answer;
            EXPECT_FALSE(s.has("dismiss")) << c.answer;
        }
    }
}

TEST(Dismissible, DeleteKeyDismissesTheFocusedOne)
{
    Scene s(ordered_json{{"ondismiss", "true"}});
    s.ui.host("d")->box();
    auto* box = s.ui.box("d");
    QQuickItem* focusable = box;
    // Focus belongs to a box nested somewhere inside the control, so this goes down through the
    // single-child boxes until one accepts tab focus. It ends in null if the chain stops first,
    // which the assertion below catches.
    while (focusable && !focusable->activeFocusOnTab()) {
        auto* single = qobject_cast<layout::SingleChildBox*>(focusable);
        focusable = single ? single->child() : nullptr;
    }
    ASSERT_TRUE(focusable);
    focusable->forceActiveFocus();
    QTest::keyClick(s.ui.window.get(), Qt::Key_Delete);
    EXPECT_TRUE(s.ui.waitUntil([&] { return s.has("dismiss"); }));
    // A key press has no direction of its own; the dismiss is reported as endToStart.
    EXPECT_EQ(s.names(), (std::vector<std::string>{"dismiss=endToStart"}));
}

TEST(Dismissible, MissingContentIsAnError)
{
    UiFixture ui;
    ui.loadView({testing::control("d", "dismissible", "v")});
    EXPECT_EQ(ui.shownError("d").first, "Dismissible.content must be provided and visible");
}

TEST(Dismissible, CrossAxisEndOffsetShiftsTheContentSidewaysWithTheSwipe)
{
    // A share of the content's height at the end of the slide, half of it half way.
    for (const double offset : {0.0, 0.5, -1.0}) {
        Scene s(ordered_json{{"crossaxisendoffset", std::to_string(offset)}});
        // The button stays down so the content can be measured at rest half way; a release would
        // start an animation and move it.
        s.swipe(100, false);
        const QRectF content = s.ui.rectOf("c");
        const QRectF box = s.ui.rectOf("d");
        EXPECT_NEAR(content.left() - box.left(), 100, 1) << offset;
        // The swipe of 100 is half of the 200 width and the content is 50 high, so an offset of
        // 0.5 gives 0.5 * 50 * 0.5 = 12.5 down and -1 gives 25 up.
        EXPECT_NEAR(content.top() - box.top(), offset * 50 * 0.5, 1) << offset;
        // Ends the press that `swipe` left open, before the scene is destroyed.
        QTest::mouseRelease(s.ui.window.get(), Qt::LeftButton, {}, s.ui.centerOf("d") + QPoint(100, 0), 20);
    }
}

} // namespace
} // namespace zarn
