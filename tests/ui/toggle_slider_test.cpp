// Sliders and range sliders: drags that report their start, every value locally, one debounced
// "change" with the last value and their end; the keyboard steps; clamping and bad attributes;
// the value label; range thumbs that meet without crossing; accessibility; the Debouncer; and
// screenshots in light and dark.
#include <gtest/gtest.h>

#include <functional>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "core/real_text.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/toggles/debouncer.h"
#include "ui/controls/toggles/range_slider_control.h"
#include "ui/controls/toggles/slider_box.h"
#include "ui/controls/toggles/slider_control.h"
#include "toggle_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace testing;

// Loads slider controls and gives the tests what they need to drive and time them: the slider
// boxes, window points for values, and searches in the log. In the log, "local" lines are values
// kept on the client and "state" lines are values that also go to the server. The tests mostly
// check how these two and the change events interleave.
struct SliderUi {
    explicit SliderUi(std::vector<ordered_json> controls, QSize size = {440, 200}) : ui(size)
    {
        ui.services->setBackend(&backend);
        ui.loadView(controls);
    }
    // Range sliders have another element type and need it named, as in
    // slider<RangeSliderControl>("r"). An unknown id or an element of another type gives null.
    template <typename Element = SliderControl>
    SliderBox* slider(const std::string& id)
    {
        ControlHost* host = ui.host(id);
        auto* element = host ? dynamic_cast<Element*>(host->element()) : nullptr;
        return element ? element->sliderBox() : nullptr;
    }
    // The window point of `value` on the track of `box`.
    QPoint pointOf(SliderBox* box, double value)
    {
        const QRectF track = box->trackRect();
        // The share of the range that lies below the value: 20 in a range of 0 to 100 gives 0.2 of
        // the track width. The maximum must be above the minimum, as the difference is the
        // divisor. The point is then rounded to whole pixels, so a slider without divisions may
        // land slightly off the value; tests that compare exact values use divisions, which snap
        // it back.
        const double t = (value - box->minimum()) / (box->maximum() - box->minimum());
        return box->mapToScene(QPointF(track.left() + t * track.width(), box->height() / 2))
            .toPoint();
    }
    // The position in the log of the last line `done` holds for; -1 for none.
    int lastIndex(const std::function<bool(const std::string&)>& done) const
    {
        // The size is made signed first, so an empty log starts at -1 and skips the loop.
        for (int i = int(backend.log.size()) - 1; i >= 0; --i)
            if (done(backend.log[std::size_t(i)]))
                return i;
        return -1;
    }
    int lastChange() const
    {
        // Matches lines that end exactly in " change", so "event s change_start 0.0" and "event s
        // change_end 0.7" do not count. A change event with data would not match either; the
        // sliders send theirs without. The length check comes first because the start position of
        // the comparison would wrap around on a shorter line.
        return lastIndex([](const std::string& l) {
            return l.rfind("event ", 0) == 0 && l.size() > 7 &&
                   l.compare(l.size() - 7, 7, " change") == 0;
        });
    }
    // Waits until every value written to the local store has gone out with a "change" after it.
    void waitForChange()
    {
        // It is not enough that a change exists, since it may belong to an earlier pause. The last
        // one must come after the last local write. With no local write at all, any change will
        // do.
        ui.waitUntil([&] {
            const int local = lastIndex([](const std::string& l) { return l.rfind("local ", 0) == 0; });
            const int change = lastChange();
            return change >= 0 && change > local;
        });
    }
    // Counts by prefix, so "event s change_end" is found whatever value follows it, but "event s
    // change" would count the start and end events too.
    int count(const std::string& prefix) const
    {
        return int(std::count_if(backend.log.begin(), backend.log.end(), [&](const std::string& l) {
            return l.rfind(prefix, 0) == 0;
        }));
    }
    UiFixture ui;
    OrderedBackend backend;
};

