// The iOS-style toggles in a real window: their iOS metrics and colours in light and dark, the
// values they write back and the events they send, disabled forms, and the adaptive rule that
// turns the material toggles into them.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/controls/cupertino/cupertino_checkbox_control.h"
#include "ui/controls/cupertino/cupertino_radio_control.h"
#include "ui/controls/cupertino/cupertino_slider_control.h"
#include "ui/controls/cupertino/cupertino_switch_control.h"
#include "ui/controls/toggles/radio_control.h"
#include "ui/controls/toggles/slider_box.h"
#include "ui/controls/toggles/slider_control.h"
#include "ui/controls/toggles/checkbox_control.h"
#include "ui/controls/toggles/switch_control.h"
#include "ui/look/cupertino_look.h"
#include "ui/look/interaction_states.h"
#include "button_fixture.h"
#include "toggle_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace testing;

template <typename Element>
Element* elementOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<Element*>(host->element()) : nullptr;
}

struct ToggleUi {
    explicit ToggleUi(QSize size) : ui(size) { ui.services->setBackend(&backend); }
    UiFixture ui;
    OrderedBackend backend;
};

// The point of the window over the face's centre.
QPoint faceCenter(ToggleBox* box)
{
    return box->mapToScene(box->faceRect().center()).toPoint();
}

