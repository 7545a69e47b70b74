// Touch with several fingers through Qt's touch events: the router hands each region the frames
// of the fingers that went down on it, a pinch in a gesture detector reports its scale,
// rotation and focal point, the multi-touch recogniser reports multi taps and multi long
// presses, and a pinch ends the first finger's routed press.
#include <cmath>

#include <QtGui/QPointingDevice>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "gesture_fixture.h"
#include "ui/input/pinch_tracker.h"
#include "ui/input/pointer_routing.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::RecordedEvent;
using testing::UiFixture;
using testing::wire;

// Touch events on the fixture's window; points are window coordinates.
struct Fingers {
    explicit Fingers(UiFixture& ui) : window(ui.window.get()) {}
    QTest::QTouchEventSequence touch() { return QTest::touchEvent(window, testing::touchScreen()); }
    QQuickWindow* window;
};

// A detector "g" of 300 x 200 at the top left with the given attributes.
void loadDetector(UiFixture& ui, ordered_json attrs)
{
    ui.loadView({testing::control("g", "gesturedetector", "v", wire(attrs), {"box"}),
                 testing::slotted(testing::control(
                     "box", "container", "g",
                     {{"width", "300"}, {"height", "200"}, {"bgcolor", "#eeeeee"}}))});
}

std::vector<std::pair<std::string, ordered_json>> sent(const UiFixture& ui)
{
    std::vector<std::pair<std::string, ordered_json>> out;
    for (const RecordedEvent& e : ui.backend.events) {
        if (e.target != "g")
            continue;
        ordered_json data;
        if (e.data)
            data = ordered_json::parse(*e.data, nullptr, false);
        if (data.is_discarded())
            data = *e.data;
        out.emplace_back(e.name, data);
    }
    return out;
}

std::vector<std::string> namesOf(const std::vector<std::pair<std::string, ordered_json>>& events)
{
    std::vector<std::string> names;
    for (const auto& e : events)
        names.push_back(e.first);
    return names;
}

TEST(MultiTouch, EachRegionFollowsTheFingersThatWentDownOnIt)
{
    UiFixture ui;
    QQuickItem left(ui.window->contentItem()), right(ui.window->contentItem());
    left.setSize(QSizeF(200, 300));
    right.setPosition(QPointF(200, 0));
    right.setSize(QSizeF(200, 300));
    input::PointerRegion a(&left), b(&right);
    std::vector<input::TouchFrame> framesA, framesB;
    a.onTouches = [&](const input::TouchFrame& f) { framesA.push_back(f); };
    b.onTouches = [&](const input::TouchFrame& f) { framesB.push_back(f); };
    int tapped = 0;
    a.addTap()->onTap = [&] { ++tapped; };

    Fingers f(ui);
    f.touch().press(1, QPoint(50, 50)).commit();
    f.touch().stationary(1).press(2, QPoint(250, 60)).commit();
    f.touch().move(1, QPoint(60, 50)).move(2, QPoint(260, 70)).commit();
    f.touch().release(1, QPoint(60, 50)).stationary(2).commit();
    f.touch().release(2, QPoint(260, 70)).commit();

    // The left region follows from the first finger on, the right one from the second.
    ASSERT_EQ(framesA.size(), 5u);
    ASSERT_EQ(framesB.size(), 4u);
    const input::TouchFrame& both = framesA[2];
    ASSERT_EQ(both.points.size(), 2u);
    EXPECT_TRUE(both.points[0].own);
    EXPECT_TRUE(both.points[0].routed);
    EXPECT_FALSE(both.points[1].own);
    EXPECT_EQ(both.points[1].state, input::TouchPoint::State::moved);
    EXPECT_EQ(framesB[1].points[1].local, framesB[1].points[1].scene - QPointF(200, 0));
    EXPECT_EQ(framesB[1].points[0].scene, framesA[1].points[0].scene + QPointF(10, 0));
    EXPECT_TRUE(framesB[1].points[1].own);
    EXPECT_FALSE(framesB[1].points[0].own);
    EXPECT_EQ(framesA[1].ownDown(), 1);
    EXPECT_EQ(framesA[3].ownDown(), 0);
    EXPECT_EQ(framesB[3].ownDown(), 0);
    // The first finger's press went on as usual: the tap slop was kept.
    EXPECT_EQ(tapped, 1);

    // A cancelled routed press drops the tap; the frames go on.
    framesA.clear();
    a.onTouches = [&](const input::TouchFrame& frame) {
        framesA.push_back(frame);
        if (frame.points.size() == 2)
            input::PointerRouter::of(ui.window.get())->cancelPress();
    };
    f.touch().press(1, QPoint(50, 50)).commit();
    f.touch().stationary(1).press(2, QPoint(80, 50)).commit();
    f.touch().release(1, QPoint(50, 50)).release(2, QPoint(80, 50)).commit();
    EXPECT_EQ(tapped, 1);
    ASSERT_EQ(framesA.size(), 3u);
    EXPECT_EQ(framesA[1].ownDown(), 2);
}