// Moves the pointer to `at` with the button held, delivered at once: no timer runs in between.
void dragTo(QWindow* window, QPoint at)
{
    // A move changes no button, so the button argument is empty and the held left button is given
    // in the set of pressed ones. Without that the slider would see a plain hover.
    QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     {});
    QCoreApplication::sendEvent(window, &move);
}

TEST(ToggleSlider, ADragSendsItsStartEveryValueLocallyOneChangeAndItsEnd)
{
    // Ten divisions over the default range of 0 to 1 snap to steps of 0.1, so the pixel rounding
    // of the points does not show in the log.
    SliderUi s(std::vector<ordered_json>{control("s", "slider", "v", {{"divisions", "10"}})});
    SliderBox* box = s.slider("s");
    ASSERT_TRUE(box);
    QWindow* w = s.ui.window.get();
    // The slider is already at 0, so pressing there reports the start but writes no value.
    QTest::mousePress(w, Qt::LeftButton, {}, s.pointOf(box, 0));
    // Moves with no pause between them: their changes coalesce into one.
    for (double v : {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7})
        dragTo(w, s.pointOf(box, v));
    // The release is at the point of the last move and adds no further value.
    QTest::mouseRelease(w, Qt::LeftButton, {}, s.pointOf(box, 0.7));
    s.waitForChange();
    // Once the change has arrived, this further wait gives a second, unwanted one time to show up
    // in the log.
    QTest::qWait(30);
    // The end of the drag comes before the written state: releasing does not send the delayed
    // change early. The seven moves leave seven local lines but only one state line, with the last
    // value.
    const std::vector<std::string> expected = {
        "event s change_start 0.0", "local s value=0.1", "local s value=0.2", "local s value=0.3",
        "local s value=0.4",        "local s value=0.5", "local s value=0.6", "local s value=0.7",
        "event s change_end 0.7",   "state s value=0.7", "event s change"};
    EXPECT_EQ(s.backend.log, expected);
}

TEST(ToggleSlider, EachPauseSendsTheValueReachedAndTheLastValueAlwaysArrives)
{
    // With 100 divisions over 0 to 100 each whole number is a step of its own, so each move is a
    // new value.
    SliderUi s(std::vector<ordered_json>{control("s", "slider", "v", {{"max", "100"}, {"divisions", "100"}})});
    SliderBox* box = s.slider("s");
    QWindow* w = s.ui.window.get();
    QTest::mousePress(w, Qt::LeftButton, {}, s.pointOf(box, 0));
    // Three bursts with pauses between them.
    for (int burst = 0; burst < 3; ++burst) {
        // The bursts cover 1 to 20, 21 to 40 and 41 to 60, so the values reached at the pauses are
        // 20, 40 and 60.
        for (int i = 1; i <= 20; ++i)
            dragTo(w, s.pointOf(box, burst * 20 + i));
        // The button stays down while the change goes out: a pause within a drag is enough,
        // without a release.
        s.waitForChange();
        QTest::qWait(20);
    }
    // The value 60 has already been sent, so releasing there must not send it again.
    QTest::mouseRelease(w, Qt::LeftButton, {}, s.pointOf(box, 60));
    QTest::qWait(30);
    std::vector<std::string> sent;
    // Keeps only what goes to the server as a value or a change. The change is compared as a whole
    // line, which leaves out the start and end of the drag.
    for (const std::string& line : s.backend.log)
        if (line.rfind("state", 0) == 0 || line == "event s change")
            sent.push_back(line);
    EXPECT_EQ(sent, (std::vector<std::string>{"state s value=20.0", "event s change",
                                              "state s value=40.0", "event s change",
                                              "state s value=60.0", "event s change"}));
    // Every move is written locally, 3 times 20, although only three values go to the server.
    EXPECT_EQ(std::count_if(s.backend.log.begin(), s.backend.log.end(),
                            [](const std::string& l) { return l.rfind("local", 0) == 0; }),
              60);
}

