// The scrollable wrapper: scroll modes and scrollbars, wheel and keys, "onScroll" events and the
// "scroll_to" method.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <QtGui/QAccessible>
#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>
#include <QtTest/QTest>

#include <nlohmann/json.hpp>

#include "theme/theme_decoder.h"
#include "ui/controls/inputs/text_editor_box.h"
#include "ui/controls/inputs/text_field_control.h"
#include "ui/controls/layout/flex_control_base.h"
#include "ui/controls/layout/scrollable_control.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::control;
using testing::UiFixture;

// A column "col" of `count` boxes 50 high (no spacing) with `attrs`, filling a 300-high view.
std::vector<ordered_json> tallColumn(int count, ordered_json attrs)
{
    std::vector<ordered_json> controls;
    ordered_json column = {{"i", "col"}, {"t", "column"}, {"spacing", "0"}, {"expand", "1"}};
    // `attrs` goes over the defaults, so a caller can replace "expand" or "spacing". "c" is
    // written after this loop and holds the generated ids whatever `attrs` says.
    for (auto& [key, value] : attrs.items())
        column[key] = value;
    ordered_json children = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        const std::string id = "item" + std::to_string(i);
        children.push_back(id);
        // Rows alternate in colour so that a pixel tells an even row from an odd one. Their
        // heights add up to count * 50: 20 rows make 1000 of content.
        controls.push_back({{"i", id},
                            {"p", "col"},
                            {"t", "container"},
                            {"height", "50"},
                            {"width", "200"},
                            {"bgcolor", i % 2 ? "#90caf9" : "#1e88e5"}});
    }
    column["c"] = children;
    // The column goes in front, so callers find it at controls.front() and the boxes from index 1
    // on.
    controls.insert(controls.begin(), column);
    return controls;
}

// Text fields "f0" ... labelled "Field 0" ... in the column "col"; returns their ids.
ordered_json addFields(std::vector<ordered_json>& controls, int count)
{
    // The fields are appended to `controls`, but no column is made here: the caller has to put the
    // returned ids into the "c" of "col".
    ordered_json ids = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        const std::string id = "f" + std::to_string(i);
        ids.push_back(id);
        controls.push_back({{"i", id}, {"p", "col"}, {"t", "textfield"},
                            {"label", "Field " + std::to_string(i)}, {"width", "200"}});
    }
    return ids;
}

// Null has two meanings here: the element is not a FlexControlBase, or it has no scroll view in
// its present mode. Fetch it again after a change of "scroll", since the mode decides whether
// there is one.
ScrollViewBox* scrollViewOf(UiFixture& ui, const std::string& id)
{
    auto* element = dynamic_cast<FlexControlBase*>(ui.host(id)->element());
    return element ? element->scrollable().scrollView() : nullptr;
}

// Events are taken in the order they arrived and from whatever control sent them. Parsing into
// ordered_json keeps the order of the keys, which the wheel test compares.
std::vector<ordered_json> scrollEvents(const UiFixture& ui)
{
    std::vector<ordered_json> out;
    for (const auto& event : ui.backend.events)
        if (event.name == "onScroll" && event.data)
            out.push_back(ordered_json::parse(*event.data));
    return out;
}

// Runs each mode in a fresh fixture. An unknown mode behaves like "none", and "hidden" still
// scrolls but has a bar of thickness 0.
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
        // Modes without a scroll view end here, so the bar columns of "none" and "bogus" are never
        // compared.
        if (!view)
            continue;
        EXPECT_EQ(view->barStyle().thumbAlwaysVisible, c.alwaysVisible) << c.mode;
        EXPECT_EQ(view->barStyle().thickness, c.thickness) << c.mode;
        // 20 boxes of 50 without spacing give 1000, a scroll view's full content and not the part
        // in sight.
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
    // An angle delta of -120 is one wheel notch towards the user, which scrolls down. The pixel
    // delta is left empty, so the distance has to come from the angle and the system's lines per
    // notch.
    QWheelEvent wheel(inside, ui.window->mapToGlobal(inside), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event goes to the window and not to the scroll view, so the normal delivery to the item
    // under the pointer is tested too.
    QCoreApplication::sendEvent(ui.window.get(), &wheel);
    ui.settle();
    const qreal step = QGuiApplication::styleHints()->wheelScrollLines() * ScrollViewBox::kWheelLinePixels;
    EXPECT_EQ(view->scrollOffset(), step);

    const std::vector<ordered_json> events = scrollEvents(ui);
    // Within one millisecond a second event of a kind is throttled: the closing "user" (idle)
    // may or may not follow.
    ASSERT_GE(events.size(), 4u);
    std::vector<std::string> kinds;
    // Just the first four kinds are compared, because the fifth event depends on timing. The
    // ASSERT_GE above keeps the indexing in range.
    for (size_t i = 0; i < 4; ++i)
        kinds.push_back(events[i]["t"]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"start", "user", "update", "end"}));
    const ordered_json& update = events[2];
    // The scroll starts at 0, so the position "p" and the change "sd" are both one step.
    EXPECT_EQ(update["p"], step);
    EXPECT_EQ(update["sd"], step);
    EXPECT_EQ(update["minse"], 0.0);
    EXPECT_EQ(update["maxse"], view->maxScrollExtent());
    EXPECT_EQ(update["vd"], view->viewportExtent());
    // Scrolling towards larger offsets is reported as "reverse".
    EXPECT_EQ(events[1]["dir"], "reverse");
    if (events.size() > 4)
        EXPECT_EQ(events[4]["dir"], "idle");
    // Keys in the order the event object is built.
    std::vector<std::string> keys;
    for (auto& [key, value] : update.items())
        keys.push_back(key);
    // Comparing the whole list checks the order and also that no further key has slipped in.
    EXPECT_EQ(keys, (std::vector<std::string>{"p", "minse", "maxse", "vd", "t", "sd"}));
}

