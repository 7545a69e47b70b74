// The iOS wheel pickers: the picker's items and selection, every way of turning the wheel
// (keys, the mouse wheel, a drag, a press on an item, a screen reader) with its write-back and
// "change"; looping; the selection overlay; the timer picker's columns, intervals and values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "ui/controls/cupertino/cupertino_picker_control.h"
#include "ui/controls/cupertino/cupertino_timer_picker_control.h"
#include "ui/controls/cupertino/cupertino_wheel_box.h"
#include "ui/controls/cupertino/cupertino_wheel_column.h"
#include "toggle_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace testing;

// A window together with a backend that logs what the controls send, so a test can turn a wheel
// and then compare the log. The accessors give null when the id or the class does not match, and
// tests check that before using the wheel.
struct WheelUi {
    explicit WheelUi(std::vector<ordered_json> controls, QSize size = {400, 300}) : ui(size)
    {
        // The backend is set before the view is loaded, so anything a control sent while loading
        // would be in the log too.
        ui.services->setBackend(&backend);
        ui.loadView(controls);
    }
    template <typename Element> Element* element(const std::string& id)
    {
        ControlHost* host = ui.host(id);
        return host ? dynamic_cast<Element*>(host->element()) : nullptr;
    }
    CupertinoWheelBox* picker(const std::string& id = "p")
    {
        auto* e = element<CupertinoPickerControl>(id);
        return e ? e->wheel() : nullptr;
    }
    // Columns are counted from the left over those the mode shows, so in "hms" 0 is the hours, 1
    // the minutes and 2 the seconds. A negative number becomes a huge one in the cast and is
    // caught by the same bounds check, giving null.
    CupertinoWheelBox* timerColumn(int column, const std::string& id = "t")
    {
        auto* e = element<CupertinoTimerPickerControl>(id);
        if (!e || std::size_t(column) >= e->row().columns().size())
            return nullptr;
        return e->row().columns()[std::size_t(column)]->wheel();
    }
    // Gives false when the wheel is still moving at the end of the wait, so callers assert on it.
    // The wheel must not be null, as the lambda uses it directly.
    bool rest(CupertinoWheelBox* wheel)
    {
        return ui.waitUntil([wheel] { return !wheel->isMoving(); });
    }
    // Lines of the log that are not local writes.
    std::vector<std::string> sent() const
    {
        std::vector<std::string> out;
        // rfind(line start) == 0 means that the line begins with "local"; those lines are dropped
        // and the order of the others is kept, since tests compare state writes and events as a
        // sequence.
        for (const std::string& line : backend.log)
            if (line.rfind("local", 0) != 0)
                out.push_back(line);
        return out;
    }
    // Members are destroyed in reverse order, so the backend, declared first, outlives the window
    // whose services were given its address.
    OrderedBackend backend;
    UiFixture ui;
};

// A picker "p" of `count` texts "Item 0".. with `attrs`.
std::vector<ordered_json> pickerOf(int count, ordered_json attrs = ordered_json::object())
{
    std::vector<std::string> ids;
    std::vector<ordered_json> out;
    for (int i = 0; i < count; ++i) {
        ids.push_back("i" + std::to_string(i));
        out.push_back(control(ids.back(), "text", "p", {{"value", "Item " + std::to_string(i)}}));
    }
    // The picker's record needs the ids of all its items, so it is built after the loop and then
    // put in front of them.
    out.insert(out.begin(), control("p", "cupertinopicker", "v", attrs, ids));
    return out;
}

