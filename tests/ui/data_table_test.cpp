// Data tables: heading and row heights, column widths and alignment, sorting with its arrow,
// row selection and the select-all box, the cells' gated events, changes to cell records, bad
// rows, the heading kept at the top of a scrolling viewport, accessible roles and screenshots.
#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "ui/controls/lists/data_table_control.h"
#include "ui/controls/text/icon_box.h"
#include "ui/look/accessibility.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::control;
using testing::slotted;
using testing::UiFixture;

// A table "dt" in view "v" (or in `parent`) with the columns Name and Age (numeric) and one row
// per entry of `rows`, each row "r<i>" with cells "r<i>.c<j>" holding texts "r<i>.c<j>.t".
struct TableSpec {
    // The JSON goes unchanged into the record of "dt"; an empty object sends no attributes, so the
    // table then shows what it does by default.
    ordered_json table = ordered_json::object();
    ordered_json column = ordered_json::object(); // attributes of both columns
    ordered_json row = ordered_json::object();    // attributes of every row
    ordered_json cell = ordered_json::object();   // attributes of every cell
    std::vector<std::pair<std::string, std::string>> rows = {{"Ann", "31"}, {"Bob", "7"}};
    // One flag per row from the top. Rows past the end of this list get no "selected" attribute,
    // which is not the same record as one with "false".
    std::vector<bool> selected;
    // A test that names another parent has to add that control's record itself, since table()
    // builds nothing above "dt".
    std::string parent = "v";
};

// Returns a flat list in which records name their parent and their children by id. The child ids
// of "dt" are gathered along the way: the columns come first, then the rows, so the default spec
// gives c0, c1, r0, r1.
std::vector<ordered_json> table(const TableSpec& spec)
{
    std::vector<ordered_json> out;
    std::vector<std::string> children = {"c0", "c1"};
    const char* titles[] = {"Name", "Age"};
    for (int c = 0; c < 2; ++c) {
        // A copy per column, so that "numeric" lands on the Age column and does not leak into Name
        // or into the caller's spec.
        ordered_json attrs = spec.column;
        if (c == 1)
            attrs["numeric"] = "true";
        const std::string id = "c" + std::to_string(c);
        out.push_back(control(id, "datacolumn", "dt", attrs, {id + ".l"}));
        // The heading text is tied to its column through the name "label", while a cell's text
        // below is a plain child without one.
        out.push_back(slotted(control(id + ".l", "text", id, {{"value", titles[c]}}), "label"));
    }
    for (std::size_t r = 0; r < spec.rows.size(); ++r) {
        const std::string id = "r" + std::to_string(r);
        children.push_back(id);
        ordered_json attrs = spec.row;
        // With the default empty `selected` this is false for each row, and no row carries the
        // attribute.
        if (r < spec.selected.size())
            attrs["selected"] = spec.selected[r] ? "true" : "false";
        out.push_back(control(id, "datarow", "dt", attrs, {id + ".c0", id + ".c1"}));
        const std::string values[] = {spec.rows[r].first, spec.rows[r].second};
        for (int c = 0; c < 2; ++c) {
            // For r = 1 and c = 0 this gives "r1.c0", whose text "r1.c0.t" holds "Bob" in the
            // default rows.
            const std::string cell = id + ".c" + std::to_string(c);
            out.push_back(control(cell, "datacell", id, spec.cell, {cell + ".t"}));
            out.push_back(control(cell + ".t", "text", cell, {{"value", values[c]}}));
        }
    }
    // The table's record can be made only now that `children` is complete; putting it at the front
    // keeps a parent ahead of its descendants.
    out.insert(out.begin(), control("dt", "datatable", spec.parent, spec.table, children));
    return out;
}

// The cast gives null when the element of "dt" is another kind of control, which the tests that
// assert on it report. The host itself is used unchecked, so "dt" must already be loaded.
DataTableControl* tableOf(UiFixture& ui)
{
    return dynamic_cast<DataTableControl*>(ui.host("dt")->element());
}

// Only the top left corner is mapped and the item's own size is kept, so the result fits items
// that are neither scaled nor rotated.
QRectF sceneRect(const QQuickItem* item)
{
    return {item->mapToScene(QPointF(0, 0)), item->size()};
}

