// List and grid views: only the items in and near the viewport are mounted, scrolling mounts and
// releases them, the end of a long list is reached exactly, one item's change rebuilds that
// item alone, and the layouts (gaps, dividers, fixed extents, grids, shrink-wrapping) hold.
#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtTest/QTest>

#include <nlohmann/json.hpp>

#include "ui/controls/layout/scrollable_control.h"
#include "ui/controls/lists/lazy_list_control.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::control;
using testing::UiFixture;

// A list (or grid) "list" of `count` containers "i<n>" filling the 400 by 300 view; item n is
// `height(n)` high.
std::vector<ordered_json> listOf(int count, ordered_json attrs, const std::string& type = "listview",
                                 const std::function<int(int)>& height = [](int) { return 50; })
{
    std::vector<ordered_json> controls;
    // No parent is set here; `load` fills in the view for records that lack one.
    ordered_json list = {{"i", "list"}, {"t", type}, {"expand", "1"}};
    // Attribute names travel in lower case.
    for (auto& [key, value] : attrs.items())
        list[QString::fromStdString(key).toLower().toStdString()] = value;
    ordered_json children = ordered_json::array();
    // An empty record holds index 0 until the child ids are known. Item n therefore sits at index
    // n + 1, which the tests use when they edit or remove records.
    controls.push_back(ordered_json());
    for (int i = 0; i < count; ++i) {
        const std::string id = "i" + std::to_string(i);
        children.push_back(id);
        controls.push_back({{"i", id},
                            {"p", "list"},
                            {"t", "container"},
                            {"height", std::to_string(height(i))},
                            {"bgcolor", i % 2 ? "#90caf9" : "#1e88e5"}});
    }
    list["c"] = children;
    controls[0] = list;
    return controls;
}

// Registers a page with the view "v" holding `controls` (whose "p" defaults to "v"). The message
// text is put together directly: a JSON object of 100,000 members built key by key would take
// the time of a quadratic search.
void load(UiFixture& ui, std::vector<ordered_json> controls)
{
    std::string tree;
    ordered_json viewChildren = ordered_json::array();
    // The records are changed in place, which touches just this function's own copy of the vector.
    for (ordered_json& control : controls) {
        if (!control.contains("p"))
            control["p"] = "v";
        // An empty child array is added so that leaf records, too, arrive with a "c" member.
        if (!control.contains("c"))
            control["c"] = ordered_json::array();
        // Only direct children of the view are named in its child list; items whose parent is the
        // list are reached through the list's own "c".
        if (control["p"] == "v")
            viewChildren.push_back(control["i"]);
        // The id is dumped as JSON so that it comes out quoted and escaped. The comma after each
        // record is always valid, because the page and the view are appended behind the last one.
        tree += ordered_json(control["i"]).dump() + ":" + control.dump() + ",";
    }
    tree += R"("page":{"i":"page","p":"","t":"page","c":["v"]},)";
    tree += R"("v":{"i":"v","p":"page","t":"view","c":)" + viewChildren.dump() + "}";
    // The first two closing braces end the controls and the session, the last two the payload and
    // the message.
    ui.send(R"({"action":"registerWebClient","payload":{"session":{"id":"s1","controls":{)" +
            tree + R"(}},"appInactive":false}})");
    ui.settle();
}

// Gives null when the control is not built on the lazy list. Lists and grids both pass through
// here, as the grid test uses the same helpers.
LazyListControl* listOfUi(UiFixture& ui, const std::string& id = "list")
{
    return dynamic_cast<LazyListControl*>(ui.host(id)->element());
}

// Looked up afresh at each call, so a test holds no pointer to the view while updates and
// scrolling go on.
ScrollViewBox* viewOf(UiFixture& ui, const std::string& id = "list")
{
    return listOfUi(ui, id)->scrollable().scrollView();
}

// Mounted item hosts of the list.
std::size_t liveItems(UiFixture& ui) { return ui.host("list")->childCount(); }

// The call travels as a property: the value of "method" is itself a JSON text, with the name under
// "n" and the arguments under "p", hence the inner dump.
void sendMethod(UiFixture& ui, const ordered_json& params)
{
    ui.updateProps(ordered_json::array(
        {{{"i", "list"}, {"method", ordered_json{{"n", "scroll_to"}, {"p", params}}.dump()}}}));
    // The result of the wait is not checked; a scroll that never came to rest shows up in the
    // position checks of the caller.
    ui.waitUntil([&] { return !viewOf(ui)->isScrollAnimating(); });
    // Several short rounds follow, because mounting items at the new place can change the extent
    // and call for further layout before positions are final.
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(1);
        ui.settle();
    }
}

