// Box constraints and the single-child boxes: padding, alignment, size limits, aspect ratio,
// scrolling, and the adaptor for plain items.
#include <cmath>
#include <vector>

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include "ui/layout/align_box.h"
#include "ui/layout/aspect_ratio_box.h"
#include "ui/layout/constrained_box.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/item_box.h"
#include "ui/layout/layout_root.h"
#include "ui/layout/limited_box.h"
#include "ui/layout/padding_box.h"
#include "ui/layout/scroll_box.h"

#include "layout_fixture.h"

using namespace zarn::layout;
using namespace zarn::layout::test_boxes;

namespace {

constexpr qreal inf = kInfinity;

} // namespace

TEST(LayoutBoxConstraints, HelpersKeepSizesWithinLimits)
{
    // The order is minimum width, maximum width, minimum height, maximum height: here 10 to 100
    // wide and 20 to 200 high.
    const BoxConstraints c{10, 100, 20, 200};
    // A width of 5 is raised to the minimum 10 and a height of 500 is cut to the maximum 200.
    EXPECT_EQ(c.constrain({5, 500}), QSizeF(10, 200));
    EXPECT_EQ(c.loosen(), (BoxConstraints{0, 100, 0, 200}));
    // Insets run left, top, right, bottom, so 10 comes off both width limits and 20 off both
    // height limits: 10..100 becomes 0..90 and 20..200 becomes 0..180.
    EXPECT_EQ(c.deflate({5, 10, 5, 10}), (BoxConstraints{0, 90, 0, 180}));
    // Insets larger than the room leave zero, never a negative size.
    EXPECT_EQ(c.deflate({100, 0, 100, 0}), (BoxConstraints{0, 0, 20, 200}));
    // The asked width is clamped before it becomes both limits, so 500 turns into 100. An axis
    // given as nullopt keeps its range.
    EXPECT_EQ(c.tighten(500, std::nullopt), (BoxConstraints{100, 100, 20, 200}));
    // 50 lies within 10..100 and stays tight, while the height left open takes over the limits of
    // c.
    EXPECT_EQ(BoxConstraints::tightFor(50, std::nullopt).enforce(c),
              (BoxConstraints{50, 50, 20, 200}));
    // Expand asks for infinity on both axes, and enforcing c cuts that down to its maxima, 100 and
    // 200.
    EXPECT_EQ(BoxConstraints::expand().enforce(c), (BoxConstraints{100, 100, 200, 200}));
    EXPECT_EQ(BoxConstraints::loose({10, 20}).biggest(), QSizeF(10, 20));
    // Constraints without arguments are unbounded, so the biggest size is infinite and cannot
    // serve as the size of a box as it stands.
    EXPECT_EQ(BoxConstraints{}.biggest().width(), inf);
    EXPECT_EQ(BoxConstraints{}.biggest().height(), inf);

    struct Case {
        BoxConstraints in, out;
    };
    // Constraints decoded from outside may be nonsense; normalized() makes them usable.
    const std::vector<Case> bad = {
        {{NAN, NAN, -5, NAN}, {0, inf, 0, inf}},
        {{50, 10, 30, 20}, {50, 50, 30, 30}},
        {{-inf, -3, 0, inf}, {0, 0, 0, inf}},
        {{inf, inf, 0, 0}, {inf, inf, 0, 0}},
    };
    // A NaN minimum becomes 0 and a NaN maximum infinity; negative limits become 0. When the
    // minimum exceeds the maximum the minimum wins, so 50..10 becomes 50..50. An infinite minimum
    // is kept.
    for (const Case& b : bad)
        EXPECT_EQ(b.in.normalized(), b.out);

    // The decoded type is a separate struct, and from() must apply the same repairs: 30 over 10
    // gives 30..30, the NaN minimum height gives 0, and the maximum height left unset gives
    // infinity.
    const zarn::BoxConstraints decoded{.minWidth = 30, .maxWidth = 10, .minHeight = NAN};
    EXPECT_EQ(BoxConstraints::from(decoded), (BoxConstraints{30, 30, 0, inf}));
}