// An interval of 100000 is far longer than the test runs, so of three updates the first gets
// through and the other two are held back.
TEST(Scrollable, OnScrollIsThrottledPerKind)
{
    UiFixture ui;
    ui.loadView(tallColumn(20, {{"scroll", "auto"}, {"onscroll", "true"}, {"onscrollinterval", "100000"}}));
    ScrollViewBox* view = scrollViewOf(ui, "col");
    ASSERT_NE(view, nullptr);
    // A duration of 0 has to take effect at once, because each round reads the offset the last one
    // left: 0, 30, 60, then 90. The final 90 shows that throttling holds back events and not the
    // scrolling itself.
    for (int i = 0; i < 3; ++i)
        view->scrollTo(view->scrollOffset() + 30, 0, Curve::ease);
    int updates = 0;
    // The comparison adds 1 for an update and 0 for other kinds, such as "start" and "end".
    for (const ordered_json& e : scrollEvents(ui))
        updates += e["t"] == "update";
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(view->scrollOffset(), 90);
}

// The keys are sent to the window and reach the scroll view through the focus, so the click has to
// come first. Each expectation builds on the offset the key before it left.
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
    // Page up is measured from the end, where the End key has just put the view, and moves by a
    // share of the viewport. The tolerance absorbs rounding in that product.
    EXPECT_NEAR(view->scrollOffset(),
                view->maxScrollExtent() - view->viewportExtent() * ScrollViewBox::kPageShare, 0.01);
}

