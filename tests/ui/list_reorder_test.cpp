// Reorderable list views: drags by the handle and after a long press with their three events and
// the corrected index, the local order kept until the store answers, keyboard moves, the header
// and footer, and the list scrolling by itself while a drag rests near its edge.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/controls/layout/scrollable_control.h"
#include "ui/controls/lists/reorderable_list_view_control.h"
#include "ui/controls/text/icon_box.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::control;
using testing::RecordedEvent;
using testing::slotted;
using testing::UiFixture;

// A list "rl" of `count` containers "i<n>", 50 high, with `attrs`; a header and footer when asked.
std::vector<ordered_json> reorderable(int count, ordered_json attrs, bool ends = false)
{
    // The records are gathered here in display order, header, then items, then footer, while
    // `children` collects the same ids in step, so the list's child order matches the order of its
    // records.
    std::vector<ordered_json> out;
    std::vector<std::string> children;
    if (ends) {
        children.push_back("head");
        out.push_back(slotted(control("head", "container", "rl", {{"height", "30"}}), "header"));
    }
    for (int i = 0; i < count; ++i) {
        const std::string id = "i" + std::to_string(i);
        children.push_back(id);
        out.push_back(control(id, "container", "rl",
                              {{"height", "50"}, {"bgcolor", i % 2 ? "#90caf9" : "#1e88e5"}}));
    }
    if (ends) {
        children.push_back("foot");
        out.push_back(slotted(control("foot", "container", "rl", {{"height", "20"}}), "footer"));
    }
    attrs["expand"] = "1";
    // The list's own record can be made only now, when its child ids are complete, yet it goes in
    // front of them. Callers count on that place: the store test drops the first record to keep
    // just the items.
    out.insert(out.begin(), control("rl", "reorderablelistview", "v", attrs, children));
    return out;
}

// Gives null when the control "rl" was built as some other element type, which is why the first
// test asserts on it before use.
ReorderableListViewControl* listOf(UiFixture& ui)
{
    return dynamic_cast<ReorderableListViewControl*>(ui.host("rl")->element());
}

// The handle's middle is mapped to scene coordinates because the mouse helpers of QTest take
// window positions. The id must belong to an item, as the header has no item box to ask for a
// handle.
QPoint handleCenter(ReorderableListViewControl* list, const std::string& id)
{
    IconBox* handle = list->itemBox(id)->handle();
    return handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
}

// Presses at `from` (holding it first for a long press), moves in steps to `to`, releases.
void drag(UiFixture& ui, QPoint from, QPoint to, bool longPress = false)
{
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, from);
    // The hold comes before the first move, so the pointer rests at one point for the whole 800
    // ms.
    if (longPress)
        QTest::qWait(800);
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on `to`. QPoint rounds when
        // divided: for a distance of 105, 105 * 10 / 10 gives 105, whereas 105 / 10 would round to
        // 11 and end at 110.
        QTest::mouseMove(ui.window.get(), from + (to - from) * i / steps);
        // The short wait runs the event loop between moves, so the control sees a path of moves
        // and not one jump.
        QTest::qWait(5);
    }
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, to);
    ui.settle();
}

// Reads the order from where the items are on screen, not from the control's own list: pairs of
// top edge and id are sorted, so the smallest top comes first. Items without a box are left out of
// the result.
std::vector<std::string> shownOrder(UiFixture& ui, int count)
{
    std::vector<std::pair<qreal, std::string>> tops;
    for (int i = 0; i < count; ++i) {
        const std::string id = "i" + std::to_string(i);
        if (ui.box(id))
            tops.push_back({ui.rectOf(id).top(), id});
    }
    std::sort(tops.begin(), tops.end());
    std::vector<std::string> out;
    for (const auto& [top, id] : tops)
        out.push_back(id);
    return out;
}

