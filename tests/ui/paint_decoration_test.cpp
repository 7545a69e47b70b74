// Decorated boxes, subtree effects and decoration images painted in a real window with the
// software scene graph; the window is saved as a screenshot and checked pixel by pixel.
#include <cmath>
#include <cstdint>
#include <optional>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "decode/box_decoration.h"
#include "decode/image_source.h"
#include "decode/shadows.h"
#include "ui/paint/box_painter.h"
#include "ui/paint/decorated_box_item.h"
#include "ui/paint/image_loader.h"
#include "ui/paint/paint_effect_item.h"

#include "resident_memory.h"

using namespace zarn;
using namespace zarn::paint;

namespace {

// Colours are written as 0xAARRGGBB, so 0xFFFF0000 is opaque red and 0x99000000 is black at 60
// percent.
constexpr Color kWhite = 0xFFFFFFFF;

BoxDecoration colored(Color color)
{
    BoxDecoration d;
    d.color = color;
    return d;
}

// Sets neither stops nor direction, so the gradient runs with the struct's defaults; the samples
// expect it to go from left to right.
Gradient linear(std::vector<Color> colors)
{
    Gradient g;
    g.kind = GradientKind::linear;
    g.colors = std::move(colors);
    return g;
}

// An alignment of -1 keeps the stroke inside the box. A border 6 wide on a box whose top is at 20
// covers rows 20 to 25, which is why a sample at row 22 hits it.
BorderSide side(Color color, double width, double align = -1.0)
{
    BorderSide s;
    s.color = color;
    s.width = width;
    s.strokeAlignment = align;
    return s;
}

// Geometry is in the parent's coordinates. The parent item takes the new one as its child, so
// callers use the returned pointer without deleting it.
DecoratedBoxItem* addBox(QQuickItem* parent, QRectF geometry, BoxDecoration decoration)
{
    auto* item = new DecoratedBoxItem(parent);
    item->setPosition(geometry.topLeft());
    item->setSize(geometry.size());
    item->setDecoration(std::move(decoration));
    return item;
}

// The directory is created together with its missing parents, because QImage::save does not create
// directories.
QString screenshotDir()
{
    QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR");
    QDir().mkpath(dir);
    return dir;
}

// The largest difference of the three channels counts, not their sum: (250, 10, 0) against (255,
// 0, 0) gives 10. Alpha is not compared.
int channelDistance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

// Weighted brightness from 0 for black to 255 for white, used to compare shadow strengths with a
// single number.
double luminance(QColor c)
{
    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
}

// Standard deviation of the green channel along a horizontal run of pixels.
double greenDeviation(const QImage& image, int y, int x0, int x1)
{
    // The deviation is the root of the mean square minus the squared mean. A run that is half 0
    // and half 255 has a mean of 127.5 and also a deviation of 127.5, while an even colour gives
    // 0. The end x1 is excluded, and x0 must be less than x1.
    double sum = 0, sq = 0;
    const int n = x1 - x0;
    for (int x = x0; x < x1; ++x) {
        const double v = QColor(image.pixel(x, y)).green();
        sum += v;
        sq += v * v;
    }
    const double mean = sum / n;
    // Rounding can push the difference slightly below zero on an even run, and the square root of
    // that would be NaN.
    return std::sqrt(std::max(0.0, sq / n - mean * mean));
}

// Each test gets a new window and a new temporary directory, so items and files from one test
// cannot show up in another.
class PaintDecorationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without a usable directory.
        ASSERT_TRUE(m_temp.isValid());
        // The window must hold the whole sample sheet, whose last column ends at x 720 and last
        // row at y 540. Samples beyond the edge would have no pixel to read.
        window.resize(760, 560);
        // Samples just outside a shape expect white, so the background must be set and not left to
        // the platform.
        window.setColor(Qt::white);
    }

    // Can be called again after changing items, since showing a visible window has no further
    // effect; pending events run first and the window is then rendered into an image.
    QImage grab()
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        return window.grabWindow();
    }

    QString tempPath(const QString& name) const { return m_temp.filePath(name); }

    QQuickWindow window;

private:
    QTemporaryDir m_temp;
};

// The point is in window coordinates, and the tolerance is the largest channel distance accepted,
// with 0 asking for the exact colour.
struct PixelCase {
    const char* what;
    QPoint at;
    QColor expected;
    int tolerance;
};

