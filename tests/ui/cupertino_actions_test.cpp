// The iOS-style dialog action and activity indicator in a real window: their looks, the events
// an action sends, and the indicator's ticks turning.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/controls/buttons/button_box.h"
#include "ui/controls/cupertino/cupertino_activity_indicator_control.h"
#include "ui/controls/cupertino/cupertino_dialog_action_control.h"
#include "ui/look/cupertino_look.h"
#include "ui/look/look.h"
#include "ui/paint/decorated_box_item.h"
#include "button_fixture.h"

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

// Plain, default, destructive, styled and disabled actions; a press sends "click" unless
// disabled, and a pressed action sits on the grey highlight.
TEST(CupertinoDialogAction, LooksAndClicks)
{
    const Theme& theme = *defaultTheme(Brightness::light);
    const Color red = look::cupertinoPalette(Brightness::light).systemRed;
    struct Case {
        const char* id;
        ordered_json attrs;
        Color color;
        int weight;
    };
    const std::vector<Case> cases = {
        {"plain", ordered_json::object(), theme.cupertino.primaryColor, 400},
        {"default", {{"isdefaultaction", "true"}}, theme.cupertino.primaryColor, 600},
        {"destructive", {{"isdestructiveaction", "true"}}, red, 400},
        {"styled", {{"textstyle", R"({"color": "#00FF00", "weight": "w300"})"}}, 0xFF00FF00, 300},
        {"off", {{"disabled", "true"}},
         look::withOpacity(theme.cupertino.primaryColor, look::kDisabledControlOpacity), 400},
    };
    UiFixture ui({400, 400});
    std::vector<ordered_json> records;
    ordered_json ids = ordered_json::array();
    for (const Case& c : cases) {
        ordered_json attrs = c.attrs;
        attrs["text"] = c.id;
        records.push_back(control(c.id, "cupertinodialogaction", "col", attrs));
        ids.push_back(c.id);
    }
    records.insert(records.begin(), control("col", "column", "v", {}, ids));
    ui.loadView(records);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto* action = elementOf<CupertinoDialogActionControl>(ui, c.id);
        ASSERT_TRUE(action && action->labelStyle());
        EXPECT_EQ(action->labelStyle()->color, c.color);
        EXPECT_EQ(action->labelStyle()->fontWeight.value_or(400), c.weight);
        EXPECT_GE(ui.rectOf(c.id).height(), 45);
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf(c.id));
        ui.settle();
        EXPECT_EQ(ui.hasEvent(c.id, "click", std::nullopt), std::string(c.id) != "off");
    }
    ButtonBox* plain = elementOf<CupertinoDialogActionControl>(ui, "plain")->buttonBox();
    EXPECT_EQ(plain->look().container, std::nullopt);
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("plain"));
    ui.settle();
    EXPECT_EQ(plain->look().container, 0xFFE1E1E1u);
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("plain"));
}

// "radius" sizes the indicator (twice the radius square); while animating the brightest tick
// steps round, and it stands still when "animating" is false.
TEST(CupertinoActivityIndicator, SizeColourAndTurning)
{
    UiFixture ui({300, 200});
    ui.loadView({control("r", "row", "v", {}, {"spin", "still"}),
                 control("spin", "cupertinoactivityindicator", "r"),
                 control("still", "cupertinoactivityindicator", "r",
                         {{"radius", "20"}, {"animating", "false"}, {"color", "#FF0000"}})});
    auto* spin = elementOf<CupertinoActivityIndicatorControl>(ui, "spin");
    auto* still = elementOf<CupertinoActivityIndicatorControl>(ui, "still");
    ASSERT_TRUE(spin && still);
    EXPECT_EQ(ui.rectOf("spin").size(), QSizeF(20, 20));
    EXPECT_EQ(ui.rectOf("still").size(), QSizeF(40, 40));
    CupertinoSpinnerItem* s = spin->indicatorBox()->spinner();
    EXPECT_TRUE(s->animating());
    EXPECT_FALSE(still->indicatorBox()->spinner()->animating());
    EXPECT_DOUBLE_EQ(s->tickOpacity(s->headTick()), 1.0);
    const int head = s->headTick();
    ASSERT_TRUE(ui.waitUntil([&] { return s->headTick() != head; }));
    EXPECT_DOUBLE_EQ(s->tickOpacity(s->headTick()), 1.0);
    ui.updateProps(ordered_json::array({{{"i", "spin"}, {"animating", "false"}}}));
    EXPECT_FALSE(s->animating());

    // The red one: its brightest tick is red, the others fade.
    const QImage image = ui.window->grabWindow();
    const QRectF r = ui.rectOf("still");
    const QColor top = image.pixelColor(QPointF(r.center().x(), r.top() + 4).toPoint());
    EXPECT_GT(top.red(), 200);
    EXPECT_LT(top.green(), 80);
}

// A bar background blurs what lies behind it only when its colour lets it show through, and
// paints its colour over the blur.
TEST(CupertinoLook, BarBackdropBlursBehindTranslucentColoursOnly)
{
    EXPECT_EQ(look::barBackdropBlur(0xFFF9F9F9), std::nullopt);
    EXPECT_EQ(look::barBackdropBlur(0xF0F9F9F9, false), std::nullopt);
    const std::optional<Blur> blur = look::barBackdropBlur(0xF0F9F9F9);
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur->sigmaX, look::kBarBlurSigma);

    UiFixture ui({200, 100});
    // Sharp stripes under the bar.
    auto* stripes = new QQuickItem(ui.window->contentItem());
    for (int x = 0; x < 200; x += 4) {
        auto* line = new paint::DecoratedBoxItem(stripes);
        line->setPosition({double(x), 0});
        line->setSize({2, 100});
        BoxDecoration d;
        d.color = 0xFF000000;
        line->setDecoration(d);
    }
    auto* bar = new look::CupertinoBackdrop(ui.window->contentItem());
    bar->setSize({200, 100});
    for (const auto& [color, blurred] : {std::pair{Color(0x80FFFFFF), true},
                                         std::pair{Color(0xFFFF0000), false}}) {
        bar->setBackground(color);
        EXPECT_EQ(bar->usesPixelEffects(), blurred);
        QCoreApplication::processEvents();
        const QImage image = ui.window->grabWindow();
        const QColor onLine = image.pixelColor(100, 50), between = image.pixelColor(102, 50);
        if (blurred) {
            // The stripes are smeared: next to no difference between a line and its gap.
            EXPECT_LT(std::abs(onLine.red() - between.red()), 40);
        } else {
            EXPECT_EQ(onLine, QColor(Qt::red));
            EXPECT_EQ(between, QColor(Qt::red));
        }
    }
    delete bar;
    delete stripes;
}

} // namespace
} // namespace zarn