TEST(ToggleSlider, KeysStepThroughTheRange)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        Qt::Key key;
        std::string to;
    };
    const ordered_json plain = {{"max", "10"}, {"value", "5"}};
    const ordered_json steps = {{"max", "10"}, {"value", "4"}, {"divisions", "5"}};
    // Without divisions an arrow moves by a twentieth of the range and a page key by a tenth: from
    // 5 in a range of 10 to 5.5 or 6. Five divisions make steps of 2, so an arrow goes from 4 to
    // 6. A tenth would be 1 there, less than one division, so the page key moves by a whole
    // division and also ends at 6.
    const Case cases[] = {
        {"right, a twentieth", plain, Qt::Key_Right, "5.5"},
        {"up, a twentieth", plain, Qt::Key_Up, "5.5"},
        {"left", plain, Qt::Key_Left, "4.5"},
        {"page up, a tenth", plain, Qt::Key_PageUp, "6.0"},
        {"page down", plain, Qt::Key_PageDown, "4.0"},
        {"home", plain, Qt::Key_Home, "0.0"},
        {"end", plain, Qt::Key_End, "10.0"},
        {"right, a division", steps, Qt::Key_Right, "6.0"},
        {"down, a division", steps, Qt::Key_Down, "2.0"},
        {"page up, at least a division", steps, Qt::Key_PageUp, "6.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SliderUi s(std::vector<ordered_json>{control("s", "slider", "v", c.attrs)});
        SliderBox* box = s.slider("s");
        ASSERT_TRUE(box);
        box->forceActiveFocus(Qt::TabFocusReason);
        // The rows start at either 5 or 4, and this is the text that the start event must report.
        const std::string from = box->values()[0] == 5 ? "5.0" : "4.0";
        QTest::keyClick(s.ui.window.get(), c.key);
        s.waitForChange();
        // One key press is logged like a complete drag: start with the old value, one local write,
        // end with the new value, then the delayed state and change.
        EXPECT_EQ(s.backend.log, (std::vector<std::string>{
                                     "event s change_start " + from, "local s value=" + c.to,
                                     "event s change_end " + c.to, "state s value=" + c.to,
                                     "event s change"}));
    }
}

TEST(ToggleSlider, ValuesOutsideTheRangeAndBadAttributesFallBackOrShowTheError)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        double value, step;
        const char* error;
    };
    // The step column follows from the range that is finally used. A range of 2 to 4 gives 2 / 20
    // = 0.1, and 0.25 to the default maximum of 1 gives 0.75 / 20 = 0.0375. Zero or negative
    // divisions give the same 0.05 as a slider without any.
    const Case cases[] = {
        {"a value above max is clamped to max", {{"value", "5"}}, 1, 0.05, ""},
        {"a value below min is clamped to min", {{"min", "2"}, {"max", "4"}, {"value", "-1"}}, 2,
         0.1, ""},
        {"no value is min", {{"min", "0.25"}}, 0.25, 0.0375, ""},
        {"a value that is no number is min", {{"value", "abc"}, {"min", "0.5"}}, 0.5, 0.025, ""},
        {"zero divisions are none", {{"divisions", "0"}}, 0, 0.05, ""},
        {"negative divisions are none", {{"divisions", "-4"}}, 0, 0.05, ""},
        {"min above max", {{"min", "3"}, {"max", "1"}}, 0, 0,
         "Slider.min must be less than or equal to Slider.max"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SliderUi s(std::vector<ordered_json>{control("s", "slider", "v", c.attrs), control("ok", "switch", "v")});
        EXPECT_EQ(s.ui.shownError("s").first.toStdString(), c.error);
        EXPECT_TRUE(s.ui.shownError("ok").first.isEmpty());
        // A slider that shows an error has no value or step to compare, so those two columns are
        // not read for it.
        if (*c.error)
            continue;
        SliderBox* box = s.slider("s");
        ASSERT_TRUE(box);
        EXPECT_DOUBLE_EQ(box->values()[0], c.value);
        EXPECT_DOUBLE_EQ(box->keyStep(), c.step);
        // The thumb center is in the coordinates of the box and the point in those of the window,
        // so the box's origin in the window is subtracted.
        EXPECT_DOUBLE_EQ(box->thumbCenter(0).x(),
                         s.pointOf(box, c.value).x() - box->mapToScene({0, 0}).x());
    }
}