// Items are laid out in separate areas of one window, so a single screenshot serves the whole
// table of samples. Where items overlap, as with the blend, the clip and the blur, the overlap is
// what is being tested.
TEST_F(PaintDecorationTest, DecorationsScreenshot)
{
    QQuickItem* root = window.contentItem();

    // Row 1: linear gradient, radial gradient, per-corner radii, uniform rounded border.
    addBox(root, {20, 20, 160, 100}, [] {
        BoxDecoration d;
        d.gradient = linear({0xFFFF0000, 0xFF0000FF});
        return d;
    }());
    addBox(root, {200, 20, 160, 100}, [] {
        BoxDecoration d;
        Gradient g;
        g.kind = GradientKind::radial;
        g.colors = {0xFFFFFF00, 0xFF008000};
        // With this radius the gradient ends before the corners, which lie about 94 pixels from
        // the centre of a 160 by 100 box. The corner sample therefore expects the pure last
        // colour.
        g.radius = 0.5;
        d.gradient = g;
        return d;
    }());
    addBox(root, {380, 20, 160, 100}, [] {
        BoxDecoration d = colored(0xFF008080);
        // The first radius is the top-left corner and the last the bottom-right. The sample at
        // (383, 23) is about 52 pixels from the arc's centre at (420, 60), more than the radius of
        // 40, so it must stay white.
        d.borderRadius = BorderRadius{40, 0, 0, 20};
        return d;
    }());
    addBox(root, {560, 20, 160, 100}, [] {
        BoxDecoration d = colored(0xFFE0E0FF);
        Border b;
        b.top = b.right = b.bottom = b.left = side(0xFF000080, 6);
        d.border = b;
        d.borderRadius = BorderRadius::circular(16);
        return d;
    }());

    // Row 2: per-side borders, shadow with blur and spread, circle with border, sweep gradient.
    addBox(root, {20, 170, 160, 100}, [] {
        BoxDecoration d = colored(kWhite);
        Border b;
        // Four different widths and colours make a swapped side visible. The bottom border, 14
        // wide on a box ending at 270, starts at row 256, so the sample at row 262 is inside it.
        b.top = side(0xFFFF0000, 6);
        b.right = side(0xFF00C000, 10);
        b.bottom = side(0xFF0000FF, 14);
        b.left = side(0xFFFF8000, 3);
        d.border = b;
        return d;
    }());
    addBox(root, {200, 170, 160, 80}, [] {
        BoxDecoration d = colored(0xFFFFF0C0);
        BoxShadow s;
        s.color = 0x99000000;
        s.blurRadius = 14;
        s.spreadRadius = 4;
        // The box ends at row 250, so an offset of 10 and a spread of 4 put the shadow's edge near
        // row 264 before blurring. The sample at 258 is inside that edge and the one at 290 is
        // well past it.
        s.offset = {0, 10};
        d.shadows = {s};
        d.borderRadius = BorderRadius::circular(10);
        return d;
    }());
    addBox(root, {400, 170, 100, 100}, [] {
        BoxDecoration d = colored(0xFF800080);
        // The circle has its centre at (450, 220) and a radius of 50. The sample at (403, 173) is
        // about 66 pixels away, inside the box but outside the circle.
        d.shape = BoxShape::circle;
        Border b;
        b.top = b.right = b.bottom = b.left = side(0xFFFFD000, 6);
        d.border = b;
        return d;
    }());
    addBox(root, {560, 170, 160, 100}, [] {
        BoxDecoration d;
        Gradient g;
        g.kind = GradientKind::sweep;
        // Repeating red at the end closes the sweep without a seam. Four colours make three
        // intervals, so a quarter turn is 0.75 of the way from red to green, which gives (64, 191,
        // 0).
        g.colors = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFF0000};
        d.gradient = g;
        return d;
    }());

    // Row 3: an image with fit cover from a PNG file, a Base64 SVG, a blend mode, a texture path.
    QImage png(40, 20, QImage::Format_RGB32);
    png.fill(Qt::red);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            png.setPixel(x, y, qRgb(0, 0, 255));
    const QString pngPath = tempPath(QStringLiteral("halves.png"));
    // The file must exist before the box that names it is created.
    ASSERT_TRUE(png.save(pngPath));
    auto* imageBox = addBox(root, {20, 320, 100, 100}, [&] {
        BoxDecoration d = colored(0xFFCCCCCC);
        DecorationImage image;
        image.source = ImageSource{ImageSourceKind::file, {}, pngPath.toStdString()};
        // Cover scales the 40 by 20 image by 5 to 200 by 100 and cuts 50 pixels from either side.
        // The line between red and blue then falls at x 70, between the samples at 45 and 95.
        image.fit = BoxFit::cover;
        d.image = image;
        d.borderRadius = BorderRadius::circular(24);
        return d;
    }());
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)"
                            R"(<circle cx="10" cy="10" r="9" fill="#00aa00"/></svg>)";
    const std::string svgBase64 = QByteArray::fromStdString(svg).toBase64().toStdString();
    addBox(root, {160, 320, 100, 100}, [&] {
        BoxDecoration d = colored(0xFFFFFFE0);
        DecorationImage image;
        const auto source = imageProviderSource("", svgBase64, nullptr);
        EXPECT_TRUE(source.has_value());
        image.source = *source;
        // Contain scales the 20 by 20 drawing by 5, so the circle's radius becomes 45 around (210,
        // 370). The sample at (162, 322) is outside it and shows the box's own colour.
        image.fit = BoxFit::contain;
        d.image = image;
        return d;
    }());
    addBox(root, {300, 320, 140, 100}, colored(0xFFFFFF00));
    addBox(root, {320, 340, 100, 60}, [] {
        BoxDecoration d = colored(0xFF00FFFF);
        // Multiply works per channel on what is already painted below: cyan (0, 255, 255) times
        // yellow (255, 255, 0) leaves (0, 255, 0).
        d.blendMode = BlendMode::multiply;
        return d;
    }());
    auto* textured = addBox(root, {480, 320, 100, 100}, [] {
        BoxDecoration d = colored(0xFF3060C0);
        d.borderRadius = BorderRadius::circular(30);
        return d;
    }());
    // Asks for the texture path, so that its rounded corners and colour are compared with expected
    // pixels as well.
    textured->setPreferTexture(true);

    // Row 4: a rounded clip of opaque content over an orange backdrop, a backdrop blur over
    // stripes, a colour filter over red content.
    addBox(root, {20, 440, 120, 100}, colored(0xFFFF8000));
    // The clip lies 10 pixels inside the orange box on each side, so its cut corners have orange
    // behind them and not the white window.
    auto* clip = new PaintEffectItem(root);
    clip->setPosition({30, 450});
    clip->setSize({100, 80});
    // The clip shape is in the item's own coordinates and therefore starts at (0, 0), not at the
    // item's position.
    clip->setContentClip(BoxShapeGeometry{QRectF(0, 0, 100, 80),
                                          CornerRadii::fromBorderRadius(BorderRadius::circular(30)),
                                          false},
                         Clip::antiAlias);
    // The box goes into contentItem() and not into the effect item itself, since that is the
    // subtree the effect applies to.
    addBox(clip->contentItem(), {0, 0, 100, 80}, colored(0xFF0000FF));

    for (int i = 0; i < 16; ++i)
        addBox(root, {180.0 + i * 10, 440, 5, 100}, colored(0xFFFF0000));
    // The stripes reach from 180 to 335 but the blur covers 180 to 260, which leaves sharp stripes
    // beside it to compare with.
    auto* blur = new PaintEffectItem(root);
    blur->setPosition({180, 440});
    blur->setSize({80, 100});
    blur->setBackdropBlur(Blur{6.0, 6.0, TileMode::clamp});

    auto* filter = new PaintEffectItem(root);
    filter->setPosition({380, 440});
    filter->setSize({100, 100});
    // The saturation blend takes the grey's saturation, which is zero, and keeps the brightness of
    // the red: 0.3 times 255 gives about 77 in each channel.
    filter->setColorFilter(ColorFilter{0xFF808080, BlendMode::saturation});
    addBox(filter->contentItem(), {20, 20, 60, 60}, colored(0xFFFF0000));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The wait keeps the screenshot from being taken before the decoration image has finished
    // loading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return imageBox->isImageSettled(); }));
    const QImage shot = grab();
    ASSERT_FALSE(shot.isNull());
    const QString path = screenshotDir() + QStringLiteral("/decorations.png");
    // Saved before the pixel checks, so a failed check leaves a picture to look at.
    ASSERT_TRUE(shot.save(path)) << path.toStdString();

    // Colours alone would not tell the two paths apart, so the path taken is checked as well.
    EXPECT_EQ(textured->paintPath(), DecoratedBoxItem::PaintPath::texture);
    EXPECT_EQ(imageBox->paintPath(), DecoratedBoxItem::PaintPath::painted);

    const std::vector<PixelCase> cases = {
        {"linear gradient starts red", {22, 70}, QColor(255, 0, 0), 12},
        {"linear gradient ends blue", {178, 70}, QColor(0, 0, 255), 12},
        {"linear gradient middle", {100, 70}, QColor(128, 0, 127), 8},
        {"radial gradient centre yellow", {280, 70}, QColor(255, 255, 0), 12},
        {"radial gradient corner green", {202, 22}, QColor(0, 128, 0), 4},
        {"outside rounded top-left corner", {383, 23}, Qt::white, 0},
        {"square top-right corner painted", {538, 22}, QColor(0, 128, 128), 0},
        {"outside rounded bottom-right corner", {538, 118}, Qt::white, 0},
        {"rounded box centre", {460, 70}, QColor(0, 128, 128), 0},
        {"uniform border on the top edge", {640, 22}, QColor(0, 0, 128), 0},
        {"inside the uniform border", {640, 70}, QColor(224, 224, 255), 0},
        {"per-side top border", {100, 172}, QColor(255, 0, 0), 0},
        {"per-side right border", {175, 220}, QColor(0, 192, 0), 0},
        {"per-side bottom border", {100, 262}, QColor(0, 0, 255), 0},
        {"per-side left border", {21, 220}, QColor(255, 128, 0), 0},
        {"per-side border inside", {100, 220}, Qt::white, 0},
        {"circle centre", {450, 220}, QColor(128, 0, 128), 0},
        {"circle border at its top", {450, 172}, QColor(255, 208, 0), 0},
        {"outside the circle", {403, 173}, Qt::white, 0},
        {"sweep starts red right of centre", {715, 222}, QColor(255, 0, 0), 40},
        {"sweep a quarter turn below", {640, 266}, QColor(64, 191, 0), 12},
        {"cover image left half red", {45, 370}, QColor(255, 0, 0), 0},
        {"cover image right half blue", {95, 370}, QColor(0, 0, 255), 0},
        {"cover image clipped at rounded corner", {22, 322}, Qt::white, 0},
        {"svg circle drawn", {210, 370}, QColor(0, 170, 0), 0},
        {"svg box background beside it", {162, 322}, QColor(255, 255, 224), 0},
        {"multiply cyan over yellow is green", {370, 370}, QColor(0, 255, 0), 0},
        {"yellow backdrop around the multiplied box", {305, 325}, QColor(255, 255, 0), 0},
        {"texture path centre", {530, 370}, QColor(48, 96, 192), 2},
        {"texture path rounded corner", {482, 322}, Qt::white, 0},
        {"clipped content centre", {80, 490}, QColor(0, 0, 255), 1},
        {"clip corner shows the backdrop", {32, 452}, QColor(255, 128, 0), 1},
        {"clip corner bottom-right shows the backdrop", {128, 528}, QColor(255, 128, 0), 1},
        {"colour filter turns red grey", {430, 490}, QColor(77, 77, 77), 3},
        {"colour filter leaves the backdrop", {385, 445}, Qt::white, 0},
    };
    for (const PixelCase& c : cases) {
        // Window coordinates are used directly as image pixels, which relies on a device pixel
        // ratio of 1.
        const QColor actual = shot.pixelColor(c.at);
        // EXPECT and not ASSERT, so that one run reports all the samples that are off.
        EXPECT_LE(channelDistance(actual, c.expected), c.tolerance)
            << c.what << " at (" << c.at.x() << ", " << c.at.y() << "): got "
            << actual.name().toStdString() << ", expected " << c.expected.name().toStdString();
    }

    // The saturation filter leaves red without saturation: the channels come out equal.
    const QColor filtered = shot.pixelColor(430, 490);
    // Channels could each pass the table's tolerance of 3 while drifting apart, so red and blue
    // are also compared with each other.
    EXPECT_LE(std::abs(filtered.red() - filtered.blue()), 2);

    // The shadow darkens the area below the box, fading with distance.
    const double nearShadow = luminance(shot.pixelColor(280, 258));
    const double farShadow = luminance(shot.pixelColor(280, 290));
    EXPECT_LT(nearShadow, 200.0);
    EXPECT_LT(nearShadow, farShadow);
    // Far from the box the shadow must have faded almost to the white window, whose luminance is
    // 255.
    EXPECT_GT(farShadow, 250.0);

    // The blur softens the stripes under it and not beside it.
    EXPECT_LT(greenDeviation(shot, 490, 190, 250), 20.0);
    // Sharp stripes switch green between 0 and 255, for a deviation near 127, while blurred ones
    // come close to an even colour. The blurred run stays 10 pixels away from the blur's edges.
    EXPECT_GT(greenDeviation(shot, 490, 270, 330), 80.0);
}