// The track is 51 by 31 with a 27-pixel thumb 2 from its ends; green and white on, the secondary
// system fill off, in light and dark, or the control's own colours.
TEST(CupertinoSwitch, MetricsAndColoursOnAndOff)
{
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        const look::CupertinoPalette& ios = look::cupertinoPalette(brightness);
        struct Case {
            const char* name;
            ordered_json attrs;
            Color track, thumb;
        };
        const std::vector<Case> cases = {
            {"off", ordered_json::object(), ios.secondarySystemFill, ios.white},
            {"on", {{"value", "true"}}, ios.systemGreen, ios.white},
            {"active colour", {{"value", "true"}, {"activecolor", "#0000FF"}}, 0xFF0000FF,
             ios.white},
            {"active track over active colour",
             {{"value", "true"}, {"activecolor", "#0000FF"}, {"activetrackcolor", "#00FF00"}},
             0xFF00FF00, ios.white},
            {"inactive colours",
             {{"inactivetrackcolor", "#FF0000"}, {"inactivethumbcolor", "#00FFFF"}}, 0xFFFF0000,
             0xFF00FFFF},
            {"state colours",
             {{"value", "true"},
              {"trackcolor", R"({"selected": "#123456", "": "#000000"})"},
              {"thumbcolor", R"({"selected": "#654321"})"}},
             0xFF123456, 0xFF654321},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            UiFixture ui({300, 120});
            ui.loadView({control("s", "cupertinoswitch", "v", c.attrs)},
                        {{"thememode", brightness == Brightness::dark ? "dark" : "light"}});
            ui.waitForPageTheme();
            auto* s = elementOf<CupertinoSwitchControl>(ui, "s");
            ASSERT_TRUE(s);
            EXPECT_EQ(s->trackColor(), c.track);
            EXPECT_EQ(s->thumbColor(), c.thumb);
            const QRectF track = s->trackRect();
            const QRectF thumb = s->thumbRect();
            EXPECT_EQ(track.size(), QSizeF(51, 31));
            EXPECT_EQ(thumb.size(), QSizeF(27, 27));
            EXPECT_DOUBLE_EQ(thumb.top() - track.top(), 2);
            if (s->value())
                EXPECT_DOUBLE_EQ(track.right() - thumb.right(), 2);
            else
                EXPECT_DOUBLE_EQ(thumb.left() - track.left(), 2);
        }
    }
}

// A click, a click on the label, Space and a tap on an enclosing list tile flip the switch:
// "value" is written back and "change" sent, as by the material switch. A disabled switch is
// drawn at half opacity and does not flip.
TEST(CupertinoSwitch, FlipsWritesBackAndSendsChange)
{
    for (Operate how : {Operate::clickFace, Operate::clickLabel, Operate::space,
                        Operate::listTile, Operate::screenReader}) {
        SCOPED_TRACE(operateName(how));
        ToggleUi t({400, 200});
        t.ui.loadView({control("tile", "listtile", "v", {{"toggleinputs", "true"}}, {"s"}),
                       slotted(control("s", "cupertinoswitch", "tile", {{"label", "Wi-Fi"}}),
                               "trailing")});
        auto* s = elementOf<CupertinoSwitchControl>(t.ui, "s");
        ASSERT_TRUE(s);
        operate(t.ui, s->toggleBox(), how, t.ui.box("tile"));
        EXPECT_TRUE(s->value());
        operate(t.ui, s->toggleBox(), how, t.ui.box("tile"));
        EXPECT_FALSE(s->value());
        const std::vector<std::string> expected = {
            "state s value=true", "event s change true", "state s value=false",
            "event s change false"};
        EXPECT_EQ(t.backend.log, expected);
    }

    UiFixture ui({300, 120});
    ui.loadView({control("off", "cupertinoswitch", "v", {{"disabled", "true"}})});
    auto* off = elementOf<CupertinoSwitchControl>(ui, "off");
    ASSERT_TRUE(off);
    EXPECT_DOUBLE_EQ(off->toggleBox()->face()->opacity(), look::kDisabledControlOpacity);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, faceCenter(off->toggleBox()));
    ui.settle();
    EXPECT_FALSE(off->value());
    EXPECT_TRUE(ui.backend.events.empty());
}

// While pressed the thumb stretches by 7 towards the middle, and shrinks back on release.
TEST(CupertinoSwitch, ThumbStretchesWhilePressed)
{
    UiFixture ui({300, 120});
    ui.loadView({control("s", "cupertinoswitch", "v")});
    auto* s = elementOf<CupertinoSwitchControl>(ui, "s");
    ASSERT_TRUE(s);
    const QPoint at = faceCenter(s->toggleBox());
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(ui.waitUntil([&] { return s->thumbRect().width() == 34; }));
    EXPECT_DOUBLE_EQ(s->thumbRect().left() - s->trackRect().left(), 2);
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(ui.waitUntil([&] { return s->thumbRect().width() == 27; }));
    EXPECT_TRUE(s->value());
}

// An adaptive material switch on iOS or macOS is the iOS-style switch, reading the material
// attributes and sending the same events; back on another platform it is material again.
TEST(CupertinoSwitch, AdaptiveSwitchBecomesIt)
{
    UiFixture ui({400, 160});
    ui.loadView({control("col", "column", "v", {{"adaptive", "true"}}, {"sw", "plain"}),
                 control("sw", "switch", "col",
                         {{"label", "Sync"}, {"value", "true"}, {"activecolor", "#FF0000"}}),
                 control("plain", "switch", "col", {{"adaptive", "false"}})});
    EXPECT_TRUE(elementOf<SwitchControl>(ui, "sw"));
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"platform", "iOS"}}}));
    auto* s = elementOf<CupertinoSwitchControl>(ui, "sw");
    ASSERT_TRUE(s);
    EXPECT_TRUE(elementOf<SwitchControl>(ui, "plain"));
    EXPECT_TRUE(s->value());
    EXPECT_EQ(s->trackColor(), 0xFFFF0000u);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, faceCenter(s->toggleBox()));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("sw", "change", "false"));
    ASSERT_FALSE(ui.backend.states.empty());
    EXPECT_EQ(ui.backend.states.back().first, "sw");
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"platform", "windows"}}}));
    EXPECT_TRUE(elementOf<SwitchControl>(ui, "sw"));
}