TEST(ToggleSlider, TheLabelShowsTheValueWhileDragging)
{
    // Every "{value}" in the text is replaced and the last argument is the number of decimals:
    // 2.345 with two gives 2.35, and 40 with none gives "40" without a decimal point. A text
    // without the marker is shown unchanged.
    EXPECT_EQ(sliderLabel("{value}", 0.5, 1), "0.5");
    EXPECT_EQ(sliderLabel("At {value} of {value}", 2.345, 2), "At 2.35 of 2.35");
    EXPECT_EQ(sliderLabel("none", 1, 0), "none");
    EXPECT_EQ(sliderLabel("{value}%", 40, 0), "40%");

    // There are no divisions here, so the pixel under the pointer gives only about 0.5. Rounding
    // to one decimal is what makes the shown text exact.
    SliderUi s(std::vector<ordered_json>{control("s", "slider", "v", {{"label", "{value}"}, {"round", "1"}})});
    SliderBox* box = s.slider("s");
    EXPECT_EQ(box->shownLabel(0), nullptr);
    QWindow* w = s.ui.window.get();
    QTest::mousePress(w, Qt::LeftButton, {}, s.pointOf(box, 0.3));
    QTest::mouseMove(w, s.pointOf(box, 0.5));
    s.ui.settle();
    ASSERT_NE(box->shownLabel(0), nullptr);
    EXPECT_EQ(box->shownLabel(0)->fullText(), "0.5");
    QTest::mouseRelease(w, Qt::LeftButton, {}, s.pointOf(box, 0.5));
    s.ui.settle();
    EXPECT_EQ(box->shownLabel(0), nullptr);
}

TEST(ToggleSlider, DisabledSlidersTakeNoInputAndDisposalDropsAPendingChange)
{
    {
        SliderUi s(std::vector<ordered_json>{control("s", "slider", "v", {{"disabled", "true"}})});
        SliderBox* box = s.slider("s");
        QWindow* w = s.ui.window.get();
        // Not even the start of a drag may be logged, and the wait at the end leaves time for a
        // delayed change.
        QTest::mousePress(w, Qt::LeftButton, {}, s.pointOf(box, 0));
        QTest::mouseMove(w, s.pointOf(box, 0.5));
        QTest::mouseRelease(w, Qt::LeftButton, {}, s.pointOf(box, 0.5));
        QTest::keyClick(w, Qt::Key_Right);
        QTest::qWait(30);
        EXPECT_TRUE(s.backend.log.empty());
    }
    SliderUi s(std::vector<ordered_json>{control("s", "slider", "v")});
    SliderBox* box = s.slider("s");
    box->forceActiveFocus(Qt::TabFocusReason);
    // The key logs its start, local write and end at once, while the state and the change are
    // still waiting for their delay.
    QTest::keyClick(s.ui.window.get(), Qt::Key_End);
    // The slider goes before its change is due.
    s.ui.loadView({control("t", "text", "v", {{"value", "gone"}})});
    QTest::qWait(40);
    EXPECT_EQ(s.count("event s change_end"), 1);
    EXPECT_EQ(s.count("state s"), 0);
    // Compared as a whole line, since a search by prefix would also find the start and end events
    // of the key press.
    EXPECT_EQ(std::count(s.backend.log.begin(), s.backend.log.end(), "event s change"), 0);
}