// Changes the content, the backdrop and the clip in turn, and grabs again after each change. The
// point (23, 23) is in the content's square but about 66 pixels from the centre of a clip circle
// of radius 50, so it reads what lies behind; (70, 70) is that centre.
TEST_F(PaintDecorationTest, RoundedClipFollowsContentChanges)
{
    QQuickItem* root = window.contentItem();
    addBox(root, {0, 0, 200, 200}, colored(0xFF00FF00));
    auto* clip = new PaintEffectItem(root);
    clip->setPosition({20, 20});
    clip->setSize({100, 100});
    clip->setContentClip(BoxShapeGeometry{QRectF(0, 0, 100, 100),
                                          CornerRadii::fromBorderRadius(BorderRadius::circular(50)),
                                          false},
                         Clip::antiAlias);
    auto* content = addBox(clip->contentItem(), {0, 0, 100, 100}, colored(0xFF0000FF));
    // The content under a shaped clip is drawn at opacity 0.999: colours may differ by one level.
    QImage shot = grab();
    EXPECT_LE(channelDistance(shot.pixelColor(23, 23), QColor(0, 255, 0)), 1);
    EXPECT_LE(channelDistance(shot.pixelColor(70, 70), QColor(0, 0, 255)), 1);

    // A partial repaint (only the content changes colour) keeps the corners clipped.
    content->setDecoration(colored(0xFFFF0000));
    shot = grab();
    EXPECT_LE(channelDistance(shot.pixelColor(23, 23), QColor(0, 255, 0)), 1);
    EXPECT_LE(channelDistance(shot.pixelColor(70, 70), QColor(255, 0, 0)), 1);

    // The backdrop changing under a corner shows through the corner.
    addBox(root, {0, 0, 40, 40}, colored(0xFF000000))->setZ(-0.5);
    // The black square is created last, but z -0.5 keeps it under the clip item. Black at (23, 23)
    // therefore comes through the cut corner and does not cover it.
    shot = grab();
    EXPECT_LE(channelDistance(shot.pixelColor(23, 23), QColor(0, 0, 0)), 1);
    EXPECT_LE(channelDistance(shot.pixelColor(70, 70), QColor(255, 0, 0)), 1);

    // Clip none: the content shows in full.
    clip->setContentClip(std::nullopt, Clip::none);
    // Without a clip the same corner point belongs to the content again and must be red.
    shot = grab();
    EXPECT_LE(channelDistance(shot.pixelColor(23, 23), QColor(255, 0, 0)), 1);
}

