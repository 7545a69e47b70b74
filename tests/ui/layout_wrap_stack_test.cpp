// Wrapping flows and stacks.
#include <vector>

#include <gtest/gtest.h>

#include "ui/layout/align_box.h"
#include "ui/layout/constrained_box.h"
#include "ui/layout/layout_root.h"
#include "ui/layout/stack_box.h"
#include "ui/layout/wrap_box.h"

#include "layout_fixture.h"

using namespace zarn::layout;
using namespace zarn::layout::test_boxes;

// Each row gets its own root and wrap, sets every flow property before a single layout pass, then
// compares the wrap's size and the children's positions. Alignment shares out whatever room the
// box has beyond its content, so it moves a child only where a run is shorter than the box, or
// where the runs together are.
TEST(LayoutWrap, ChildrenFlowIntoRuns)
{
    // The positions are matched to the children by index, in creation order, so a row needs three
    // of them; the check loop would read past the end of a shorter list.
    struct Case {
        const char* name;
        Axis direction;
        bool loose;
        WrapAlignment alignment;
        WrapAlignment runAlignment;
        WrapCrossAlignment crossAlignment;
        QSizeF size;
        std::vector<QPointF> positions;
    };
    // Room 100 x 100; children 40x20, 40x30, 40x10; spacing 10, run spacing 5. Horizontally the
    // first two fill a run of width 90 and height 30; the third starts a second run at y 35.
    using A = WrapAlignment;
    using X = WrapCrossAlignment;
    // Offsets traced for the rows below. The runs take 30 + 5 + 10 = 45 of height. Cross centre
    // drops the 20 high child by (30 - 20) / 2 = 5 in its 30 high run. Centring in 100 of width
    // shifts the first run by (100 - 90) / 2 = 5 and the lone third child by (100 - 40) / 2 = 30.
    // Space between adds the spare 10 to the gap, so 50 becomes 60, while a lone child stays at
    // the start. Runs spaced between put the second run at 35 + 55 = 90.
    const Axis H = Axis::Horizontal;
    // clang-format off
    const std::vector<Case> cases = {
        {"start, loose",   H, true, A::Start, A::Start, X::Start,  {90, 45}, {{0, 0}, {50, 0}, {0, 35}}},
        {"cross centre",   H, true, A::Start, A::Start, X::Center, {90, 45}, {{0, 5}, {50, 0}, {0, 35}}},
        {"cross end",      H, true, A::Start, A::Start, X::End,    {90, 45}, {{0, 10}, {50, 0}, {0, 35}}},
        // The short run moves within the box width (90 when loose, 100 when tight).
        {"end in run",     H, true, A::End,   A::Start, X::Start,  {90, 45}, {{0, 0}, {50, 0}, {50, 35}}},
        {"centre in tight box",        H, false, A::Center,       A::Start, X::Start, {100, 100},
         {{5, 0}, {55, 0}, {30, 35}}},
        {"space between in tight box", H, false, A::SpaceBetween, A::Start, X::Start, {100, 100},
         {{0, 0}, {60, 0}, {0, 35}}},
        // 55 of height left over for the runs.
        {"runs at end",         H, false, A::Start, A::End,          X::Start, {100, 100},
         {{0, 55}, {50, 55}, {0, 90}}},
        {"runs centred",        H, false, A::Start, A::Center,       X::Start, {100, 100},
         {{0, 27.5}, {50, 27.5}, {0, 62.5}}},
        {"runs spaced between", H, false, A::Start, A::SpaceBetween, X::Start, {100, 100},
         {{0, 0}, {50, 0}, {0, 90}}},
        // Vertically all three fit one run: 20 + 10 + 30 + 10 + 10 = 80 high, 40 wide.
        {"vertical", Axis::Vertical, true, A::Start, A::Start, X::Start, {40, 80},
         {{0, 0}, {0, 30}, {0, 70}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutRoot root;
        root.setSize({100, 100});
        auto* wrap = new WrapBox(contentParent(root, c.loose));
        wrap->setDirection(c.direction);
        wrap->setSpacing(10);
        wrap->setRunSpacing(5);
        wrap->setAlignment(c.alignment);
        wrap->setRunAlignment(c.runAlignment);
        wrap->setCrossAlignment(c.crossAlignment);
        // Creation order is flow order. A braced list evaluates its elements left to right, so the
        // children are made in the order in which they are written and stored.
        std::vector<ConstrainedBox*> kids = {fixedBox(wrap, 40, 20), fixedBox(wrap, 40, 30),
                                             fixedBox(wrap, 40, 10)};
        root.layoutNow();
        EXPECT_EQ(wrap->size(), c.size);
        for (std::size_t i = 0; i < kids.size(); ++i)
            EXPECT_EQ(kids[i]->position(), c.positions[i]) << "child " << i;
    }
}

// The first child and the wide one would need 30 + 10 + 150 = 190 of the 100 available, so the
// wide child starts a new run. Even narrowed to 100 it leaves no room for the last child, which
// starts a third.
TEST(LayoutWrap, ChildWiderThanTheBoxGetsARunOfItsOwnAndIsNarrowed)
{
    LayoutRoot root;
    root.setSize({100, 100});
    auto* wrap = new WrapBox(&root);
    wrap->setSpacing(10);
    auto* small = fixedBox(wrap, 30, 10);
    auto* wide = fixedBox(wrap, 150, 10);
    auto* after = fixedBox(wrap, 30, 10);
    root.layoutNow();
    EXPECT_EQ(wrap->runCount(), 3);
    EXPECT_EQ(geometry(small), QRectF(0, 0, 30, 10));
    EXPECT_EQ(geometry(wide), QRectF(0, 10, 100, 10));
    // Run spacing is left unset here: the runs start exactly one child height, 10, apart, so the
    // default adds no gap.
    EXPECT_EQ(geometry(after), QRectF(0, 20, 30, 10));
}

// The stack's own size comes from its children only when both the room and the fit leave it free:
// width and height are then taken separately, 50 from the small child and 40 from the large one.
// Centring in that 50x40 box puts the small child at y (40 - 20) / 2 = 10 and the large one at x
// (50 - 30) / 2 = 10. Expand ignores the children's sizes even in loose room.
TEST(LayoutStack, NonPositionedChildrenFollowAlignmentAndFit)
{
    struct Case {
        const char* name;
        bool loose;
        StackFit fit;
        Alignment alignment;
        QSizeF stackSize;
        QRectF small, large;
    };
    // Room 200 x 100; children of 50x20 and 30x40.
    const Alignment centre = Alignment::center();
    // clang-format off
    const std::vector<Case> cases = {
        {"loose fit in tight room", false, StackFit::Loose, centre, {200, 100},
         {75, 40, 50, 20}, {85, 30, 30, 40}},
        {"loose fit in loose room takes the largest child", true, StackFit::Loose, centre, {50, 40},
         {0, 10, 50, 20}, {10, 0, 30, 40}},
        {"top left", true, StackFit::Loose, Alignment::topLeft(), {50, 40},
         {0, 0, 50, 20}, {0, 0, 30, 40}},
        {"bottom right", true, StackFit::Loose, {1, 1}, {50, 40},
         {0, 20, 50, 20}, {20, 0, 30, 40}},
        {"expand fills all room", true, StackFit::Expand, centre, {200, 100},
         {0, 0, 200, 100}, {0, 0, 200, 100}},
        {"passthrough hands on tight constraints", false, StackFit::Passthrough, centre, {200, 100},
         {0, 0, 200, 100}, {0, 0, 200, 100}},
        {"passthrough hands on loose constraints", true, StackFit::Passthrough, centre, {50, 40},
         {0, 10, 50, 20}, {10, 0, 30, 40}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutRoot root;
        root.setSize({200, 100});
        auto* stack = new StackBox(contentParent(root, c.loose));
        stack->setFit(c.fit);
        stack->setAlignment(c.alignment);
        // Size constraints that a tight parent may override.
        auto* small = new ConstrainedBox(stack);
        // The order is minimum and maximum width, then minimum and maximum height. Equal pairs ask
        // for exactly 50x20, yet the expand and tight passthrough rows still expect 200x100.
        small->setAdditionalConstraints({50, 50, 20, 20});
        auto* large = new ConstrainedBox(stack);
        large->setAdditionalConstraints({30, 30, 40, 40});
        root.layoutNow();
        EXPECT_EQ(stack->size(), c.stackSize);
        EXPECT_EQ(geometry(small), c.small);
        EXPECT_EQ(geometry(large), c.large);
    }
}

// The two axes are solved independently. One edge keeps the child's size and measures from that
// edge: right 10 gives x = 200 - 10 - 40 = 150. Two opposite edges set the size: 200 - 10 - 30 =
// 160. An axis without an edge falls back to the stack's alignment, as in y = (100 - 20) / 2 = 40.
// Edges of 150 and 150 would leave -100, which is clamped to zero width at the left edge.
TEST(LayoutStack, PositionedChildrenPlaceThemselvesByEdgesAndSize)
{
    struct Case {
        const char* name;
        Positioned positioned;
        QRectF expected;
    };
    // Stack 200 x 100 centring; the positioned child would be 40 x 20 on its own.
    const std::vector<Case> cases = {
        {"left top", {.left = 10, .top = 5}, {10, 5, 40, 20}},
        {"right bottom", {.right = 10, .bottom = 5}, {150, 75, 40, 20}},
        {"left and right stretch", {.left = 10, .right = 30}, {10, 40, 160, 20}},
        {"top and bottom stretch", {.top = 10, .bottom = 30}, {80, 10, 40, 60}},
        {"all edges", {.left = 0, .top = 0, .right = 0, .bottom = 0}, {0, 0, 200, 100}},
        {"width and height only: aligned", {.width = 100, .height = 50}, {50, 25, 100, 50}},
        {"width with right", {.right = 0, .width = 60}, {140, 40, 60, 20}},
        // Both edges win over the width.
        {"edges over width", {.left = 20, .right = 20, .width = 10}, {20, 40, 160, 20}},
        {"edges wider than the stack give zero width",
         {.left = 150, .right = 150},
         {150, 40, 0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutRoot root;
        root.setSize({200, 100});
        auto* stack = new StackBox(&root);
        stack->setAlignment(Alignment::center());
        auto* child = new ConstrainedBox(stack);
        child->setAdditionalConstraints({40, 40, 20, 20});
        // An edge of 0 is not the same as an unset edge: the row with four zeros stretches the
        // child over the whole stack, while fields left out of the initializer leave size or
        // alignment to decide.
        child->setPositioned(c.positioned);
        root.layoutNow();
        EXPECT_EQ(geometry(child), c.expected);
        EXPECT_EQ(stack->size(), QSizeF(200, 100));
    }
}

// The align box lets the stack choose its own size, which shows in the second half, where the same
// stack shrinks to its child.
TEST(LayoutStack, OnlyPositionedChildrenTakeAllBoundedRoomAndClipByDefault)
{
    LayoutRoot root;
    root.setSize({200, 100});
    auto* align = new AlignBox(&root);
    auto* stack = new StackBox(align);
    auto* child = fixedBox(stack, 40, 20);
    // The child reaches from 190 to 230, 30 past the stack's right edge. It is neither moved back
    // inside nor allowed to widen the stack.
    child->setPositioned({.left = 190});
    root.layoutNow();
    EXPECT_EQ(stack->size(), QSizeF(200, 100));
    EXPECT_EQ(child->x(), 190);
    EXPECT_TRUE(stack->clip());

    // Turning a child into a non-positioned one lays the stack out again by its size.
    child->setPositioned({});
    // The change only marks the stack as needing layout, so the new size is read after another
    // explicit pass.
    EXPECT_TRUE(stack->needsLayout());
    root.layoutNow();
    EXPECT_EQ(stack->size(), QSizeF(40, 20));
}