TEST(ToggleSlider, AScreenReaderReadsTheValueAndStepsIt)
{
    SliderUi s(std::vector<ordered_json>{control("s", "slider", "v", {{"max", "10"}, {"value", "5"}, {"divisions", "10"}})});
    SliderBox* box = s.slider("s");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::Slider);
    ASSERT_TRUE(a->valueInterface());
    EXPECT_EQ(a->valueInterface()->currentValue().toDouble(), 5);
    EXPECT_EQ(a->valueInterface()->maximumValue().toDouble(), 10);
    EXPECT_EQ(a->valueInterface()->minimumValue().toDouble(), 0);
    ASSERT_TRUE(a->actionInterface());
    // Ten divisions over 0 to 10 make steps of 1: one step up gives 6, two steps down give 4. The
    // value can be read right after each action, while sending it is still delayed.
    a->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(a->valueInterface()->currentValue().toDouble(), 6);
    a->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    a->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(a->valueInterface()->currentValue().toDouble(), 4);
    s.waitForChange();
    EXPECT_EQ(s.backend.log.back(), "event s change");
    EXPECT_EQ(s.backend.log[s.backend.log.size() - 2], "state s value=4.0");
}

TEST(ToggleRangeSlider, ThumbsMeetAndDoNotCross)
{
    struct Case {
        const char* what;
        double pressAt, dragTo;
        double start, end;
    };
    // The thumbs start at 0.3 and 0.6. Dragging the end thumb from 0.6 to 0.1 leaves it at 0.3,
    // where the start thumb is; the start thumb is neither pushed along nor passed.
    const Case cases[] = {
        {"the end thumb dragged past the start stops on it", 0.6, 0.1, 0.3, 0.3},
        {"the start thumb dragged past the end stops on it", 0.3, 0.9, 0.6, 0.6},
        {"the start thumb moves freely below the end", 0.3, 0.1, 0.1, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SliderUi s(std::vector<ordered_json>{control("r", "rangeslider", "v",
                            {{"startvalue", "0.3"}, {"endvalue", "0.6"}, {"divisions", "10"},
                             {"label", "{value}"}, {"round", "1"}})});
        SliderBox* box = s.slider<RangeSliderControl>("r");
        ASSERT_TRUE(box);
        QWindow* w = s.ui.window.get();
        QTest::mousePress(w, Qt::LeftButton, {}, s.pointOf(box, c.pressAt));
        const double step = c.dragTo > c.pressAt ? 0.1 : -0.1;
        // Adding 0.1 again and again drifts slightly from the exact decimals, so the bound has a
        // small tolerance. Without it the last step of a drag could be lost. The sign of the step
        // decides which bound applies.
        for (double v = c.pressAt + step; step > 0 ? v <= c.dragTo + 1e-9 : v >= c.dragTo - 1e-9;
             v += step) {
            QTest::mouseMove(w, s.pointOf(box, v));
            s.ui.settle();
            EXPECT_LE(box->values()[0], box->values()[1]);
        }
        // Each dragged thumb shows its own label.
        const int thumb = box->activeThumb();
        ASSERT_NE(box->shownLabel(thumb), nullptr);
        EXPECT_EQ(box->shownLabel(thumb)->fullText().toDouble(), box->values()[std::size_t(thumb)]);
        QTest::mouseRelease(w, Qt::LeftButton, {}, s.pointOf(box, c.dragTo));
        s.waitForChange();
        EXPECT_NEAR(box->values()[0], c.start, 1e-9);
        EXPECT_NEAR(box->values()[1], c.end, 1e-9);
        // The start, the two written values and the change are the least that a finished drag
        // logs, and the checks below read them by position.
        ASSERT_GE(s.backend.log.size(), 4u);
        EXPECT_EQ(s.backend.log.front(), "event r change_start");
        EXPECT_EQ(std::count(s.backend.log.begin(), s.backend.log.end(), "event r change_end"), 1);
        // The last change sends the values the thumbs stopped at.
        const auto text = [](double v) { return realText(std::round(v * 10) / 10); };
        const int change = s.lastChange();
        // The two lines before the change are taken next, so there must be two; otherwise the
        // range would begin before the log.
        ASSERT_GE(change, 2);
        // Both values are written before the one change event, start first, even though only one
        // thumb was dragged.
        const std::vector<std::string> written(s.backend.log.begin() + change - 2,
                                               s.backend.log.begin() + change);
        EXPECT_EQ(written, (std::vector<std::string>{"state r startvalue=" + text(c.start),
                                                     "state r endvalue=" + text(c.end)}));
    }
}

TEST(ToggleRangeSlider, ValuesAreShownAsGivenAndBadRangesShowTheError)
{
    // Without divisions the given values must come through exactly, with no snapping. The second
    // slider has its minimum above its maximum and shows its error beside the working one.
    SliderUi s(std::vector<ordered_json>{control("r", "rangeslider", "v", {{"startvalue", "0.2"}, {"endvalue", "0.7"}}),
                control("bad", "rangeslider", "v", {{"min", "5"}, {"max", "1"}})});
    SliderBox* box = s.slider<RangeSliderControl>("r");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->values(), (std::vector<double>{0.2, 0.7}));
    EXPECT_EQ(s.ui.shownError("bad").first,
              "RangeSlider.min must be less than or equal to RangeSlider.max");
}