// At the top of the list there is cache on one side only, so about 600 pixels are mounted: 600 /
// 50 = 12 items, or 11 to 12 with gaps of 4. The bounds are the 6 that fill the viewport and 14
// for some slack.
TEST(ListView, MountsOnlyWhatIsInAndNearTheViewport)
{
    // A viewport of 300 and a cache of one viewport on each side: about 900 pixels of items.
    struct Case {
        const char* what;
        ordered_json attrs;
    };
    const Case cases[] = {
        {"measured", ordered_json::object()},
        {"fixed extent", {{"itemExtent", "50"}}},
        {"prototype", {{"firstItemPrototype", "true"}}},
        {"separated", {{"spacing", "4"}}},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        load(ui, listOf(100000, c.attrs));
        EXPECT_GE(liveItems(ui), 6u) << c.what;
        EXPECT_LE(liveItems(ui), 14u) << c.what;
        EXPECT_NE(ui.host("i0"), nullptr) << c.what;
        // Item 500 starts 25000 pixels down, far beyond the cache.
        EXPECT_EQ(ui.host("i500"), nullptr) << c.what;
        // The content is as long as all the items.
        const qreal step = 50 + (c.attrs.contains("spacing") ? 4 : 0);
        // There is no gap after the last item, so one is taken off: with a spacing of 4 the extent
        // is 100000 * 54 - 4 = 5399996.
        EXPECT_NEAR(viewOf(ui)->contentExtent(), 100000 * step - (step - 50), 0.5) << c.what;
    }
}

TEST(ListView, ScrollingMountsAndReleasesItems)
{
    UiFixture ui;
    load(ui, listOf(100000, ordered_json::object()));
    sendMethod(ui, {{"offset", 250000}});
    // Items are 50 high, so an offset of 250000 puts item 250000 / 50 = 5000 at the top edge.
    EXPECT_EQ(viewOf(ui)->scrollOffset(), 250000);
    EXPECT_EQ(ui.host("i0"), nullptr);
    ASSERT_NE(ui.host("i5000"), nullptr);
    EXPECT_NEAR(ui.rectOf("i5000").top(), ui.rectOf("list").top(), 0.5);
    // In the middle of the list the cache reaches both ways, about 900 / 50 = 18 items, which is
    // why this limit is higher than the one at the top.
    EXPECT_LE(liveItems(ui), 20u);
    // Back to the start: the first items return.
    sendMethod(ui, {{"offset", 0}});
    EXPECT_NE(ui.host("i0"), nullptr);
    // Releasing works in both directions: the items mounted far down are gone again after the jump
    // back.
    EXPECT_EQ(ui.host("i5000"), nullptr);
}