TEST(LayoutBoxes, PaddingInsetsTheChild)
{
    struct Case {
        const char* name;
        bool loose;
        bool withChild;
        QSizeF size;
        QRectF child;
    };
    // Padding left 10, top 20, right 30, bottom 40 in room 200 x 100; child 50 x 30.
    const std::vector<Case> cases = {
        {"tight room", false, true, {200, 100}, {10, 20, 160, 40}},
        {"loose room", true, true, {90, 90}, {10, 20, 50, 30}},
        {"no child", true, false, {40, 60}, {}},
    };
    // In the tight room the child gets what the insets leave, 200 - 40 = 160 by 100 - 60 = 40,
    // whatever its own size. In the loose room the box wraps the child: 50 + 40 = 90 by 30 + 60 =
    // 90. Without a child only the insets remain, 40 by 60.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutRoot root;
        root.setSize({200, 100});
        auto* padding = new PaddingBox(contentParent(root, c.loose));
        padding->setPadding({10, 20, 30, 40});
        RenderBox* child = c.withChild ? fixedBox(padding, 50, 30) : nullptr;
        root.layoutNow();
        EXPECT_EQ(padding->size(), c.size);
        if (child)
            EXPECT_EQ(geometry(child), c.child);
    }
}

TEST(LayoutBoxes, AlignPlacesTheChildAndSizesByFactors)
{
    struct Case {
        const char* name;
        bool loose;
        Alignment alignment;
        // Without a factor the box fills a bounded axis; with one it takes the child's extent
        // times the factor, as far as the room allows.
        std::optional<qreal> widthFactor, heightFactor;
        QSizeF size;
        QPointF childPosition;
    };
    // Room 200 x 100, child 50 x 20.
    const std::vector<Case> cases = {
        {"fills bounded room, centre", true, Alignment::center(), {}, {}, {200, 100}, {75, 40}},
        {"bottom right", true, {1, 1}, {}, {}, {200, 100}, {150, 80}},
        {"top right", true, {1, -1}, {}, {}, {200, 100}, {150, 0}},
        {"factors size the box", true, Alignment::center(), 2, 1.5, {100, 30}, {25, 5}},
        {"tight room wins over factors", false, Alignment::center(), 2, 2, {200, 100}, {75, 40}},
    };
    // Alignment runs from -1 to 1 across the free space. With 200 - 50 = 150 free, centre gives x
    // 75 and 1 gives 150. Factors 2 and 1.5 make the box 100 x 30, which leaves 50 and 10 free, so
    // the child sits at 25, 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutRoot root;
        root.setSize({200, 100});
        auto* align = new AlignBox(contentParent(root, c.loose));
        align->setAlignment(c.alignment);
        align->setFactors(c.widthFactor, c.heightFactor);
        auto* child = fixedBox(align, 50, 20);
        root.layoutNow();
        EXPECT_EQ(align->size(), c.size);
        EXPECT_EQ(child->position(), c.childPosition);
        // The child keeps its own size even in the tight room, because the box loosens the
        // constraints before passing them down.
        EXPECT_EQ(child->size(), QSizeF(50, 20));
    }
}

TEST(LayoutBoxes, SizeLimitsCombineWithTheParentsConstraints)
{
    struct Case {
        const char* name;
        bool loose;
        BoxConstraints additional;
        bool withChild;
        QSizeF size;
    };
    // Room 200 x 100; the child, when present, is as small as allowed.
    const std::vector<Case> cases = {
        {"sized box in loose room", true, BoxConstraints::tightFor(50, 30), false, {50, 30}},
        {"sized box in tight room is overridden",
         false,
         BoxConstraints::tightFor(50, 30),
         true,
         {200, 100}},
        {"width only", true, BoxConstraints::tightFor(50, std::nullopt), true, {50, 0}},
        {"expand fills the room", true, BoxConstraints::expand(), false, {200, 100}},
        {"minimum", true, {120, inf, 60, inf}, true, {120, 60}},
        {"larger than the room", true, BoxConstraints::tightFor(500, 500), false, {200, 100}},
    };
    // The parent's constraints have the last word: 500 is cut to the room's 200 x 100, and a tight
    // room overrides 50 x 30. A minimum of 120 x 60 is met even by a child that wants nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutRoot root;
        root.setSize({200, 100});
        auto* box = new ConstrainedBox(contentParent(root, c.loose));
        box->setAdditionalConstraints(c.additional);
        // A second box with neither limits nor a child takes the least size allowed, so its size
        // reveals the minimum that the outer box hands down.
        RenderBox* child = c.withChild ? new ConstrainedBox(box) : nullptr;
        root.layoutNow();
        EXPECT_EQ(box->size(), c.size);
        if (child)
            EXPECT_EQ(child->size(), c.size);
    }
}

TEST(LayoutBoxes, LimitedBoxCapsOnlyUnboundedAxes)
{
    LayoutRoot root;
    root.setSize({200, 100});
    auto* scroll = new ScrollBox(&root); // unbounded height, tight width 200
    auto* limited = new LimitedBox(scroll);
    // The width is already bounded at 200, so the limit of 50 has no effect; the unbounded height
    // gets the limit of 40.
    limited->setLimits(50, 40);
    auto* expand = new ConstrainedBox(limited);
    // This child asks for all the room there is, so its size shows the limits it received. Without
    // the cap its height would have no finite value to expand to.
    expand->setAdditionalConstraints(BoxConstraints::expand());
    root.layoutNow();
    EXPECT_EQ(expand->size(), QSizeF(200, 40));
}