TEST(MultiTouch, PinchTrackerMeasuresScaleRotationAndFocalPoint)
{
    input::PinchTracker pinch;
    std::vector<input::ScaleDetails> starts, updates;
    std::vector<input::ScaleEnd> ends;
    pinch.onStart = [&](const input::ScaleDetails& d) { starts.push_back(d); };
    pinch.onUpdate = [&](const input::ScaleDetails& d) { updates.push_back(d); };
    pinch.onEnd = [&](const input::ScaleEnd& e) { ends.push_back(e); };
    using State = input::TouchPoint::State;
    const auto frame = [](std::vector<std::tuple<int, QPointF, State>> points, quint64 ts) {
        input::TouchFrame f;
        f.timestamp = ts;
        for (const auto& [id, at, state] : points)
            f.points.push_back({id, at, at, state, true, false});
        return f;
    };
    pinch.feed(frame({{1, {100, 100}, State::pressed}}, 0));
    EXPECT_TRUE(starts.empty());
    pinch.feed(frame({{1, {100, 100}, State::stationary}, {2, {200, 100}, State::pressed}}, 10));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].focal, QPointF(150, 100));
    EXPECT_EQ(starts[0].pointers, 2);
    // The fingers spread to twice the distance and turn a quarter clockwise about the centre.
    pinch.feed(frame({{1, {150, 0}, State::moved}, {2, {150, 200}, State::moved}}, 110));
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_NEAR(updates[0].scale, 2.0, 1e-9);
    EXPECT_NEAR(updates[0].rotation, M_PI / 2, 1e-9);
    EXPECT_EQ(updates[0].focal, QPointF(150, 100));
    EXPECT_EQ(updates[0].focalDelta, QPointF(0, 0));
    // Horizontally the fingers came together, vertically they spread from nothing.
    EXPECT_NEAR(updates[0].horizontalScale, 0.0, 1e-9);
    EXPECT_NEAR(updates[0].verticalScale, 1.0, 1e-9);
    pinch.feed(frame({{1, {160, 0}, State::moved}, {2, {160, 200}, State::moved}}, 210));
    EXPECT_EQ(updates.back().focalDelta, QPointF(10, 0));
    // A third finger ends this pinch and starts another.
    pinch.feed(frame({{1, {160, 0}, State::stationary},
                      {2, {160, 200}, State::stationary},
                      {3, {0, 0}, State::pressed}},
                     220));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].pointers, 3);
    EXPECT_NEAR(ends[0].velocity.x(), 100, 1e-6);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].pointers, 3);
    // Lifted fingers leave one: the pinch ends.
    pinch.feed(frame({{1, {160, 0}, State::released},
                      {2, {160, 200}, State::released},
                      {3, {0, 0}, State::stationary}},
                     230));
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[1].pointers, 1);
    EXPECT_FALSE(pinch.isActive());
}