// Tab and Shift+Tab through a column of text fields longer than the view: each field that takes
// the focus is scrolled into view whole, inside the column's scroll view and, where the page
// scrolls too, inside the page's.
TEST(Scrollable, FocusedControlIsScrolledIntoView)
{
    struct Case {
        const char* name;
        bool nested; // the column sits under a tall box in a scrolling outer column
    };
    for (const Case c : {Case{"column", false}, Case{"nested", true}}) {
        std::vector<ordered_json> controls;
        ordered_json column = {{"i", "col"}, {"t", "column"}, {"spacing", "0"}, {"scroll", "auto"}};
        // The nested column is 300 high and starts below a box of 900, so at first it lies outside
        // the window. Showing a field there takes both scroll views: the inner one for its place
        // in the column, the outer one for the column itself.
        if (c.nested) {
            controls.push_back({{"i", "outer"}, {"t", "column"}, {"spacing", "0"},
                                {"scroll", "auto"}, {"expand", "1"}, {"c", {"top", "col"}}});
            controls.push_back({{"i", "top"}, {"p", "outer"}, {"t", "container"},
                                {"height", "900"}, {"width", "100"}});
            column["p"] = "outer";
            column["height"] = "300";
        } else {
            column["expand"] = "1";
        }
        const int count = 12;
        column["c"] = addFields(controls, count);
        controls.push_back(column);
        UiFixture ui;
        ui.loadView(controls);
        ScrollViewBox* view = scrollViewOf(ui, "col");
        ASSERT_NE(view, nullptr) << c.name;
        // Without overflow each field would be in view from the start and the checks below would
        // pass without any scrolling.
        ASSERT_GT(view->maxScrollExtent(), 0) << c.name;
        const QRectF window(QPointF(0, 0), ui.window->size());
        // The field box holding the focus lies inside the column's viewport and the window.
        const auto expectShown = [&](int index, const char* step) {
            QQuickItem* box = ui.host("f" + std::to_string(index))->box();
            QQuickItem* focus = ui.window->activeFocusItem();
            // The focus may rest on an inner item, such as the editor, so a descendant of the
            // field's box counts as well. isAncestorOf() is false for the item itself, hence the
            // separate comparison.
            ASSERT_TRUE(focus && (focus == box || box->isAncestorOf(focus)))
                << c.name << " " << step << " " << index;
            // Mapped into the scroll view, 0 to view->height() is the visible part, whatever the
            // offset. The half pixel on either side allows for fractional layout.
            const QRectF inView = box->mapRectToItem(view, QRectF(0, 0, box->width(), box->height()));
            EXPECT_GE(inView.top(), -0.5) << c.name << " " << step << " " << index;
            EXPECT_LE(inView.bottom(), view->height() + 0.5) << c.name << " " << step << " " << index;
            const QRectF inWindow = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
            // This is the check on the outer scroll view: a field can be whole inside the column's
            // viewport while the column itself is out of the window. The box is shrunk by 0.5 on
            // each side for the same tolerance.
            EXPECT_TRUE(window.contains(inWindow.adjusted(0.5, 0.5, -0.5, -0.5)))
                << c.name << " " << step << " " << index;
        };
        // The first field takes the focus from the program: below the view's end when nested.
        auto* first = dynamic_cast<TextFieldControl*>(ui.host("f0")->element());
        ASSERT_TRUE(first && first->editorBox()) << c.name;
        // The reason is neither Tab nor a mouse click, so scrolling into view must not depend on
        // how the focus arrived.
        first->editorBox()->editor()->forceActiveFocus(Qt::OtherFocusReason);
        ui.settle();
        expectShown(0, "focus");
        for (int i = 1; i < count; ++i) {
            QTest::keyClick(ui.window.get(), Qt::Key_Tab);
            ui.settle();
            expectShown(i, "tab");
        }
        // The last field ends where the content ends, so showing it whole puts the view exactly at
        // its limit.
        EXPECT_EQ(view->scrollOffset(), view->maxScrollExtent()) << c.name;
        // Field count - 1 already has the focus, so the first step back reaches count - 2. Going
        // back as far as field 0 must bring the offset to 0 again.
        for (int i = count - 2; i >= 0; --i) {
            QTest::keyClick(ui.window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
            ui.settle();
            expectShown(i, "backtab");
        }
        EXPECT_EQ(view->scrollOffset(), 0) << c.name;
    }
}

// A long column scrolled to several places, there and back: what shows in the view is drawn
// (the rows far outside are left out of the drawing and come back when the view reaches them),
// also after the column stops scrolling.
TEST(Scrollable, RowsComeBackIntoTheDrawingWhenScrolledTo)
{
    UiFixture ui;
    // 60 rows of 50 make 3000 of content, so most rows are far from the view at any offset. At
    // 1200, for example, the view begins with item24 (1200 / 50).
    ui.loadView(tallColumn(60, {{"scroll", "auto"}}));
    ScrollViewBox* view = scrollViewOf(ui, "col");
    ASSERT_NE(view, nullptr);
    const auto expectDrawn = [&](const std::string& step) {
        const QImage image = ui.window->grabWindow();
        // The grabbed image covers no more than the window, so the view's rectangle is cut to it
        // before points are picked.
        const QRectF shown = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()))
                                 .intersected(QRectF(QPointF(0, 0), ui.window->size()));
        int checked = 0;
        for (int i = 0; i < 60; ++i) {
            QQuickItem* box = ui.host("item" + std::to_string(i))->box();
            const QPointF centre = box->mapToScene(QPointF(box->width() / 2, box->height() / 2));
            // A row is judged by its centre pixel, so a row whose centre is cut off by the edge is
            // skipped.
            if (!shown.contains(centre))
                continue;
            ++checked;
            EXPECT_EQ(image.pixelColor(centre.toPoint()), QColor(i % 2 ? "#90caf9" : "#1e88e5"))
                << step << " item" << i;
        }
        // Guards against an empty pass: if no centre fell inside the view, the loop would have
        // compared nothing.
        EXPECT_GT(checked, 2) << step;
    };
    // The offsets jump both ways and return to 0, so rows have to leave the drawing and come back
    // more than once, from above and from below.
    for (const qreal offset : {0.0, 1200.0, 2700.0, 600.0, 0.0, 2000.0}) {
        view->scrollTo(offset, 0, Curve::ease);
        ui.settle();
        // A 300-high view shows about 6 of the 60 rows. Asking for more than 30 left out leaves
        // room for rows that are kept near the view.
        EXPECT_GT(view->culledItems(), 30) << offset;
        expectDrawn("offset " + std::to_string(int(offset)));
    }
    // Without the scroll view every row is drawn again where it is.
    ui.updateProps(ordered_json::array({{{"i", "col"}, {"scroll", "none"}}}));
    // The scroll view is gone from here on, so `view` must not be used any more.
    ASSERT_EQ(scrollViewOf(ui, "col"), nullptr);
    const QImage image = ui.window->grabWindow();
    QQuickItem* first = ui.host("item0")->box();
    const QPointF centre = first->mapToScene(QPointF(first->width() / 2, first->height() / 2));
    // The last offset was 2000, which put item0 far above the view. Its colour here shows that it
    // was taken back into the drawing when scrolling ended.
    EXPECT_EQ(image.pixelColor(centre.toPoint()), QColor("#1e88e5"));
}

// Fields left out of the drawing keep their place for screen readers: every field of a long
// column is in the window's accessibility tree, not marked invisible, wherever it is scrolled.
TEST(Scrollable, FieldsOutsideTheViewStayInTheAccessibilityTree)
{
    std::vector<ordered_json> controls;
    const int count = 40;
    const ordered_json ids = addFields(controls, count);
    controls.insert(controls.begin(), ordered_json{{"i", "col"}, {"t", "column"},
                                                   {"scroll", "auto"}, {"expand", "1"},
                                                   {"c", ids}});
    UiFixture ui;
    ui.loadView(controls);
    ScrollViewBox* view = scrollViewOf(ui, "col");
    ASSERT_NE(view, nullptr);
    // Halfway down, fields are out of view both above and below, so both sides are covered.
    view->scrollTo(view->maxScrollExtent() / 2, 0, Curve::ease);
    ui.settle();
    // If nothing were left out of the drawing, the test would say nothing about such fields.
    ASSERT_GT(view->culledItems(), 0);
    std::vector<QString> names;
    // A std::function, because the lambda has to call itself by name. It visits each child before
    // that child's own children, so the names come out in tree order.
    const std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* iface) {
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* child = iface->child(i);
            if (!child)
                continue;
            // Any field counts that is not marked invisible; one that is merely scrolled out of
            // sight must still appear here.
            if (child->role() == QAccessible::EditableText && !child->state().invisible)
                names.push_back(child->text(QAccessible::Name));
            collect(child);
        }
    };
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(ui.window.get());
    ASSERT_NE(root, nullptr);
    collect(root);
    std::vector<QString> expected;
    for (int i = 0; i < count; ++i)
        expected.push_back("Field " + QString::number(i));
    // Comparing the vectors checks the order too, and catches a field that is missing or listed
    // twice.
    EXPECT_EQ(names, expected);
}

