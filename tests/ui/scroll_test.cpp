// The scrollable wrapper: scroll modes and scrollbars, wheel and keys, "onScroll" events and the
// "scroll_to" method.
#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>
#include <QtTest/QTest>

#include <nlohmann/json.hpp>

#include "ui/controls/layout/flex_control_base.h"
#include "ui/controls/layout/scrollable_control.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;

// A column "col" of `count` boxes 50 high (no spacing) with `attrs`, filling a 300-high view.
std::vector<ordered_json> tallColumn(int count, ordered_json attrs)
{
    std::vector<ordered_json> controls;
    ordered_json column = {{"i", "col"}, {"t", "column"}, {"spacing", "0"}, {"expand", "1"}};
    for (auto& [key, value] : attrs.items())
        column[key] = value;
    ordered_json children = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        const std::string id = "item" + std::to_string(i);
        children.push_back(id);
        controls.push_back({{"i", id},
                            {"p", "col"},
                            {"t", "container"},
                            {"height", "50"},
                            {"width", "200"},
                            {"bgcolor", i % 2 ? "#90caf9" : "#1e88e5"}});
    }
    column["c"] = children;
    controls.insert(controls.begin(), column);
    return controls;
}

ScrollViewBox* scrollViewOf(UiFixture& ui, const std::string& id)
{
    auto* element = dynamic_cast<FlexControlBase*>(ui.host(id)->element());
    return element ? element->scrollable().scrollView() : nullptr;
}

std::vector<ordered_json> scrollEvents(const UiFixture& ui)
{
    std::vector<ordered_json> out;
    for (const auto& event : ui.backend.events)
        if (event.name == "onScroll" && event.data)
            out.push_back(ordered_json::parse(*event.data));
    return out;
}

TEST(Scrollable, ModesGiveTheScrollViewAndItsBar)
{
    struct Case {
        const char* mode;
        bool scrolls;
        bool alwaysVisible;
        qreal thickness;
    };
    const Case cases[] = {
        {"none", false, false, 0}, {"auto", true, false, 8},    {"always", true, true, 8},
        {"adaptive", true, true, 8}, {"hidden", true, false, 0}, {"bogus", false, false, 0},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ui.loadView(tallColumn(20, {{"scroll", c.mode}}));
        ScrollViewBox* view = scrollViewOf(ui, "col");
        ASSERT_EQ(view != nullptr, c.scrolls) << c.mode;
        if (!view)
            continue;
        EXPECT_EQ(view->barStyle().thumbAlwaysVisible, c.alwaysVisible) << c.mode;
        EXPECT_EQ(view->barStyle().thickness, c.thickness) << c.mode;
        EXPECT_EQ(view->contentExtent(), 1000) << c.mode;
        EXPECT_GT(view->maxScrollExtent(), 0) << c.mode;
    }
}

TEST(Scrollable, WheelScrollsAndReportsOnScroll)
{
    UiFixture ui;
    ui.loadView(tallColumn(20, {{"scroll", "always"}, {"onscroll", "true"}, {"onscrollinterval", "0"}}));
    ScrollViewBox* view = scrollViewOf(ui, "col");
    ASSERT_NE(view, nullptr);
    const QPoint inside = ui.centerOf("col");
    QWheelEvent wheel(inside, ui.window->mapToGlobal(inside), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(ui.window.get(), &wheel);
    ui.settle();
    const qreal step = QGuiApplication::styleHints()->wheelScrollLines() * ScrollViewBox::kWheelLinePixels;
    EXPECT_EQ(view->scrollOffset(), step);

    const std::vector<ordered_json> events = scrollEvents(ui);
    // Within one millisecond a second event of a kind is throttled: the closing "user" (idle)
    // may or may not follow.
    ASSERT_GE(events.size(), 4u);
    std::vector<std::string> kinds;
    for (size_t i = 0; i < 4; ++i)
        kinds.push_back(events[i]["t"]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"start", "user", "update", "end"}));
    const ordered_json& update = events[2];
    EXPECT_EQ(update["p"], step);
    EXPECT_EQ(update["sd"], step);
    EXPECT_EQ(update["minse"], 0.0);
    EXPECT_EQ(update["maxse"], view->maxScrollExtent());
    EXPECT_EQ(update["vd"], view->viewportExtent());
    EXPECT_EQ(events[1]["dir"], "reverse");
    if (events.size() > 4)
        EXPECT_EQ(events[4]["dir"], "idle");
    // Keys in the order the event object is built.
    std::vector<std::string> keys;
    for (auto& [key, value] : update.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"p", "minse", "maxse", "vd", "t", "sd"}));
}