TEST(MultiTouch, APinchInAGestureDetectorSendsScaleEvents)
{
    UiFixture ui;
    loadDetector(
        ui,
        {{"onScaleStart", true}, {"onScaleUpdate", true}, {"onScaleEnd", true}, {"onTap", true}});
    Fingers f(ui);
    f.touch().press(0, QPoint(100, 100)).commit();
    f.touch().stationary(0).press(1, QPoint(200, 100)).commit();
    f.touch().move(0, QPoint(50, 100)).move(1, QPoint(250, 100)).commit();
    f.touch().release(0, QPoint(50, 100)).stationary(1).commit();
    f.touch().release(1, QPoint(250, 100)).commit();
    const auto events = sent(ui);
    ASSERT_EQ(namesOf(events),
              (std::vector<std::string>{"scale_start", "scale_update", "scale_end"}));
    EXPECT_EQ(events[0].second["pc"], 2);
    // Between the fingers (Qt's test touches land on the middle of a small contact area).
    EXPECT_NEAR(events[0].second["fpx"].get<double>(), 150.0, 2.0);
    const QPointF origin = ui.rectOf("g").topLeft();
    EXPECT_EQ(events[0].second["lfpy"].get<double>(),
              events[0].second["fpy"].get<double>() - origin.y());
    const ordered_json& update = events[1].second;
    EXPECT_DOUBLE_EQ(update["s"].get<double>(), 2.0);
    EXPECT_DOUBLE_EQ(update["hs"].get<double>(), 2.0);
    EXPECT_DOUBLE_EQ(update["r"].get<double>(), 0.0);
    EXPECT_EQ(update["pc"], 2);
    for (const char* key : {"fpx", "fpy", "fpdx", "fpdy", "lfpx", "lfpy", "vs"})
        EXPECT_TRUE(update.contains(key)) << key;
    // One finger is left when the pinch ends; the first finger made no tap.
    EXPECT_EQ(events[2].second["pc"], 1);
}

TEST(MultiTouch, MultiTapsAndMultiLongPressesCountTheFingersDown)
{
    struct Case {
        const char* what;
        int touches;
        int holdMs;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"two fingers tapped", 2, 0, {"multi_tap=true", "multi_tap=false"}},
        {"one finger of two is no multi tap", 2, -1, {"multi_tap=false"}},
        {"two fingers held for a second",
         2,
         1200,
         {"multi_tap=true", "multi_long_press", "multi_tap=false"}},
        {"three fingers of three", 3, 0, {"multi_tap=true", "multi_tap=false"}},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        loadDetector(
            ui, {{"onMultiTap", true}, {"onMultiLongPress", true}, {"multiTapTouches", c.touches}});
        Fingers f(ui);
        const int fingers = c.holdMs < 0 ? 1 : c.touches;
        for (int i = 0; i < fingers; ++i) {
            auto touch = f.touch();
            for (int j = 0; j < i; ++j)
                touch.stationary(j);
            touch.press(i, QPoint(50 + 40 * i, 50)).commit();
        }
        if (c.holdMs > 0)
            QTest::qWait(c.holdMs);
        auto up = f.touch();
        for (int i = 0; i < fingers; ++i)
            up.release(i, QPoint(50 + 40 * i, 50));
        up.commit();
        std::vector<std::string> names;
        for (const RecordedEvent& e : ui.backend.events)
            if (e.target == "g")
                names.push_back(e.name + (e.data ? "=" + *e.data : ""));
        // Each finger lifted reports the end.
        names.erase(std::unique(names.begin(), names.end()), names.end());
        EXPECT_EQ(names, c.names) << c.what;
    }
    // A mouse button is one finger.
    UiFixture ui;
    loadDetector(ui, {{"onMultiTap", true}, {"multiTapTouches", 1}});
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(namesOf(sent(ui)), (std::vector<std::string>{"multi_tap", "multi_tap"}));
}

} // namespace
} // namespace zarn