// Calls "scroll_to" in each of its forms on one column, so every call starts from the offset the
// one before it reached.
TEST(Scrollable, ScrollToByOffsetDeltaAndKey)
{
    UiFixture ui;
    ui.loadView(tallColumn(20, {{"scroll", "auto"}}));
    ui.updateProps(ordered_json::array({{{"i", "item15"}, {"key", "target"}}}));
    ScrollViewBox* view = scrollViewOf(ui, "col");
    ASSERT_NE(view, nullptr);
    // The method travels as an attribute whose value is JSON text, with the name under "n" and the
    // parameters under "p"; hence the dump(). The waiting after it lets an animated scroll and its
    // follow-up work finish.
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
    // Clearing the attribute is reported to the backend as a state change of the column, here the
    // latest one.
    EXPECT_EQ(ui.backend.states.back().second.at("method"), "");

    // From 120 a delta of -20 leads to 100. The offset is waited for as well, because "not
    // animating" is also true before an animation has begun.
    call({{"delta", -20}, {"duration", 200}, {"curve", "easeOut"}});
    EXPECT_TRUE(ui.waitUntil([&] { return view->scrollOffset() == 100; }));
    // An offset of -1 means the end of the content and is not clamped to 0.
    call({{"offset", -1}});
    EXPECT_EQ(view->scrollOffset(), view->maxScrollExtent());
    // Back to the start, so that the target lies below the view. At the end a 300-high view shows
    // 700 to 1000, where item15 is already in sight and the key would have nothing to do.
    call({{"offset", 0}});
    call({{"key", "target"}});
    // item15 spans 750..800: its end meets the viewport's end.
    EXPECT_EQ(view->scrollOffset(), 800 - view->viewportExtent());
    const qreal before = view->scrollOffset();
    // A key that no control has leaves the offset alone.
    call({{"key", "nobody"}});
    EXPECT_EQ(view->scrollOffset(), before);
}

// With "autoscroll" the view goes to its end by itself, first after loading and again when a child
// is added. Both are waited for, since the movement may take time.
TEST(Scrollable, AutoScrollFollowsGrowth)
{
    UiFixture ui;
    ui.loadView(tallColumn(20, {{"scroll", "auto"}, {"autoscroll", "true"}}));
    ScrollViewBox* view = scrollViewOf(ui, "col");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(ui.waitUntil([&] { return view->scrollOffset() == view->maxScrollExtent(); }));
    ui.send(R"({"action":"addPageControls","payload":{"controls":[
        {"i":"late","p":"col","t":"container","c":[],"height":"50","width":"20"}],"trimIDs":[]}})");
    // The new limit is read after the control was added, so the view has to reach the grown end
    // and not the old one. Requiring more than 0 keeps an empty extent from matching an offset of
    // 0.
    const qreal grown = view->maxScrollExtent();
    EXPECT_TRUE(ui.waitUntil([&] { return view->scrollOffset() == grown && grown > 0; }));
}

// Takes a picture of the bar in a mode that keeps the thumb and in one that shows it for a time.
// The picture follows the scroll directly, so the thumb of "auto" has not yet gone.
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
        // A thumb 8 thick and 2 from the edge covers the strip from 10 to 2 inside the right side,
        // so 5 is within it. The content is sampled at the same height for comparison.
        const QColor edge = image.pixelColor(int(rect.right()) - 5, int(rect.top() + 90));
        const QColor content = image.pixelColor(int(rect.left()) + 100, int(rect.top() + 90));
        EXPECT_NE(edge, content) << mode;
    }
}

// ---------------------------------------------------------------------------------------------
// The theme's "scrollbar_theme".

enum class BarState { none, hovered, dragged };
const char* stateName(BarState state)
{
    return state == BarState::none ? "none" : state == BarState::hovered ? "hovered" : "dragged";
}

// The page's theme with `scrollbar` as its "scrollbar_theme".
void setPageScrollbarTheme(UiFixture& ui, const ordered_json& scrollbar)
{
    // The page is itself a control with the id "page", and its theme is passed as JSON text like
    // other attributes.
    ui.updateProps(ordered_json::array(
        {{{"i", "page"}, {"theme", ordered_json{{"scrollbar_theme", scrollbar}}.dump()}}}));
}

// thumbRect() is in the bar's own coordinates, while mouse events need window coordinates.
QRectF thumbInWindow(const ScrollBarItem* bar)
{
    return bar->mapRectToScene(bar->thumbRect());
}

// Puts the pointer where `state` wants it: away from the bar, over its thumb, or pressing the
// thumb (no move yet). Returns false when the bar did not take that state.
bool enterState(UiFixture& ui, ScrollBarItem* bar, BarState state)
{
    // The point 20, 20 is far from the bar at the right edge. This branch does not release a
    // button, so it must not follow `dragged` without a release in between.
    if (state == BarState::none) {
        QTest::mouseMove(ui.window.get(), QPoint(20, 20));
        ui.settle();
        return !bar->hovered() && !bar->dragging();
    }
    // A thumb shown only while scrolling stays while it is hovered.
    bar->showForAWhile();
    // The thumb is looked up again on each call, because its thickness and therefore its centre
    // change with the state: the Material bar goes from 8 to 12 when hovered.
    const QPoint thumb = thumbInWindow(bar).center().toPoint();
    if (state == BarState::hovered) {
        QTest::mouseMove(ui.window.get(), thumb);
        ui.settle();
        return bar->hovered() && !bar->dragging();
    }
    // The button is still down when this returns. The caller has to release it, and can move the
    // pointer before that to drag.
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, thumb);
    ui.settle();
    return bar->dragging();
}

