// Rows, columns, stacks and containers laid out in a real window: flex shares, main and cross
// alignment, tight and maximal sizes, wrapping, stack placement, container sizing, the position
// error and unknown types among siblings, and which hosts an update rebuilds.
#include <gtest/gtest.h>

#include "ui/wrappers/error_control.h"
#include "ui/controls/layout/container_control.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;

// A control record on the wire: id, type, parent, children and attributes (names in lower case,
// as they travel).
using testing::control;

// A plain box of a given size.
ordered_json sizedBox(const std::string& id, const std::string& parent, double w, double h,
                      ordered_json extra = ordered_json::object())
{
    // std::to_string writes six decimals, so a width of 30 goes out as "30.000000", text like the
    // other attributes.
    ordered_json attrs = {
        {"width", std::to_string(w)}, {"height", std::to_string(h)}, {"bgcolor", "#808080"}};
    // An argument of {} becomes a null JSON value, not an empty object, and update() throws on
    // null. Keys in extra replace the defaults set above.
    if (!extra.is_null())
        attrs.update(extra);
    return control(id, "container", parent, attrs);
}

// `id`'s rectangle relative to `parent`'s.
QRectF rectIn(UiFixture& ui, const std::string& id, const std::string& parent)
{
    // Only the parent's top left corner matters, not its size: a child at (135, 95) in a parent at
    // (10, 10) comes out as (125, 85).
    return ui.rectOf(id).translated(-ui.rectOf(parent).topLeft());
}

// The error element shown in the place of `id`. Null means either that the id has no host or that
// its element is of another type, so a caller must assert before using it.
const ErrorControl* errorOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<const ErrorControl*>(host->element()) : nullptr;
}

TEST(LayoutControls, ColumnSharesItsHeightByExpandFactors)
{
    struct Case {
        const char* what;
        ordered_json a, b;
        double heightA, heightB;
    };
    const std::vector<Case> cases = {
        {"1 and 2", {{"expand", "1"}}, {{"expand", "2"}}, 200.0 / 3, 400.0 / 3},
        {"fixed and 1", {{"height", "50"}}, {{"expand", "1"}}, 50, 150},
        {"true is no integer", {{"height", "50"}}, {{"expand", "true"}}, 50, 0},
        {"loose child keeps its size",
         {{"expand", "1"}},
         {{"expand", "1"}, {"expandloose", "true"}, {"height", "30"}},
         100,
         30},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ui.loadView({control("col", "column", "v",
                             {{"width", "100"}, {"height", "200"}, {"spacing", "0"}}, {"a", "b"}),
                     control("a", "container", "col", c.a), control("b", "container", "col", c.b)});
        // Thirds of 200 have no exact binary form, hence a tolerance in place of an exact
        // comparison.
        EXPECT_NEAR(ui.rectOf("a").height(), c.heightA, 0.01) << c.what;
        EXPECT_NEAR(ui.rectOf("b").height(), c.heightB, 0.01) << c.what;
        // Holds because the spacing is 0: the second child starts right where the first ends.
        EXPECT_NEAR(rectIn(ui, "b", "col").top(), ui.rectOf("a").height(), 0.01) << c.what;
    }
}

// The factor has to be dropped, not just left without effect: the box reports a flex of 0, and the
// child keeps the size it asked for.
TEST(LayoutControls, ExpandInsideAStackIsIgnored)
{
    UiFixture ui;
    ui.loadView(
        {control("s", "stack", "v", {{"width", "200"}, {"height", "100"}}, {"a"}),
         control("a", "container", "s", {{"expand", "1"}, {"width", "40"}, {"height", "30"}})});
    EXPECT_EQ(ui.box("a")->flex(), 0);
    EXPECT_EQ(ui.rectOf("a").size(), QSizeF(40, 30));
}