// A 14-pixel box with corners of 4: white with a grey edge when off, filled in the theme's primary
// colour (or "activeColor") with a white check (or "checkColor") when on, a dash when mixed.
TEST(CupertinoCheckbox, BoxAndMarkInEachValue)
{
    const Theme& theme = *defaultTheme(Brightness::light);
    const look::CupertinoPalette& ios = look::cupertinoPalette(Brightness::light);
    struct Case {
        const char* name;
        ordered_json attrs;
        Color fill;
        std::optional<Color> edge, mark;
    };
    const std::vector<Case> cases = {
        {"off", ordered_json::object(), ios.white, ios.systemGrey4, std::nullopt},
        {"on", {{"value", "true"}}, *theme.colorScheme.primary, std::nullopt, ios.white},
        {"mixed", {{"tristate", "true"}}, *theme.colorScheme.primary, std::nullopt, ios.white},
        {"own colours", {{"value", "true"}, {"activecolor", "#FF0000"}, {"checkcolor", "#000000"}},
         0xFFFF0000, std::nullopt, 0xFF000000},
        {"fill by state", {{"fillcolor", R"({"selected": "#00FF00", "": "#0000FF"})"}},
         0xFF0000FF, ios.systemGrey4, std::nullopt},
        {"own edge", {{"value", "true"}, {"borderside", R"({"c": "#00FF00", "w": 2})"}},
         *theme.colorScheme.primary, 0xFF00FF00, ios.white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui({300, 120});
        ui.loadView({control("c", "cupertinocheckbox", "v", c.attrs)});
        auto* box = elementOf<CupertinoCheckboxControl>(ui, "c");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->boxRect().size(), QSizeF(14, 14));
        ASSERT_TRUE(box->boxLook());
        EXPECT_EQ(box->boxLook()->color, c.fill);
        EXPECT_EQ(box->boxLook()->borderRadius, BorderRadius::circular(4));
        EXPECT_EQ(box->boxLook()->border ? std::optional(box->boxLook()->border->top.color)
                                         : std::nullopt,
                  c.edge);
        EXPECT_EQ(box->markColor(), c.mark);
    }
}

// The checkbox's cycle, written back and sent as by the material checkbox; disabled, half
// opacity and no change; an adaptive checkbox on macOS is this one.
TEST(CupertinoCheckbox, CycleWritesBackAndAdaptiveCheckboxBecomesIt)
{
    ToggleUi t({400, 200});
    t.ui.loadView({control("col", "column", "v", {}, {"c", "off", "adaptive"}),
                   control("c", "cupertinocheckbox", "col", {{"tristate", "true"},
                                                            {"value", "false"}}),
                   control("off", "cupertinocheckbox", "col", {{"disabled", "true"}}),
                   control("adaptive", "checkbox", "col", {{"adaptive", "true"}})});
    auto* c = elementOf<CupertinoCheckboxControl>(t.ui, "c");
    ASSERT_TRUE(c);
    for (int i = 0; i < 3; ++i)
        operate(t.ui, c->toggleBox(), Operate::clickFace, nullptr);
    const std::vector<std::string> expected = {
        "state c value=true", "event c change true", "state c value=",
        "event c change ", "state c value=false", "event c change false"};
    EXPECT_EQ(t.backend.log, expected);

    auto* off = elementOf<CupertinoCheckboxControl>(t.ui, "off");
    ASSERT_TRUE(off);
    EXPECT_DOUBLE_EQ(off->toggleBox()->face()->opacity(), look::kDisabledControlOpacity);
    operate(t.ui, off->toggleBox(), Operate::clickFace, nullptr);
    EXPECT_EQ(off->value(), false);

    EXPECT_TRUE(elementOf<CheckboxControl>(t.ui, "adaptive"));
    t.ui.updateProps(ordered_json::array({{{"i", "page"}, {"platform", "macos"}}}));
    auto* adaptive = elementOf<CupertinoCheckboxControl>(t.ui, "adaptive");
    ASSERT_TRUE(adaptive);
    // In the column's layout, under the others.
    EXPECT_GT(t.ui.rectOf("adaptive").top(), t.ui.rectOf("off").top());
    operate(t.ui, adaptive->toggleBox(), Operate::clickFace, nullptr);
    EXPECT_EQ(t.backend.log.back(), "event adaptive change true");
}

// A 14-pixel circle: white with a grey edge when not selected, the accent colour with a 6-pixel
// white dot (or "fillColor") when selected, or a check alone in the check style.
TEST(CupertinoRadio, CircleDotAndCheckStyle)
{
    const Theme& theme = *defaultTheme(Brightness::light);
    const look::CupertinoPalette& ios = look::cupertinoPalette(Brightness::light);
    UiFixture ui({400, 300});
    ui.loadView({control("g", "radiogroup", "v", {{"value", "b"}}, {"col"}),
                 slotted(control("col", "column", "g", {}, {"a", "b", "c", "d"})),
                 control("a", "cupertinoradio", "col", {{"value", "a"}, {"inactivecolor", "#00FF00"}}),
                 control("b", "cupertinoradio", "col",
                         {{"value", "b"}, {"activecolor", "#FF0000"}, {"fillcolor", R"("#000000")"}}),
                 control("c", "cupertinoradio", "col", {{"value", "c"}}),
                 control("d", "cupertinoradio", "col", {{"value", "d"}, {"usecheckmarkstyle", "true"}})});
    auto* a = elementOf<CupertinoRadioControl>(ui, "a");
    auto* b = elementOf<CupertinoRadioControl>(ui, "b");
    auto* c = elementOf<CupertinoRadioControl>(ui, "c");
    auto* d = elementOf<CupertinoRadioControl>(ui, "d");
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(a->circleRect().size(), QSizeF(14, 14));
    EXPECT_EQ(a->circleLook()->color, 0xFF00FF00u);
    EXPECT_EQ(c->circleLook()->color, ios.white);
    EXPECT_EQ(c->circleLook()->border->top.color, ios.systemGrey4);
    EXPECT_TRUE(c->dotRect().isEmpty());
    EXPECT_EQ(b->circleLook()->color, 0xFFFF0000u);
    ASSERT_TRUE(ui.waitUntil([&] { return b->dotRect().width() == 6; }));
    EXPECT_EQ(b->dotRect().center(), b->circleRect().center());
    EXPECT_EQ(b->checkColor(), std::nullopt);

    // Selecting the check-style radio shows its check in the accent colour and clears b.
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, faceCenter(d->toggleBox()));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("g", "change", "d"));
    EXPECT_TRUE(d->selected());
    EXPECT_FALSE(b->selected());
    EXPECT_EQ(d->checkColor(), *theme.colorScheme.primary);
    EXPECT_TRUE(d->dotRect().isEmpty());
}

// Its group logic is the material radio's: a group of both kinds selects as one, the arrow keys
// move the selection, an adaptive radio on iOS is this one, and one without a group shows the
// iOS-style error.
TEST(CupertinoRadio, SharesTheGroupWithMaterialRadiosAndNeedsOne)
{
    UiFixture ui({400, 300});
    ui.loadView({control("col", "column", "v", {}, {"g", "lone"}),
                 control("g", "radiogroup", "col", {{"value", "m"}}, {"r"}),
                 slotted(control("r", "row", "g", {}, {"m", "i", "ad"})),
                 control("m", "radio", "r", {{"value", "m"}}),
                 control("i", "cupertinoradio", "r", {{"value", "i"}}),
                 control("ad", "radio", "r", {{"value", "ad"}, {"adaptive", "true"}}),
                 control("lone", "cupertinoradio", "col", {{"value", "x"}})});
    auto* i = elementOf<CupertinoRadioControl>(ui, "i");
    ASSERT_TRUE(i);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, faceCenter(i->toggleBox()));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("g", "change", "i"));
    EXPECT_TRUE(i->selected());
    EXPECT_FALSE(elementOf<RadioControl>(ui, "m")->selected());
    i->toggleBox()->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(ui.window.get(), Qt::Key_Right);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("g", "change", "ad"));

    EXPECT_EQ(ui.shownError("lone").first, "CupertinoRadio control must be enclosed with RadioGroup.");

    EXPECT_FALSE(elementOf<CupertinoRadioControl>(ui, "ad"));
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"platform", "ios"}}}));
    EXPECT_TRUE(elementOf<CupertinoRadioControl>(ui, "ad"));
    EXPECT_FALSE(elementOf<CupertinoRadioControl>(ui, "m"));
}