TEST(ListView, ReachesTheExactEndOfALongList)
{
    // Items of two heights, so the extent of those never laid out is an estimate until the end
    // is reached.
    const auto uneven = [](int i) { return i % 3 == 0 ? 90 : 40; };
    // Each case holds one way of getting to the end; the checks after it are the same for all of
    // them.
    struct Case {
        const char* how;
        std::function<void(UiFixture&)> scroll;
    };
    // The ways differ in how they meet the estimated extent: a method call and a key jump to the
    // end, the scroll bar maps pointer travel to the whole length, and the wheel arrives in small
    // steps.
    const Case cases[] = {
        {"scroll_to offset -1", [](UiFixture& ui) { sendMethod(ui, {{"offset", -1}}); }},
        {"End key",
         [](UiFixture& ui) {
             // The key is sent to the window, so the view must have the focus to receive it.
             viewOf(ui)->forceActiveFocus();
             QTest::keyClick(ui.window.get(), Qt::Key_End);
             ui.settle();
         }},
        {"scroll bar dragged to the end",
         [](UiFixture& ui) {
             const QRectF rect = ui.rectOf("list");
             // The list is still at its start, so the thumb begins at the top of the bar; this
             // point is 3 pixels in from the right edge and 2 below the top.
             const QPoint thumb(int(rect.right()) - 3, int(rect.top()) + 2);
             QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, thumb);
             for (int y = thumb.y(); y < int(rect.bottom()); y += 20)
                 QTest::mouseMove(ui.window.get(), QPoint(thumb.x(), y));
             // The loop advances by 20 and can stop short of the edge, so one more move takes the
             // pointer to the last pixel row inside the list.
             QTest::mouseMove(ui.window.get(), QPoint(thumb.x(), int(rect.bottom()) - 1));
             QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {},
                                 QPoint(thumb.x(), int(rect.bottom()) - 1));
             ui.settle();
         }},
        {"mouse wheel, many steps",
         [](UiFixture& ui) {
             // Negative offsets count back from the end, so this starts the wheel near it. From
             // the top, 40 notches would get nowhere near the end of a list more than five million
             // pixels long.
             sendMethod(ui, {{"offset", -1000}});
             const QPoint inside = ui.centerOf("list");
             for (int i = 0; i < 40; ++i) {
                 // An angle of 120 is one notch of an ordinary wheel, and the negative sign
                 // scrolls down. The pixel delta is left empty, as for a mouse without fine
                 // scrolling.
                 QWheelEvent wheel(inside, ui.window->mapToGlobal(inside), QPoint(),
                                   QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                                   Qt::NoScrollPhase, false);
                 QCoreApplication::sendEvent(ui.window.get(), &wheel);
                 ui.settle();
             }
         }},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        // The scroll bar is kept visible for the sake of the case that drags it.
        load(ui, listOf(100000, {{"scroll", "always"}}, "listview", uneven));
        c.scroll(ui);
        // Further rounds let the extent catch up: once the last items are measured, true heights
        // replace part of the estimate and the end itself can move.
        ui.settle();
        ui.settle();
        ASSERT_NE(ui.host("i99999"), nullptr) << c.how;
        EXPECT_NEAR(ui.rectOf("i99999").bottom(), ui.rectOf("list").bottom(), 0.5) << c.how;
        // Compared without tolerance: the offset has to be the very maximum and not merely close
        // to it.
        EXPECT_EQ(viewOf(ui)->scrollOffset(), viewOf(ui)->maxScrollExtent()) << c.how;
        // Two heights, 90 and 40, average about 57 pixels per item, so far fewer than 30 should be
        // needed to fill the viewport and its cache.
        EXPECT_LE(liveItems(ui), 30u) << c.how;
    }
}

TEST(ListView, AnItemChangeRebuildsThatItemAlone)
{
    UiFixture ui;
    load(ui, listOf(100000, ordered_json::object()));
    // The counts are taken after loading, as building the page raises them too, and compared as
    // differences.
    const int listBuilds = ui.host("list")->buildCount();
    const int siblingBuilds = ui.host("i2")->buildCount();
    const int itemBuilds = ui.host("i3")->buildCount();
    ui.updateProps(ordered_json::array({{{"i", "i3"}, {"height", "80"}}}));
    EXPECT_EQ(ui.host("i3")->buildCount(), itemBuilds + 1);
    EXPECT_EQ(ui.host("i2")->buildCount(), siblingBuilds);
    // The list is not rebuilt, although its items move: the new height reaches the following ones
    // through layout alone.
    EXPECT_EQ(ui.host("list")->buildCount(), listBuilds);
    // The taller item pushes the ones after it down.
    EXPECT_NEAR(ui.rectOf("i4").top() - ui.rectOf("i3").top(), 80, 0.5);
}

TEST(ListView, AppendedItemsShowAtTheEnd)
{
    UiFixture ui;
    load(ui, listOf(100000, ordered_json::object()));
    ui.send(R"({"action":"addPageControls","payload":{"controls":[
        {"i":"late","p":"list","t":"container","c":[],"height":"50"}],"trimIDs":[]}})");
    // The new item lies five million pixels below the viewport, so it must not be mounted yet,
    // while the extent already counts it: 100001 * 50 = 5000050.
    EXPECT_EQ(ui.host("late"), nullptr);
    EXPECT_NEAR(viewOf(ui)->contentExtent(), 100001 * 50, 0.5);
    sendMethod(ui, {{"offset", -1}});
    ASSERT_NE(ui.host("late"), nullptr);
    EXPECT_NEAR(ui.rectOf("late").bottom(), ui.rectOf("list").bottom(), 0.5);
}