// Presses and releases at the item's centre, rounded to whole pixels, with scene coordinates
// serving as window coordinates. It settles before returning, so a caller can compare the recorded
// events at once.
void click(UiFixture& ui, const QQuickItem* item, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, modifiers,
                      sceneRect(item).center().toPoint());
    ui.settle();
}

TEST(DataTable, RowsColumnsAndMarginsTakeTheirSizes)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        qreal heading, row, margin, spacing;
    };
    // The last case fixes the rule for contradictory limits: with a minimum of 60 and a maximum of
    // 20 the row is 60 high, so the minimum wins.
    const Case cases[] = {
        {"tokens", ordered_json::object(), 56, 52, 24, 56},
        {"own heights", {{"headingrowheight", "40"}, {"datarowminheight", "30"}, {"datarowmaxheight", "30"}},
         40, 30, 24, 56},
        {"margins", {{"horizontalmargin", "10"}, {"columnspacing", "20"}}, 56, 52, 10, 20},
        {"max below min", {{"datarowminheight", "60"}, {"datarowmaxheight", "20"}}, 56, 60, 24, 56},
    };
    for (const Case& c : cases) {
        // A new page per case, so no attribute of the case before carries over.
        UiFixture ui({600, 400});
        TableSpec spec;
        spec.table = c.attrs;
        ui.loadView(table(spec));
        DataTableControl* dt = tableOf(ui);
        ASSERT_NE(dt, nullptr) << c.what;
        const QRectF table = ui.rectOf("dt");
        // The first row follows the heading directly, so its offset from the table's top is the
        // heading's height.
        EXPECT_NEAR(sceneRect(dt->rowOf("r0")).top() - table.top(), c.heading, 0.5) << c.what;
        EXPECT_NEAR(sceneRect(dt->rowOf("r0")).height(), c.row, 0.5) << c.what;
        // There are two rows by default: 56 + 2 * 52 = 160 with the tokens, 40 + 2 * 30 = 100 with
        // own heights and 56 + 2 * 60 = 176 with the contradictory limits.
        EXPECT_NEAR(table.height(), c.heading + 2 * c.row, 0.5) << c.what;
        // The first column starts at the margin; the numeric one ends at the margin, its values
        // aligned to its end; the columns are the spacing apart.
        const QRectF name = ui.rectOf("c0.l"), age = ui.rectOf("c1.l");
        EXPECT_NEAR(name.left() - table.left(), c.margin, 0.5) << c.what;
        EXPECT_NEAR(table.right() - age.right(), c.margin, 0.5) << c.what;
        EXPECT_NEAR(ui.rectOf("r1.c1.t").right(), age.right(), 0.5) << c.what;
        // A column is as wide as its widest content, heading included. Measuring the texts on the
        // page keeps the test free of font metrics.
        const qreal nameWidth = std::max({name.width(), ui.rectOf("r0.c0.t").width(),
                                          ui.rectOf("r1.c0.t").width()});
        const qreal ageWidth = std::max({age.width(), ui.rectOf("r0.c1.t").width(),
                                         ui.rectOf("r1.c1.t").width()});
        // Two columns have two outer margins and one gap: 2 * 24 + 56 = 104 pixels beside the
        // texts with the tokens, and 2 * 10 + 20 = 40 in the margins case.
        EXPECT_NEAR(table.width(), 2 * c.margin + c.spacing + nameWidth + ageWidth, 0.5) << c.what;
    }
}