// Two indices are reported for a drop. `reorder_end` gives the gap the item falls into, counted
// with the item still in its old place; `reorder` gives its index once it is taken out. Moving i0
// below i2 means gap 3, and 3 - 1 = 2; moving up needs no correction. When the corrected index
// equals the old one, as for gap 2 with i1, no `reorder` follows.
TEST(ReorderableListView, ADropReportsTheOldAndCorrectedIndexAndKeepsTheOrder)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        std::string item;
        int toBelow; // dropped just below the middle of this item (-1: above item 0)
        bool longPress;
        std::vector<RecordedEvent> events;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"down by the handle", ordered_json::object(), "i0", 2, false,
         {{"rl", "reorder_start", R"({"old":0})"}, {"rl", "reorder_end", R"({"new":3})"},
          {"rl", "reorder", R"({"old":0,"new":2})"}},
         {"i1", "i2", "i0", "i3"}},
        {"up by the handle", ordered_json::object(), "i3", -1, false,
         {{"rl", "reorder_start", R"({"old":3})"}, {"rl", "reorder_end", R"({"new":0})"},
          {"rl", "reorder", R"({"old":3,"new":0})"}},
         {"i3", "i0", "i1", "i2"}},
        {"after a long press", ordered_json::object(), "i1", 3, true,
         {{"rl", "reorder_start", R"({"old":1})"}, {"rl", "reorder_end", R"({"new":4})"},
          {"rl", "reorder", R"({"old":1,"new":3})"}},
         {"i0", "i2", "i3", "i1"}},
        {"back to its place", ordered_json::object(), "i1", 1, false,
         {{"rl", "reorder_start", R"({"old":1})"}, {"rl", "reorder_end", R"({"new":2})"}},
         {"i0", "i1", "i2", "i3"}},
        {"disabled", {{"disabled", "true"}}, "i0", 2, false, {}, {"i0", "i1", "i2", "i3"}},
    };
    for (const Case& c : cases) {
        // Every case gets its own fixture, because recorded events and the local order would
        // otherwise carry over from the case before.
        UiFixture ui({400, 400});
        ui.loadView(reorderable(4, c.attrs));
        ReorderableListViewControl* list = listOf(ui);
        ASSERT_NE(list, nullptr) << c.what;
        // A long press starts on the body of the item, 100 pixels left of its centre, so it is the
        // hold that has to begin the drag there. The x found here is kept for the whole drag.
        const QPoint from = c.longPress ? ui.centerOf(c.item) - QPoint(100, 0) : handleCenter(list, c.item);
        // Five pixels past an item's middle selects the gap after it. For -1 the target is 5
        // pixels under the top of i0, still 20 above the middle of that 50 high item, so the gap
        // before it is chosen. The target is measured before the drag, while the rows are at rest.
        const int y = c.toBelow < 0 ? ui.rectOf("i0").top() + 5 : ui.rectOf("i" + std::to_string(c.toBelow)).center().y() + 5;
        drag(ui, from, {from.x(), y}, c.longPress);
        // Comparing the whole list checks order and number too, so a disabled list must have
        // recorded nothing and a drop in place must have no third event.
        EXPECT_EQ(ui.backend.events, c.events) << c.what;
        EXPECT_EQ(shownOrder(ui, 4), c.order) << c.what;
        EXPECT_FALSE(list->isDragging()) << c.what;
        EXPECT_EQ(list->dropLine(), nullptr) << c.what;
    }
}

TEST(ReorderableListView, TheStoreReplacesTheLocalOrder)
{
    UiFixture ui({400, 400});
    ui.loadView(reorderable(4, ordered_json::object()));
    ReorderableListViewControl* list = listOf(ui);
    drag(ui, handleCenter(list, "i0"), {handleCenter(list, "i0").x(), int(ui.rectOf("i2").center().y()) + 5});
    // An assertion, since the steps below prove nothing unless the local order already differs
    // from the store's.
    ASSERT_EQ(shownOrder(ui, 4), (std::vector<std::string>{"i1", "i2", "i0", "i3"}));
    // Another attribute of the list keeps the local order; new children from the store replace it.
    ui.updateProps(ordered_json::array({{{"i", "rl"}, {"padding", "0"}}}));
    EXPECT_EQ(shownOrder(ui, 4), (std::vector<std::string>{"i1", "i2", "i0", "i3"}));
    std::vector<ordered_json> items = reorderable(4, ordered_json::object());
    // Drops the record of the list itself, leaving i0 to i3, which are then reversed and sent as
    // the new children of "rl".
    items.erase(items.begin());
    std::reverse(items.begin(), items.end());
    ui.send(ordered_json{{"action", "replacePageControls"},
                         {"payload", {{"ids", {"rl"}}, {"controls", items}, {"remove", false}}}}
                .dump());
    // This is the plain reverse of the starting order; the earlier move of i0 leaves no trace in
    // it.
    EXPECT_EQ(shownOrder(ui, 4), (std::vector<std::string>{"i3", "i2", "i1", "i0"}));
}

TEST(ReorderableListView, CtrlArrowsMoveTheFocusedItem)
{
    UiFixture ui({400, 400});
    ui.loadView(reorderable(4, ordered_json::object()));
    ReorderableListViewControl* list = listOf(ui);
    // Key events go to the focus item of the active window, so the window is activated before the
    // handle takes focus.
    ui.window->requestActivate();
    list->itemBox("i1")->handle()->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(ui.window.get(), Qt::Key_Down, Qt::ControlModifier);
    ui.settle();
    // No new focus is set between the keys: this one moves i1 back only if focus travelled with it
    // to index 2.
    QTest::keyClick(ui.window.get(), Qt::Key_Up, Qt::ControlModifier);
    ui.settle();
    // Keys report the same three events as a drop. Down takes i1 from index 1 to gap 3, corrected
    // to 2; Up then takes it from 2 to gap 1, which needs no correction.
    const std::vector<RecordedEvent> events = {
        {"rl", "reorder_start", R"({"old":1})"}, {"rl", "reorder_end", R"({"new":3})"},
        {"rl", "reorder", R"({"old":1,"new":2})"},
        {"rl", "reorder_start", R"({"old":2})"}, {"rl", "reorder_end", R"({"new":1})"},
        {"rl", "reorder", R"({"old":2,"new":1})"}};
    EXPECT_EQ(ui.backend.events, events);
    EXPECT_EQ(shownOrder(ui, 4), (std::vector<std::string>{"i0", "i1", "i2", "i3"}));
    EXPECT_TRUE(list->itemBox("i1")->handle()->hasActiveFocus());
}

