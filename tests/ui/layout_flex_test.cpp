// Rows and columns: flexible space sharing, main size, alignments, spacing and the error state of
// flexible children in an unbounded axis.
#include <vector>

#include <QtCore/QCoreApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include "ui/layout/align_box.h"
#include "ui/layout/constrained_box.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/item_box.h"
#include "ui/layout/layout_root.h"
#include "ui/layout/scroll_box.h"

#include "layout_fixture.h"

using namespace zarn::layout;
using namespace zarn::layout::test_boxes;

namespace {

// A root of the given size whose content is `flex`, laid out tight to the root or, with `loose`,
// anywhere up to its size.
struct FlexHarness {
    LayoutRoot root;
    FlexBox* flex = nullptr;

    // Only builds the tree: tests add children and change settings first, then call layout(). With
    // `loose`, an AlignBox sits between the root and `flex`.
    FlexHarness(QSizeF size, Axis axis, bool loose = false)
    {
        root.setSize(size);
        flex = new FlexBox(contentParent(root, loose));
        flex->setDirection(axis);
    }
    // Runs the pass at once, with no window or frame, so a test can read geometry on the next
    // line.
    void layout() { root.layoutNow(); }
};

} // namespace

// Shares come from the room left after fixed children and gaps. Without spacing, 300 - 30 = 270
// splits 1:2 into 90 and 180. With spacing 15, two gaps leave 240, so 80 and 160, and the last
// child starts at 45 + 80 + 15 = 140. The loose child uses 20 of its 90, yet the last one still
// gets 180, not the 70 left over.
TEST(LayoutFlex, ColumnSharesFreeSpaceByFlexFactor)
{
    struct Case {
        const char* name;
        qreal spacing;
        FlexFit fitOfFirst;
        // Expected geometry in the column's own coordinates, since item positions are relative to
        // the parent.
        QRectF fixed, expand1, expand2;
    };
    // Column 100 x 300: a fixed child of height 30, then children with flex 1 and 2.
    const std::vector<Case> cases = {
        {"no spacing", 0, FlexFit::Tight, {0, 0, 100, 30}, {0, 30, 100, 90}, {0, 120, 100, 180}},
        {"spacing 15", 15, FlexFit::Tight, {0, 0, 100, 30}, {0, 45, 100, 80}, {0, 140, 100, 160}},
        // A loose child keeps its own height of 20; the space it leaves stays empty.
        {"loose first", 0, FlexFit::Loose, {0, 0, 100, 30}, {0, 30, 100, 20}, {0, 50, 100, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlexHarness h({100, 300}, Axis::Vertical);
        // None of the children sets a width, so it is the stretch that makes each of them 100
        // wide.
        h.flex->setCrossAxisAlignment(CrossAxisAlignment::Stretch);
        h.flex->setSpacing(c.spacing);
        auto* fixed = fixedBox(h.flex, std::nullopt, 30);
        auto* expand1 = fixedBox(h.flex, std::nullopt, 20);
        if (c.fitOfFirst == FlexFit::Tight)
            expand1->setAdditionalConstraints({}); // no size of its own: fills its share
        expand1->setFlex(1, c.fitOfFirst);
        auto* expand2 = new ConstrainedBox(h.flex);
        // No fit is passed here, and the box is expected to fill its whole share.
        expand2->setFlex(2);
        h.layout();
        EXPECT_EQ(geometry(fixed), c.fixed);
        EXPECT_EQ(geometry(expand1), c.expand1);
        EXPECT_EQ(geometry(expand2), c.expand2);
        // The column is tight to the root, so it stays 300 high even where the loose case ends its
        // children at 230.
        EXPECT_EQ(h.flex->size(), QSizeF(100, 300));
    }
}

// The children need 20 + 10 + 40 = 70 of width, and the taller one gives the height of 30. Only
// the maximal row in bounded room goes beyond that width, to the 400 of the root.
TEST(LayoutFlex, TightRowIsAsWideAsItsChildrenAndMaximalRowTakesAllRoom)
{
    struct Case {
        const char* name;
        MainAxisSize mainSize;
        bool boundedWidth;
        qreal expectedWidth;
        qreal expectedHeight;
    };
    const std::vector<Case> cases = {
        {"max in bounded room", MainAxisSize::Max, true, 400, 30},
        {"min in bounded room", MainAxisSize::Min, true, 70, 30},
        // Without a bound the maximal row cannot take all the room; it shrinks to its children.
        // The horizontal scroll box hands its own height down as tight.
        {"max in unbounded room", MainAxisSize::Max, false, 70, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutRoot root;
        root.setSize({400, 100});
        QQuickItem* parent = nullptr;
        if (c.boundedWidth) {
            // Directly under the root the row would be forced to 400 x 100 whatever its main size
            // setting. The loose constraints from the align box let the setting decide.
            auto* align = new AlignBox(&root);
            align->setAlignment(Alignment::topLeft());
            parent = align;
        } else {
            // Scrolling along the row's main axis is what removes the bound on its width.
            auto* scroll = new ScrollBox(&root);
            scroll->setAxis(Axis::Horizontal);
            parent = scroll;
        }
        auto* row = new FlexBox(parent);
        row->setMainAxisSize(c.mainSize);
        row->setSpacing(10);
        fixedBox(row, 20, 10);
        fixedBox(row, 40, 30);
        root.layoutNow();
        EXPECT_EQ(row->width(), c.expectedWidth);
        EXPECT_EQ(row->height(), c.expectedHeight);
    }
}

// The children leave 300 - 150 = 150 free, or 130 once two gaps of 10 are taken. SpaceBetween
// splits that over 2 gaps, SpaceAround gives each child a third with half of it on either side
// (150 / 3 / 2 = 25), and SpaceEvenly makes 4 equal parts (150 / 4 = 37.5). Spacing comes on top:
// SpaceEvenly with 10 puts the second child at 32.5 + 50 + 10 + 32.5 = 125.
TEST(LayoutFlex, MainAxisAlignmentPlacesChildren)
{
    struct Case {
        MainAxisAlignment alignment;
        qreal spacing;
        std::vector<qreal> x;
    };
    // Row 300 wide with three children 50 wide.
    const std::vector<Case> cases = {
        {MainAxisAlignment::Start, 0, {0, 50, 100}},
        {MainAxisAlignment::End, 0, {150, 200, 250}},
        {MainAxisAlignment::Center, 0, {75, 125, 175}},
        {MainAxisAlignment::SpaceBetween, 0, {0, 125, 250}},
        {MainAxisAlignment::SpaceAround, 0, {25, 125, 225}},
        {MainAxisAlignment::SpaceEvenly, 0, {37.5, 125, 212.5}},
        {MainAxisAlignment::Start, 10, {0, 60, 120}},
        {MainAxisAlignment::End, 10, {130, 190, 250}},
        {MainAxisAlignment::Center, 10, {65, 125, 185}},
        {MainAxisAlignment::SpaceBetween, 10, {0, 125, 250}},
        {MainAxisAlignment::SpaceAround, 10, {130.0 / 6, 125, 250 - 130.0 / 6}},
        {MainAxisAlignment::SpaceEvenly, 10, {32.5, 125, 217.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "alignment " << int(c.alignment) << " spacing " << c.spacing);
        FlexHarness h({300, 100}, Axis::Horizontal);
        h.flex->setMainAxisAlignment(c.alignment);
        h.flex->setSpacing(c.spacing);
        std::vector<ConstrainedBox*> kids;
        for (int i = 0; i < 3; ++i)
            kids.push_back(fixedBox(h.flex, 50, 20));
        h.layout();
        // Compared with a tolerance because values such as 130 / 6 have no exact binary form.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(kids[i]->x(), c.x[i], 1e-9) << "child " << i;
    }
}

// The two children leave 300 - 100 = 200 free, all of it between them, so the second starts at 50
// + 200 = 250.
TEST(LayoutFlex, MainAxisAlignmentOfAColumnWorksAlongItsHeight)
{
    FlexHarness h({100, 300}, Axis::Vertical);
    h.flex->setMainAxisAlignment(MainAxisAlignment::SpaceBetween);
    // Pins x to 0. A column left at its default centres its children, which would put these at
    // (100 - 20) / 2 = 40.
    h.flex->setCrossAxisAlignment(CrossAxisAlignment::Start);
    auto* a = fixedBox(h.flex, 20, 50);
    auto* b = fixedBox(h.flex, 20, 50);
    h.layout();
    EXPECT_EQ(a->position(), QPointF(0, 0));
    EXPECT_EQ(b->position(), QPointF(0, 250));
}

// With 100 of cross room, End gives 100 - 20 = 80 and 100 - 40 = 60, and Center gives half of
// those, 40 and 30. Rows and columns must give the same numbers with the axes swapped.
TEST(LayoutFlex, CrossAxisAlignmentPlacesAndSizesChildren)
{
    struct Case {
        Axis axis;
        CrossAxisAlignment alignment;
        // Cross position and cross size of the small and the large child.
        qreal smallPos, smallSize, largePos, largeSize;
    };
    // Row 300 x 100 (column 100 x 300) with children of cross size 20 and 40.
    const std::vector<Case> cases = {
        {Axis::Horizontal, CrossAxisAlignment::Start, 0, 20, 0, 40},
        {Axis::Horizontal, CrossAxisAlignment::End, 80, 20, 60, 40},
        {Axis::Horizontal, CrossAxisAlignment::Center, 40, 20, 30, 40},
        {Axis::Horizontal, CrossAxisAlignment::Stretch, 0, 100, 0, 100},
        // Boxes without a baseline sit at the top.
        {Axis::Horizontal, CrossAxisAlignment::Baseline, 0, 20, 0, 40},
        {Axis::Vertical, CrossAxisAlignment::Start, 0, 20, 0, 40},
        {Axis::Vertical, CrossAxisAlignment::End, 80, 20, 60, 40},
        {Axis::Vertical, CrossAxisAlignment::Center, 40, 20, 30, 40},
        {Axis::Vertical, CrossAxisAlignment::Stretch, 0, 100, 0, 100},
        {Axis::Vertical, CrossAxisAlignment::Baseline, 0, 20, 0, 40},
    };
    for (const Case& c : cases) {
        const bool row = c.axis == Axis::Horizontal;
        SCOPED_TRACE(testing::Message()
                     << (row ? "row" : "column") << " alignment " << int(c.alignment));
        FlexHarness h(row ? QSizeF(300, 100) : QSizeF(100, 300), c.axis);
        h.flex->setCrossAxisAlignment(c.alignment);
        // Cross size fixed by a size constraint, so that stretch may override it.
        auto* small = new ConstrainedBox(h.flex);
        auto* large = new ConstrainedBox(h.flex);
        // Fixes the main size at 10 and leaves the cross size free from 0 to `cross`. The main
        // axis is the width in a row and the height in a column.
        const auto crossOnly = [&](qreal cross) {
            return row ? BoxConstraints{10, 10, 0, cross} : BoxConstraints{0, cross, 10, 10};
        };
        // Cross maximum only: the box is as small as allowed, so give it a minimum too.
        BoxConstraints s = crossOnly(20), l = crossOnly(40);
        (row ? s.minH : s.minW) = 20;
        (row ? l.minH : l.minW) = 40;
        // Minimum and maximum cross size are now equal, so the box is exactly 20 or 40 across
        // unless its parent insists. Stretch does: its tight 100 wins over these constraints.
        small->setAdditionalConstraints(s);
        large->setAdditionalConstraints(l);
        h.layout();
        const auto crossPos = [&](QQuickItem* i) { return row ? i->y() : i->x(); };
        const auto crossSize = [&](QQuickItem* i) { return row ? i->height() : i->width(); };
        EXPECT_EQ(crossPos(small), c.smallPos);
        EXPECT_EQ(crossSize(small), c.smallSize);
        EXPECT_EQ(crossPos(large), c.largePos);
        EXPECT_EQ(crossSize(large), c.largeSize);
    }
}

TEST(LayoutFlex, BaselineAlignmentLinesUpTextsOfDifferentSizes)
{
    // Declared before the harness, so that it is destroyed after the harness and the engine is
    // still there while the tree goes away.
    QQmlEngine engine;
    FlexHarness h({400, 200}, Axis::Horizontal);
    h.flex->setCrossAxisAlignment(CrossAxisAlignment::Baseline);
    std::vector<ItemBox*> texts;
    for (int pixelSize : {12, 36}) {
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick\nText { text: 'Ag'; font.pixelSize: %1 }")
                              .arg(pixelSize)
                              .toUtf8(),
                          QUrl());
        auto* text = qobject_cast<QQuickItem*>(component.create());
        // Ends the test here if the QML fails to load, with the component's own error text, before
        // the null item is used below.
        ASSERT_NE(text, nullptr) << component.errorString().toStdString();
        auto* box = new ItemBox(h.flex);
        box->setItem(text);
        // The caller owns what create() returns. This makes the box the QObject parent, which
        // deletes the text along with it.
        text->setParent(box);
        texts.push_back(box);
    }
    h.layout();
    // A baseline is measured from the top of its box, so adding y gives its place in the row. It
    // dereferences an optional, so call it only after the check below that both boxes have a
    // baseline.
    const auto baselineY = [](ItemBox* b) { return b->y() + *b->baseline(); };
    ASSERT_TRUE(texts[0]->baseline() && texts[1]->baseline());
    EXPECT_LT(*texts[0]->baseline(), *texts[1]->baseline());
    EXPECT_DOUBLE_EQ(baselineY(texts[0]), baselineY(texts[1]));
    // The larger text has the deeper baseline and sets the line, so it stays at the top while the
    // smaller one moves down to meet it.
    EXPECT_EQ(texts[1]->y(), 0);
}

// The children are not squeezed: 60 + 10 + 60 = 130 in a row of 100 gives an overflow of 30, and
// the second child keeps its place at 70.
TEST(LayoutFlex, OverflowIsMeasuredWhenChildrenDoNotFit)
{
    FlexHarness h({100, 50}, Axis::Horizontal);
    h.flex->setSpacing(10);
    fixedBox(h.flex, 60, 10);
    auto* second = fixedBox(h.flex, 60, 10);
    h.layout();
    EXPECT_EQ(h.flex->overflow(), 30);
    EXPECT_EQ(second->x(), 70);
}

TEST(LayoutFlex, FlexibleChildrenInUnboundedAxisGiveAnErrorInsteadOfInfiniteSizes)
{
    LayoutRoot root;
    root.setSize({200, 300});
    auto* scroll = new ScrollBox(&root);
    auto* column = new FlexBox(scroll);
    column->setDirection(Axis::Vertical);
    // Connected before the first pass so that it records the first change of the error too.
    QSignalSpy errorChanged(column, &FlexBox::layoutErrorChanged);
    fixedBox(column, 50, 40);
    auto* expanded = fixedBox(column, 50, std::nullopt);
    expanded->setFlex(1);
    root.layoutNow();

    EXPECT_FALSE(column->layoutError().isEmpty());
    // Laid out at its own size: zero high, below the fixed child.
    EXPECT_EQ(geometry(expanded), QRectF(75, 40, 50, 0));
    // In unbounded height the column shrinks to its children, 40 + 0.
    EXPECT_EQ(column->height(), 40);
    // The signal comes from the event loop, after the pass.
    EXPECT_EQ(errorChanged.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(errorChanged.count(), 1);

    // Without a flex factor the child no longer asks for a share of endless room, so the next pass
    // clears the error.
    expanded->setFlex(0);
    root.layoutNow();
    EXPECT_TRUE(column->layoutError().isEmpty());
    QCoreApplication::processEvents();
    // The spy's count is cumulative: one signal for the error appearing and one for it clearing.
    EXPECT_EQ(errorChanged.count(), 2);
}

TEST(LayoutFlex, ChildrenKeepTheOrderGivenToSetChildren)
{
    FlexHarness h({300, 50}, Axis::Horizontal);
    auto* a = fixedBox(h.flex, 10, 10);
    auto* b = fixedBox(h.flex, 20, 10);
    auto* c = fixedBox(h.flex, 30, 10);
    h.layout();
    EXPECT_EQ(c->x(), 30);

    // Built without a parent. Being listed in setChildren below is what brings it into the row.
    auto* d = fixedBox(nullptr, 40, 10);
    // Replaces the whole list: `d` joins, and `b`, left out, is detached but not deleted, so it
    // can be inserted again further down.
    h.flex->setChildren({c, d, a});
    h.layout();
    EXPECT_EQ(b->parentItem(), nullptr);
    EXPECT_EQ(h.flex->children(), (std::vector<RenderBox*>{c, d, a}));
    EXPECT_EQ(c->x(), 0);
    // Each child starts where the one before ends: `c` is 30 wide and `d` is 40, so `d` is at 30
    // and `a` at 70.
    EXPECT_EQ(d->x(), 30);
    EXPECT_EQ(a->x(), 70);
    // Painting order follows the layout order.
    EXPECT_EQ(h.flex->childItems(), (QList<QQuickItem*>{c, d, a}));

    // Index 1 puts `b` right after `c`, at 30, and its width of 20 pushes `d` to 50.
    h.flex->insertChild(b, 1);
    h.layout();
    EXPECT_EQ(h.flex->childItems(), (QList<QQuickItem*>{c, b, d, a}));
    EXPECT_EQ(b->x(), 30);
    EXPECT_EQ(d->x(), 50);
    // Deleting a child is enough to take it out of the row. After the next pass `a` closes up to
    // the end of `c`, at 30.
    delete b;
    delete d;
    h.layout();
    EXPECT_EQ(h.flex->children(), (std::vector<RenderBox*>{c, a}));
    EXPECT_EQ(a->x(), 30);
}