TEST(DataTable, AHeadingTapAsksForTheOtherOrder)
{
    struct Case {
        const char* what;
        ordered_json table;
        ordered_json column;
        // No value means that the tap must send nothing at all.
        std::optional<std::string> sort; // what a tap on the Age heading sends
        bool arrowUp;
    };
    // The event carries the column's index and the order wanted next. A tap on the sorted column
    // flips its order, while a tap on another column asks for ascending and does not take over the
    // old column's direction: column 0 sorted descending still gives "a":true for column 1.
    const Case cases[] = {
        {"another column sorted", {{"sortcolumnindex", "0"}, {"sortascending", "false"}},
         {{"onsort", "true"}}, R"({"i":1,"a":true})", false},
        {"sorted ascending", {{"sortcolumnindex", "1"}, {"sortascending", "true"}},
         {{"onsort", "true"}}, R"({"i":1,"a":false})", true},
        {"sorted descending", {{"sortcolumnindex", "1"}, {"sortascending", "false"}},
         {{"onsort", "true"}}, R"({"i":1,"a":true})", false},
        {"no handler", {{"sortcolumnindex", "1"}}, ordered_json::object(), std::nullopt, false},
        {"disabled table", {{"sortcolumnindex", "1"}, {"disabled", "true"}}, {{"onsort", "true"}},
         std::nullopt, false},
    };
    for (const Case& c : cases) {
        UiFixture ui({600, 400});
        TableSpec spec;
        spec.table = c.table;
        spec.column = c.column;
        ui.loadView(table(spec));
        DataTableControl* dt = tableOf(ui);
        TableCellBox* age = dt->headingOf("c1");
        ASSERT_NE(age, nullptr) << c.what;
        // The arrow shows on the sorted column only, before a numeric label.
        const int sorted = c.table.value("sortcolumnindex", "-1") == "1" ? 1 : 0;
        // The cases here sort by column 0 or column 1, so when Age is not the sorted column, Name
        // is.
        ASSERT_EQ(dt->headingOf(sorted ? "c1" : "c0")->showsIcon(), true) << c.what;
        EXPECT_FALSE(dt->headingOf(sorted ? "c0" : "c1")->showsIcon()) << c.what;
        if (sorted) {
            EXPECT_LT(sceneRect(age->icon()).right(), ui.rectOf("c1.l").left()) << c.what;
        }
        // The whole heading takes the tap: the click lands on the centre of its box, not on the
        // label.
        click(ui, age);
        // Where nothing is expected the complete event list has to be empty, which also rules out
        // events on the table or on the other column.
        if (c.sort)
            EXPECT_TRUE(ui.hasEvent("c1", "sort", c.sort)) << c.what;
        else
            EXPECT_TRUE(ui.backend.events.empty()) << c.what;
    }
}

TEST(DataTable, RowsReportSelectionAndTheHeadingBoxSelectsAll)
{
    struct Case {
        const char* what;
        ordered_json table;
        std::vector<bool> selected;
        std::vector<testing::RecordedEvent> selectAll; // a tap on the heading's box
    };
    // With "onselectall" the table sends one event of its own, whose value is true unless all rows
    // are selected already. Without it the rows are asked one by one, and only those that have to
    // change: for {true, false} r1 alone gets an event, while for {true, true} both are asked to
    // clear.
    const Case cases[] = {
        {"none selected, handler", {{"onselectall", "true"}}, {false, false},
         {{"dt", "select_all", "true"}}},
        {"some selected, handler", {{"onselectall", "true"}}, {true, false},
         {{"dt", "select_all", "true"}}},
        {"all selected, handler", {{"onselectall", "true"}}, {true, true},
         {{"dt", "select_all", "false"}}},
        {"some selected, rows asked", ordered_json::object(), {true, false},
         {{"r1", "select_changed", "true"}}},
        {"all selected, rows asked", ordered_json::object(), {true, true},
         {{"r0", "select_changed", "false"}, {"r1", "select_changed", "false"}}},
    };
    for (const Case& c : cases) {
        UiFixture ui({600, 400});
        TableSpec spec;
        spec.table = c.table;
        spec.table["showcheckboxcolumn"] = "true";
        // The rows need this handler for the check column to appear; "showcheckboxcolumn" by
        // itself is not enough, as the end of this test shows.
        spec.row = {{"onselectchanged", "true"}};
        spec.selected = c.selected;
        ui.loadView(table(spec));
        DataTableControl* dt = tableOf(ui);
        // An empty id names the heading's box; a row id names that row's box.
        ASSERT_NE(dt->checkOf(""), nullptr) << c.what;
        ASSERT_NE(dt->checkOf("r0"), nullptr) << c.what;
        // The row's box and the row itself toggle the row.
        click(ui, dt->checkOf("r0"));
        click(ui, dt->rowOf("r1"));
        // The expected values are the opposite of what the records say. A click reports a wish and
        // leaves the record as it was, so the select-all expectation below still starts from the
        // case's flags: after both rows of {false, false} were clicked, the heading's box still
        // sends "true".
        const std::vector<testing::RecordedEvent> rows = {
            {"r0", "select_changed", c.selected[0] ? "false" : "true"},
            {"r1", "select_changed", c.selected[1] ? "false" : "true"}};
        EXPECT_EQ(ui.backend.events, rows) << c.what;
        // The row events are dropped so that the next comparison sees the heading's tap alone.
        ui.backend.events.clear();
        click(ui, dt->checkOf(""));
        EXPECT_EQ(ui.backend.events, c.selectAll) << c.what;
    }

    // No check column without a row that selects; a disabled row sends nothing.
    UiFixture ui({600, 400});
    TableSpec spec;
    // This replaces the table attributes only; the rows still have no handler, and therefore no
    // heading box is made.
    spec.table = {{"showcheckboxcolumn", "true"}};
    ui.loadView(table(spec));
    EXPECT_EQ(tableOf(ui)->checkOf(""), nullptr);
    spec.row = {{"onselectchanged", "true"}, {"disabled", "true"}};
    UiFixture off({600, 400});
    off.loadView(table(spec));
    click(off, tableOf(off)->rowOf("r0"));
    EXPECT_TRUE(off.backend.events.empty());
}

