// The pixel arithmetic of the painting layer: blend modes (checked against QPainter's own
// composition modes), the Gaussian blur, box fits, image tiling, gradients and shadows.
#include <cmath>
#include <numeric>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include "ui/paint/blend_modes.h"
#include "ui/paint/box_painter.h"
#include "ui/paint/decoration_geometry.h"
#include "ui/paint/gaussian_blur.h"
#include "ui/paint/gradient_brush.h"
#include "ui/paint/image_loader.h"
#include "ui/paint/image_painter.h"

using namespace zarn;
using namespace zarn::paint;

namespace {

// Returns the largest difference in any one channel, alpha included, so a single tolerance bounds
// all four. For example (255, 0, 0) against (250, 2, 0) at equal alpha gives 5.
int maxChannelDiff(QRgb a, QRgb b)
{
    return std::max({std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                     std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The result of QPainter compositing `src` onto `dst` (both premultiplied) with `mode`.
QRgb qtComposite(QPainter::CompositionMode mode, QRgb src, QRgb dst)
{
    // Both images use the premultiplied format, so setPixel() and pixel() pass the values through
    // as they are and no conversion adds rounding of its own.
    QImage d(1, 1, QImage::Format_ARGB32_Premultiplied);
    d.setPixel(0, 0, dst);
    QImage s(1, 1, QImage::Format_ARGB32_Premultiplied);
    s.setPixel(0, 0, src);
    QPainter p(&d);
    p.setCompositionMode(mode);
    p.drawImage(0, 0, s);
    // Painting is finished before the pixel is read back.
    p.end();
    return d.pixel(0, 0);
}

// Each of the 24 modes is applied to every ordered pair of the six pixels, 864 comparisons in
// total, with QPainter as the reference. A mode belongs in this list only if compositionModeFor()
// has an equivalent for it; the others are checked against fixed values in the next test.
TEST(PaintBlendModes, AgreeWithQPainterCompositionModes)
{
    const BlendMode modes[] = {
        BlendMode::clear,     BlendMode::src,        BlendMode::dst,       BlendMode::srcOver,
        BlendMode::dstOver,   BlendMode::srcIn,      BlendMode::dstIn,     BlendMode::srcOut,
        BlendMode::dstOut,    BlendMode::srcATop,    BlendMode::dstATop,   BlendMode::xorMode,
        BlendMode::plus,      BlendMode::screen,     BlendMode::overlay,   BlendMode::darken,
        BlendMode::lighten,   BlendMode::colorDodge, BlendMode::colorBurn, BlendMode::hardLight,
        BlendMode::softLight, BlendMode::difference, BlendMode::exclusion, BlendMode::multiply,
    };
    // Opaque, translucent and transparent pixels, premultiplied.
    const QRgb pixels[] = {
        qRgba(255, 0, 0, 255),
        qRgba(20, 200, 90, 255),
        qPremultiply(qRgba(0, 0, 255, 128)),
        qPremultiply(qRgba(240, 240, 30, 200)),
        qRgba(0, 0, 0, 0),
        qRgba(128, 128, 128, 255),
    };
    for (BlendMode mode : modes) {
        const auto composition = compositionModeFor(mode);
        // The optional is dereferenced in the inner loop, so a mode without an equivalent has to
        // stop the test here.
        ASSERT_TRUE(composition.has_value()) << int(mode);
        for (QRgb src : pixels)
            for (QRgb dst : pixels) {
                const QRgb ours = blendPremultiplied(mode, src, dst);
                const QRgb qt = qtComposite(*composition, src, dst);
                // Both sides work with rounded 8-bit channels and may round at different steps, so
                // a difference of up to 3 is accepted.
                EXPECT_LE(maxChannelDiff(ours, qt), 3)
                    << "mode " << int(mode) << " src " << std::hex << src << " dst " << dst
                    << ": ours " << ours << " qt " << qt;
            }
    }
}

// These modes have no QPainter counterpart to compare with, so the expected pixels are worked out
// by hand. The saturation case keeps the luminosity of pure red, 0.3 * 255 = 76.5, which rounds to
// a grey of 77.
TEST(PaintBlendModes, ModesWithoutACompositionMode)
{
    struct Case {
        BlendMode mode;
        QRgb src, dst, expected;
    };
    const Case cases[] = {
        // Modulate multiplies every channel, alpha included.
        {BlendMode::modulate, qRgba(255, 128, 0, 255), qRgba(128, 255, 255, 255),
         qRgba(128, 128, 0, 255)},
        {BlendMode::modulate, qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0)},
        // Saturation of a grey source removes the colour and keeps the luminosity of red.
        {BlendMode::saturation, qRgba(128, 128, 128, 255), qRgba(255, 0, 0, 255),
         qRgba(77, 77, 77, 255)},
        // Luminosity of white onto red gives white (luminosity 1 clips to white).
        {BlendMode::luminosity, qRgba(255, 255, 255, 255), qRgba(255, 0, 0, 255),
         qRgba(255, 255, 255, 255)},
        // Colour keeps the destination's luminosity: grey source onto grey stays that grey.
        {BlendMode::color, qRgba(200, 200, 200, 255), qRgba(100, 100, 100, 255),
         qRgba(100, 100, 100, 255)},
        // Hue of a transparent source leaves the destination.
        {BlendMode::hue, qRgba(0, 0, 0, 0), qRgba(10, 20, 30, 255), qRgba(10, 20, 30, 255)},
    };
    for (const Case& c : cases) {
        // An empty result is what tells a caller that the mode has to be blended pixel by pixel.
        EXPECT_FALSE(compositionModeFor(c.mode).has_value());
        const QRgb got = blendPremultiplied(c.mode, c.src, c.dst);
        EXPECT_LE(maxChannelDiff(got, c.expected), 1)
            << int(c.mode) << ": got " << std::hex << got << " expected " << c.expected;
    }
}

TEST(PaintBlendModes, ColorFilterAndInversionOnImages)
{
    QImage image(2, 1, QImage::Format_ARGB32_Premultiplied);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));
    // QImage shares its data until one copy is written to, so tinting this copy leaves the
    // original intact for the inversion below.
    QImage tinted = image;
    // The filter colour acts as the source and the image as the destination. With srcIn the result
    // is the colour scaled by the image's alpha: opaque red turns into opaque green, and the empty
    // pixel stays empty.
    applyColorFilter(tinted, ColorFilter{0xFF00FF00, BlendMode::srcIn});
    EXPECT_EQ(tinted.pixel(0, 0), qRgba(0, 255, 0, 255));
    EXPECT_EQ(qAlpha(tinted.pixel(1, 0)), 0);

    QImage inverted = image;
    invertColors(inverted);
    EXPECT_EQ(inverted.pixel(0, 0), qRgba(0, 255, 255, 255));
    // In premultiplied form no channel may exceed alpha, so inverting an empty pixel must not turn
    // it white.
    EXPECT_EQ(qAlpha(inverted.pixel(1, 0)), 0);
}

// Three box blurs in a row approximate a Gaussian, and the variances of successive blurs add up.
// The test sums the variances of the three boxes and compares the square root with sigma. For
// sigma 6, radii of 5, 5 and 6 would give 10 + 10 + 14 = 34, whose root is 5.83.
TEST(PaintBlur, BoxRadiiMatchTheVarianceOfTheGaussian)
{
    for (double sigma : {1.0, 2.5, 6.0, 20.0, 75.0}) {
        const auto radii = boxBlurRadii(sigma);
        // A box of width w = 2r + 1 has variance (w^2 - 1) / 12.
        double variance = 0;
        for (int r : radii)
            variance += ((2.0 * r + 1) * (2.0 * r + 1) - 1) / 12.0;
        // Radii are whole numbers, so sigma can only be met approximately. The fixed part of the
        // tolerance covers small sigmas, where one step of the radius matters most; the 4 % part
        // grows with the large ones.
        EXPECT_NEAR(std::sqrt(variance), sigma, 0.35 + sigma * 0.04) << sigma;
    }
    // Radius 0 is a box one pixel wide, which changes nothing, so a sigma of zero means no blur.
    EXPECT_EQ(boxBlurRadii(0.0), (std::array<int, 3>{0, 0, 0}));
}

TEST(PaintBlur, SigmasFromOutsideAreBounded)
{
    EXPECT_EQ(sanitizeSigma(-3.0), 0.0);
    // NaN compares false with everything, so a plain range check can let it through; it has to
    // come out as 0.
    EXPECT_EQ(sanitizeSigma(std::nan("")), 0.0);
    EXPECT_EQ(sanitizeSigma(INFINITY), kMaxBlurSigma);
    EXPECT_EQ(sanitizeSigma(1e9), kMaxBlurSigma);
    EXPECT_EQ(convertRadiusToSigma(0.0), 0.0);
    // The value equals 10 * 0.57735 + 0.5. A radius of zero must give exactly 0 and not the 0.5
    // offset, otherwise an unblurred shadow would become soft.
    EXPECT_NEAR(convertRadiusToSigma(10.0), 6.2735, 1e-9);
}

TEST(PaintBlur, SpreadsAPointSymmetricallyAndKeepsItsMass)
{
    QImage image(61, 61, QImage::Format_Alpha8);
    image.fill(0);
    // A 5 x 5 square of value 200 centred on (30, 30), with a total of 5000. It starts 28 pixels
    // from the edge, seven times the sigma of 4, so practically nothing is lost over the border
    // and the mass can be compared.
    for (int y = 28; y <= 32; ++y)
        for (int x = 28; x <= 32; ++x)
            image.scanLine(y)[x] = 200;
    auto mass = [](const QImage& img) {
        long total = 0;
        // Rows are added up one by one over the image width, because scan lines are padded to four
        // bytes: 61 pixels occupy 64 bytes, and the padding must not be counted.
        for (int y = 0; y < img.height(); ++y)
            total += std::accumulate(img.constScanLine(y), img.constScanLine(y) + img.width(), 0L);
        return total;
    };
    const long before = mass(image);
    gaussianBlur(image, 4.0, 4.0);
    // Rounding to 8 bits in the blur passes shifts the total a little; 3 % allows 150 out of 5000.
    EXPECT_NEAR(double(mass(image)), double(before), before * 0.03);
    EXPECT_LT(image.constScanLine(30)[30], 200);
    EXPECT_GT(image.constScanLine(30)[30], image.constScanLine(30)[36]);
    // Columns 24 and 36 both lie six pixels from the centre, so a kernel shifted to one side would
    // show up as a difference here. The next line does the same for rows.
    EXPECT_NEAR(image.constScanLine(30)[24], image.constScanLine(30)[36], 1);
    EXPECT_NEAR(image.constScanLine(24)[30], image.constScanLine(36)[30], 1);
    EXPECT_EQ(image.constScanLine(0)[0], 0);
}

TEST(PaintImageFit, FittedSizes)
{
    struct Case {
        BoxFit fit;
        // The source is the part of the input that gets used, and the destination is the size it
        // is painted at. Cover scales 200 x 100 by 1 to fill the box and so crops the source to
        // 100 x 100, while contain scales by 0.5 and paints the whole input at 100 x 50.
        QSizeF input, output, source, destination;
    };
    const QSizeF wide(200, 100), box(100, 100);
    const Case cases[] = {
        {BoxFit::fill, wide, box, wide, box},
        {BoxFit::contain, wide, box, wide, QSizeF(100, 50)},
        {BoxFit::cover, wide, box, QSizeF(100, 100), box},
        {BoxFit::fitWidth, wide, box, wide, QSizeF(100, 50)},
        {BoxFit::fitHeight, wide, box, QSizeF(100, 100), box},
        {BoxFit::none, wide, box, QSizeF(100, 100), QSizeF(100, 100)},
        {BoxFit::scaleDown, wide, box, wide, QSizeF(100, 50)},
        {BoxFit::scaleDown, QSizeF(20, 10), box, QSizeF(20, 10), QSizeF(20, 10)},
        {BoxFit::contain, QSizeF(0, 10), box, QSizeF(), QSizeF()},
    };
    for (const Case& c : cases) {
        const FittedSizes fitted = applyBoxFit(c.fit, c.input, c.output);
        // For an input with a zero side both results are a default QSizeF, which is invalid (-1 x
        // -1) and not merely empty.
        EXPECT_EQ(fitted.source, c.source) << int(c.fit);
        EXPECT_EQ(fitted.destination, c.destination) << int(c.fit);
    }
}

TEST(PaintImageFit, AlignmentAndTiles)
{
    // Alignment runs from -1 to 1 and divides the free space. Here 80 x 90 is left over, so x = 80
    // * (-1 + 1) / 2 = 0 and y = 90 * (1 + 1) / 2 = 90.
    EXPECT_EQ(inscribe({-1, 1}, QSizeF(20, 10), QRectF(0, 0, 100, 100)), QRectF(0, 90, 20, 10));
    EXPECT_EQ(inscribe({0, 0}, QSizeF(20, 10), QRectF(0, 0, 100, 100)), QRectF(40, 45, 20, 10));

    const auto tiles =
        imageTileRects(QRectF(0, 0, 100, 50), QRectF(40, 20, 20, 10), ImageRepeat::repeatX);
    // The tile at x = 40 is repeated to both sides until the 100 wide area is covered: 0, 20, 40,
    // 60 and 80. Repeating vertically as well adds the rows 0, 10, 20, 30 and 40, which makes 5 *
    // 5 = 25 tiles below.
    ASSERT_EQ(tiles.size(), 5u);
    EXPECT_EQ(tiles.front(), QRectF(0, 20, 20, 10));
    EXPECT_EQ(tiles.back(), QRectF(80, 20, 20, 10));
    EXPECT_EQ(
        imageTileRects(QRectF(0, 0, 100, 50), QRectF(40, 20, 20, 10), ImageRepeat::repeat).size(),
        25u);
    // A degenerate tile produces nothing rather than looping.
    EXPECT_TRUE(
        imageTileRects(QRectF(0, 0, 100, 50), QRectF(40, 20, 0, 10), ImageRepeat::repeat).empty());
}

QImage paintBrush(const QBrush& brush, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is cleared first; what the tests read back then
    // comes from the brush alone.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(QRect(QPoint(0, 0), size), brush);
    return image;
}

TEST(PaintGradients, TileModesRotationAndSweep)
{
    Gradient g;
    g.kind = GradientKind::linear;
    g.colors = {0xFFFF0000, 0xFF0000FF};
    // Positions use the alignment scale, so -1 to 0 is the left half: in a 100 wide rectangle the
    // gradient runs from x = 0 to x = 50. That leaves x = 75 beyond its end, at 1.5 times its
    // length.
    g.begin = {-1, 0};
    g.end = {0, 0};
    struct Case {
        TileMode mode;
        // At position 1.5 repeating continues at 0.5 and mirroring runs back to 0.5 as well, so
        // both expect the same half-way colour.
        QRgb atThreeQuarters;
    };
    // Beyond the end (x = 75 of 100): clamp stays blue, repeat starts over (red half way to
    // blue), mirror runs back.
    const Case cases[] = {
        {TileMode::clamp, qRgb(0, 0, 255)},
        {TileMode::repeated, qRgb(128, 0, 127)},
        {TileMode::mirror, qRgb(128, 0, 127)},
    };
    for (const Case& c : cases) {
        g.tileMode = c.mode;
        const QImage image = paintBrush(gradientBrush(g, QRectF(0, 0, 100, 10)), QSize(100, 10));
        EXPECT_LE(maxChannelDiff(image.pixel(75, 5), c.atThreeQuarters), 6) << int(c.mode);
    }
    g.tileMode = TileMode::decal;
    // With decal nothing is painted outside the gradient's range, so the brush comes with an area
    // to restrict painting to. Here that is the left half, which holds x = 25 but not x = 75.
    const auto decal = gradientDecalArea(g, QRectF(0, 0, 100, 10));
    ASSERT_TRUE(decal.has_value());
    EXPECT_TRUE(decal->contains(QPointF(25, 5)));
    EXPECT_FALSE(decal->contains(QPointF(75, 5)));

    // A quarter turn makes a left-to-right gradient run top to bottom.
    Gradient rotated;
    rotated.colors = {0xFFFF0000, 0xFF0000FF};
    // The rotation is in radians. The samples below sit just inside the top and bottom edges,
    // where the colour has already moved slightly, hence the tolerance of 8.
    rotated.rotation = M_PI / 2;
    const QImage r = paintBrush(gradientBrush(rotated, QRectF(0, 0, 100, 100)), QSize(100, 100));
    EXPECT_LE(maxChannelDiff(r.pixel(50, 1), qRgb(255, 0, 0)), 8);
    EXPECT_LE(maxChannelDiff(r.pixel(50, 98), qRgb(0, 0, 255)), 8);

    // Sweep: clockwise from the positive x axis; a quarter turn is below the centre.
    Gradient sweep;
    sweep.kind = GradientKind::sweep;
    sweep.colors = {0xFFFF0000, 0xFF0000FF};
    sweep.startAngle = 0;
    // The sweep covers only half a turn, so the point straight below the centre, at a quarter
    // turn, is half way between red and blue.
    sweep.endAngle = M_PI;
    const QImage s = paintBrush(gradientBrush(sweep, QRectF(0, 0, 100, 100)), QSize(100, 100));
    EXPECT_LE(maxChannelDiff(s.pixel(50, 95), qRgb(128, 0, 127)), 10);
    // Beyond the end angle (above the centre) the clamp holds the last colour.
    EXPECT_LE(maxChannelDiff(s.pixel(50, 5), qRgb(0, 0, 255)), 10);

    // One colour is a solid brush, none a transparent one.
    Gradient one;
    one.colors = {0xFF00FF00};
    EXPECT_EQ(gradientBrush(one, QRectF(0, 0, 10, 10)).color(), QColor(0, 255, 0));
    Gradient none;
    EXPECT_EQ(gradientBrush(none, QRectF(0, 0, 10, 10)).color().alpha(), 0);
}

TEST(PaintGeometry, RadiiFitTheBoxAndOverflowCoversShadowsAndOutsideBorders)
{
    const CornerRadii big = CornerRadii::fromBorderRadius(BorderRadius::circular(100));
    // Two radii of 100 need 200 along each side. The height of 50 is the tighter limit, with a
    // factor of 50 / 200 = 0.25, and that factor applies to both directions, so the corner stays
    // circular at 25 x 25.
    const CornerRadii fitted = big.fittedTo(QRectF(0, 0, 100, 50));
    EXPECT_DOUBLE_EQ(fitted.topLeft.width(), 25.0);
    EXPECT_DOUBLE_EQ(fitted.topLeft.height(), 25.0);

    BoxDecoration d;
    BoxShadow s;
    s.blurRadius = 10; // sigma 6.2735, extent 19
    s.spreadRadius = 2;
    s.offset = {5, -3};
    d.shadows = {s};
    Border b;
    b.left = BorderSide{0xFF000000, 4, 1.0};
    d.border = b;
    const QMarginsF m = decorationOverflow(d);
    // A shadow reaches extent plus spread, moved by its offset: left 19 + 2 - 5 = 16, right 19 + 2
    // + 5 = 26, top 19 + 2 + 3 = 24, bottom 19 + 2 - 3 = 18. The outside border needs only 4 on
    // the left, and the larger value wins; the two are not added.
    EXPECT_DOUBLE_EQ(m.left(), 16.0);
    EXPECT_DOUBLE_EQ(m.right(), 26.0);
    EXPECT_DOUBLE_EQ(m.top(), 24.0);
    EXPECT_DOUBLE_EQ(m.bottom(), 18.0);

    BoxShadow huge;
    huge.offset = {1e12, 0};
    d.shadows = {huge};
    // The overflow is capped, so an extreme offset cannot ask for an enormous area.
    EXPECT_LE(decorationOverflow(d).right(), 4096.0);
}

TEST(PaintBoxPainter, BorderAlignmentAndShadowStyles)
{
    // A 10 px border: inside, centred and outside alignment put it at different places.
    struct Case {
        double align;
        int firstBorderColumn; // first column painted by the border, box starting at x = 20
        int lastBorderColumn;
    };
    // The outer edge lies at 20 - 10 * (1 + align) / 2, which gives 20, 15 and 10. The border then
    // takes ten columns from there.
    const Case cases[] = {{-1.0, 20, 29}, {0.0, 15, 24}, {1.0, 10, 19}};
    for (const Case& c : cases) {
        QImage image(100, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        BoxDecoration d;
        Border b;
        b.top = b.right = b.bottom = b.left = BorderSide{0xFF000000, 10, c.align};
        d.border = b;
        QPainter p(&image);
        paintBoxDecoration(p, QRectF(20, 20, 60, 40), d);
        p.end();
        // Row 40 is half way down the box, clear of the top and bottom borders. The first and last
        // columns must be fully black and their outer neighbours still white, which pins the width
        // to exactly 10 pixels with no soft edge.
        EXPECT_EQ(image.pixel(c.firstBorderColumn, 40), qRgb(0, 0, 0)) << c.align;
        EXPECT_EQ(image.pixel(c.lastBorderColumn, 40), qRgb(0, 0, 0)) << c.align;
        EXPECT_EQ(image.pixel(c.firstBorderColumn - 1, 40), qRgb(255, 255, 255)) << c.align;
        EXPECT_EQ(image.pixel(c.lastBorderColumn + 1, 40), qRgb(255, 255, 255)) << c.align;
    }

    // Outer shadows leave the inside of the shape empty; inner shadows the outside.
    BoxShapeGeometry shape;
    shape.rect = QRectF(20, 20, 40, 40);
    BoxShadow shadow;
    shadow.blurRadius = 8;
    QRectF placement;
    shadow.blurStyle = BlurStyle::outer;
    QImage outer = renderShadowMask(shape, shadow, 1.0, &placement);
    // The mask has its own origin, which renderShadowMask() reports through placement, so points
    // in shape coordinates are shifted by it. Both points are computed once and used for all three
    // masks, which relies on the placement being the same for each blur style.
    const QPoint centre = (QPointF(40, 40) - placement.topLeft()).toPoint();
    // Two units to the left of the shape's edge at x = 20, near enough for the blurred shadow to
    // be clearly visible.
    const QPoint outside = (QPointF(18, 40) - placement.topLeft()).toPoint();
    EXPECT_EQ(qAlpha(outer.pixel(centre)), 0);
    EXPECT_GT(qAlpha(outer.pixel(outside)), 40);
    shadow.blurStyle = BlurStyle::inner;
    QImage inner = renderShadowMask(shape, shadow, 1.0, &placement);
    EXPECT_EQ(qAlpha(inner.pixel(outside)), 0);
    // The centre is 20 units from every edge, so a blur radius of 8 barely weakens the shadow
    // there.
    EXPECT_GT(qAlpha(inner.pixel(centre)), 200);
    shadow.blurStyle = BlurStyle::normal;
    QImage normal = renderShadowMask(shape, shadow, 1.0, &placement);
    EXPECT_GT(qAlpha(normal.pixel(outside)), 40);
    EXPECT_GT(qAlpha(normal.pixel(centre)), 200);
}

TEST(PaintBoxPainter, BlendModeWithoutCompositionModeBlendsPixelByPixel)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgb(255, 0, 0));
    BoxDecoration d;
    d.color = 0xFF808080;
    // Luminosity has no composition mode, so the painter cannot blend it by itself and the
    // decoration has to be combined with the pixels already in the image.
    d.blendMode = BlendMode::luminosity;
    QPainter p(&image);
    paintBoxDecoration(p, QRectF(10, 10, 20, 20), d);
    p.end();
    // Red with the luminosity of mid grey; outside the box untouched.
    const QColor inside = image.pixelColor(20, 20);
    // Red must still dominate, since only the luminosity is taken from the grey. A pixel near
    // (255, 74, 74) fits both checks: 76.5 + 43.7 + 8.1 = 128.3, close to the grey value 0x80 =
    // 128.
    EXPECT_GT(inside.red(), inside.green());
    EXPECT_NEAR(0.3 * inside.red() + 0.59 * inside.green() + 0.11 * inside.blue(), 128, 3);
    // This pixel lies outside the box, which starts at 10, so it shows that the pixel by pixel
    // path writes back only the decorated area.
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
}

} // namespace