TEST(ToggleDebouncer, RunsTheLastActionOnceThePausesAndNothingAfterCancelOrDestruction)
{
    // Declared outside the block, because it must outlive the debouncer to show whether an action
    // ran after its destruction.
    std::vector<int> ran;
    {
        Debouncer debounce(10);
        // Each run replaces the action still waiting, so of the five only the last, which adds 4,
        // is carried out. The counter is captured by value, as the action runs after the loop has
        // ended.
        for (int i = 0; i < 5; ++i)
            debounce.run([&ran, i] { ran.push_back(i); });
        EXPECT_TRUE(debounce.pending());
        // The long limit is for slow machines; the wait ends as soon as an action has run. The
        // short wait after it shows that none of the replaced actions follows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ran.empty(); }, 20000));
        QTest::qWait(20);
        EXPECT_EQ(ran, std::vector<int>{4});
        EXPECT_FALSE(debounce.pending());
        debounce.run([&ran] { ran.push_back(9); });
        debounce.cancel();
        QTest::qWait(30);
        EXPECT_EQ(ran, std::vector<int>{4});
        // Still waiting when the block ends, so destroying the debouncer has to drop it. If it ran
        // anyway, 7 would be in the list.
        debounce.run([&ran] { ran.push_back(7); });
    }
    QTest::qWait(30);
    EXPECT_EQ(ran, std::vector<int>{4});
}

TEST(ToggleSlider, Screenshots)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({440, 330});
        ui.window->setColor(std::string(mode) == "dark" ? QColor(0x14, 0x12, 0x18) : Qt::white);
        ui.loadView({control("a", "slider", "v", {{"value", "0.3"}}),
                     control("b", "slider", "v",
                             {{"value", "40"}, {"max", "100"}, {"divisions", "10"},
                              {"label", "{value}"}}),
                     control("c", "slider", "v", {{"value", "0.4"}, {"secondarytrackvalue", "0.7"}}),
                     control("d", "slider", "v", {{"value", "0.6"}, {"disabled", "true"}}),
                     control("e", "rangeslider", "v",
                             {{"startvalue", "20"}, {"endvalue", "70"}, {"max", "100"},
                              {"divisions", "20"}})},
                    {{"thememode", mode}});
        ui.waitForPageTheme();
        // The second slider held at 60 with its label showing, the first with keyboard focus.
        auto* b = dynamic_cast<SliderControl*>(ui.host("b")->element())->sliderBox();
        // Turns a value of this slider into a window point. The division by 100 fits its range of
        // 0 to 100 only.
        const auto at = [b](double v) {
            const QRectF track = b->trackRect();
            return b->mapToScene(QPointF(track.left() + v / 100 * track.width(), b->height() / 2))
                .toPoint();
        };
        QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, at(40));
        QTest::mouseMove(ui.window.get(), at(60));
        // The first slider gets the focus by its attribute while the button is still held on the
        // second, so that one picture shows both states.
        ui.updateProps(ordered_json::array({{{"i", "a"}, {"focus", "shot"}}}));
        ui.screenshot(QString("toggles_slider_") + mode);
        // Released only after the picture is taken, since the label goes away with the release.
        QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, at(60));
    }
}

} // namespace
} // namespace zarn