// No spacing is set, so the 10 in the tight width is the default gap between two children. The
// height is that of the tallest child in both cases.
TEST(LayoutControls, TightRowIsAsWideAsItsChildren)
{
    struct Case {
        const char* tight;
        double width;
    };
    // The view is 400 wide with padding 10: a maximal row takes 380.
    for (const Case& c : std::vector<Case>{{"false", 380}, {"true", 30 + 10 + 50}}) {
        UiFixture ui;
        ui.loadView({control("r", "row", "v", {{"tight", c.tight}}, {"a", "b"}),
                     sizedBox("a", "r", 30, 20), sizedBox("b", "r", 50, 20)});
        EXPECT_DOUBLE_EQ(ui.rectOf("r").width(), c.width) << c.tight;
        EXPECT_DOUBLE_EQ(ui.rectOf("r").height(), 20) << c.tight;
    }
}

// The 150 left over is divided by gaps. spaceBetween has two gaps of 75, so the second child
// starts at 50 + 75 = 125. spaceAround gives each child 50, half on either side: 25, 125, 225.
// spaceEvenly makes four gaps of 37.5. An unknown name falls back to start.
TEST(LayoutControls, MainAxisAlignmentPlacesChildren)
{
    struct Case {
        const char* alignment;
        std::array<double, 3> starts;
    };
    // Three children of 50 in 300 with no spacing: 150 left over.
    const std::vector<Case> cases = {
        {"start", {0, 50, 100}},         {"end", {150, 200, 250}},
        {"center", {75, 125, 175}},      {"spaceBetween", {0, 125, 250}},
        {"spaceAround", {25, 125, 225}}, {"spaceEvenly", {37.5, 125, 212.5}},
        {"nonsense", {0, 50, 100}},
    };
    for (const char* type : {"row", "column"}) {
        const bool row = std::string(type) == "row";
        for (const Case& c : cases) {
            // The window has room for the 300 x 300 box along both axes, so the same starts serve
            // rows and columns.
            UiFixture ui(QSize(400, 400));
            ui.loadView({control("l", type, "v",
                                 {{"width", "300"},
                                  {"height", "300"},
                                  {"spacing", "0"},
                                  {"alignment", c.alignment}},
                                 {"a", "b", "c"}),
                         sizedBox("a", "l", 50, 50), sizedBox("b", "l", 50, 50),
                         sizedBox("c", "l", 50, 50)});
            int i = 0;
            for (const char* id : {"a", "b", "c"}) {
                const QRectF r = rectIn(ui, id, "l");
                // The starts are listed in child order, so i must advance exactly once per child.
                EXPECT_DOUBLE_EQ(row ? r.left() : r.top(), c.starts[i++])
                    << type << " " << c.alignment << " " << id;
            }
        }
    }
}

// A 20 wide child in 100 leaves 80: centred it starts at 40, at the end at 80. A stretched child
// starts at 0 and fills the 100.
TEST(LayoutControls, CrossAxisAlignmentPlacesChildren)
{
    struct Case {
        const char* alignment; // empty: the default
        double offset;         // of a 20-wide child in 100
        double extent;
    };
    // Rows centre by default, columns start.
    const std::vector<Case> rowCases = {
        {"", 40, 20}, {"start", 0, 20}, {"end", 80, 20}, {"center", 40, 20}, {"stretch", 0, 100}};
    const std::vector<Case> columnCases = {
        {"", 0, 20}, {"start", 0, 20}, {"end", 80, 20}, {"center", 40, 20}, {"stretch", 0, 100}};
    for (const char* type : {"row", "column"}) {
        const bool row = std::string(type) == "row";
        for (const Case& c : row ? rowCases : columnCases) {
            UiFixture ui;
            ordered_json attrs = {{"width", "100"}, {"height", "100"}};
            // An empty alignment leaves the attribute out altogether, which is what tests the
            // default. The attribute's name depends on the cross axis: vertical for a row,
            // horizontal for a column.
            if (*c.alignment)
                attrs[row ? "verticalalignment" : "horizontalalignment"] = c.alignment;
            // The child sets its cross size only when it is not stretched.
            ordered_json child = {{"bgcolor", "#ff0000"}, {row ? "width" : "height", "20"}};
            // An extent of 100 doubles as the mark of the stretch cases. A new case that expects
            // 100 without stretching would get a child with no cross size.
            if (c.extent != 100)
                child[row ? "height" : "width"] = "20";
            ui.loadView(
                {control("l", type, "v", attrs, {"a"}), control("a", "container", "l", child)});
            const QRectF r = rectIn(ui, "a", "l");
            EXPECT_DOUBLE_EQ(row ? r.top() : r.left(), c.offset) << type << " " << c.alignment;
            EXPECT_DOUBLE_EQ(row ? r.height() : r.width(), c.extent) << type << " " << c.alignment;
        }
    }
}