// "selectedindex" sets only the starting place. The later update to 6 must leave the wheel at 3,
// so a program's change cannot pull the wheel away from the user's choice.
TEST(CupertinoPicker, StartsAtSelectedIndexAndReadsItOnlyOnce)
{
    WheelUi w(pickerOf(8, {{"selectedindex", "3"}, {"height", "216"}}));
    CupertinoWheelBox* wheel = w.picker();
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->count(), 8);
    EXPECT_EQ(wheel->selectedIndex(), 3);
    // The middle item sits on the middle of the wheel, its neighbours above and below.
    const QRectF middle = wheel->itemRect(3);
    // An empty rectangle would make the comparisons of position below meaningless, so the test
    // stops here.
    ASSERT_FALSE(middle.isEmpty());
    EXPECT_NEAR(middle.center().y(), wheel->height() / 2, 1);
    EXPECT_LT(wheel->itemRect(2).center().y(), middle.top());
    EXPECT_GT(wheel->itemRect(4).center().y(), middle.bottom());
    // Items away from the middle lean back: drawn shorter and fainter.
    EXPECT_LT(wheel->itemRect(5).height(), wheel->itemRect(4).height());
    EXPECT_LT(w.ui.box("i5")->opacity(), 1.0);
    w.ui.updateProps(ordered_json::array({{{"i", "p"}, {"selectedindex", "6"}}}));
    EXPECT_EQ(wheel->selectedIndex(), 3);
    // The full log is checked instead of sent(), so a local write would fail the test as well.
    EXPECT_TRUE(w.backend.log.empty());
}