TEST(DataTable, SelectedRowsTakeTheSelectedContainerAndOwnColours)
{
    UiFixture ui({600, 400});
    TableSpec spec;
    // The handler is set on both rows, so the difference in fill comes from the selection alone.
    spec.row = {{"onselectchanged", "true"}};
    spec.selected = {true, false};
    ui.loadView(table(spec));
    const QImage image = ui.screenshot("data_table_selection");
    DataTableControl* dt = tableOf(ui);
    auto pixel = [&](const std::string& row) {
        // Four pixels in from the corner lies inside the default margin of 24, clear of the text.
        // Item coordinates are used as image coordinates, which needs a screenshot with one pixel
        // per unit.
        const QRectF rect = sceneRect(dt->rowOf(row));
        return image.pixelColor(rect.left() + 4, rect.top() + 4);
    };
    // surface-container-highest, and no fill.
    const Color selected = *defaultTheme(Brightness::light)->colorScheme.surfaceContainerHighest;
    EXPECT_EQ(pixel("r0"), QColor::fromRgba(selected));
    EXPECT_EQ(pixel("r1"), ui.viewBackground());

    // A state colour of the row's own decides the selected look.
    ui.updateProps(ordered_json::array({{{"i", "r0"}, {"color", R"({"selected":"#ff0000","":"#00ff00"})"}},
                                        {{"i", "r1"}, {"color", R"({"selected":"#ff0000","":"#00ff00"})"}}}));
    // The first image still holds the old colours, so a second one is taken after the update, and
    // ownPixel reads from that.
    const QImage own = ui.screenshot("data_table_row_colour");
    auto ownPixel = [&](const std::string& row) {
        const QRectF rect = sceneRect(dt->rowOf(row));
        return own.pixelColor(rect.left() + 4, rect.top() + 4);
    };
    // Both rows were given the same colour map. The selected r0 picks the "selected" entry, red,
    // and r1 falls to the entry with the empty key, green.
    EXPECT_EQ(ownPixel("r0"), QColor(0xFF, 0, 0));
    EXPECT_EQ(ownPixel("r1"), QColor(0, 0xFF, 0));
}

TEST(DataTable, CellsSendTheirGatedEvents)
{
    struct Case {
        const char* what;
        ordered_json cell;
        ordered_json row;
        int clicks;          // 1 tap, 2 double tap, 0 long press
        std::vector<std::string> names; // events on the cell r0.c0, in order
        std::vector<std::string> rowNames;
    };
    // A gesture goes to the innermost target that asked for it. When both cell and row want a tap,
    // the cell gets it and the row stays silent; a cell without a handler lets it through to the
    // row. A disabled row also silences the handlers of its cells.
    const Case cases[] = {
        {"tap", {{"ontap", "true"}}, ordered_json::object(), 1, {"tap"}, {}},
        {"tap wins over the row", {{"ontap", "true"}}, {{"onselectchanged", "true"}}, 1, {"tap"}, {}},
        {"row takes a tap the cell does not want", ordered_json::object(), {{"onselectchanged", "true"}},
         1, {}, {"select_changed"}},
        {"tap down", {{"ontapdown", "true"}}, ordered_json::object(), 1, {"tap_down"}, {}},
        {"double tap", {{"ondoubletap", "true"}}, ordered_json::object(), 2, {"double_tap"}, {}},
        {"long press", {{"onlongpress", "true"}}, ordered_json::object(), 0, {"long_press"}, {}},
        {"row long press", ordered_json::object(), {{"onlongpress", "true"}}, 0, {}, {"long_press"}},
        {"no gates", ordered_json::object(), ordered_json::object(), 1, {}, {}},
        {"disabled row", {{"ontap", "true"}}, {{"disabled", "true"}}, 1, {}, {}},
    };
    for (const Case& c : cases) {
        UiFixture ui({600, 400});
        TableSpec spec;
        spec.cell = c.cell;
        spec.row = c.row;
        ui.loadView(table(spec));
        // The pointer aims at the text inside the cell, so these cases also show that the content
        // does not swallow the gesture.
        const QPoint at = ui.centerOf("r0.c0.t");
        if (c.clicks == 1) {
            QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
        } else if (c.clicks == 2) {
            QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
            // The 50 is a delay in milliseconds before the second click, short enough for the pair
            // to count as a double tap.
            QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at, 50);
        } else {
            QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, at);
            // The button is held while the event loop keeps running, so that the long press is
            // reported before the release.
            QTest::qWait(800);
            QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, at);
        }
        ui.settle();
        std::vector<std::string> cell, row;
        // Events are split by target, which lets one case state what the cell receives and what
        // the row receives, each in order.
        for (const testing::RecordedEvent& event : ui.backend.events) {
            if (event.target == "r0.c0")
                cell.push_back(event.name);
            else if (event.target == "r0")
                row.push_back(event.name);
        }
        EXPECT_EQ(cell, c.names) << c.what;
        EXPECT_EQ(row, c.rowNames) << c.what;
        // Of these gestures the tap down is the one whose data is checked. It is the sole event
        // expected in its case, so it is at the front of the list, and its "gx" and "gy" must
        // match the click's position in the window.
        if (c.names == std::vector<std::string>{"tap_down"}) {
            const ordered_json data = ordered_json::parse(*ui.backend.events.front().data);
            EXPECT_EQ(data["kind"], "mouse") << c.what;
            EXPECT_NEAR(data["gx"].get<double>(), at.x(), 0.5) << c.what;
            EXPECT_NEAR(data["gy"].get<double>(), at.y(), 0.5) << c.what;
        }
    }
}

TEST(DataTable, KeyboardSelectsRowsAndSortsColumns)
{
    UiFixture ui({600, 400});
    TableSpec spec;
    spec.column = {{"onsort", "true"}};
    spec.row = {{"onselectchanged", "true"}};
    ui.loadView(table(spec));
    DataTableControl* dt = tableOf(ui);
    // Tab goes through the headings that sort, then the rows that select.
    const std::vector<QQuickItem*> order = {dt->headingOf("c0"), dt->headingOf("c1"),
                                            dt->rowOf("r0"), dt->rowOf("r1")};
    // Key events reach the focused item of an active window, so the window is activated before the
    // focus is placed.
    ui.window->requestActivate();
    // The focus starts on the first heading, which is why the loop below begins at index 1: each
    // Tab must move it to the next entry of `order`.
    dt->headingOf("c0")->forceActiveFocus(Qt::TabFocusReason);
    for (std::size_t i = 1; i < order.size(); ++i) {
        QTest::keyClick(ui.window.get(), Qt::Key_Tab);
        EXPECT_TRUE(order[i]->hasActiveFocus()) << i;
    }
    // The loop left the focus on r1, so Space acts on that row. Return is then tried on the Age
    // heading, which covers both keys and both kinds of target.
    QTest::keyClick(ui.window.get(), Qt::Key_Space);
    order[1]->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(ui.window.get(), Qt::Key_Return);
    ui.settle();
    // No row is selected and no column is sorted at the start, so the answers are "true" for r1
    // and ascending for column 1.
    const std::vector<testing::RecordedEvent> expected = {{"r1", "select_changed", "true"},
                                                          {"c1", "sort", R"({"i":1,"a":true})"}};
    EXPECT_EQ(ui.backend.events, expected);
}

TEST(DataTable, ACellRecordChangeRebuildsTheTable)
{
    UiFixture ui({600, 400});
    ui.loadView(table({}));
    DataTableControl* dt = tableOf(ui);
    EXPECT_FALSE(dt->cellOf("r0.c0")->showsIcon());
    // Kept to compare against: the test asks for more builds than this, not for an exact number.
    const int builds = ui.host("dt")->buildCount();
    // The update names the cell, not the table, yet it is the table's host that has to build
    // again, because the table lays out the cell and its edit icon.
    ui.updateProps(ordered_json::array({{{"i", "r0.c0"}, {"showediticon", "true"}, {"ontap", "true"}}}));
    EXPECT_GT(ui.host("dt")->buildCount(), builds);
    // The cell is looked up by id again, so the test does not rely on its box outliving the
    // rebuild.
    EXPECT_TRUE(dt->cellOf("r0.c0")->showsIcon());
    EXPECT_GT(sceneRect(dt->cellOf("r0.c0")->icon()).left(), ui.rectOf("r0.c0.t").right());
    // The handler arrived in the same update as the icon, so this tap shows that the rebuilt cell
    // has taken both.
    click(ui, ui.box("r0.c0.t"));
    EXPECT_TRUE(ui.hasEvent("r0.c0", "tap", std::nullopt));

    // A change inside a cell's content is the content's own.
    const int tableBuilds = ui.host("dt")->buildCount();
    ui.updateProps(ordered_json::array({{{"i", "r1.c0.t"}, {"value", "Robert"}}}));
    // An equal count means that the text updated itself without a table build, and the cell's
    // accessible text still follows to the new value.
    EXPECT_EQ(ui.host("dt")->buildCount(), tableBuilds);
    EXPECT_EQ(look::accessibleText(dt->cellOf("r1.c0")), QString("Robert"));
}

TEST(DataTable, BadRowsShowWhatFits)
{
    // A row with more cells than columns shows as many as there are columns; one with fewer
    // leaves the rest empty; a cell record missing from the store is skipped.
    std::vector<ordered_json> controls = table({});
    // The child lists are replaced in finished records. "r0.missing" gets no record anywhere,
    // while "r0.extra" gets one below, which keeps the two reasons for dropping a cell apart.
    for (ordered_json& record : controls)
        if (record["i"] == "r0")
            record["c"] = {"r0.c0", "r0.c1", "r0.extra", "r0.missing"};
        else if (record["i"] == "r1")
            record["c"] = {"r1.c0"};
    // This cell is complete with content, so the column count is the one reason for it not to
    // show.
    controls.push_back(control("r0.extra", "datacell", "r0", ordered_json::object(), {"r0.extra.t"}));
    controls.push_back(control("r0.extra.t", "text", "r0.extra", {{"value", "extra"}}));
    UiFixture ui({600, 400});
    ui.loadView(controls);
    DataTableControl* dt = tableOf(ui);
    ASSERT_NE(dt, nullptr);
    // The content of the surplus cell is not even built, so it has no host, and the table knows no
    // cell by that id.
    EXPECT_EQ(ui.host("r0.extra.t"), nullptr);
    EXPECT_EQ(dt->cellOf("r0.extra"), nullptr);
    EXPECT_NE(ui.host("r1.c0.t"), nullptr);
    // The record of "r1.c1" is still in the store, but its row no longer lists it, and that list
    // decides.
    EXPECT_EQ(ui.host("r1.c1.t"), nullptr);
    // Odd rows keep the usual height, 56 + 2 * 52 = 160, and the check after this one makes sure
    // that no error element takes the table's place.
    EXPECT_NEAR(ui.rectOf("dt").height(), 56 + 2 * 52, 0.5);
    EXPECT_TRUE(ui.shownError("dt").first.isEmpty());
}

TEST(DataTable, TheHeadingStaysAtTheTopWhileTheRowsScroll)
{
    TableSpec spec;
    spec.parent = "col";
    spec.rows.clear();
    // Thirty rows make the table 56 + 30 * 52 = 1616 pixels high, far more than the window's 400,
    // so the largest offset below can be reached.
    for (int i = 0; i < 30; ++i)
        spec.rows.push_back({"Row " + std::to_string(i), std::to_string(i)});
    std::vector<ordered_json> controls = table(spec);
    controls.insert(controls.begin(),
                    control("col", "column", "v", {{"scroll", "auto"}, {"expand", "1"}}, {"top", "dt"}));
    // The spacer puts the table at least 100 pixels below the viewport's top, so a small scroll
    // moves the heading before it has to stop.
    controls.push_back(control("top", "container", "col", {{"height", "100"}}));
    UiFixture ui({600, 400});
    ui.loadView(controls);
    DataTableControl* dt = tableOf(ui);
    // The table's top before scrolling, derived from the first row: rows move with the content,
    // whereas the heading may be held in place.
    const qreal start = sceneRect(dt->rowOf("r0")).top() - 56;
    // Read before any scrolling, while the spacer, the first child, still lies at the top of the
    // viewport; later it would have moved away.
    const qreal viewportTop = ui.rectOf("top").top();
    // Offset 0 is the resting state. At 60 the table's top is still below the viewport's, so the
    // heading moves along; at 400 it has passed above, and the heading must stay at the viewport's
    // top.
    for (const qreal scrolled : {0.0, 60.0, 400.0}) {
        const ordered_json method = {{"n", "scroll_to"}, {"p", {{"offset", scrolled}}}};
        ui.updateProps(ordered_json::array({{{"i", "col"}, {"method", method.dump()}}}));
        // The scroll may take time, so the test waits up to three seconds for the first row to
        // arrive within half a pixel of its target.
        ui.waitUntil([&] { return std::abs(sceneRect(dt->rowOf("r0")).top() - 56 - (start - scrolled)) < 0.5; },
                     3000);
        ui.settle();
        const qreal tableTop = ui.rectOf("dt").top();
        EXPECT_NEAR(tableTop, start - scrolled, 0.5) << scrolled;
        // The heading sits at the table's top until the table passes under the viewport's.
        EXPECT_NEAR(sceneRect(dt->rowOf("")).top(), std::max(tableTop, viewportTop), 0.5) << scrolled;
    }
}

TEST(DataTable, ScreenReadersFindATableOfRowsAndCells)
{
    UiFixture ui({600, 400});
    TableSpec spec;
    spec.table = {{"showcheckboxcolumn", "true"}};
    spec.row = {{"onselectchanged", "true"}};
    spec.selected = {true, false};
    ui.loadView(table(spec));
    DataTableControl* dt = tableOf(ui);
    // An item without an accessible interface gives NoRole, so the comparison fails with a
    // readable value instead of following a null pointer.
    auto role = [](QQuickItem* item) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(item);
        return a ? a->role() : QAccessible::NoRole;
    };
    EXPECT_EQ(role(dt->tableBox()), QAccessible::Table);
    EXPECT_EQ(role(dt->headingOf("c1")), QAccessible::ColumnHeader);
    // The heading's accessible name is the text of its label, which is a control of its own.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dt->headingOf("c1"))->text(QAccessible::Name),
              QString("Age"));
    EXPECT_EQ(role(dt->rowOf("r0")), QAccessible::Row);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(dt->rowOf("r0"))->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(dt->rowOf("r1"))->state().selected);
    EXPECT_EQ(role(dt->cellOf("r1.c0")), QAccessible::Cell);
    EXPECT_EQ(look::accessibleText(dt->cellOf("r1.c0")), QString("Bob"));
    QAccessibleInterface* all = QAccessible::queryAccessibleInterface(dt->checkOf(""));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->role(), QAccessible::CheckBox);
    // One of the two rows is selected, so the heading's box is neither checked nor clear but
    // mixed.
    EXPECT_TRUE(all->state().checkStateMixed);
}

TEST(DataTableScreenshots, LightAndDark)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({520, 320});
        TableSpec spec;
        spec.table = {{"showcheckboxcolumn", "true"}, {"sortcolumnindex", "1"}, {"sortascending", "true"},
                      {"showbottomborder", "true"}};
        spec.column = {{"onsort", "true"}};
        spec.row = {{"onselectchanged", "true"}};
        // The edit icon is switched off in all cells first and then on for a single one by an
        // update, so the picture shows cells with and without it.
        spec.cell = {{"showediticon", "false"}};
        spec.rows = {{"Ann", "31"}, {"Bob", "7"}, {"Cleo", "54"}};
        spec.selected = {true, false, true};
        ui.loadView(table(spec), {{"thememode", mode}});
        ui.updateProps(ordered_json::array({{{"i", "r1.c0"}, {"showediticon", "true"}}}));
        // The pointer rests on the one unselected row while the picture is taken.
        QTest::mouseMove(ui.window.get(), ui.centerOf("r1.c1.t"));
        ui.screenshot(QString("data_table_") + mode);
    }
}

} // namespace
} // namespace zarn