// Three children fill a run of 200 exactly: 3 * 60 + 2 * 10. The second run starts at 20 + 5 = 25;
// it is 130 wide, so centring moves it by (200 - 130) / 2 = 35. With the runs at the end, their
// total height of 45 in 100 starts them at 55. In the column a third child would need 80 of the 70
// available, so each run holds two, and runs start 60 + 5 = 65 apart.
TEST(LayoutControls, WrapFlowsIntoRuns)
{
    struct Case {
        const char* type;
        ordered_json attrs;
        std::vector<QPointF> positions;
    };
    // Five 60x20 children, spacing 10, run spacing 5.
    const std::vector<Case> cases = {
        {"row", {{"width", "200"}}, {{0, 0}, {70, 0}, {140, 0}, {0, 25}, {70, 25}}},
        {"row",
         {{"width", "200"}, {"alignment", "center"}},
         {{0, 0}, {70, 0}, {140, 0}, {35, 25}, {105, 25}}},
        {"row",
         {{"width", "200"}, {"height", "100"}, {"runalignment", "end"}},
         {{0, 55}, {70, 55}, {140, 55}, {0, 80}, {70, 80}}},
        // A column flows down and starts a new run to the right; its runs are 60 wide.
        {"column", {{"height", "70"}}, {{0, 0}, {0, 30}, {65, 0}, {65, 30}, {130, 0}}},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ordered_json attrs = {{"wrap", "true"}, {"spacing", "10"}, {"runspacing", "5"}};
        if (!c.attrs.is_null())
            attrs.update(c.attrs);
        std::vector<ordered_json> controls = {
            control("w", c.type, "v", attrs, {"c0", "c1", "c2", "c3", "c4"})};
        // The ids must match the child list of "w" above, in the same order, as positions are
        // looked up by index.
        for (int i = 0; i < 5; ++i)
            controls.push_back(sizedBox("c" + std::to_string(i), "w", 60, 20));
        ui.loadView(controls);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(rectIn(ui, "c" + std::to_string(i), "w").topLeft(), c.positions[i])
                << c.type << " " << c.attrs.dump() << " child " << i;
        }
    }
}

// A far edge is measured inward: right 10 with width 50 puts the left side at 300 - 10 - 50 = 240,
// and bottom 20 with height 30 puts the top at 150. Two opposite edges without a size set the size
// themselves: 300 - 10 - 10 = 280. With no edge given the child is centred, at (300 - 50) / 2 =
// 125 and (200 - 30) / 2 = 85.
TEST(LayoutControls, StackPlacesPositionedChildrenByTheirEdges)
{
    struct Case {
        ordered_json attrs;
        QRectF rect;
    };
    // In a 300x200 stack.
    const std::vector<Case> cases = {
        {{{"left", "10"}, {"top", "20"}, {"width", "50"}, {"height", "30"}}, {10, 20, 50, 30}},
        {{{"right", "10"}, {"bottom", "20"}, {"width", "50"}, {"height", "30"}},
         {240, 150, 50, 30}},
        {{{"left", "10"}, {"right", "10"}, {"top", "0"}, {"height", "30"}}, {10, 0, 280, 30}},
        {{{"left", "0"}, {"top", "0"}, {"right", "0"}, {"bottom", "0"}}, {0, 0, 300, 200}},
        // Not positioned: the stack's alignment (centre here).
        {{{"width", "50"}, {"height", "30"}}, {125, 85, 50, 30}},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ordered_json attrs = {{"bgcolor", "blue"}};
        if (!c.attrs.is_null())
            attrs.update(c.attrs);
        ui.loadView(
            {control("s", "stack", "v",
                     {{"width", "300"}, {"height", "200"}, {"alignment", R"({"x":0,"y":0})"}},
                     {"a"}),
             control("a", "container", "s", attrs)});
        EXPECT_EQ(rectIn(ui, "a", "s"), c.rect) << c.attrs.dump();
    }
}