// Every case starts from a new picker of ten items at index 2 with rows 32 high. Whatever turned
// the wheel, it must come to rest on an item and end with the state write followed by the event.
TEST(CupertinoPicker, EveryWayOfTurningWritesTheIndexAndSendsChange)
{
    struct Case {
        const char* name;
        std::function<void(WheelUi&, CupertinoWheelBox*)> turn;
        int expected;
    };
    const std::vector<Case> cases = {
        {"arrow down", [](WheelUi& w, CupertinoWheelBox* wheel) {
             wheel->forceActiveFocus(Qt::TabFocusReason);
             QTest::keyClick(w.ui.window.get(), Qt::Key_Down);
         }, 3},
        {"arrow up", [](WheelUi& w, CupertinoWheelBox* wheel) {
             wheel->forceActiveFocus(Qt::TabFocusReason);
             QTest::keyClick(w.ui.window.get(), Qt::Key_Up);
         }, 1},
        {"end", [](WheelUi& w, CupertinoWheelBox* wheel) {
             wheel->forceActiveFocus(Qt::TabFocusReason);
             // End goes to the last of the ten items, index 9, in one key press.
             QTest::keyClick(w.ui.window.get(), Qt::Key_End);
         }, 9},
        {"one notch of the mouse wheel", [](WheelUi& w, CupertinoWheelBox* wheel) {
             const QPointF at = wheel->mapToScene(QPointF(wheel->width() / 2, wheel->height() / 2));
             // An angle delta of 120 is one notch in Qt; the negative sign turns the wheel towards
             // the higher index, from 2 to 3.
             QWheelEvent event(at, w.ui.window->mapToGlobal(at), QPoint(), QPoint(0, -120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QCoreApplication::sendEvent(w.ui.window.get(), &event);
         }, 3},
        {"a press on the item below", [](WheelUi& w, CupertinoWheelBox* wheel) {
             // itemRect is in the wheel's own coordinates, so it is mapped to the scene before its
             // centre is used as a point in the window.
             const QRectF below = wheel->mapRectToScene(wheel->itemRect(3));
             QTest::mouseClick(w.ui.window.get(), Qt::LeftButton, {}, below.center().toPoint());
         }, 3},
        {"a drag up by three items", [](WheelUi& w, CupertinoWheelBox* wheel) {
             QWindow* window = w.ui.window.get();
             // The drag starts at y 150 and ends 96 higher at y 54, so it stays within the 216
             // high wheel.
             const QPoint from = wheel->mapToScene(QPointF(wheel->width() / 2, 150)).toPoint();
             QTest::mousePress(window, Qt::LeftButton, {}, from);
             // Slow steps, then a pause: no fling.
             for (int dy = 4; dy <= 96; dy += 4) {
                 // The 24 steps of 4 add up to 96, which is three rows of 32, so the index goes
                 // from 2 to 5.
                 QTest::mouseMove(window, from - QPoint(0, dy), 5);
             }
             QTest::qWait(150);
             QTest::mouseRelease(window, Qt::LeftButton, {}, from - QPoint(0, 96));
         }, 5},
        {"a screen reader's increase", [](WheelUi&, CupertinoWheelBox* wheel) {
             QAccessibleInterface* a = QAccessible::queryAccessibleInterface(wheel);
             // A failed ASSERT leaves only this lambda, not the test around it; the index check
             // after the turn would then fail too.
             ASSERT_TRUE(a && a->actionInterface());
             a->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
         }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WheelUi w(pickerOf(10, {{"selectedindex", "2"}, {"height", "216"}, {"width", "200"}}));
        CupertinoWheelBox* wheel = w.picker();
        ASSERT_TRUE(wheel);
        c.turn(w, wheel);
        // The result is read only once the wheel has stopped, because the offset is still changing
        // while it moves.
        ASSERT_TRUE(w.rest(wheel));
        EXPECT_EQ(wheel->selectedIndex(), c.expected);
        ASSERT_FALSE(w.sent().empty());
        const std::string index = std::to_string(c.expected);
        // Only the last two lines are compared, which leaves open what is logged for items passed
        // on the way, as with End or the drag. The state write must come first, so a handler of
        // "change" finds the new index already stored.
        EXPECT_EQ(w.sent().back(), "event p change " + index);
        EXPECT_EQ(w.sent()[w.sent().size() - 2], "state p selectedIndex=" + index);
        // The wheel rests with an item exactly in the middle.
        EXPECT_DOUBLE_EQ(wheel->offset(), c.expected * 32.0);
    }
}

// One Up from index 0 shows the difference: the looping wheel of five goes to 4, while the plain
// one stays at 0 and must send nothing, as its value did not change.
TEST(CupertinoPicker, ALoopingWheelGoesRoundAndAPlainOneStopsAtItsEnds)
{
    for (const bool looping : {true, false}) {
        SCOPED_TRACE(looping ? "looping" : "plain");
        WheelUi w(pickerOf(5, {{"looping", looping ? "true" : "false"}, {"height", "216"}}));
        CupertinoWheelBox* wheel = w.picker();
        ASSERT_TRUE(wheel);
        wheel->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(w.ui.window.get(), Qt::Key_Up);
        ASSERT_TRUE(w.rest(wheel));
        EXPECT_EQ(wheel->selectedIndex(), looping ? 4 : 0);
        const std::vector<std::string> expected =
            looping ? std::vector<std::string>{"state p selectedIndex=4", "event p change 4"}
                    : std::vector<std::string>{};
        // The whole list is compared, so the step across the end must give exactly one write and
        // one event.
        EXPECT_EQ(w.sent(), expected);
        if (looping) {
            // Each item shows once, at its place nearest the middle: the first below the last.
            EXPECT_GT(wheel->itemRect(0).center().y(), wheel->itemRect(4).center().y() + 20);
        }
    }
}

// Three children are given but only two count as items, because the slot name takes "o" out of the
// list. The overlay is laid over one row of the default height, 32, across the full width.
TEST(CupertinoPicker, OwnOverlayReplacesTheBandAndIsNotAnItem)
{
    WheelUi w({control("p", "cupertinopicker", "v", {{"height", "216"}}, {"a", "b", "o"}),
               control("a", "text", "p", {{"value", "A"}}),
               control("b", "text", "p", {{"value", "B"}}),
               slotted(control("o", "container", "p", {{"bgcolor", "#4000ff00"}}),
                       "selection_overlay")});
    CupertinoWheelBox* wheel = w.picker();
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->count(), 2);
    const QRectF overlay = w.ui.rectOf("o");
    // The wheel's rectangle is mapped to the scene so that it can be compared with the overlay's.
    const QRectF shown = wheel->mapRectToScene(QRectF(0, 0, wheel->width(), wheel->height()));
    EXPECT_DOUBLE_EQ(overlay.height(), 32);
    EXPECT_DOUBLE_EQ(overlay.width(), shown.width());
    EXPECT_NEAR(overlay.center().y(), shown.center().y(), 0.5);
}

TEST(CupertinoPicker, ADisabledPickerDoesNotTurn)
{
    WheelUi w(pickerOf(4, {{"disabled", "true"}, {"height", "216"}}));
    CupertinoWheelBox* wheel = w.picker();
    ASSERT_TRUE(wheel);
    // The action is called directly on the wheel, so the wheel itself has to refuse it when
    // disabled.
    wheel->accessibleIncreaseAction();
    QTest::keyClick(w.ui.window.get(), Qt::Key_Down);
    EXPECT_FALSE(wheel->isMoving());
    EXPECT_EQ(wheel->selectedIndex(), 0);
    EXPECT_TRUE(w.sent().empty());
}

// Bad numbers are tried first on the function and then as attributes of a real picker, to show
// that the control applies the same limits.
TEST(CupertinoPicker, BadShapeNumbersFallBackToTheDefaults)
{
    // Each value is bad in its own way: negative, zero, below 1, not a number and infinite. NaN
    // needs care in such checks, since a test like x <= 0 is false for it.
    const WheelShape sane = saneWheelShape({.itemExtent = -3, .diameterRatio = 0, .magnification = 0.2,
                                            .squeeze = std::nan(""), .offAxisFraction = INFINITY,
                                            .useMagnifier = true});
    EXPECT_EQ(sane.itemExtent, 32);
    EXPECT_EQ(sane.diameterRatio, 1.07);
    EXPECT_EQ(sane.squeeze, 1.45);
    EXPECT_EQ(sane.magnification, 1);
    EXPECT_EQ(sane.offAxisFraction, 0);
    WheelUi w(pickerOf(3, {{"itemextent", "NaN"}, {"squeeze", "-1"}, {"height", "216"}}));
    ASSERT_TRUE(w.picker());
    EXPECT_EQ(w.picker()->shape().itemExtent, 32);
}

// The mode chooses the columns and the interval thins out the minutes: 60 / 15 gives 4 rows and 60
// / 5 gives 12. An interval of 7 does not divide 60, so all 60 minutes are shown.
TEST(CupertinoTimerPicker, ModesShowTheirColumnsAndIntervalsStepThem)
{
    struct Case {
        const char* mode;
        const char* minuteInterval;
        std::vector<int> counts;
    };
    for (const Case& c : std::vector<Case>{{"hms", "1", {24, 60, 60}},
                                           {"hm", "15", {24, 4}},
                                           {"ms", "5", {12, 60}},
                                           {"hms", "7", {24, 60, 60}}}) {
        SCOPED_TRACE(std::string(c.mode) + " every " + c.minuteInterval);
        WheelUi w(std::vector<ordered_json>{control(
            "t", "cupertinotimerpicker", "v",
            {{"mode", c.mode}, {"minuteinterval", c.minuteInterval}})});
        auto* e = w.element<CupertinoTimerPickerControl>("t");
        ASSERT_TRUE(e);
        std::vector<int> counts;
        for (const auto& column : e->row().columns())
            counts.push_back(column->wheel()->count());
        EXPECT_EQ(counts, c.counts);
    }
}

// Turning any column reports the whole time in seconds, not the column's own number: one minute
// gives 60, and 30 on the seconds wheel then gives 60 + 30 = 90.
TEST(CupertinoTimerPicker, OneMinuteAndThirtySecondsWrites90)
{
    WheelUi w(std::vector<ordered_json>{control("t", "cupertinotimerpicker", "v", {{"value", "0"}})});
    CupertinoWheelBox* minutes = w.timerColumn(1);
    CupertinoWheelBox* seconds = w.timerColumn(2);
    ASSERT_TRUE(minutes && seconds);
    minutes->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(w.ui.window.get(), Qt::Key_Down);
    // The minutes must come to rest before the seconds are turned, so that 60 is reported on its
    // own before 90.
    ASSERT_TRUE(w.rest(minutes));
    seconds->setAccessibleValue(30);
    ASSERT_TRUE(w.rest(seconds));
    // The jump of the seconds from 0 to 30 gives a single pair of lines; the values between must
    // not show up.
    EXPECT_EQ(w.sent(), (std::vector<std::string>{"state t value=60", "event t change 60",
                                                  "state t value=90", "event t change 90"}));
}

TEST(CupertinoTimerPicker, ValueShowsOnTheWheelsAndAValueFromPythonTurnsThem)
{
    WheelUi w(
        std::vector<ordered_json>{control("t", "cupertinotimerpicker", "v", {{"value", "3725"}})});
    ASSERT_TRUE(w.timerColumn(2));
    // 3725 is 1 * 3600 + 2 * 60 + 5, so the wheels stand at 1, 2 and 5.
    EXPECT_EQ(w.timerColumn(0)->selectedIndex(), 1);
    EXPECT_EQ(w.timerColumn(1)->selectedIndex(), 2);
    EXPECT_EQ(w.timerColumn(2)->selectedIndex(), 5);
    // Unlike the picker's starting index, a new "value" does turn the wheels: 7322 is 2 * 3600 + 2
    // * 60 + 2. The indexes are read without waiting, so they must be right as soon as the update
    // is applied.
    w.ui.updateProps(ordered_json::array({{{"i", "t"}, {"value", "7322"}}}));
    EXPECT_EQ(w.timerColumn(0)->selectedIndex(), 2);
    EXPECT_EQ(w.timerColumn(1)->selectedIndex(), 2);
    EXPECT_EQ(w.timerColumn(2)->selectedIndex(), 2);
    // A value that came from the program must not be sent back to it as a change.
    EXPECT_TRUE(w.sent().empty());
}

TEST(CupertinoTimerPicker, ValuesAreKeptWithinADayAndOnTheIntervals)
{
    struct Case {
        long long in;
        int minuteStep, secondStep;
        long long out;
    };
    // Values are first held between 0 and 86399, the last second of a day. Minutes and seconds
    // then each go down to their step: 1:07:44 with steps of 5 and 15 becomes 1:05:30, and 44 goes
    // to 30 although 45 is nearer.
    for (const Case& c : std::vector<Case>{{90, 1, 1, 90},
                                           {-5, 1, 1, 0},
                                           {100000, 1, 1, 86399},
                                           {3600 + 7 * 60 + 44, 5, 15, 3600 + 5 * 60 + 30}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(timerPickerValue(c.in, c.minuteStep, c.secondStep), c.out);
    }
}

// The three wheels in light and dark: the picker with its band, the timer picker with its units
// beside the numbers, the date picker of date and time; the metrics of iOS (216 high wheels, a
// 32 row in the middle, the band rounded by 8 and inset by 9).
TEST(CupertinoPicker, Screenshots)
{
    for (const char* mode : {"light", "dark"}) {
        SCOPED_TRACE(mode);
        UiFixture ui({360, 700});
        std::vector<ordered_json> controls = pickerOf(12, {{"selectedindex", "4"}});
        // 5025 seconds is 1:23:45, so the three columns show different numbers in the picture.
        controls.push_back(control("t", "cupertinotimerpicker", "v", {{"value", "5025"}}));
        controls.push_back(control("d", "cupertinodatepicker", "v",
                                   {{"value", "2024-05-01T13:30:00"}}));
        ui.loadView(controls, {{"thememode", mode}});
        // The pixels are read after the page theme has been waited for, so that they belong to the
        // mode being tested.
        ui.waitForPageTheme();
        const QImage shot = ui.screenshot(QString("cupertino_pickers_") + mode);
        // The band lies across the middle row of the picker.
        const QRectF picker = ui.rectOf("p");
        EXPECT_DOUBLE_EQ(picker.height(), 216);
        // The band is inset by 9, so a pixel 12 in from the left lies on it and one 4 in lies
        // outside, both at the height of the middle row.
        const QColor band = shot.pixelColor(int(picker.left() + 12), int(picker.center().y()));
        const QColor outside = shot.pixelColor(int(picker.left() + 4), int(picker.center().y()));
        EXPECT_NE(band, outside);
    }
}

} // namespace
} // namespace zarn