// Each case loads a column, sets one theme and measures the bar in three states. A measure returns
// a QVariant, so colours, lengths and flags fit into one table.
TEST(ScrollBarTheme, EveryKeyChangesTheBarPerState)
{
    using Measure = std::function<QVariant(const ScrollBarItem&, const QImage&)>;
    // Takes a point in the bar's coordinates to a pixel of the grabbed image. The image has
    // devicePixelRatio() pixels per unit, so at a ratio of 2 the point 10, 6 is read at 20, 12.
    const auto pixel = [](const ScrollBarItem& bar, const QImage& shot, QPointF local) {
        const QPointF at = bar.mapToScene(local) * shot.devicePixelRatio();
        return QVariant(shot.pixelColor(at.toPoint()));
    };
    const Measure thumbPixel = [&](const ScrollBarItem& bar, const QImage& shot) {
        return pixel(bar, shot, bar.thumbRect().center());
    };
    // A point of the track near its top, beside the thumb (the view is scrolled to the end).
    const Measure trackPixel = [&](const ScrollBarItem& bar, const QImage& shot) {
        return pixel(bar, shot, QPointF(bar.thumbRect().center().x(), 6));
    };
    // Just inside the thumb's top-left corner: the thumb's colour only when it is square.
    const Measure squareCorner = [&](const ScrollBarItem& bar, const QImage& shot) {
        // Rounding up gives the first whole pixel inside the corner: 382.5 becomes 383. With
        // radius 0 the thumb covers it. With radius 8 that pixel's centre lies about 10 from the
        // centre of the arc, so the background shows.
        const QPointF corner = thumbInWindow(&bar).topLeft() * shot.devicePixelRatio();
        const QPoint first(int(std::ceil(corner.x())), int(std::ceil(corner.y())));
        return QVariant(shot.pixelColor(first) == QColor("#ff0000"));
    };
    const Measure thickness = [](const ScrollBarItem& bar, const QImage&) {
        return QVariant(bar.thumbRect().width());
    };
    const Measure thumbAlwaysVisible = [](const ScrollBarItem& bar, const QImage&) {
        return QVariant(bar.look().thumbAlwaysVisible);
    };
    const Measure trackShown = [](const ScrollBarItem& bar, const QImage&) {
        return QVariant(bar.look().trackShown);
    };
    const Measure trackBorder = [](const ScrollBarItem& bar, const QImage&) {
        return QVariant(bar.look().trackBorderColor);
    };
    const Measure edgeGap = [](const ScrollBarItem& bar, const QImage&) {
        return QVariant(bar.width() - bar.thumbRect().right());
    };
    // This gap equals the main axis margin just while the view is at its end; elsewhere it also
    // holds the track left below the thumb.
    const Measure endGap = [](const ScrollBarItem& bar, const QImage&) {
        return QVariant(bar.height() - bar.thumbRect().bottom());
    };
    // For 1000 of content in a 300-high view a thumb in proportion would be about 90 long, so a
    // length of 150 has to come from the theme's minimum.
    const Measure thumbLength = [](const ScrollBarItem& bar, const QImage&) {
        return QVariant(bar.thumbRect().height());
    };
    const QColor red("#ff0000"), green("#00ff00"), blue("#0000ff"), cyan("#00ffff"),
        yellow("#ffff00"), magenta("#ff00ff");

    struct Case {
        const char* name;
        const char* mode;
        ordered_json scrollbar;
        Measure measure;
        // In the states none, hovered, dragged; an invalid value is not looked at.
        std::array<QVariant, 3> expected;
    };
    // The keys "" and "default" stand for states not named. A dragged thumb is also hovered, so a
    // value given for "hovered" alone holds in both states. A state the theme leaves out keeps the
    // Material value: with "hovered" false the track is hidden at rest as well, because Material
    // hides it there.
    const std::vector<Case> cases = {
        // Without a theme: the Material bar, for comparison.
        {"Material thickness", "always", ordered_json::object(), thickness, {8.0, 12.0, 12.0}},
        {"Material track", "always", ordered_json::object(), trackShown, {false, true, true}},
        {"thumb_color", "always",
         {{"thumb_color", {{"dragged", "#0000ff"}, {"hovered", "#00ff00"}, {"", "#ff0000"}}}},
         thumbPixel, {red, green, blue}},
        {"thumb_visibility", "auto", {{"thumb_visibility", true}}, thumbAlwaysVisible,
         {true, true, true}},
        {"thumb_visibility per state", "auto", {{"thumb_visibility", {{"hovered", true}}}},
         thumbAlwaysVisible, {false, true, true}},
        {"track_visibility", "auto", {{"track_visibility", true}}, trackShown,
         {true, true, true}},
        {"track_visibility per state", "always", {{"track_visibility", {{"hovered", false}}}},
         trackShown, {false, false, false}},
        {"track_color", "always",
         {{"track_color", {{"dragged", "#ffff00"}, {"default", "#00ffff"}}}}, trackPixel,
         {QVariant(), cyan, yellow}},
        {"track_border_color", "always", {{"track_border_color", "#ff00ff"}}, trackBorder,
         {magenta, magenta, magenta}},
        {"thickness", "auto", {{"thickness", {{"dragged", 30}, {"hovered", 20}, {"", 6}}}},
         thickness, {6.0, 20.0, 30.0}},
        {"radius 0", "always", {{"radius", 0}, {"thickness", 16}, {"thumb_color", "#ff0000"}},
         squareCorner, {true, true, true}},
        {"radius 8", "always", {{"radius", 8}, {"thickness", 16}, {"thumb_color", "#ff0000"}},
         squareCorner, {false, false, false}},
        {"cross_axis_margin", "always", {{"cross_axis_margin", 10}}, edgeGap,
         {10.0, 10.0, 10.0}},
        {"main_axis_margin", "always", {{"main_axis_margin", 20}}, endGap, {20.0, 20.0, 20.0}},
        {"min_thumb_length", "always", {{"min_thumb_length", 150}}, thumbLength,
         {150.0, 150.0, 150.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui;
        ui.loadView(tallColumn(20, {{"scroll", c.mode}}));
        // Cases with an empty object leave the page's theme unset, so they measure the plain
        // Material bar.
        if (!c.scrollbar.empty())
            setPageScrollbarTheme(ui, c.scrollbar);
        ScrollViewBox* view = scrollViewOf(ui, "col");
        ASSERT_NE(view, nullptr);
        // The bar must carry the scrollbar theme the control itself sees, before anything is
        // measured from it.
        ASSERT_EQ(view->barStyle().theme, themeOf(ui.host("col")->context()).components.scrollbar);
        // At the end the thumb leaves the top of the track free for trackPixel and touches the
        // lower margin for endGap.
        view->scrollTo(view->maxScrollExtent(), 0, Curve::ease);
        ScrollBarItem* bar = view->bar();
        for (const BarState state : {BarState::none, BarState::hovered, BarState::dragged}) {
            SCOPED_TRACE(stateName(state));
            ASSERT_TRUE(enterState(ui, bar, state));
            // The enum's order none, hovered, dragged is the index into `expected`, so the two
            // have to change together.
            const QVariant& expected = c.expected[static_cast<size_t>(state)];
            if (!expected.isValid())
                continue;
            const QImage shot = ui.window->grabWindow();
            const QVariant measured = c.measure(*bar, shot);
            // Lengths in the table are written as 8.0 and not 8, so that they are stored as
            // doubles and compared with a tolerance. Colours and flags have to match exactly.
            if (expected.typeId() == QMetaType::Double)
                EXPECT_NEAR(measured.toDouble(), expected.toDouble(), 0.01);
            else
                EXPECT_EQ(measured, expected) << measured.toString().toStdString();
        }
        // The loop ends with the button held on the thumb. Releasing it without a move ends the
        // drag and leaves the offset as it was.
        QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, thumbInWindow(bar).center().toPoint());
        ui.settle();
        EXPECT_FALSE(bar->dragging());
    }
}

// The mode and the theme both have a say in the bar. The table shows which one wins for the
// thumb's visibility, the track and the thickness.
TEST(ScrollBarTheme, ScrollModeKeepsWhatItDecides)
{
    struct Case {
        const char* mode;
        ordered_json scrollbar;
        bool thumbAlwaysVisible;
        bool trackShown;
        qreal thickness;
    };
    const Case cases[] = {
        // "always" shows the thumb whatever the theme; the rest is the theme's.
        {"always", {{"thumb_visibility", false}, {"thickness", 5}}, true, false, 5},
        // "hidden" scrolls without a bar: no thickness, no track.
        {"hidden", {{"thickness", 10}, {"track_visibility", true}, {"thumb_visibility", true}},
         true, false, 0},
        // "auto" leaves everything to the theme.
        {"auto", {{"thumb_visibility", true}, {"track_visibility", true}, {"thickness", 5}},
         true, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        UiFixture ui;
        ui.loadView(tallColumn(20, {{"scroll", c.mode}}));
        setPageScrollbarTheme(ui, c.scrollbar);
        ScrollViewBox* view = scrollViewOf(ui, "col");
        ASSERT_NE(view, nullptr);
        const ScrollBarLook look = view->bar()->look();
        EXPECT_EQ(look.thumbAlwaysVisible, c.thumbAlwaysVisible);
        EXPECT_EQ(look.trackShown, c.trackShown);
        EXPECT_EQ(look.thickness, c.thickness);
        // "hidden" keeps thumbAlwaysVisible from the theme, but with thickness 0 the thumb's
        // rectangle is empty, so there is nothing to draw or to press.
        EXPECT_EQ(view->bar()->thumbRect().isEmpty(), c.thickness == 0);
    }
}

// The first block checks that the page's theme reaches the bar of the view itself, the second that
// a control's own theme wins over the page's.
TEST(ScrollBarTheme, PageThemeStylesAViewsBarAndAControlsOwnThemeItsOwn)
{
    {
        // The view scrolls its content column in the page's theme.
        UiFixture ui;
        std::vector<ordered_json> controls;
        for (int i = 0; i < 20; ++i)
            controls.push_back(control("c" + std::to_string(i), "container", "v",
                                       {{"height", "50"}, {"width", "100"}}));
        ui.loadView(controls);
        ui.updateProps(ordered_json::array({{{"i", "v"}, {"scroll", "always"}}}));
        setPageScrollbarTheme(ui, {{"thickness", 3}});
        // The view's scroll view is reached through ViewControl, whereas scrollViewOf() looks for
        // a FlexControlBase.
        auto* element = dynamic_cast<ViewControl*>(ui.host("v")->element());
        ASSERT_NE(element, nullptr);
        ScrollViewBox* view = element->scrollable().scrollView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->bar()->thumbRect().width(), 3);
    }
    {
        UiFixture ui;
        std::vector<ordered_json> controls = tallColumn(20, {{"scroll", "always"}});
        // tallColumn() puts the column first, so front() is the control that scrolls.
        controls.front()["theme"] = R"({"scrollbar_theme": {"thickness": 14}})";
        ui.loadView(controls);
        // The page's 3 arrives after the column's 14 and must still not replace it.
        setPageScrollbarTheme(ui, {{"thickness", 3}});
        ScrollViewBox* view = scrollViewOf(ui, "col");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->bar()->thumbRect().width(), 14);
    }
}

