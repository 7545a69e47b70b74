// The layout pass in a real window: dirty boxes are laid out once before the next frame, clean
// ones are left alone; and a screenshot of a small coloured layout.
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRectangleNode>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "ui/layout/constrained_box.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/item_box.h"
#include "ui/layout/layout_root.h"
#include "ui/layout/padding_box.h"
#include "ui/layout/stack_box.h"
#include "ui/layout/wrap_box.h"

using namespace zarn::layout;

namespace {

// A sized box painted in one colour.
class ColorBox : public ConstrainedBox {
  public:
    ColorBox(QQuickItem* parent, QColor color, std::optional<qreal> width = {},
             std::optional<qreal> height = {})
        : ConstrainedBox(parent), m_color(color)
    {
        setFlag(ItemHasContents);
        setFixedSize(width, height);
    }

  protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override
    {
        auto* node = static_cast<QSGRectangleNode*>(old);
        if (!node)
            node = window()->createRectangleNode();
        node->setRect(boundingRect());
        node->setColor(m_color);
        return node;
    }
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override
    {
        ConstrainedBox::geometryChange(newGeometry, oldGeometry);
        update();
    }

  private:
    QColor m_color;
};

class LayoutPass : public testing::Test {
  protected:
    void SetUp() override
    {
        window.resize(320, 240);
        root = new LayoutRoot(window.contentItem());
        root->setSize({320, 240});
    }

    void showWindow()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Renders one frame, with its polish (layout) step, and returns it.
    QImage frame() { return window.grabWindow(); }

    QQuickWindow window;
    LayoutRoot* root = nullptr;
};

} // namespace

TEST_F(LayoutPass, DirtyBoxesAreLaidOutOnceBeforeTheNextFrame)
{
    auto* column = new FlexBox(root);
    column->setDirection(Axis::Vertical);
    auto* first = new ColorBox(column, Qt::red, 100, 20);
    auto* second = new ColorBox(column, Qt::green, 100, 20);
    auto* third = new ColorBox(column, Qt::blue, 100, 20);
    showWindow();
    frame();
    ASSERT_EQ(third->y(), 40);
    const int passes = root->passCount();
    const int columnLayouts = column->layoutCount();
    const int firstLayouts = first->layoutCount();
    const int thirdLayouts = third->layoutCount();

    // A frame with nothing changed runs no pass.
    frame();
    EXPECT_EQ(root->passCount(), passes);

    // Two changes before the frame: nothing moves until the frame, which lays out once.
    second->setFixedSize(100, 50);
    second->setFixedSize(100, 60);
    EXPECT_TRUE(column->needsLayout());
    EXPECT_FALSE(third->needsLayout());
    EXPECT_EQ(third->y(), 40);
    EXPECT_EQ(root->passCount(), passes);

    frame();
    EXPECT_EQ(root->passCount(), passes + 1);
    EXPECT_EQ(column->layoutCount(), columnLayouts + 1);
    EXPECT_EQ(second->height(), 60);
    EXPECT_EQ(third->y(), 80);
    // Siblings under unchanged constraints keep their last layout.
    EXPECT_EQ(first->layoutCount(), firstLayouts);
    EXPECT_EQ(third->layoutCount(), thirdLayouts);
    EXPECT_FALSE(column->needsLayout());

    // A new size of the root reaches the boxes at the next frame.
    root->setSize({200, 240});
    frame();
    EXPECT_EQ(root->passCount(), passes + 2);
    EXPECT_EQ(column->width(), 200);
    EXPECT_EQ(third->x(), 50);
}

TEST_F(LayoutPass, BoxesAddedOrRemovedBetweenFramesAreLaidOut)
{
    auto* row = new FlexBox(root);
    row->setCrossAxisAlignment(CrossAxisAlignment::Start);
    new ColorBox(row, Qt::red, 30, 30);
    showWindow();
    frame();

    // A subtree built apart and then attached.
    auto* padding = new PaddingBox();
    padding->setPadding({5, 5, 5, 5});
    auto* inner = new ColorBox(padding, Qt::blue, 20, 20);
    row->insertChild(padding);
    frame();
    EXPECT_EQ(padding->x(), 30);
    EXPECT_EQ(padding->size(), QSizeF(30, 30));
    EXPECT_EQ(inner->position(), QPointF(5, 5));

    row->insertChild(padding, 0);
    frame();
    EXPECT_EQ(padding->x(), 0);

    delete padding;
    frame();
    EXPECT_EQ(row->children().size(), 1u);
    EXPECT_EQ(row->children().front()->x(), 0);
}

TEST_F(LayoutPass, RootBuiltOutsideTheWindowIsLaidOutAtTheFirstFrameAfterJoiningIt)
{
    showWindow();
    frame();
    LayoutRoot detached;
    detached.setSize({100, 100});
    auto* stack = new StackBox(&detached);
    stack->setAlignment(Alignment::center());
    auto* box = new ColorBox(stack, Qt::red, 20, 20);
    frame();
    EXPECT_EQ(detached.passCount(), 0);

    detached.setParentItem(window.contentItem());
    frame();
    EXPECT_EQ(detached.passCount(), 1);
    EXPECT_EQ(box->position(), QPointF(40, 40));
    detached.setParentItem(nullptr);
}