TEST(ListView, ChangesAfterAnAppendReachTheList)
{
    UiFixture ui;
    load(ui, listOf(1000, ordered_json::object()));
    // Nothing is checked right after this append; it is there so that the changes below act on a
    // list that has already grown once.
    ui.send(R"({"action":"addPageControls","payload":{"controls":[
        {"i":"late","p":"list","t":"container","c":[],"height":"50"}],"trimIDs":[]}})");
    // A hidden item leaves the list; the next one takes its place.
    ui.updateProps(ordered_json::array({{{"i", "i1"}, {"visible", "false"}}}));
    // A hidden item loses its host altogether and leaves no gap, so i2 touches i0.
    EXPECT_EQ(ui.host("i1"), nullptr);
    EXPECT_NEAR(ui.rectOf("i2").top(), ui.rectOf("i0").bottom(), 0.5);
    // An item sent again under another parent keeps its place here, and the list still follows
    // it: hidden, it goes; shown, it comes back.
    ui.send(R"({"action":"addPageControls","payload":{"controls":[
        {"i":"i3","p":"elsewhere","t":"container","c":[],"height":"50"}],"trimIDs":[]}})");
    // The new record names a parent that is not this list, but the list's own children still
    // contain i3, and it is the children that decide.
    ASSERT_NE(ui.host("i3"), nullptr);
    ui.updateProps(ordered_json::array({{{"i", "i3"}, {"visible", "false"}}}));
    EXPECT_EQ(ui.host("i3"), nullptr);
    ui.updateProps(ordered_json::array({{{"i", "i3"}, {"visible", "true"}}}));
    EXPECT_NE(ui.host("i3"), nullptr);
    // The 1000 items gained one by the append and lost i1, while i3 was hidden and shown again, so
    // 1000 remain.
    EXPECT_NEAR(viewOf(ui)->contentExtent(), 1000 * 50, 0.5);
}

TEST(ListView, GapsDividersAndPadding)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        qreal gap;
        bool dividers;
        qreal firstTop;
    };
    // Divider thickness does not add to the gap: a spacing of 10 with a line of 1 still measures
    // 10. When the controls are not built on demand, both spacing and divider are ignored and the
    // items touch.
    const Case cases[] = {
        {"spacing", {{"spacing", "10"}}, 10, false, 0},
        {"dividers", {{"spacing", "10"}, {"dividerThickness", "1"}}, 10, true, 0},
        {"all at once: no gaps",
         {{"spacing", "10"}, {"dividerThickness", "1"}, {"buildControlsOnDemand", "false"}},
         0,
         false,
         0},
        {"padding", {{"padding", "12"}}, 0, false, 12},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        load(ui, listOf(20, c.attrs));
        const QRectF list = ui.rectOf("list");
        EXPECT_NEAR(ui.rectOf("i0").top() - list.top(), c.firstTop, 0.5) << c.what;
        EXPECT_NEAR(ui.rectOf("i1").top() - ui.rectOf("i0").bottom(), c.gap, 0.5) << c.what;
        // The picture is needed just for the case that expects dividers.
        if (!c.dividers)
            continue;
        // A one-pixel line in the middle of the gap, across the list.
        const QImage image = ui.screenshot("list_dividers");
        // The middle of the 10 pixel gap is 5 below the item. The pixel compared with it, 3
        // higher, is still in the gap and 2 pixels clear of the item, so a difference means the
        // line and not the item's colour.
        const int y = int(ui.rectOf("i0").bottom() + 5);
        EXPECT_NE(image.pixelColor(int(list.center().x()), y),
                  image.pixelColor(int(list.center().x()), y - 3)) << c.what;
    }
}

TEST(ListView, ShrinkWrapsWithoutAHeightLimit)
{
    UiFixture ui;
    std::vector<ordered_json> controls = listOf(4, ordered_json::object());
    // Without "expand" and inside a scrolling column, the list gets no height limit and has to
    // size itself to its content.
    controls[0].erase("expand");
    controls[0]["p"] = "col";
    // The column carries no parent, so `load` places it in the view. The list, now naming "col" as
    // its parent, is left out of the view's children.
    controls.insert(controls.begin(), ordered_json{{"i", "col"}, {"t", "column"},
                                                   {"c", ordered_json::array({"list"})},
                                                   {"scroll", "auto"}});
    load(ui, controls);
    // Four items of 50 make 200, and with no viewport to cut them off the last one is mounted as
    // well.
    EXPECT_NEAR(ui.rectOf("list").height(), 200, 0.5);
    EXPECT_NE(ui.host("i3"), nullptr);
}

