// The image control in a real window: every kind of source, the errors that replace it, the
// content shown when it cannot load, fit, repeat, tint and rounded corners in pixels, decoding
// at display size, and what screen readers hear of it.
#include <QtGui/QAccessible>

#include <gtest/gtest.h>

#include "ui/controls/images/image_box.h"
#include "ui/controls/images/image_control.h"
#include "ui/look/accessibility.h"
#include "ui/paint/image_loader.h"
#include "images_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace testing;

// kWhite doubles as the mark for "no picture here": expect() swaps it for the view's background,
// so a probe cannot ask for a picture that is really white.
const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255);

// A test calls show() as often as it likes; each call loads the view again and replaces shot, so
// the pixel helpers refer to the latest image.
class Images : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The loader is one instance for the whole process, so without this a picture cached by an
        // earlier test could answer a request in this one.
        paint::ImageLoader::instance().clearCache();
        ASSERT_TRUE(dir.isValid());
    }

    // Shows one image "img" with `attrs` (and `extra` records under it) and grabs the window.
    void show(ordered_json attrs, std::vector<ordered_json> extra = {})
    {
        // The ids of the extra records become the image's child list, and the records themselves
        // follow it. Both are needed for the children to be mounted.
        std::vector<ordered_json> records{control("img", "image", "v", attrs)};
        std::vector<std::string> children;
        for (const ordered_json& r : extra)
            children.push_back(r["i"]);
        records.front()["c"] = children;
        for (ordered_json& r : extra)
            records.push_back(r);
        ui.loadView(records);
        // Loading may finish later, so the grab has to wait. The wait also ends when an error has
        // replaced the control, when there is no source and when loading has failed; otherwise
        // those cases would run into the time limit.
        ui.waitUntil([this] {
            auto* e = imageControl();
            return !e || e->imageBox()->image()->isLoaded() ||
                   e->imageBox()->image()->source() == nullptr ||
                   e->imageBox()->image()->source()->status() != paint::ImageHandle::Status::loading;
        });
        shot = ui.screenshot(QString::fromStdString("images-" + name()));
    }
    ImageControl* imageControl() const
    {
        // Null when the control has no host or when its element is not an ImageControl, so callers
        // check the result before using it.
        ControlHost* h = ui.host("img");
        return h ? dynamic_cast<ImageControl*>(h->element()) : nullptr;
    }
    QColor at(QPointF p) const { return pixelIn(ui, shot, "img", p); }
    // `c`, with white standing for the view's background.
    QColor expect(QColor c) const { return c == kWhite ? ui.viewBackground() : c; }
    static std::string name()
    {
        // Names of parameterised tests contain slashes, which would act as folder separators in
        // the name of a screenshot.
        std::string n = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(n.begin(), n.end(), '/', '-');
        return n;
    }

    // Members are destroyed in reverse order, so the window goes before the temporary folder whose
    // files it may have open.
    QTemporaryDir dir;
    UiFixture ui{QSize(300, 300)};
    QImage shot;
};