// No alignment is set, so the loose case also shows the default corner. In the other two cases the
// child's own 50 x 30 gives way to the size of the stack.
TEST(LayoutControls, StackFitAndDefaultAlignment)
{
    struct Case {
        const char* fit;
        QRectF rect; // of a 50x30 child in a 100x80 stack
    };
    const std::vector<Case> cases = {
        {"loose", {0, 0, 50, 30}}, // top start
        {"expand", {0, 0, 100, 80}},
        {"passthrough", {0, 0, 100, 80}}, // the stack's own tight constraints pass through
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ui.loadView({control("s", "stack", "v",
                             {{"width", "100"}, {"height", "80"}, {"fit", c.fit}}, {"a"}),
                     sizedBox("a", "s", 50, 30)});
        EXPECT_EQ(rectIn(ui, "a", "s"), c.rect) << c.fit;
    }
}

// The outer size adds up the child, padding, border and margin. With padding 1, 2, 3, 4 and margin
// 5 that is 40 + 4 + 10 = 54 by 30 + 6 + 10 = 46, and the child sits at (5 + 1, 5 + 2). Alignment
// lets the child keep its size within the container: centred in 380 it starts at 170, at the
// bottom right of 200 x 100 at (160, 70). Without alignment a sized container forces its size on
// the child.
TEST(LayoutControls, ContainerSizingRules)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        bool withChild;   // a 40x30 child
        QSizeF size;      // outer size
        QRectF childRect; // relative to the container's outer box
    };
    // In the view's column: 0 to 380 wide, unbounded height.
    const std::vector<Case> cases = {
        {"empty: all width, no height", {}, false, {380, 0}, {}},
        {"empty with padding", {{"padding", "10"}}, false, {380, 20}, {}},
        {"empty with size", {{"width", "100"}, {"height", "50"}}, false, {100, 50}, {}},
        {"empty with width only", {{"width", "100"}}, false, {100, 0}, {}},
        {"child: shrink-wraps", {}, true, {40, 30}, {0, 0, 40, 30}},
        {"child with padding", {{"padding", "10"}}, true, {60, 50}, {10, 10, 40, 30}},
        {"child with padding and margin",
         {{"padding", R"({"l":1,"t":2,"r":3,"b":4})"}, {"margin", "5"}},
         true,
         {54, 46},
         {6, 7, 40, 30}},
        {"child aligned: all width, child height",
         {{"alignment", R"({"x":0,"y":0})"}},
         true,
         {380, 30},
         {170, 0, 40, 30}},
        {"sized and aligned bottom right",
         {{"width", "200"}, {"height", "100"}, {"alignment", R"({"x":1,"y":1})"}},
         true,
         {200, 100},
         {160, 70, 40, 30}},
        {"sized without alignment: child forced to the size",
         {{"width", "200"}, {"height", "100"}},
         true,
         {200, 100},
         {0, 0, 200, 100}},
        {"border adds to the padding",
         {{"border", R"({"l":{"w":3},"t":{"w":3},"r":{"w":3},"b":{"w":3}})"}},
         true,
         {46, 36},
         {3, 3, 40, 30}},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ordered_json attrs = {{"bgcolor", "yellow"}};
        // Cases written with {} hold null here, not an empty object, and update() would throw on
        // it.
        if (!c.attrs.is_null())
            attrs.update(c.attrs);
        std::vector<ordered_json> controls = {
            control("box", "container", "v", attrs,
                    c.withChild ? std::vector<std::string>{"kid"} : std::vector<std::string>{})};
        if (c.withChild) {
            ordered_json kid = sizedBox("kid", "box", 40, 30);
            // The child is handed over by name: the container takes it as its "content".
            kid["n"] = "content";
            controls.push_back(kid);
        }
        ui.loadView(controls);
        EXPECT_EQ(ui.rectOf("box").size(), c.size) << c.what;
        // Without a child there is no "kid" to measure, and the case's childRect is just a filler.
        if (c.withChild) {
            EXPECT_EQ(rectIn(ui, "kid", "box"), c.childRect) << c.what;
        }
    }
}