TEST(Scrollable, OnScrollIsThrottledPerKind)
{
    UiFixture ui;
    ui.loadView(tallColumn(20, {{"scroll", "auto"}, {"onscroll", "true"}, {"onscrollinterval", "100000"}}));
    ScrollViewBox* view = scrollViewOf(ui, "col");
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 3; ++i)
        view->scrollTo(view->scrollOffset() + 30, 0, Curve::ease);
    int updates = 0;
    for (const ordered_json& e : scrollEvents(ui))
        updates += e["t"] == "update";
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(view->scrollOffset(), 90);
}

TEST(Scrollable, KeysScrollWhereTheScrollViewHasFocus)
{
    UiFixture ui;
    ui.loadView(tallColumn(20, {{"scroll", "always"}}));
    ScrollViewBox* view = scrollViewOf(ui, "col");
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("col"));
    ASSERT_TRUE(view->hasActiveFocus());
    QTest::keyClick(ui.window.get(), Qt::Key_Down);
    EXPECT_EQ(view->scrollOffset(), ScrollViewBox::kLineStep);
    QTest::keyClick(ui.window.get(), Qt::Key_End);
    EXPECT_EQ(view->scrollOffset(), view->maxScrollExtent());
    QTest::keyClick(ui.window.get(), Qt::Key_PageUp);
    EXPECT_NEAR(view->scrollOffset(),
                view->maxScrollExtent() - view->viewportExtent() * ScrollViewBox::kPageShare, 0.01);
}

TEST(Scrollable, ScrollToByOffsetDeltaAndKey)
{
    UiFixture ui;
    ui.loadView(tallColumn(20, {{"scroll", "auto"}}));
    ui.updateProps(ordered_json::array({{{"i", "item15"}, {"key", "target"}}}));
    ScrollViewBox* view = scrollViewOf(ui, "col");
    ASSERT_NE(view, nullptr);
    auto call = [&](const ordered_json& params) {
        ui.updateProps(ordered_json::array(
            {{{"i", "col"}, {"method", ordered_json{{"n", "scroll_to"}, {"p", params}}.dump()}}}));
        ui.waitUntil([&] { return !view->isScrollAnimating(); });
        QTest::qWait(10);
        ui.settle();
    };
    call({{"offset", 120}});
    EXPECT_EQ(view->scrollOffset(), 120);
    // The method is taken: the attribute is cleared.
    ASSERT_FALSE(ui.backend.states.empty());
    EXPECT_EQ(ui.backend.states.back().first, "col");
    EXPECT_EQ(ui.backend.states.back().second.at("method"), "");

    call({{"delta", -20}, {"duration", 200}, {"curve", "easeOut"}});
    EXPECT_TRUE(ui.waitUntil([&] { return view->scrollOffset() == 100; }));
    call({{"offset", -1}});
    EXPECT_EQ(view->scrollOffset(), view->maxScrollExtent());
    call({{"offset", 0}});
    call({{"key", "target"}});
    // item15 spans 750..800: its end meets the viewport's end.
    EXPECT_EQ(view->scrollOffset(), 800 - view->viewportExtent());
    const qreal before = view->scrollOffset();
    call({{"key", "nobody"}});
    EXPECT_EQ(view->scrollOffset(), before);
}

TEST(Scrollable, AutoScrollFollowsGrowth)
{
    UiFixture ui;
    ui.loadView(tallColumn(20, {{"scroll", "auto"}, {"autoscroll", "true"}}));
    ScrollViewBox* view = scrollViewOf(ui, "col");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(ui.waitUntil([&] { return view->scrollOffset() == view->maxScrollExtent(); }));
    ui.send(R"({"action":"addPageControls","payload":{"controls":[
        {"i":"late","p":"col","t":"container","c":[],"height":"50","width":"20"}],"trimIDs":[]}})");
    const qreal grown = view->maxScrollExtent();
    EXPECT_TRUE(ui.waitUntil([&] { return view->scrollOffset() == grown && grown > 0; }));
}

TEST(Scrollable, ScrollBarsScreenshot)
{
    for (const char* mode : {"always", "auto"}) {
        UiFixture ui({300, 240});
        ui.loadView(tallColumn(20, {{"scroll", mode}}));
        ScrollViewBox* view = scrollViewOf(ui, "col");
        ASSERT_NE(view, nullptr);
        view->scrollTo(300, 0, Curve::ease);
        const QImage image = ui.screenshot(QString("scroll_bar_") + mode);
        // The thumb is drawn over the right edge, 2 from it, in both modes right after a scroll.
        const QRectF rect = ui.rectOf("col");
        const QColor edge = image.pixelColor(int(rect.right()) - 5, int(rect.top() + 90));
        const QColor content = image.pixelColor(int(rect.left()) + 100, int(rect.top() + 90));
        EXPECT_NE(edge, content) << mode;
    }
}

} // namespace
} // namespace zarn