// Runs the same pointer steps with the bar taking the pointer and with the bar letting it through.
// Each step must have exactly one effect, either on the bar or on the content under it.
TEST(ScrollBarTheme, NonInteractiveBarLetsPressesThroughToTheContent)
{
    for (const bool interactive : {true, false}) {
        SCOPED_TRACE(interactive ? "interactive" : "not interactive");
        UiFixture ui;
        std::vector<ordered_json> controls = tallColumn(20, {{"scroll", "always"}});
        // Index 0 is the column. The boxes after it are made wide enough to lie under the bar and
        // set to report clicks.
        for (size_t i = 1; i < controls.size(); ++i) {
            controls[i]["width"] = "400"; // under the bar
            controls[i]["onclick"] = "true";
        }
        ui.loadView(controls);
        setPageScrollbarTheme(ui, {{"interactive", interactive}});
        ScrollViewBox* view = scrollViewOf(ui, "col");
        ASSERT_NE(view, nullptr);
        ScrollBarItem* bar = view->bar();
        const QRectF thumb = thumbInWindow(bar);
        ASSERT_FALSE(thumb.isEmpty());
        // If the first box were not under the thumb, a missing click would prove nothing about the
        // bar.
        ASSERT_TRUE(ui.rectOf("item0").contains(thumb.center()));

        QTest::mouseMove(ui.window.get(), thumb.center().toPoint());
        ui.settle();
        EXPECT_EQ(bar->hovered(), interactive);
        // Pressing the thumb and moving down: a drag of the bar, or a click on the content.
        QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, thumb.center().toPoint());
        EXPECT_EQ(bar->dragging(), interactive);
        // A move of 3 is enough for a drag to change the offset, and small enough that the content
        // still takes press and release as a click.
        QTest::mouseMove(ui.window.get(), thumb.center().toPoint() + QPoint(0, 3));
        QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {},
                            thumb.center().toPoint() + QPoint(0, 3));
        ui.settle();
        EXPECT_EQ(view->scrollOffset() > 0, interactive);
        EXPECT_EQ(ui.hasEvent("item0", "click", std::nullopt), !interactive);
        // A press on the track below the thumb pages only when the bar takes the pointer.
        const qreal before = view->scrollOffset();
        // The thumb is still near the top, so a point 10 above the column's lower edge is on the
        // free track.
        const QPoint track(int(thumb.center().x()), int(ui.rectOf("col").bottom()) - 10);
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, track);
        ui.settle();
        // The offset is compared with `before` and not with 0, because in the interactive run the
        // drag has already moved the view.
        EXPECT_EQ(view->scrollOffset() > before, interactive);
    }
}