// A 4-pixel track in the accent colour up to a 28-pixel white thumb, the system fill beyond;
// "activeColor" and "thumbColor"; no value label; a click moves the value, which reaches the
// store at once and Python with "change", as from the material slider; the adaptive slider is
// this one on iOS. A tap on either's track moves the value there.
TEST(CupertinoSlider, LookValueAndEvents)
{
    const Theme& theme = *defaultTheme(Brightness::light);
    const look::CupertinoPalette& ios = look::cupertinoPalette(Brightness::light);
    UiFixture ui({400, 200});
    ui.loadView({control("col", "column", "v", {}, {"s", "own", "ad"}),
                 control("s", "cupertinoslider", "col",
                         {{"value", "5"}, {"min", "0"}, {"max", "10"}, {"label", "{value}"}}),
                 control("own", "cupertinoslider", "col",
                         {{"value", "20"}, {"activecolor", "#FF0000"}, {"thumbcolor", "#00FF00"}}),
                 control("ad", "slider", "col", {{"adaptive", "true"}})});
    auto* s = elementOf<CupertinoSliderControl>(ui, "s");
    auto* own = elementOf<CupertinoSliderControl>(ui, "own");
    ASSERT_TRUE(s && own);
    SliderBox* box = s->sliderBox();
    EXPECT_EQ(box->trackRect().height(), 4);
    EXPECT_EQ(box->look().thumbSize, 28);
    EXPECT_EQ(box->look().activeTrack, theme.cupertino.primaryColor);
    EXPECT_EQ(box->look().inactiveTrack, ios.systemFill);
    EXPECT_EQ(box->look().thumb, ios.white);
    EXPECT_EQ(own->sliderBox()->look().activeTrack, 0xFFFF0000u);
    EXPECT_EQ(own->sliderBox()->look().thumb, 0xFF00FF00u);
    // The value is clamped into the range.
    EXPECT_DOUBLE_EQ(own->value(), 1.0);

    const QRectF track = box->trackRect();
    const QPoint at = box->mapToScene(QPointF(track.left() + track.width() * 0.8,
                                              track.center().y())).toPoint();
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, at);
    ui.settle();
    EXPECT_FALSE(box->shownLabel(0));
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(ui.waitUntil([&] { return ui.hasEvent("s", "change", std::nullopt); }));
    EXPECT_NEAR(s->value(), 8, 0.2);
    EXPECT_TRUE(std::any_of(ui.backend.events.begin(), ui.backend.events.end(),
                            [](const RecordedEvent& e) {
                                return e.target == "s" && e.name == "change_start" &&
                                       e.data && e.data->rfind("5", 0) == 0;
                            }));

    // A tap on the material twin's track moves it the same way.
    SliderControl* material = elementOf<SliderControl>(ui, "ad");
    ASSERT_TRUE(material);
    EXPECT_FALSE(elementOf<CupertinoSliderControl>(ui, "ad"));
    const QRectF adTrack = material->sliderBox()->trackRect();
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {},
                      material->sliderBox()
                          ->mapToScene(QPointF(adTrack.left() + adTrack.width() * 0.25,
                                               adTrack.center().y()))
                          .toPoint());
    ASSERT_TRUE(ui.waitUntil([&] { return ui.hasEvent("ad", "change", std::nullopt); }));
    EXPECT_NEAR(material->value(), 0.25, 0.05);
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"platform", "ios"}}}));
    EXPECT_TRUE(elementOf<CupertinoSliderControl>(ui, "ad"));
}