TEST(ListView, HorizontalAndReversed)
{
    UiFixture ui;
    std::vector<ordered_json> controls = listOf(100, {{"horizontal", "true"}});
    // Starts at 1 to skip the list's own record. Items get a width in place of their height, so
    // along the scroll axis they measure 50 and across it they are free to fill the list.
    for (std::size_t i = 1; i < controls.size(); ++i) {
        controls[i].erase("height");
        controls[i]["width"] = "50";
    }
    load(ui, controls);
    EXPECT_NEAR(ui.rectOf("i1").left() - ui.rectOf("i0").left(), 50, 0.5);
    EXPECT_NEAR(ui.rectOf("i0").height(), ui.rectOf("list").height(), 0.5);

    // Reversed: the first item at the bottom, the list scrolled to show it.
    UiFixture reversed;
    load(reversed, listOf(1000, {{"reverse", "true"}}));
    ASSERT_NE(reversed.host("i0"), nullptr);
    EXPECT_NEAR(reversed.rectOf("i0").bottom(), reversed.rectOf("list").bottom(), 0.5);
    // Later items stack upwards: the bottom of i1 meets the top of i0.
    EXPECT_NEAR(reversed.rectOf("i1").bottom(), reversed.rectOf("i0").top(), 0.5);
}

TEST(ListView, BadExtentsAndMissingRecordsShowTheRest)
{
    struct Case {
        const char* what;
        ordered_json attrs;
    };
    const Case cases[] = {
        {"zero extent", {{"itemExtent", "0"}}},
        {"negative extent", {{"itemExtent", "-20"}}},
        {"text extent", {{"itemExtent", "tall"}}},
        {"negative cache", {{"cacheExtent", "-5"}}},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        load(ui, listOf(50, c.attrs));
        // Extents that make no sense are passed over and the items keep their own height of 50; a
        // negative cache does not disturb the layout either.
        EXPECT_NEAR(ui.rectOf("i1").top() - ui.rectOf("i0").top(), 50, 0.5) << c.what;
    }
    // Item records missing from the store: the list shows those it has.
    UiFixture ui;
    std::vector<ordered_json> controls = listOf(10, ordered_json::object());
    controls[0]["c"].push_back("ghost");
    // Only the record goes; the id i2 stays among the list's children. The list thus has two ids
    // without a record, one in the middle and "ghost" at the end.
    controls.erase(controls.begin() + 3); // i2
    load(ui, controls);
    EXPECT_NE(ui.host("i3"), nullptr);
    // The id without a record takes no room, so i3 follows i1 directly.
    EXPECT_NEAR(ui.rectOf("i3").top() - ui.rectOf("i1").bottom(), 0, 0.5);
    // A method that does not decode is taken and ignored.
    sendMethod(ui, {{"offset", "far"}});
    // The offset was a text and not a number, so the list stays where it was, at the start.
    EXPECT_EQ(viewOf(ui)->scrollOffset(), 0);
}

// "runSpacing" is the gap across and "spacing" the one between lines. Three across with gaps of 10
// give (380 - 20) / 3 = 120. A maximum of 150 needs three tiles, since two would be 190 wide. Two
// across at a ratio of 2 are 190 wide and 95 high.
TEST(GridView, CountsAndExtentsAcrossTheAxis)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        int perLine;
        qreal tile;
    };
    // The list is 380 wide (inside the view's padding).
    const Case cases[] = {
        {"three across", {{"runsCount", "3"}, {"spacing", "0"}, {"runSpacing", "10"}}, 3, 120},
        {"max extent", {{"maxExtent", "150"}, {"spacing", "0"}, {"runSpacing", "0"}}, 3, 380.0 / 3},
        {"wide tiles",
         {{"runsCount", "2"}, {"childAspectRatio", "2"}, {"spacing", "0"}, {"runSpacing", "0"}},
         2,
         190},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        load(ui, listOf(30000, c.attrs, "gridview"));
        const QRectF first = ui.rectOf("i0");
        EXPECT_NEAR(first.width(), c.tile, 0.5) << c.what;
        // The attributes of the case keep their mixed case here; only the copy made by `listOf` is
        // lowered. A tile without a ratio is square.
        const qreal ratio = c.attrs.contains("childAspectRatio") ? 2 : 1;
        EXPECT_NEAR(first.height(), c.tile / ratio, 0.5) << c.what;
        // Counting from zero, the item with index `perLine` is the first of the second line, so it
        // should lie right below i0.
        const std::string nextLine = "i" + std::to_string(c.perLine);
        EXPECT_NEAR(ui.rectOf(nextLine).top(), first.bottom(), 0.5) << c.what;
        EXPECT_NEAR(ui.rectOf(nextLine).left(), first.left(), 0.5) << c.what;
        // Each case has to set "runSpacing", because it is read from a constant object, where a
        // missing key may not be looked up this way.
        EXPECT_NEAR(ui.rectOf("i1").left() - first.right(),
                    c.attrs["runSpacing"] == "10" ? 10 : 0, 0.5) << c.what;
        EXPECT_LE(liveItems(ui), 40u) << c.what;
        sendMethod(ui, {{"offset", -1}});
        // 30000 divides evenly by 2 and by 3, so the last line is full and its last tile ends at
        // the bottom of the list.
        ASSERT_NE(ui.host("i29999"), nullptr) << c.what;
        EXPECT_NEAR(ui.rectOf("i29999").bottom(), ui.rectOf("list").bottom(), 0.5) << c.what;
    }
}