// Opens the menu of a button with `count` entries in a 320x300 window, its motion finished.
MenuSurfaceBox* openTallMenu(UiFixture& ui, int count)
{
    // Returns null when no menu opened, when the depth is not 1 or when the motion did not end in
    // time, so callers have to check the result.
    std::vector<std::string> ids;
    std::vector<ordered_json> controls;
    for (int i = 0; i < count; ++i) {
        ids.push_back("i" + std::to_string(i));
        controls.push_back(control(ids.back(), "popupmenuitem", "pm",
                                   {{"text", "Entry number " + std::to_string(i)}}));
    }
    // The button is made last, once all entry ids are known, and then put in front of its entries.
    controls.insert(controls.begin(),
                    control("pm", "popupmenubutton", "v", {{"menuposition", "under"}}, ids));
    ui.loadView(controls);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("pm"));
    ui.settle();
    MenuLayer* layer = MenuLayer::existing(ui.window.get());
    // The order matters: the layer is tested before it is used, and the wait runs just when
    // exactly one panel is open.
    if (!layer || layer->depth() != 1 || !ui.waitUntil([&] { return !layer->isAnimating(); }))
        return nullptr;
    return layer->panel(0)->surface();
}

// Opens a menu, closes it with Escape, changes the page's theme and opens it again, so the second
// menu must be built from the new theme.
TEST(ScrollBarTheme, TallMenusTakeThePageThemesBar)
{
    UiFixture ui({320, 300});
    ASSERT_NE(openTallMenu(ui, 20), nullptr);
    QTest::keyClick(ui.window.get(), Qt::Key_Escape);
    ui.updateProps(ordered_json::array(
        {{{"i", "page"},
          {"theme", ordered_json{{"scrollbar_theme", {{"thickness", 10}}}}.dump()}}}));
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("pm"));
    ui.settle();
    MenuLayer* layer = MenuLayer::existing(ui.window.get());
    ASSERT_TRUE(layer && layer->depth() == 1);
    ASSERT_TRUE(ui.waitUntil([&] { return !layer->isAnimating(); }));
    // The surface is fetched from the layer again, because the one openTallMenu() returned belongs
    // to the menu that was closed.
    ScrollBarItem* bar = layer->panel(0)->surface()->scrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->thumbRect().width(), 10);
}