TEST_F(LayoutPass, ContentSizedRootInsideAnotherTreeSettlesWithinOneFrame)
{
    // Boxes hosted inside a plain item (as in a QML visual) have their own root, sized by its
    // content; the outer tree sees that root through an adaptor.
    auto* column = new FlexBox(root);
    column->setDirection(Axis::Vertical);
    column->setCrossAxisAlignment(CrossAxisAlignment::Start);
    auto* hosted = new ItemBox(column);
    auto* innerRoot = new LayoutRoot(hosted);
    innerRoot->setSizing(LayoutRoot::Sizing::Content);
    hosted->setItem(innerRoot);
    auto* inner = new ColorBox(innerRoot, Qt::red, 50, 30);
    auto* below = new ColorBox(column, Qt::blue, 10, 10);
    showWindow();
    frame();
    EXPECT_EQ(hosted->size(), QSizeF(50, 30));
    EXPECT_EQ(below->y(), 30);

    inner->setFixedSize(80, 40);
    EXPECT_EQ(innerRoot->implicitWidth(), 50);
    frame();
    EXPECT_EQ(innerRoot->implicitWidth(), 80);
    EXPECT_EQ(hosted->size(), QSizeF(80, 40));
    EXPECT_EQ(inner->size(), QSizeF(80, 40));
    EXPECT_EQ(below->y(), 40);

    // Stretched by the outer tree, the root lays its content out at the given width while still
    // reporting the natural size.
    column->setCrossAxisAlignment(CrossAxisAlignment::Stretch);
    frame();
    EXPECT_EQ(innerRoot->width(), 320);
    EXPECT_EQ(inner->width(), 320);
    EXPECT_EQ(innerRoot->implicitWidth(), 80);
}

TEST_F(LayoutPass, ScreenshotOfAColouredLayout)
{
    // Padding 12 around a column: a row of three flexible bars (1:2:1), a wrap of chips, and a
    // stack with a centred square and two positioned boxes filling the rest.
    auto* padding = new PaddingBox(root);
    padding->setPadding({12, 12, 12, 12});
    auto* column = new FlexBox(padding);
    column->setDirection(Axis::Vertical);
    column->setSpacing(8);
    column->setCrossAxisAlignment(CrossAxisAlignment::Stretch);

    auto* barsHeight = new ConstrainedBox(column);
    barsHeight->setFixedSize(std::nullopt, 40);
    auto* row = new FlexBox(barsHeight);
    row->setSpacing(8);
    row->setCrossAxisAlignment(CrossAxisAlignment::Stretch);
    std::vector<ColorBox*> bars;
    for (QColor color : {QColor(Qt::red), QColor(Qt::darkGreen), QColor(Qt::blue)}) {
        auto* bar = new ColorBox(row, color);
        bar->setFlex(bars.size() == 1 ? 2 : 1);
        bars.push_back(bar);
    }

    auto* wrap = new WrapBox(column);
    wrap->setSpacing(6);
    wrap->setRunSpacing(6);
    for (int i = 0; i < 9; ++i)
        new ColorBox(wrap, i % 2 ? QColor(128, 0, 160) : QColor(255, 140, 0), 60, 24);

    auto* stack = new StackBox(column);
    stack->setFlex(1);
    stack->setFit(StackFit::Expand);
    stack->setAlignment(Alignment::center());
    new ColorBox(stack, QColor(220, 220, 220));
    auto* square = new ColorBox(stack, Qt::black, 20, 20);
    square->setPositioned({.width = 20, .height = 20});
    auto* topLeft = new ColorBox(stack, Qt::yellow);
    topLeft->setPositioned({.left = 10, .top = 10, .width = 60, .height = 40});
    auto* bottomRight = new ColorBox(stack, Qt::darkCyan);
    bottomRight->setPositioned({.right = 10, .bottom = 10, .width = 80, .height = 30});

    showWindow();
    const QImage image = frame();
    ASSERT_FALSE(image.isNull());

    QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR");
    ASSERT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(image.save(QDir(dir).filePath(QStringLiteral("layout_boxes.png"))));

    // Bars of width 70, 140 and 70 between gaps of 8 in 296.
    EXPECT_EQ(bars[0]->width(), 70);
    EXPECT_EQ(bars[1]->width(), 140);
    EXPECT_EQ(bars[2]->x(), 226);
    // Four chips per run (4 * 60 + 3 * 6 = 258), three runs.
    EXPECT_EQ(wrap->runCount(), 3);
    EXPECT_EQ(wrap->height(), 3 * 24 + 2 * 6);
    // The stack fills the rest of the column: 216 - 40 - 84 - 16.
    EXPECT_EQ(stack->height(), 76);

    const auto colorAt = [&](QQuickItem* item, QPointF local) {
        const QPointF scene = item->mapToScene(local);
        return image.pixelColor(scene.toPoint());
    };
    const auto centre = [](QQuickItem* item) {
        return QPointF(item->width() / 2, item->height() / 2);
    };
    EXPECT_EQ(colorAt(bars[0], centre(bars[0])), QColor(Qt::red));
    EXPECT_EQ(colorAt(bars[1], centre(bars[1])), QColor(Qt::darkGreen));
    EXPECT_EQ(colorAt(square, centre(square)), QColor(Qt::black));
    EXPECT_EQ(colorAt(topLeft, centre(topLeft)), QColor(Qt::yellow));
    EXPECT_EQ(colorAt(bottomRight, centre(bottomRight)), QColor(Qt::darkCyan));
    EXPECT_EQ(colorAt(stack, {150, 5}), QColor(220, 220, 220));
}