// The message is put together here and not by `load`, because the page record needs a "thememode",
// which `load` has no way to pass on.
TEST(GridViewScreenshots, CardsInLightAndDark)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({420, 320});
        // Three cards go across: the grid is 400 wide inside the view, 384 without its padding,
        // and two cards would be (384 - 8) / 2 = 188 wide, over the limit of 130. Three are (384 -
        // 16) / 3, about 122.7.
        std::vector<ordered_json> controls = {{{"i", "list"}, {"t", "gridview"}, {"expand", "1"},
                                               {"maxextent", "130"}, {"spacing", "8"},
                                               {"runspacing", "8"}, {"padding", "8"}}};
        ordered_json children = ordered_json::array();
        for (int i = 0; i < 200; ++i) {
            const std::string id = "g" + std::to_string(i);
            children.push_back(id);
            // Each card takes four records: the card, a column as its content, and an icon and a
            // text in that column. Only the card's id joins the grid's children.
            controls.push_back({{"i", id}, {"p", "list"}, {"t", "card"}, {"c", {id + ".c"}},
                                {"variant", "filled"}});
            controls.push_back({{"i", id + ".c"}, {"p", id}, {"t", "column"}, {"n", "content"},
                                {"c", {id + ".i", id + ".t"}}, {"tight", "true"},
                                {"horizontalalignment", "center"}, {"alignment", "center"},
                                {"expand", "1"}});
            controls.push_back({{"i", id + ".i"}, {"p", id + ".c"}, {"t", "icon"},
                                {"name", "image"}, {"color", "primary"}});
            controls.push_back({{"i", id + ".t"}, {"p", id + ".c"}, {"t", "text"},
                                {"value", "Card " + std::to_string(i)}});
        }
        // The child ids are complete only after the loop, so they are added to the grid's record
        // at index 0 now.
        controls[0]["c"] = children;
        std::string tree;
        for (ordered_json& control : controls) {
            if (!control.contains("p"))
                control["p"] = "v";
            if (!control.contains("c"))
                control["c"] = ordered_json::array();
            tree += ordered_json(control["i"]).dump() + ":" + control.dump() + ",";
        }
        tree += R"("page":{"i":"page","p":"","t":"page","c":["v"],"thememode":")" +
                std::string(mode) + R"("},)";
        tree += R"("v":{"i":"v","p":"page","t":"view","c":["list"]})";
        ui.send(R"({"action":"registerWebClient","payload":{"session":{"id":"s1","controls":{)" +
                tree + R"(}},"appInactive":false}})");
        ui.settle();
        // The picture must wait for the page's theme, or it could be taken before the colours of
        // this mode are in place.
        ui.waitForPageTheme();
        const QImage image = ui.screenshot(QString("grid_") + mode);
        // Three cards across, a line of them below the first.
        EXPECT_NEAR(ui.rectOf("g1").left() - ui.rectOf("g0").right(), 8, 0.5) << mode;
        // With three to a line, g3 is the first card of the second line and lies below g0.
        EXPECT_NEAR(ui.rectOf("g3").top() - ui.rectOf("g0").bottom(), 8, 0.5) << mode;
        // Even a grid of just 200 cards is mounted in part: fewer than 60 have a host.
        EXPECT_LT(ui.host("list")->childCount(), 60u) << mode;
    }
}

} // namespace
} // namespace zarn