TEST(LayoutBoxes, AspectRatioPicksTheLargestFittingSize)
{
    struct Case {
        qreal ratio;
        BoxConstraints constraints;
        QSizeF size;
    };
    const std::vector<Case> cases = {
        {2, {0, 200, 0, 300}, {200, 100}},
        {0.5, {0, 200, 0, 300}, {150, 300}},
        {2, {0, inf, 0, 50}, {100, 50}},
        {2, {150, 200, 90, 300}, {200, 100}},
        {2, {100, 100, 100, 100}, {100, 100}},
        // Not a usable ratio: passes the constraints through to the child (50 x 20).
        {0, {0, 200, 0, 300}, {50, 20}},
        {NAN, {0, 200, 0, 300}, {50, 20}},
    };
    // Ratio is width over height. For 0.5 the full width 200 would need a height of 400, over the
    // 300 allowed, so the height is taken as 300 and the width becomes 150. Where 100 x 100 is
    // forced, the constraints win over the ratio.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio);
        LayoutRoot root;
        root.setSize({400, 400});
        // The loose 400 x 400 room still bounds the case that allows infinite width. Its height
        // limit of 50 then decides the size, 100 x 50.
        auto* constrain = new ConstrainedBox(contentParent(root, true));
        constrain->setAdditionalConstraints(c.constraints);
        auto* aspect = new AspectRatioBox(constrain);
        aspect->setAspectRatio(c.ratio);
        auto* child = fixedBox(aspect, 50, 20);
        root.layoutNow();
        EXPECT_EQ(aspect->size(), c.size);
        // With a usable ratio the child is forced to the size of the box; its own 50 x 20 counts
        // only when the ratio is unusable.
        EXPECT_EQ(child->size(), c.size);
    }
}

TEST(LayoutBoxes, ScrollBoxGivesItsChildUnboundedRoomAndShowsItFromTheOffset)
{
    LayoutRoot root;
    root.setSize({120, 100});
    auto* scroll = new ScrollBox(&root);
    // The spy has to exist before the first layout, or the signal counted below would be missed.
    QSignalSpy metrics(scroll, &ScrollBox::scrollMetricsChanged);
    auto* column = new FlexBox(scroll);
    column->setDirection(Axis::Vertical);
    column->setCrossAxisAlignment(CrossAxisAlignment::Stretch);
    for (int i = 0; i < 5; ++i)
        fixedBox(column, std::nullopt, 50);
    root.layoutNow();
    EXPECT_EQ(scroll->size(), QSizeF(120, 100));
    // Five children of 50 make 250. The stretch alignment gives them the viewport's width, since
    // they have none of their own.
    EXPECT_EQ(column->size(), QSizeF(120, 250));
    EXPECT_EQ(scroll->contentExtent(), 250);
    EXPECT_EQ(scroll->viewportExtent(), 100);
    EXPECT_EQ(scroll->maxScrollExtent(), 150);
    EXPECT_TRUE(scroll->clip());
    // Content and viewport extents both change in this layout, yet listeners hear of it once.
    EXPECT_EQ(metrics.count(), 1);

    // The offset is clamped at once to 250 - 100 = 150, and the column moves up by that much.
    // Scrolling only moves the child, so no new layout is requested.
    scroll->setScrollOffset(500);
    EXPECT_EQ(scroll->scrollOffset(), 150);
    EXPECT_EQ(column->y(), -150);
    EXPECT_FALSE(scroll->needsLayout());

    // Content that shrinks pulls the offset back within range.
    delete column->children().back();
    delete column->children().back();
    // Three children are left, 150 high, so the offset can be at most 50. The old 150 is corrected
    // during this layout.
    root.layoutNow();
    EXPECT_EQ(scroll->maxScrollExtent(), 50);
    EXPECT_EQ(scroll->scrollOffset(), 50);
    EXPECT_EQ(column->y(), -50);

    scroll->setAxis(Axis::Horizontal);
    root.layoutNow();
    // The column now takes the viewport's height and its own natural width (0: children have no
    // width of their own).
    EXPECT_EQ(scroll->viewportExtent(), 120);
    // Content of width 0 in a viewport of 120 leaves nothing to scroll, so the offset of 50 from
    // the vertical axis drops to 0.
    EXPECT_EQ(scroll->scrollOffset(), 0);
}