// The pictures are of one colour and stretched to the box, so a single probe in the middle tells
// which source was shown. The last case gives a red and a blue source together to prove which one
// wins.
TEST_F(Images, EverySourceShowsItsPicture)
{
    const QImage red = halves(QSize(20, 20), kRed, kRed);
    const QByteArray svg = QByteArray::fromStdString(svgMarkup("#0000ff"));
    struct Case {
        const char* what;
        ordered_json attrs;
        QColor expected;
    };
    const std::vector<Case> cases = {
        {"base64 raster", {{"srcbase64", base64Png(red)}}, kRed},
        {"base64 with a data prefix", {{"srcbase64", "data:image/png;base64," + base64Png(red)}}, kRed},
        {"base64 svg", {{"srcbase64", svg.toBase64().toStdString()}}, kBlue},
        {"inline svg", {{"src", svg.toStdString()}}, kBlue},
        {"raster file", {{"src", writeFile(dir, "red.png", pngBytes(red))}}, kRed},
        {"svg file", {{"src", writeFile(dir, "blue.svg", svg)}}, kBlue},
        {"base64 before src", {{"srcbase64", base64Png(red)}, {"src", svg.toStdString()}}, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ordered_json attrs = c.attrs;
        attrs["width"] = "60";
        attrs["height"] = "60";
        attrs["fit"] = "fill";
        show(attrs);
        EXPECT_EQ(ui.rectOf("img").size(), QSizeF(60, 60));
        EXPECT_LE(colorDistance(at({30, 30}), c.expected), 2) << at({30, 30}).name().toStdString();
    }
}

TEST_F(Images, AnImageWithoutSizeTakesItsOwnAspectWithinTheRoom)
{
    show({{"srcbase64", base64Png(halves(QSize(40, 20), kRed, kBlue))}});
    EXPECT_EQ(ui.rectOf("img").size(), QSizeF(40, 20));
    show({{"srcbase64", base64Png(halves(QSize(600, 300), kRed, kBlue))}});
    // Narrowed to the width of the view, the height follows.
    const QSizeF size = ui.rectOf("img").size();
    // The 600 x 300 picture is too wide for the window and has to shrink. In a view 300 wide it
    // becomes 280 x 140, keeping its two to one shape.
    EXPECT_LT(size.width(), 300);
    EXPECT_EQ(size.width(), ui.rectOf("v").width() - 20); // the view's padding of 10
    EXPECT_EQ(size.height(), size.width() / 2);
}

TEST_F(Images, SourceErrorsReplaceTheControl)
{
    struct Case {
        ordered_json attrs;
        std::string message;
    };
    const std::vector<Case> cases = {
        {ordered_json::object(), "Image must have either \"src\" or \"src_base64\" specified."},
        {{{"src", ""}, {"srcbase64", ""}},
         "Image must have either \"src\" or \"src_base64\" specified."},
        {{{"srcbase64", "@@@ not base64 @@@"}}, "Error decoding base64: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs.dump());
        show(c.attrs);
        const QString shown = ui.shownError("img").first;
        // Just the beginning is compared, because the decoding error goes on with details after
        // its fixed text.
        EXPECT_TRUE(shown.startsWith(QString::fromStdString(c.message))) << shown.toStdString();
    }
}

// Computes the checksum that ends a PNG chunk, bit by bit. Subtracting the lowest bit from zero
// gives a mask of all ones or all zeros, so the constant is mixed in exactly when that bit was
// set.
quint32 crc32Of(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG that says it is `side` x `side` one-bit pixels, all black: small bytes, a huge image.
QByteArray hugePng(int side)
{
    // A PNG chunk is the length, the type, the data and a checksum. The length counts the data
    // alone, while the checksum covers type and data but not the length.
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray out;
        const quint32 length = quint32(data.size());
        // Going from the highest byte to the lowest gives the big-endian order PNG asks for: 20000
        // is written as 00 00 4E 20.
        for (int shift : {24, 16, 8, 0})
            out.append(char((length >> shift) & 0xFF));
        QByteArray body = QByteArray(type, 4) + data;
        out.append(body);
        const quint32 crc = crc32Of(body);
        for (int shift : {24, 16, 8, 0})
            out.append(char((crc >> shift) & 0xFF));
        return out;
    };
    QByteArray header;
    for (quint32 v : {quint32(side), quint32(side)})
        for (int shift : {24, 16, 8, 0})
            header.append(char((v >> shift) & 0xFF));
    // Completes the header after width and height: one bit per pixel, greyscale, then the standard
    // compression and filter methods and no interlacing.
    header.append(char(1)).append(char(0)).append(char(0)).append(char(0)).append(char(0));
    // One filter byte, then eight pixels to a byte, rounded up. A side of 20000 gives 1 + 2500 =
    // 2501 bytes per row.
    const QByteArray row(1 + (side + 7) / 8, '\0');
    QByteArray raw;
    // For a side of 20000 this is about 50 MB, reserved at once so that appending the rows does
    // not copy the buffer again and again.
    raw.reserve(row.size() * side);
    for (int i = 0; i < side; ++i)
        raw.append(row);
    // qCompress puts a four-byte length of its own before the zlib stream. PNG expects the bare
    // stream, so those bytes are cut off.
    const QByteArray idat = qCompress(raw, 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", idat) +
           chunk("IEND", {});
}

// The sources fail in different ways, but the outcome must be the same: the child in the
// error_content slot is shown at the size of the image.
TEST_F(Images, ContentShowsWhereAnImageCannotLoad)
{
    const ordered_json fallback =
        slotted(control("fallback", "container", "img", {{"bgcolor", "#00ff00"}}), "error_content");
    struct Case {
        const char* what;
        std::string src;
    };
    const std::vector<Case> cases = {
        {"missing file", dir.filePath("nothing-here.png").toStdString()},
        {"corrupt file", writeFile(dir, "corrupt.png", QByteArray("\x89PNG\r\n\x1a\n garbage", 18))},
        {"a 20000 x 20000 image", writeFile(dir, "huge.png", hugePng(20000))},
        {"an svg that uses itself",
         writeFile(dir, "loop.svg",
                   R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">)"
                   R"(<g id="a"><use xlink:href="#a"/></g></svg>)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show({{"src", c.src}, {"width", "50"}, {"height", "40"}}, {fallback});
        ImageControl* element = imageControl();
        ASSERT_NE(element, nullptr);
        // The case is picked out by the word "svg" in its label, so rewording the label changes
        // which checks run. Should the renderer report an error instead, the common checks below
        // apply.
        if (std::string(c.what).find("svg") != std::string::npos &&
            !element->imageBox()->showsError()) {
            // Qt's SVG renderer drops the recursive use and draws the rest: nothing, no hang.
            EXPECT_TRUE(element->imageBox()->image()->isLoaded());
            continue;
        }
        EXPECT_TRUE(element->imageBox()->showsError());
        // The fallback has no size of its own, so 50 x 40 shows that it is stretched to the
        // image's box.
        EXPECT_EQ(ui.rectOf("fallback").size(), QSizeF(50, 40));
        EXPECT_LE(colorDistance(pixelIn(ui, shot, "fallback", {25, 20}), QColor(0, 255, 0)), 2);
    }
    // Without the content the image is an empty box of its size.
    show({{"src", dir.filePath("nothing-here.png").toStdString()}, {"width", "50"}, {"height", "40"}});
    EXPECT_EQ(ui.rectOf("img").size(), QSizeF(50, 40));
    EXPECT_EQ(at({25, 20}), ui.viewBackground());
}

TEST_F(Images, FitPlacesThePictureInItsBox)
{
    // 20 x 10, red left, blue right, in a 100 x 100 box.
    const std::string src = base64Png(halves(QSize(20, 10), kRed, kBlue));
    struct Probe {
        QPointF at;
        QColor color;
    };
    struct Case {
        const char* fit;
        std::vector<Probe> probes;
    };
    // Filling the width scales by 5 to 100 x 50, leaving bands above y 25 and below y 75. Filling
    // the height scales by 10 to 200 x 100 and cuts the sides, with the colours still meeting at x
    // 50. Unscaled, the picture spans x 40 to 60 and y 45 to 55, and scaledown matches that
    // because it never enlarges.
    const std::vector<Case> cases = {
        {"fill", {{{10, 5}, kRed}, {{90, 95}, kBlue}}},
        {"contain", {{{10, 10}, kWhite}, {{10, 50}, kRed}, {{90, 50}, kBlue}, {{90, 90}, kWhite}}},
        {"cover", {{{10, 5}, kRed}, {{90, 95}, kBlue}}},
        {"fitwidth", {{{10, 10}, kWhite}, {{10, 50}, kRed}}},
        {"fitheight", {{{2, 50}, kRed}, {{98, 50}, kBlue}}},
        {"none", {{{45, 50}, kRed}, {{55, 50}, kBlue}, {{10, 50}, kWhite}, {{50, 30}, kWhite}}},
        {"scaledown", {{{45, 50}, kRed}, {{55, 50}, kBlue}, {{10, 50}, kWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fit);
        show({{"srcbase64", src}, {"width", "100"}, {"height", "100"}, {"fit", c.fit}});
        for (const Probe& p : c.probes)
            EXPECT_LE(colorDistance(at(p.at), expect(p.color)), 8)
                << p.at.x() << "," << p.at.y() << " " << at(p.at).name().toStdString();
    }
}

TEST_F(Images, RepeatTilesAlongItsAxes)
{
    // A 20 x 10 picture at its own size in the middle of a 100 x 100 box: it spans x 40..60 and
    // y 45..55; repeats continue it by whole tiles.
    const std::string src = base64Png(halves(QSize(20, 10), kRed, kBlue));
    struct Case {
        const char* repeat;
        QColor left, above;
    };
    // The left probe at (5, 50) falls in the tile spanning x 0 to 20, in its red half. The upper
    // probe at (45, 20) falls in the tile spanning y 15 to 25, again on red. Without a repeat
    // along that axis the background shows.
    const std::vector<Case> cases = {
        {"norepeat", kWhite, kWhite},
        {"repeatx", kRed, kWhite},
        {"repeaty", kWhite, kRed},
        {"repeat", kRed, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeat);
        show({{"srcbase64", src}, {"width", "100"}, {"height", "100"}, {"fit", "none"},
              {"repeat", c.repeat}});
        EXPECT_LE(colorDistance(at({5, 50}), expect(c.left)), 8);
        EXPECT_LE(colorDistance(at({45, 20}), expect(c.above)), 8);
    }
}

TEST_F(Images, ColourTintsAndRadiusClips)
{
    // The drawing is black, and black multiplied by any colour stays black. Green in the result
    // therefore proves that the tint replaces the picture's colour.
    show({{"src", svgMarkup("#000000")}, {"width", "100"}, {"height", "100"}, {"color", "#00ff00"}});
    EXPECT_LE(colorDistance(at({50, 50}), QColor(0, 255, 0)), 2);

    show({{"srcbase64", base64Png(halves(QSize(20, 20), kRed, kRed))}, {"width", "100"},
          {"height", "100"}, {"fit", "fill"}, {"borderradius", "30"}});
    // With a radius of 30 the corner's arc is centred on (30, 30). The probe at (2, 2) is about
    // 39.6 away from it and so is cut off, while (50, 2) further down lies on the straight part of
    // the top edge.
    EXPECT_EQ(at({2, 2}), ui.viewBackground());
    EXPECT_EQ(at({97, 97}), ui.viewBackground());
    EXPECT_LE(colorDistance(at({50, 50}), kRed), 2);
    EXPECT_LE(colorDistance(at({50, 2}), kRed), 2);
}

TEST_F(Images, ALargePictureDecodesAtItsDisplaySize)
{
    const std::string src = writeFile(dir, "big.png", pngBytes(halves(QSize(1600, 800), kRed, kBlue)));
    const double dpr = primaryDevicePixelRatio();
    // The decoded raster: the cache size as given; else the smallest that covers the box in
    // device pixels; at its own size when the fit shows it so.
    struct Case {
        ordered_json attrs;
        QSizeF decoded;
    };
    // One cache side alone brings the other along in proportion, and two are taken as given even
    // if that distorts. Covering 200 x 50 needs the larger of 200 / 1600 and 50 / 800, which gives
    // 200 x 100 before the device pixel ratio.
    const std::vector<Case> cases = {
        {{{"cachewidth", "160"}}, QSizeF(160, 80)},
        {{{"cachewidth", "100"}, {"cacheheight", "100"}}, QSizeF(100, 100)},
        {{{"width", "200"}, {"height", "50"}, {"fit", "cover"}}, QSizeF(200, 100) * dpr},
        {{{"width", "200"}, {"height", "50"}, {"fit", "none"}}, QSizeF(1600, 800)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs.dump());
        ordered_json attrs = c.attrs;
        attrs["src"] = src;
        show(attrs);
        const paint::ImageItem* image = imageControl()->imageBox()->image();
        ASSERT_TRUE(image->isLoaded());
        // The item's implicit size follows the decoded raster and not the box it is drawn in, so
        // it reveals how large the picture was decoded.
        EXPECT_EQ(QSizeF(image->implicitWidth(), image->implicitHeight()), c.decoded);
    }
}

TEST_F(Images, ScreenReadersHearTheLabelUnlessExcluded)
{
    const std::string src = base64Png(halves(QSize(20, 20), kRed, kRed));
    show({{"srcbase64", src}, {"semanticslabel", "A red square"}});
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(imageControl()->imageBox());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Graphic);
    EXPECT_EQ(a->text(QAccessible::Name), "A red square");

    // The label is kept on purpose: the exclusion must win even when there is something to read
    // out.
    show({{"srcbase64", src}, {"semanticslabel", "A red square"}, {"excludefromsemantics", "true"}});
    QObject* properties = look::accessibleProperties(imageControl()->imageBox(), false);
    ASSERT_NE(properties, nullptr);
    EXPECT_TRUE(properties->property("ignored").toBool());
}

} // namespace
} // namespace zarn

namespace zarn {
namespace {

TEST(ShaderMask, BlendsTheGradientOverItsContent)
{
    // Probes near the gradient's start and its end; an invalid colour: the view's background.
    struct Case {
        const char* mode;
        const char* content;
        std::vector<std::string> colors;
        bool vertical;
        QColor start, end;
    };
    // dstIn keeps the content by the gradient's alpha, so red fades out to the background.
    // modulate multiplies, and white content leaves the gradient as it is. srcIn takes the
    // gradient's colours inside the content's shape, so none of the green remains.
    const std::vector<Case> cases = {
        {"dstIn", "#ff0000", {"#ffffffff", "#00ffffff"}, false, QColor(255, 0, 0), QColor()},
        {"modulate", "#ffffff", {"#ff0000", "#0000ff"}, false, QColor(255, 0, 0), QColor(0, 0, 255)},
        {"srcIn", "#00ff00", {"#ffff00", "#00ffff"}, true, QColor(255, 255, 0), QColor(0, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        UiFixture ui(QSize(300, 200));
        // The shader travels as JSON text. Without begin and end the gradient runs from left to
        // right, which is what the horizontal probes expect.
        ordered_json shader = {{"type", "linear"}, {"colors", c.colors}};
        if (c.vertical) {
            // These are alignment coordinates, with -1 at the top and 1 at the bottom, not pixels.
            shader["begin"] = {{"x", 0}, {"y", -1}};
            shader["end"] = {{"x", 0}, {"y", 1}};
        }
        ui.loadView({control("m", "shadermask", "v",
                             {{"shader", shader.dump()}, {"blendmode", c.mode}, {"borderradius", "20"}},
                             {"box"}),
                     slotted(control("box", "container", "m",
                                     {{"bgcolor", c.content}, {"width", "100"}, {"height", "60"}}))});
        const QImage shot = ui.screenshot(QStringLiteral("shadermask-%1").arg(c.mode));
        const QColor bg = ui.viewBackground();
        // The probes stay 2 or 3 pixels inside the 100 x 60 box, where the gradient has already
        // moved by about 3 percent, or 8 of 255 levels. The tolerance of 12 covers that.
        const QPointF start = c.vertical ? QPointF(50, 2) : QPointF(3, 30);
        const QPointF end = c.vertical ? QPointF(50, 58) : QPointF(97, 30);
        EXPECT_LE(colorDistance(pixelIn(ui, shot, "m", start), c.start), 12);
        EXPECT_LE(colorDistance(pixelIn(ui, shot, "m", end), c.end.isValid() ? c.end : bg), 12);
        // The rounded corners cut the content.
        EXPECT_EQ(pixelIn(ui, shot, "m", {1, 1}), bg);
    }
}

TEST(ShaderMask, WithoutAShaderShowsTheError)
{
    UiFixture ui;
    // The mask does have content here, so the missing shader alone must bring up the error.
    ui.loadView({control("m", "shadermask", "v", {}, {"t"}),
                 slotted(control("t", "text", "m", {{"value", "masked"}}))});
    EXPECT_EQ(ui.shownError("m").first, "ShaderMask.shader must be provided");
}

} // namespace
} // namespace zarn
