// A tooltip showing while the application registers again with a fresh tree (the app was
// restarted or switched): its control gone, replaced by another type, left without a tooltip,
// or kept; the window goes on working and shows no tooltip of the old tree.
#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtTest/QTest>

#include "ui/wrappers/tooltip_box.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::control;
using testing::UiFixture;

ordered_json box(const std::string& id, ordered_json attrs)
{
    ordered_json out = control(id, "container", "v",
                               {{"width", "100"}, {"height", "50"}, {"bgcolor", "#e0e0e0"}});
    if (attrs.is_object())
        out.update(attrs);
    return out;
}

struct Case {
    const char* name;
    std::vector<ordered_json> before; // "x" shows a tooltip
    std::vector<ordered_json> after;
    bool stillShows; // the same tooltip of the same control
};

TEST(TooltipRestart, AFreshTreeWhileATooltipShows)
{
    const ordered_json tip = {{"tooltip", R"({"message": "Tip", "wait_duration": 0})"}};
    const std::vector<ordered_json> tipped = {box("x", tip)};
    const std::vector<Case> cases = {
        {"control gone", tipped, {box("y", {})}, false},
        {"control replaced", tipped, {control("x", "text", "v", {{"value", "now text"}})}, false},
        {"replaced by a tipped text", tipped,
         {control("x", "text", "v", {{"value", "text"}, {"tooltip", "Other"}})}, false},
        {"tooltip gone", tipped, {box("x", {})}, false},
        {"kept", tipped, tipped, true},
        {"menu button gone", {control("x", "popupmenubutton", "v", {}, {"a"}),
                              control("a", "popupmenuitem", "x", {{"text", "A"}})},
         {box("y", {})}, false},
        {"empty page", tipped, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui({400, 300});
        ui.loadView(c.before);
        QTest::mouseMove(ui.window.get(), QPoint(395, 295));
        QTest::mouseMove(ui.window.get(), ui.centerOf("x"));
        auto* tooltip = dynamic_cast<TooltipBox*>(ui.box("x"));
        ASSERT_TRUE(tooltip);
        ASSERT_TRUE(ui.waitUntil([&] { return tooltip->isShowing(); }));
        const QPointer<QQuickItem> popup = tooltip->shownPopup();

        ui.loadView(c.after);
        ui.loadView(c.after);
        EXPECT_EQ(popup && popup->isVisible(), c.stillShows);
        // The pointer moves on and the old tooltip's timers run out.
        QTest::mouseMove(ui.window.get(), QPoint(395, 295));
        QTest::qWait(250);
        ui.settle();
        EXPECT_FALSE(popup && popup->isVisible());
        if (ui.host("x")) {
            QTest::mouseMove(ui.window.get(), ui.centerOf("x"));
            QTest::qWait(50);
            ui.settle();
        }
    }
}

} // namespace
} // namespace zarn