// Gives an open menu a new look directly, without going through the page, and then checks the bar
// at rest, hovered and dragged.
TEST(ScrollBarTheme, TallMenuBarTakesTheThemeItsLookWasMadeFrom)
{
    UiFixture ui({320, 300});
    MenuSurfaceBox* surface = openTallMenu(ui, 20);
    ASSERT_NE(surface, nullptr);
    ScrollBarItem* bar = surface->scrollBar();
    ASSERT_TRUE(bar->isVisible());
    const QRectF plain = bar->thumbRect();
    // The starting width is the Material 8, so the 10 found later has to come from the new look.
    EXPECT_EQ(plain.width(), 8);

    const Theme theme = themeFromJson(
        ordered_json{{"scrollbar_theme",
                      {{"thickness", {{"hovered", 16}, {"", 10}}},
                       {"thumb_color", {{"dragged", "#0000ff"}, {"", "#ff0000"}}},
                       {"cross_axis_margin", 4},
                       {"min_thumb_length", 120}}}},
        Brightness::light, nullptr);
    surface->setLook(menuSurfaceLook(theme, nullptr));
    ui.settle();
    EXPECT_EQ(surface->look().scrollbarTheme, theme.components.scrollbar);
    // The menu's own surface stays the Material one of the theme's colours.
    EXPECT_EQ(surface->look().container, theme.colorScheme.surfaceContainer);

    // At rest the "" entries apply: thickness 10 and red. The length of 120 is the theme's
    // minimum, and the gap of 4 is its cross axis margin.
    QRectF thumb = bar->thumbRect();
    EXPECT_EQ(thumb.width(), 10);
    EXPECT_EQ(thumb.height(), 120);
    EXPECT_EQ(bar->width() - thumb.right(), 4);
    QImage shot = ui.window->grabWindow();
    EXPECT_EQ(shot.pixelColor(bar->mapToScene(thumb.center()).toPoint()), QColor("#ff0000"));

    ASSERT_TRUE(enterState(ui, bar, BarState::hovered));
    EXPECT_EQ(bar->thumbRect().width(), 16);
    ASSERT_TRUE(enterState(ui, bar, BarState::dragged));
    shot = ui.window->grabWindow();
    // The rectangle is read anew, since the thumb has grown from 10 to 16 since it was last
    // stored.
    thumb = bar->thumbRect();
    EXPECT_EQ(shot.pixelColor(bar->mapToScene(thumb.center()).toPoint()), QColor("#0000ff"));
    const QPoint grab = thumbInWindow(bar).center().toPoint();
    // The button is still down from enterState(), so this move drags the thumb down and scrolls
    // the entries.
    QTest::mouseMove(ui.window.get(), grab + QPoint(0, 30));
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, grab + QPoint(0, 30));
    ui.settle();
    EXPECT_GT(surface->scrollOffset(), 0);
    // Pressing, dragging and releasing on the bar must not count as choosing an entry or clicking
    // outside, either of which could close the menu.
    EXPECT_EQ(MenuLayer::existing(ui.window.get())->depth(), 1);
}

// Combines most theme keys in one picture and checks a few pixels. The bar is hovered, so the
// expected thumb is the 18 thick, dark red one and not the resting 12.
TEST(ScrollBarTheme, ThemedBarScreenshot)
{
    UiFixture ui({300, 240});
    ui.loadView(tallColumn(20, {{"scroll", "always"}}));
    setPageScrollbarTheme(ui, {{"thumb_color", {{"hovered", "#c62828"}, {"", "#ef9a9a"}}},
                               {"track_visibility", true},
                               {"track_color", "#fff59d"},
                               {"track_border_color", "#6a1b9a"},
                               {"thickness", {{"hovered", 18}, {"", 12}}},
                               {"radius", 3},
                               {"cross_axis_margin", 6},
                               {"main_axis_margin", 12},
                               {"min_thumb_length", 80}});
    ScrollViewBox* view = scrollViewOf(ui, "col");
    ASSERT_NE(view, nullptr);
    // In a 240-high view the margins of 12 and the thumb of 80 leave 136 of travel. At 300 of 760
    // the thumb then starts near 12 + 54 = 66, which leaves bare track above it for the sample at
    // 20.
    view->scrollTo(300, 0, Curve::ease);
    ScrollBarItem* bar = view->bar();
    ASSERT_TRUE(enterState(ui, bar, BarState::hovered));
    const QImage image = ui.screenshot("scroll_bar_themed");
    const QRectF thumb = thumbInWindow(bar);
    EXPECT_EQ(thumb.width(), 18);
    const qreal dpr = image.devicePixelRatio();
    EXPECT_EQ(image.pixelColor((thumb.center() * dpr).toPoint()), QColor("#c62828"));
    // The track, in its own colour, above the thumb and inside the margin at the top.
    const QRectF track = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
    const QPointF inTrack(thumb.center().x(), track.top() + 20);
    EXPECT_EQ(image.pixelColor((inTrack * dpr).toPoint()), QColor("#fff59d"));
    // The main axis margin is 12, so 20 is inside the track and 4 is still in the margin, where
    // the track's colour must not appear.
    const QPointF inMargin(thumb.center().x(), track.top() + 4);
    EXPECT_NE(image.pixelColor((inMargin * dpr).toPoint()), QColor("#fff59d"));
}

} // namespace
} // namespace zarn