TEST_F(PaintDecorationTest, PlainColourUsesRectangleNode)
{
    auto* plain = addBox(window.contentItem(), {10, 10, 50, 50}, colored(0xFF112233));
    auto* none = addBox(window.contentItem(), {70, 10, 50, 50}, BoxDecoration{});
    auto* rounded = addBox(window.contentItem(), {130, 10, 50, 50}, [] {
        BoxDecoration d = colored(0xFF112233);
        d.borderRadius = BorderRadius::circular(8);
        return d;
    }());
    // A frame is rendered before the paths are read, so they describe real painting.
    const QImage shot = grab();
    EXPECT_EQ(plain->paintPath(), DecoratedBoxItem::PaintPath::plainRect);
    EXPECT_EQ(none->paintPath(), DecoratedBoxItem::PaintPath::none);
    EXPECT_EQ(rounded->paintPath(), DecoratedBoxItem::PaintPath::painted);
    EXPECT_EQ(shot.pixelColor(35, 35), QColor(0x11, 0x22, 0x33));
    // The rounded box is painted another way than the plain one, yet its fill must come out as
    // exactly the same colour.
    EXPECT_EQ(shot.pixelColor(155, 35), QColor(0x11, 0x22, 0x33));
}

TEST_F(PaintDecorationTest, ForegroundStacksAboveAndUpdatesReplaceThePaint)
{
    auto* background = addBox(window.contentItem(), {10, 10, 100, 100}, colored(0xFF0000FF));
    auto* foreground =
        new DecoratedBoxItem(window.contentItem(), DecoratedBoxItem::Position::foreground);
    foreground->setPosition({10, 10});
    foreground->setSize({100, 100});
    BoxDecoration border;
    Border b;
    b.top = b.right = b.bottom = b.left = side(0xFFFF0000, 10);
    border.border = b;
    foreground->setDecoration(border);
    // Stacking must come from the foreground position's z value and not merely from being created
    // later.
    EXPECT_GT(foreground->z(), background->z());
    QImage shot = grab();
    EXPECT_EQ(shot.pixelColor(12, 60), QColor(255, 0, 0));
    // The foreground has a border but no fill, so the background shows through its middle.
    EXPECT_EQ(shot.pixelColor(60, 60), QColor(0, 0, 255));

    // Changing the decoration repaints; removing it paints nothing.
    background->setDecoration(colored(0xFF00FF00));
    foreground->setDecoration(std::nullopt);
    shot = grab();
    // This pixel was red under the border, so green proves both that the border is gone and that
    // the background was repainted.
    EXPECT_EQ(shot.pixelColor(12, 60), QColor(0, 255, 0));
    EXPECT_EQ(foreground->paintPath(), DecoratedBoxItem::PaintPath::none);
}

} // namespace