// The margin lies outside the given width and height: 100 x 60 grows to 120 x 80, while the
// decoration stays 100 x 60, moved in by 10. The pixels then confirm that the colour is painted
// there and not in the margin.
TEST(LayoutControls, ContainerMarginLeavesTheDecorationInside)
{
    UiFixture ui;
    ui.loadView(
        {control("box", "container", "v",
                 {{"width", "100"}, {"height", "60"}, {"margin", "10"}, {"bgcolor", "#ff0000"}})});
    auto* element = dynamic_cast<ContainerControl*>(ui.host("box")->element());
    // The cast gives null when something other than a container is shown, such as an error, so the
    // test must stop before the pointer is used.
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(ui.rectOf("box").size(), QSizeF(120, 80));
    EXPECT_EQ(element->containerBox()->decoratedRect(), QRectF(10, 10, 100, 60));
    const QImage shot = ui.screenshot("container_margin");
    const QPointF origin = ui.rectOf("box").topLeft();
    ASSERT_TRUE(ui.viewBackground().isValid());
    // (5, 5) lies within the margin of 10, where the view shows through; (60, 40) is the middle of
    // the outer box.
    EXPECT_EQ(QColor(shot.pixel((origin + QPointF(5, 5)).toPoint())), ui.viewBackground());
    EXPECT_EQ(QColor(shot.pixel((origin + QPointF(60, 40)).toPoint())), QColor(Qt::red));
}

// A position edge in a row replaces the control by an error, unless animateposition is set as
// well. A plain width is no position and raises nothing.
TEST(LayoutControls, PositionedChildInARowShowsTheError)
{
    struct Case {
        ordered_json attrs;
        bool error;
    };
    const std::vector<Case> cases = {
        {{{"left", "10"}}, true},
        {{{"left", "10"}, {"animateposition", "300"}}, false},
        {{{"width", "10"}}, false},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ordered_json attrs = {{"bgcolor", "#ff0000"}, {"height", "20"}, {"width", "20"}};
        if (!c.attrs.is_null())
            attrs.update(c.attrs);
        ui.loadView({control("r", "row", "v", {}, {"a", "b"}),
                     control("a", "container", "r", attrs), sizedBox("b", "r", 30, 30)});
        // An empty message means that no error is shown.
        const auto [message, details] = ui.shownError("a");
        EXPECT_EQ(!message.isEmpty(), c.error) << c.attrs.dump();
        if (!message.isEmpty()) {
            EXPECT_EQ(message, "Error displaying container");
            EXPECT_EQ(details,
                      "Control can be positioned absolutely with \"left\", \"top\", \"right\" "
                      "and \"bottom\" properties inside Stack control only.");
        }
        // The error stays with the one child: its sibling is laid out at its own size either way.
        EXPECT_EQ(ui.rectOf("b").size(), QSizeF(30, 30));
    }
}

