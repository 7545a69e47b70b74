// The interactive viewer: drags pan within the boundary and glide on after a fling, the wheel
// and a pinch of two fingers zoom about the pointer or the fingers within the scale limits,
// Ctrl with +, - and 0 zooms from the keyboard, the interaction events carry their data, and the
// methods zoom (about the alignment point), pan, reset (at once and animated), save and restore.
#include <cmath>
#include <map>

#include <QtGui/QWheelEvent>
#include <QtQuick/QQuickWindow>

#include <gtest/gtest.h>

#include "ui/controls/gestures/interactive_viewer_control.h"
#include "gesture_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::RecordedEvent;
using testing::UiFixture;

// A 200 x 200 viewer over a 200 x 200 content.
struct Scene {
    explicit Scene(ordered_json attrs = ordered_json::object())
    {
        ui.services->setBackend(&backend);
        attrs["width"] = "200";
        attrs["height"] = "200";
        attrs["interactionupdateinterval"] = "0";
        ui.loadView({testing::control("iv", "interactiveviewer", "v", attrs, {"c"}),
                     testing::slotted(testing::control("c", "container", "iv",
                                                       {{"bgcolor", "#2196f3"}}))});
    }
    InteractiveViewerControl* viewer()
    {
        return dynamic_cast<InteractiveViewerControl*>(ui.host("iv")->element());
    }
    QTransform matrix() { return viewer()->matrix(); }
    void wheel(QPointF local, int angle)
    {
        const QPointF at = ui.rectOf("iv").topLeft() + local;
        QWheelEvent event(at, ui.window->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(ui.window.get(), &event);
        ui.settle();
    }
    bool has(const std::string& name)
    {
        for (const RecordedEvent& e : backend.events)
            if (e.target == "iv" && e.name == name)
                return true;
        return false;
    }
    testing::MethodBackend backend;
    UiFixture ui;
};

TEST(InteractiveViewer, WheelZoomsAboutThePointerWithinTheLimits)
{
    Scene s;
    // Updates go out only once a millisecond has passed since the last (or the viewer's start).
    QTest::qWait(5);
    // Up one notch: 20 pixels of scroll, exp(20 / 200) times.
    s.wheel({100, 100}, 120);
    EXPECT_NEAR(s.matrix().m11(), std::exp(0.1), 1e-9);
    // The content point under the pointer stays there.
    EXPECT_NEAR(s.matrix().map(QPointF(100, 100)).x(), 100, 1e-6);
    for (int i = 0; i < 40; ++i)
        s.wheel({100, 100}, 120);
    EXPECT_DOUBLE_EQ(s.matrix().m11(), 2.5);
    for (int i = 0; i < 80; ++i)
        s.wheel({100, 100}, -120);
    EXPECT_DOUBLE_EQ(s.matrix().m11(), 0.8);
    EXPECT_TRUE(s.has("interaction_start"));
    EXPECT_TRUE(s.has("interaction_update"));
    EXPECT_TRUE(s.has("interaction_end"));
}

TEST(InteractiveViewer, DragsPanWithinTheBoundary)
{
    struct Case {
        const char* margin;
        double expectedDx;
    };
    for (const Case& c : {Case{"0", -100}, Case{"30", -100}}) {
        Scene s(ordered_json{{"boundarymargin", c.margin}});
        s.backend.call("iv", "zoom", {{"factor", "2"}});
        // Zoomed to 400 x 400: a drag left by 100 pans by 100; a drag right at the start
        // is held by the boundary (the margin lets it go that far).
        const QPoint from = s.ui.centerOf("iv");
        QTest::mousePress(s.ui.window.get(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 5; ++i)
            QTest::mouseMove(s.ui.window.get(), from - QPoint(20 * i, 0));
        // Held still before the release: no glide follows.
        QTest::mouseMove(s.ui.window.get(), from - QPoint(100, 0), 150);
        QTest::mouseRelease(s.ui.window.get(), Qt::LeftButton, {}, from - QPoint(100, 0));
        s.ui.settle();
        EXPECT_DOUBLE_EQ(s.matrix().dx(), c.expectedDx) << c.margin;
        QTest::mousePress(s.ui.window.get(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(s.ui.window.get(), from + QPoint(28 * i, 0));
        QTest::mouseMove(s.ui.window.get(), from + QPoint(280, 0), 150);
        QTest::mouseRelease(s.ui.window.get(), Qt::LeftButton, {}, from + QPoint(280, 0));
        s.ui.settle();
        EXPECT_DOUBLE_EQ(s.matrix().dx(), std::string(c.margin) == "0" ? 0.0 : 60.0) << c.margin;
        const auto start = std::find_if(s.backend.events.begin(), s.backend.events.end(),
                                        [](const auto& e) { return e.name == "interaction_start"; });
        ASSERT_NE(start, s.backend.events.end());
        const ordered_json data = ordered_json::parse(*start->data);
        EXPECT_EQ(data["pc"], 1);
        EXPECT_EQ(data["lfp_x"], 100.0);
    }
}

TEST(InteractiveViewer, AFlungDragGlidesOnAndSlowsToAStopWithinTheBoundary)
{
    Scene s(ordered_json{{"boundarymargin", "1000"}});
    const QPoint from = s.ui.centerOf("iv");
    // 10 pixels each 10 ms: 1000 pixels per second at the release.
    QTest::mousePress(s.ui.window.get(), Qt::LeftButton, {}, from);
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(s.ui.window.get(), from - QPoint(10 * i, 0), 10);
    QTest::mouseRelease(s.ui.window.get(), Qt::LeftButton, {}, from - QPoint(50, 0), 0);
    const double released = s.matrix().dx();
    EXPECT_DOUBLE_EQ(released, -50.0);
    // Friction 0.0000135: it travels v / -ln(c), about 89 pixels more, and stops.
    double last = released;
    EXPECT_TRUE(s.ui.waitUntil([&] {
        const double now = s.matrix().dx();
        const bool still = now == last && now < released - 80;
        last = now;
        QTest::qWait(50);
        return still;
    }));
    EXPECT_NEAR(s.matrix().dx(), released - 1000.0 / -std::log(0.0000135), 5.0);
    // A press stops a glide at once.
    QTest::mousePress(s.ui.window.get(), Qt::LeftButton, {}, from);
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(s.ui.window.get(), from + QPoint(10 * i, 0), 10);
    QTest::mouseRelease(s.ui.window.get(), Qt::LeftButton, {}, from + QPoint(50, 0), 0);
    QTest::mousePress(s.ui.window.get(), Qt::LeftButton, {}, from);
    const double held = s.matrix().dx();
    QTest::qWait(100);
    EXPECT_EQ(s.matrix().dx(), held);
    QTest::mouseRelease(s.ui.window.get(), Qt::LeftButton, {}, from, 150);
}

TEST(InteractiveViewer, APinchZoomsAboutTheFingersAndReportsItsTurn)
{
    Scene s(ordered_json{{"maxscale", "3"}});
    const QPoint o = s.ui.rectOf("iv").topLeft().toPoint();
    const auto touch = [&] { return QTest::touchEvent(s.ui.window.get(), testing::touchScreen()); };
    touch().press(0, o + QPoint(80, 100)).commit();
    touch().stationary(0).press(1, o + QPoint(120, 100)).commit();
    const QTransform start = s.matrix();
    // Twice as far apart about the same centre, turned a quarter: the scale doubles about the
    // fingers' centre.
    touch().move(0, o + QPoint(100, 60)).move(1, o + QPoint(100, 140)).commit();
    EXPECT_NEAR(s.matrix().m11(), 2.0 * start.m11(), 1e-9);
    const QPointF centre = s.matrix().inverted().map(QPointF(100, 100));
    EXPECT_NEAR(centre.x(), 100, 2.5);
    EXPECT_NEAR(centre.y(), 100, 2.5);
    // Spread beyond the limit: held at maxScale.
    touch().move(0, o + QPoint(100, 0)).move(1, o + QPoint(100, 200)).commit();
    EXPECT_DOUBLE_EQ(s.matrix().m11(), 3.0);
    touch().release(0, o + QPoint(100, 0)).release(1, o + QPoint(100, 200)).commit();
    std::vector<ordered_json> updates;
    ordered_json start_event, end_event;
    for (const RecordedEvent& e : s.backend.events) {
        if (e.name == "interaction_update")
            updates.push_back(ordered_json::parse(*e.data));
        else if (e.name == "interaction_start")
            start_event = ordered_json::parse(*e.data);
        else if (e.name == "interaction_end")
            end_event = ordered_json::parse(*e.data);
    }
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(start_event["pc"], 2);
    EXPECT_EQ(updates.front()["pc"], 2);
    EXPECT_NEAR(updates.front()["rot"].get<double>(), M_PI / 2, 1e-6);
    EXPECT_NEAR(updates.front()["s"].get<double>(), 2.0, 1e-9);
    EXPECT_EQ(end_event["pc"], 0);
    // With scaling off a pinch leaves the scale alone.
    Scene fixed(ordered_json{{"scaleenabled", "false"}});
    const auto touchFixed = [&] {
        return QTest::touchEvent(fixed.ui.window.get(), testing::touchScreen());
    };
    touchFixed().press(0, o + QPoint(80, 100)).commit();
    touchFixed().stationary(0).press(1, o + QPoint(120, 100)).commit();
    touchFixed().move(0, o + QPoint(40, 100)).move(1, o + QPoint(160, 100)).commit();
    touchFixed().release(0, o + QPoint(40, 100)).release(1, o + QPoint(160, 100)).commit();
    EXPECT_DOUBLE_EQ(fixed.matrix().m11(), 1.0);
}

TEST(InteractiveViewer, ZoomMethodScalesAboutTheAlignmentPointAndClipFollowsClipBehavior)
{
    struct Case {
        const char* alignment;
        QPointF fixedPoint; // the content point that stays where it is shown
    };
    for (const Case& c : {Case{"", {0, 0}}, Case{R"({"x": 0, "y": 0})", {100, 100}},
                          Case{R"({"x": 1, "y": -1})", {200, 0}}}) {
        ordered_json attrs = ordered_json::object();
        if (*c.alignment)
            attrs["alignment"] = c.alignment;
        Scene s(attrs);
        s.backend.call("iv", "zoom", {{"factor", "2"}});
        EXPECT_DOUBLE_EQ(s.matrix().m11(), 2.0) << c.alignment;
        const QPointF shown = s.matrix().map(c.fixedPoint);
        EXPECT_NEAR(shown.x(), c.fixedPoint.x(), 1e-9) << c.alignment;
        EXPECT_NEAR(shown.y(), c.fixedPoint.y(), 1e-9) << c.alignment;
    }
    for (const auto& [clip, clips] : std::vector<std::pair<std::string, bool>>{
             {"", true}, {"none", false}, {"antiAlias", true}}) {
        ordered_json attrs = ordered_json::object();
        if (!clip.empty())
            attrs["clipbehavior"] = clip;
        Scene s(attrs);
        QQuickItem* item = s.ui.box("iv");
        while (item && !qobject_cast<InteractiveViewerBox*>(item)) {
            auto* single = qobject_cast<layout::SingleChildBox*>(item);
            item = single ? single->child() : nullptr;
        }
        ASSERT_TRUE(item) << clip;
        EXPECT_EQ(item->clip(), clips) << clip;
    }
}

TEST(InteractiveViewer, MethodsZoomPanResetSaveAndRestore)
{
    Scene s;
    s.backend.call("iv", "restore_state");
    EXPECT_EQ(s.matrix(), QTransform());
    s.backend.call("iv", "zoom", {{"factor", "2"}});
    EXPECT_DOUBLE_EQ(s.matrix().m11(), 2.0);
    s.backend.call("iv", "pan", {{"dx", "-10"}, {"dy", "-5"}});
    EXPECT_DOUBLE_EQ(s.matrix().dx(), -20.0);
    EXPECT_DOUBLE_EQ(s.matrix().dy(), -10.0);
    s.backend.call("iv", "pan", {{"dx", "oops"}, {"dy", "3"}});
    EXPECT_DOUBLE_EQ(s.matrix().dy(), -10.0);
    s.backend.call("iv", "save_state");
    s.backend.call("iv", "reset");
    EXPECT_EQ(s.matrix(), QTransform());
    s.backend.call("iv", "restore_state");
    EXPECT_DOUBLE_EQ(s.matrix().m11(), 2.0);
    // Animated: partway after a while, the identity at the end.
    s.backend.call("iv", "reset", {{"duration", "1000"}});
    QTest::qWait(100);
    EXPECT_GT(s.matrix().m11(), 1.0);
    EXPECT_TRUE(s.ui.waitUntil([&] { return s.matrix() == QTransform(); }));
}

TEST(InteractiveViewer, KeyboardZoomsWithControl)
{
    Scene s;
    QQuickItem* item = s.ui.box("iv");
    while (item && !item->activeFocusOnTab()) {
        auto* single = qobject_cast<layout::SingleChildBox*>(item);
        item = single ? single->child() : nullptr;
    }
    ASSERT_TRUE(item);
    item->forceActiveFocus();
    QTest::keyClick(s.ui.window.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(s.matrix().m11(), 1.25);
    QTest::keyClick(s.ui.window.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(s.matrix().m11(), 1.0);
    QTest::keyClick(s.ui.window.get(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(s.ui.window.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(s.matrix(), QTransform());
}

TEST(InteractiveViewer, MissingContentIsAnError)
{
    UiFixture ui;
    ui.loadView({testing::control("iv", "interactiveviewer", "v")});
    EXPECT_EQ(ui.shownError("iv").first, "InteractiveViewer.content must be provided and visible");
}

} // namespace
} // namespace zarn