namespace {

class LayoutItemBox : public testing::Test {
  protected:
    // The returned item has no parent yet; the caller hands it to a box with setParent. The text
    // is set as a property, so it needs no escaping inside the QML source.
    QQuickItem* createText(const QString& text, bool wrap)
    {
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick\nText { font.pixelSize: 14; %1 }")
                              .arg(wrap ? "wrapMode: Text.WordWrap" : "")
                              .toUtf8(),
                          QUrl());
        auto* item = qobject_cast<QQuickItem*>(component.create());
        EXPECT_NE(item, nullptr) << component.errorString().toStdString();
        item->setProperty("text", text);
        return item;
    }

    // As a member of the fixture the engine outlives the layout root that each test keeps on its
    // stack, and the items created from it there.
    QQmlEngine engine;
};

} // namespace

TEST_F(LayoutItemBox, TextWrapsToTheWidthItIsGivenAndGrowsInHeight)
{
    LayoutRoot root;
    root.setSize({1000, 400});
    auto* column = new FlexBox(&root);
    column->setDirection(Axis::Vertical);
    column->setCrossAxisAlignment(CrossAxisAlignment::Start);
    auto* narrow = new ConstrainedBox(column);
    narrow->setAdditionalConstraints({0, 80, 0, inf});
    auto* wrapped = new ItemBox(narrow);
    QQuickItem* text = createText(QStringLiteral("a long sentence that needs several lines"), true);
    text->setParent(wrapped);
    wrapped->setItem(text);
    // Wrapped text has a height that depends on its width, so the box must give the item its width
    // before it can take a height from it.
    wrapped->setHeightForWidth(true);

    auto* single = new ItemBox(column);
    QQuickItem* oneLine = createText(QStringLiteral("a long sentence"), false);
    oneLine->setParent(single);
    single->setItem(oneLine);
    root.layoutNow();

    // The unwrapped text serves as the measure of one line, so the checks do not depend on the
    // metrics of the installed font.
    const qreal lineHeight = single->height();
    EXPECT_GT(lineHeight, 0);
    EXPECT_EQ(single->width(), oneLine->implicitWidth());
    // The text must naturally be wider than 80, otherwise the limit would not force any wrapping.
    EXPECT_GT(text->implicitWidth(), 80);
    EXPECT_EQ(wrapped->width(), 80);
    EXPECT_EQ(text->width(), 80);
    // Expects at least three lines, with one pixel of slack.
    EXPECT_GE(wrapped->height(), 3 * lineHeight - 1);
    EXPECT_EQ(text->height(), wrapped->height());
    EXPECT_EQ(single->y(), wrapped->height());

    // Given room again, the text goes back to one line at its natural width.
    narrow->setAdditionalConstraints({});
    // Default constraints lift the limit of 80, and the box must measure the text afresh instead
    // of keeping the wrapped size.
    root.layoutNow();
    EXPECT_EQ(wrapped->width(), text->implicitWidth());
    EXPECT_EQ(wrapped->height(), lineHeight);
}

TEST_F(LayoutItemBox, ImplicitSizeChangeOfTheItemMarksTheBoxAndTightConstraintsWin)
{
    LayoutRoot root;
    root.setSize({300, 100});
    auto* row = new FlexBox(&root);
    auto* box = new ItemBox(row);
    QQuickItem* text = createText(QStringLiteral("short"), false);
    text->setParent(box);
    box->setItem(text);
    auto* expanded = new ItemBox(row);
    // The flexible box takes what the first one leaves of the 300, so both its position and its
    // width follow the first box.
    expanded->setFlex(1);
    QQuickItem* filler = createText(QStringLiteral("x"), false);
    filler->setParent(expanded);
    expanded->setItem(filler);
    root.layoutNow();
    const qreal shortWidth = box->width();
    EXPECT_EQ(expanded->x(), shortWidth);
    EXPECT_EQ(expanded->width(), 300 - shortWidth);
    EXPECT_EQ(filler->width(), 300 - shortWidth);

    text->setProperty("text", QStringLiteral("much longer text"));
    // Checked before the next layout, which would clear the marks. The new implicit width must
    // mark the box and also the row, since the row has to move the second box.
    EXPECT_TRUE(box->needsLayout());
    EXPECT_TRUE(row->needsLayout());
    root.layoutNow();
    EXPECT_GT(box->width(), shortWidth);
    EXPECT_EQ(expanded->x(), box->width());

    // Without an item the box is as small as allowed.
    box->setItem(nullptr);
    root.layoutNow();
    EXPECT_EQ(box->width(), 0);
}