TEST(CupertinoToggles, Screenshots)
{
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        const bool dark = brightness == Brightness::dark;
        UiFixture ui({460, 300});
        ui.window->setColor(dark ? Qt::black : Qt::white);
        ui.loadView({control("col", "column", "v", {}, {"r", "r2", "g", "sl", "sl2"}),
                     control("sl", "cupertinoslider", "col", {{"value", "0.4"}, {"width", "300"}}),
                     control("sl2", "cupertinoslider", "col",
                             {{"value", "0.7"}, {"width", "300"}, {"disabled", "true"}}),
                     control("g", "radiogroup", "col", {{"value", "b"}}, {"r3"}),
                     slotted(control("r3", "row", "g", {}, {"ra", "rb", "rc", "rd"})),
                     control("ra", "cupertinoradio", "r3", {{"value", "a"}}),
                     control("rb", "cupertinoradio", "r3", {{"value", "b"}}),
                     control("rc", "cupertinoradio", "r3", {{"value", "c"}, {"disabled", "true"}}),
                     control("rd", "cupertinoradio", "r3",
                             {{"value", "b"}, {"usecheckmarkstyle", "true"}, {"label", "Check"}}),
                     control("r", "row", "col", {}, {"s1", "s2", "s3", "s4"}),
                     control("r2", "row", "col", {}, {"c1", "c2", "c3", "c4", "c5"}),
                     control("c1", "cupertinocheckbox", "r2"),
                     control("c2", "cupertinocheckbox", "r2", {{"value", "true"}}),
                     control("c3", "cupertinocheckbox", "r2", {{"tristate", "true"}}),
                     control("c4", "cupertinocheckbox", "r2", {{"value", "true"},
                                                              {"disabled", "true"}}),
                     control("c5", "cupertinocheckbox", "r2", {{"label", "Remember me"}}),
                     control("s1", "cupertinoswitch", "r"),
                     control("s2", "cupertinoswitch", "r", {{"value", "true"}}),
                     control("s3", "cupertinoswitch", "r", {{"value", "true"}, {"disabled", "true"}}),
                     control("s4", "cupertinoswitch", "r", {{"label", "Label"}, {"value", "true"},
                                                           {"activecolor", "systemBlue"}})},
                    {{"thememode", dark ? "dark" : "light"}});
        ui.waitForPageTheme();
        saveScreenshot(ui.window->grabWindow(),
                       dark ? "cupertino_toggles_dark" : "cupertino_toggles_light");
        EXPECT_TRUE(elementOf<CupertinoSwitchControl>(ui, "s4"));
    }
}

} // namespace
} // namespace zarn