// The error stands in the unknown control's place in the row and takes up room there, so the
// sibling after it moves along.
TEST(LayoutControls, UnknownTypeAmongSiblings)
{
    UiFixture ui;
    ui.loadView({control("r", "row", "v", {{"spacing", "0"}, {"verticalalignment", "start"}},
                         {"a", "u", "b"}),
                 sizedBox("a", "r", 30, 20), control("u", "nosuchthing", "r"),
                 sizedBox("b", "r", 40, 20)});
    const ErrorControl* error = errorOf(ui, "u");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message(), "Unknown control: nosuchthing");
    EXPECT_EQ(rectIn(ui, "a", "r"), QRectF(0, 0, 30, 20));
    const QRectF u = rectIn(ui, "u", "r");
    // With no spacing the error starts where the 30 wide first child ends. Its own width is only
    // checked to be above 0, and the last child is placed from its measured right edge.
    EXPECT_EQ(u.left(), 30);
    EXPECT_GT(u.width(), 0);
    EXPECT_EQ(rectIn(ui, "b", "r"), QRectF(u.right(), 0, 40, 20));
    ui.screenshot("unknown_among_siblings");
}

// Changing a property of "a" builds "a" once more and leaves the hosts above, below and beside it
// alone.
TEST(LayoutControls, UpdateRebuildsTheControlAndItsParentOnly)
{
    UiFixture ui;
    ui.loadView(
        {control("r", "row", "v", {}, {"a", "b"}),
         control("a", "container", "r", {{"width", "20"}, {"height", "20"}}, {"ac"}),
         control("ac", "container", "a", {{"width", "5"}, {"height", "5"}, {"n", "content"}}),
         sizedBox("b", "r", 20, 20)});
    // Loading has already built each host, so the counts are taken first and only the increase is
    // compared.
    std::map<std::string, int> before;
    for (const char* id : {"page", "v", "r", "a", "ac", "b"})
        before[id] = ui.host(id)->buildCount();

    ui.updateProps(ordered_json::array({{{"i", "a"}, {"bgcolor", "green"}}}));
    // The row reads only the ids and visibility of its children: it keeps what it built.
    const std::map<std::string, int> expected = {{"page", 0}, {"v", 0},  {"r", 0},
                                                 {"a", 1},    {"ac", 0}, {"b", 0}};
    for (const auto& [id, more] : expected)
        EXPECT_EQ(ui.host(id)->buildCount(), before[id] + more) << id;
    // The rebuilt container kept its size and its child (which fills it: no alignment).
    EXPECT_EQ(ui.rectOf("a").size(), QSizeF(20, 20));
    // "ac" asks for 5 x 5, but the sized container forces its 20 x 20 on it, before the update and
    // after.
    EXPECT_EQ(ui.rectOf("ac").size(), QSizeF(20, 20));
}

// Two children of 60 do not fit in 100. The plain row still puts the second at 60, past its edge;
// the wrapping row moves it to a second run at 20 + 10 = 30. Switching back restores the first
// layout.
TEST(LayoutControls, SwitchingToWrapKeepsTheChildren)
{
    UiFixture ui;
    ui.loadView({control("r", "row", "v", {{"width", "100"}, {"spacing", "0"}}, {"a", "b"}),
                 sizedBox("a", "r", 60, 20), sizedBox("b", "r", 60, 20)});
    ControlHost* a = ui.host("a");
    EXPECT_EQ(rectIn(ui, "b", "r").topLeft(), QPointF(60, 0));
    ui.updateProps(ordered_json::array({{{"i", "r"}, {"wrap", "true"}}}));
    // The same pointer shows that the child's host was carried over to the wrapping layout, not
    // created anew.
    EXPECT_EQ(ui.host("a"), a);
    EXPECT_EQ(rectIn(ui, "b", "r").topLeft(), QPointF(0, 30)); // run spacing 10
    ui.updateProps(ordered_json::array({{{"i", "r"}, {"wrap", "false"}}}));
    EXPECT_EQ(rectIn(ui, "b", "r").topLeft(), QPointF(60, 0));
}

} // namespace
} // namespace zarn