namespace {

// The shadows are faint, about 6 percent black, and their offsets vary with the index. Painting
// more of them than the limit would therefore darken or shift the result and break the comparison.
BoxDecoration shadowed(std::size_t count, double blur)
{
    BoxDecoration d = colored(0xFF2060A0);
    for (std::size_t i = 0; i < count; ++i)
        d.shadows.push_back(BoxShadow{0x10000000, {double(i % 7), double(i % 5)}, blur, 0.0,
                                      BlurStyle::normal});
    return d;
}

} // namespace

// However many shadows a decoration lists, it paints what its first kMaxBoxShadows paint, and
// however large they are, the painter keeps a bounded amount of blurred images between paints.
TEST(BoxShadowBounds, ALongListPaintsItsFirstShadowsAndLargeShadowsStayBounded)
{
    // Paints straight into an image, without a window. The painter comes in by reference, so
    // whatever it keeps from one paint is still there for the next.
    auto paintAt = [](BoxPainter& painter, QSize size, QRectF box) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        painter.paint(p, box);
        return image;
    };
    const QRectF small(20, 20, 60, 40);
    BoxPainter many(shadowed(100'000, 6));
    BoxPainter first(shadowed(kMaxBoxShadows, 6));
    EXPECT_EQ(paintAt(many, {100, 80}, small), paintAt(first, {100, 80}, small));

    using zarn::testing::residentBytes;
    // Taken after the small paintings and before the large painter exists, so the growth measured
    // later is due to the large shadows.
    const std::int64_t before = residentBytes();
    // Each blurred shadow of this box is about 17 MB; all of them would be about 540 MB.
    BoxPainter large(shadowed(kMaxBoxShadows, 40));
    // The box reaches far beyond the 300 by 300 image, so the large memory use comes from the
    // blurred shadows and not from the target.
    const QRectF box(-700, -700, 2000, 2000);
    const QImage once = paintAt(large, {300, 300}, box);
    const QImage twice = paintAt(large, {300, 300}, box);
    // The second paint must match the first, whether a blurred image was kept or had to be made
    // again.
    EXPECT_EQ(once, twice);
    // The limit is 200 MiB, far less than keeping every shadow would take. Where resident size
    // means little, just this check is skipped and the painting is still compared.
    if (zarn::testing::kResidentSizeMeaningful)
        EXPECT_LT(residentBytes() - before, std::int64_t(200) << 20);
}