TEST(ReorderableListView, HeaderAboveAndFooterBelowTheItems)
{
    UiFixture ui({400, 400});
    ui.loadView(reorderable(3, ordered_json::object(), true));
    ReorderableListViewControl* list = listOf(ui);
    // Header and footer are children of the control but not items, so item indices start at i0
    // with or without a header.
    EXPECT_EQ(list->itemOrder(), (std::vector<std::string>{"i0", "i1", "i2"}));
    EXPECT_NEAR(ui.rectOf("i0").top(), ui.rectOf("head").bottom(), 0.5);
    EXPECT_NEAR(ui.rectOf("foot").top(), ui.rectOf("i2").bottom(), 0.5);
    EXPECT_EQ(list->itemBox("head"), nullptr);
    // Dropping below the last item puts it last among the items, above the footer.
    drag(ui, handleCenter(list, "i0"), {handleCenter(list, "i0").x(), int(ui.rectOf("i2").center().y()) + 5});
    // The indices stay 0 and 2 despite the header above; counting it would have made them 1 and 3.
    EXPECT_TRUE(ui.hasEvent("rl", "reorder", R"({"old":0,"new":2})"));
    EXPECT_NEAR(ui.rectOf("foot").top(), ui.rectOf("i0").bottom(), 0.5);
}

TEST(ReorderableListView, ADragNearTheEdgeScrollsALongListThatStaysLazy)
{
    UiFixture ui({400, 300});
    ui.loadView(reorderable(10000, {{"itemextent", "50"}}));
    ReorderableListViewControl* list = listOf(ui);
    ScrollViewBox* view = list->scrollable().scrollView();
    ASSERT_NE(view, nullptr);
    const QPoint from = handleCenter(list, "i0");
    // A resting point 4 pixels above the lower edge of the view, close enough to set off the
    // scrolling.
    const QPoint edge(from.x(), int(view->mapToScene(QPointF(0, view->height() - 4)).y()));
    // The `drag` helper would release at once; here the button has to stay down while the list
    // scrolls under a still pointer.
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, from);
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseMove(ui.window.get(), from + (edge - from) * i / 10);
        QTest::qWait(5);
    }
    ASSERT_TRUE(list->isDragging());
    ASSERT_TRUE(ui.waitUntil([&] { return view->scrollOffset() > 500; }, 10000));
    // Having scrolled more than ten items, the list still holds fewer than 60 of its 10000
    // children.
    EXPECT_LT(ui.host("rl")->childCount(), 60u);
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, edge);
    ui.settle();
    // The item lands where the pointer was, far down the list.
    int landed = -1;
    // The value stays -1 when no `reorder` event came, which fails the check below.
    for (const RecordedEvent& event : ui.backend.events)
        if (event.name == "reorder")
            landed = ordered_json::parse(*event.data)["new"];
    // An offset over 500 has already passed ten items of 50, so an index of 10 or less would mean
    // the scrolling was not counted.
    EXPECT_GT(landed, 10);
    EXPECT_EQ(list->itemOrder()[landed], "i0");
}

TEST(ReorderableListViewScreenshots, WhileDragging)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({400, 320});
        std::vector<ordered_json> controls;
        std::vector<std::string> ids;
        for (int i = 0; i < 5; ++i) {
            const std::string id = "t" + std::to_string(i);
            ids.push_back(id);
            controls.push_back(control(id, "listtile", "rl", ordered_json::object(), {id + ".t"}));
            controls.push_back(slotted(control(id + ".t", "text", id, {{"value", "Item " + std::to_string(i)}}), "title"));
        }
        controls.insert(controls.begin(), control("rl", "reorderablelistview", "v", {{"expand", "1"}}, ids));
        ui.loadView(controls, {{"thememode", mode}});
        ReorderableListViewControl* list = listOf(ui);
        const QPoint from = handleCenter(list, "t1");
        QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 8; ++i) {
            // The last of the eight moves ends 12 * 8 = 96 pixels below the handle, the same point
            // where the button is released later.
            QTest::mouseMove(ui.window.get(), from + QPoint(0, 12 * i));
            QTest::qWait(5);
        }
        // Taken with the button still down, as the release would end the drag that the picture is
        // meant to show.
        ui.screenshot(QString("reorderable_list_") + mode);
        QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, from + QPoint(0, 96));
        ui.settle();
    }
}

} // namespace
} // namespace zarn
