// The canvas: every shape type and paint mode checked on the pixels it paints, the dash
// algorithm, text placement, the "content" child over the drawing, "resize" events, retained
// decoding of unchanged shapes, and bad shapes that stop the drawing without a crash.
#include <cmath>

#include <QtGui/QImage>
#include <QtGui/QPainterPath>

#include <gtest/gtest.h>

#include "ui/controls/canvas/canvas_box.h"
#include "ui/controls/canvas/canvas_control.h"
#include "ui/controls/canvas/dash_path.h"
#include "gesture_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;
using testing::wire;

// Width and height are overwritten whatever the caller passes in attrs, so a test that needs
// another size sets them on the returned record instead. Shapes holds only the ids of the
// children; their records have to be loaded beside this one.
ordered_json canvas(std::vector<std::string> shapes, ordered_json attrs = ordered_json::object())
{
    attrs["width"] = "100";
    attrs["height"] = "100";
    return testing::control("cv", "canvas", "v", wire(attrs), std::move(shapes));
}

// The parent is fixed to "cv", the id that canvas() gives, so this builds direct children only. A
// text span below a text shape needs testing::control with its own parent.
ordered_json shape(const std::string& id, const std::string& type, ordered_json attrs)
{
    return testing::control(id, type, "cv", wire(attrs));
}

// Gives null both when no control has the id and when the control is of another kind, so callers
// can test one pointer.
CanvasControl* canvasOf(UiFixture& ui, const std::string& id = "cv")
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<CanvasControl*>(host->element()) : nullptr;
}

// Renders the canvas's own drawing, without the page behind it or the content child over it, so
// unpainted pixels stay transparent. With no canvas the result is a null image, which fails a size
// check such as the one in ShapesPaintWhereTheyLie.
QImage drawingOf(UiFixture& ui, const std::string& id = "cv")
{
    CanvasControl* c = canvasOf(ui, id);
    return c ? c->canvasBox()->paintItem()->render() : QImage();
}

// One canvas with the given shapes, its drawing at 100 x 100: as the canvas renders it, or as
// the window shows it (over the page).
QImage draw(const std::vector<ordered_json>& shapes, bool onScreen = false)
{
    // A fixture per call means that nothing decoded for one drawing can carry over into the next.
    UiFixture ui;
    std::vector<std::string> ids;
    std::vector<ordered_json> records;
    for (const ordered_json& s : shapes) {
        ids.push_back(s["i"].get<std::string>());
        records.push_back(s);
    }
    // The canvas can be built only once all the ids are collected, yet its record goes in front of
    // its children's. The ids keep the order of the given shapes, which is the order they paint
    // in.
    records.insert(records.begin(), canvas(ids));
    ui.loadView(records);
    if (onScreen) {
        // The window has to settle before it is grabbed, or the grab could miss the new drawing.
        // The grab covers the whole window, so it is cropped to the canvas and pixel (0, 0) is the
        // canvas's corner in both modes.
        ui.settle();
        return ui.window->grabWindow().copy(ui.rectOf("cv").toRect());
    }
    return drawingOf(ui);
}

// Sets the alpha to 255 so that a comparison looks at the colour channels alone.
QRgb opaque(QRgb c)
{
    return c | 0xFF000000u;
}

// QRgb is laid out as 0xAARRGGBB. kNone has zero alpha too, so it matches a pixel that nothing
// painted and not one painted black.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kNone = 0x00000000;

// Without anti-aliasing a pixel is either fully painted or untouched, which is what lets the tests
// compare colours exactly even close to an edge.
const char* kRedFill = R"({"color": "#ff0000", "anti_alias": false})";
// The stroke is centred on the outline, two pixels to each side. For a circle of radius 30 at (50,
// 50) the top of the ring covers y from 18 to 22, so a probe at y = 21 hits it while the middle
// stays empty.
const char* kRedStroke4 =
    R"({"color": "#ff0000", "style": "stroke", "stroke_width": 4, "anti_alias": false})";

TEST(Canvas, ShapesPaintWhereTheyLie)
{
    // A case mixes probes that must be painted with ones that must stay kNone; the latter catch a
    // shape that is too large or of the wrong form.
    struct Probe {
        QPoint at;
        QRgb expected;
    };
    struct Case {
        const char* what;
        ordered_json shape;
        std::vector<Probe> probes;
    };
    // Probes sit where a likely mistake would show. For the circle, (35, 35) is about 21 from the
    // centre, outside the radius of 20 but inside the bounding square. The four points drawn as
    // "lines" pair up as 1-2 and 3-4, so (90, 50) between the pairs stays empty. The path's
    // subpath is moved to x = 200, off the canvas, so it is decoded but adds no pixels. The
    // gradient runs from x = 20 to 80 and is probed at 10 and 90, beyond its ends, where the end
    // colours are pure.
    const std::vector<Case> cases = {
        {"circle", shape("s", "circle", {{"x", 50}, {"y", 50}, {"radius", 20}, {"paint", kRedFill}}),
         {{{50, 50}, kRed}, {{50, 32}, kRed}, {{50, 25}, kNone}, {{35, 35}, kNone}}},
        {"oval", shape("s", "oval", {{"x", 10}, {"y", 40}, {"width", 80}, {"height", 20},
                                     {"paint", kRedFill}}),
         {{{12, 50}, kRed}, {{50, 42}, kRed}, {{50, 35}, kNone}, {{12, 42}, kNone}}},
        {"rect with one rounded corner",
         shape("s", "rect", {{"x", 10}, {"y", 10}, {"width", 50}, {"height", 40},
                             {"borderRadius", R"({"tl": 20})"}, {"paint", kRedFill}}),
         {{{58, 11}, kRed}, {{11, 48}, kRed}, {{11, 11}, kNone}, {{61, 30}, kNone}}},
        {"line is stroked whatever its style",
         shape("s", "line", {{"x1", 0}, {"y1", 50}, {"x2", 100}, {"y2", 50},
                             {"paint", R"({"color": "#ff0000", "style": "fill", "stroke_width": 4,
                                           "anti_alias": false})"}}),
         {{{20, 49}, kRed}, {{80, 50}, kRed}, {{20, 45}, kNone}}},
        {"stroked circle is a ring",
         shape("s", "circle", {{"x", 50}, {"y", 50}, {"radius", 30}, {"paint", kRedStroke4}}),
         {{{50, 21}, kRed}, {{50, 50}, kNone}}},
        {"arc through the centre is a pie slice",
         // A quarter from 0 (east) clockwise to the south.
         shape("s", "arc", {{"x", 0}, {"y", 0}, {"width", 100}, {"height", 100}, {"startAngle", 0},
                            {"sweepAngle", M_PI / 2}, {"useCenter", true}, {"paint", kRedFill}}),
         {{{70, 70}, kRed}, {{70, 30}, kNone}, {{30, 70}, kNone}}},
        {"colour wash",
         shape("s", "color", {{"color", "#0000ff"}}),
         {{{0, 0}, kBlue}, {{99, 99}, kBlue}}},
        {"fill with a paint",
         shape("s", "fill", {{"paint", R"({"color": "#0000ff"})"}}),
         {{{5, 95}, kBlue}}},
        {"path of every kind of segment",
         shape("s", "path",
               {{"elements", R"([{"type": "moveto", "x": 10, "y": 10},
                                  {"type": "lineto", "x": 90, "y": 10},
                                  {"type": "cubicto", "cp1x": 90, "cp1y": 50, "cp2x": 90,
                                   "cp2y": 50, "x": 90, "y": 90},
                                  {"type": "lineto", "x": 10, "y": 90},
                                  {"type": "close"},
                                  {"type": "subpath", "x": 200, "y": 0, "elements": [
                                      {"type": "rect", "x": 0, "y": 0, "width": 10,
                                       "height": 10}]}])"},
                {"paint", kRedFill}}),
         {{{50, 50}, kRed}, {{5, 50}, kNone}}},
        {"points as a polygon in capitals",
         shape("s", "points", {{"points", "[[10, 20], [90, 20], [90, 80]]"}, {"pointMode", "POLYGON"},
                               {"paint", kRedStroke4}}),
         {{{50, 20}, kRed}, {{90, 50}, kRed}, {{50, 50}, kNone}}},
        {"points as separate lines",
         shape("s", "points", {{"points", "[[10, 20], [90, 20], [90, 80], [10, 80]]"},
                               {"pointMode", "lines"}, {"paint", kRedStroke4}}),
         {{{50, 20}, kRed}, {{50, 80}, kRed}, {{90, 50}, kNone}}},
        {"points as dots",
         shape("s", "points", {{"points", "[[20, 20], [80, 80]]"},
                               {"paint", R"({"color": "#ff0000", "stroke_width": 6,
                                             "stroke_cap": "square", "anti_alias": false})"}}),
         {{{20, 20}, kRed}, {{80, 80}, kRed}, {{50, 50}, kNone}}},
        {"linear gradient in canvas coordinates",
         shape("s", "rect", {{"x", 0}, {"y", 0}, {"width", 100}, {"height", 100},
                             {"paint", R"({"gradient": {"type": "linear", "begin": [20, 0],
                                          "end": [80, 0], "colors": ["#ff0000", "#0000ff"]}})"}}),
         {{{10, 50}, kRed}, {{90, 50}, kBlue}}},
    };
    for (const Case& c : cases) {
        const QImage image = draw({c.shape});
        // A fatal check, because reading pixels of a missing or smaller image would make the
        // probes below meaningless.
        ASSERT_EQ(image.size(), QSize(100, 100)) << c.what;
        for (const Probe& p : c.probes)
            EXPECT_EQ(image.pixel(p.at), p.expected) << c.what << " at " << p.at.x() << ","
                                                     << p.at.y();
    }
}

TEST(Canvas, ShapesPaintInOrderWithTheirBlendModes)
{
    // Covers 0 to 60 on both axes. With the blue square at 40 to 100, the probes at 20, 50 and 80
    // fall on red alone, the overlap and blue alone.
    const auto redSquare = shape("a", "rect", {{"x", 0}, {"y", 0}, {"width", 60}, {"height", 60},
                                               {"paint", kRedFill}});
    // Pure red and blue share no channel, so the results are easy to work out: a product of the
    // two is black, while a sum or a screen is magenta. Modulate multiplies alpha as well, so over
    // a transparent backdrop the blue square vanishes, and its row overrides the default of alone.
    struct Case {
        const char* blend;
        QRgb overlap;
        QRgb alone = kBlue; // where nothing lay under the blue square
    };
    // A blue square over the red one, overlapping from (40, 40).
    const std::vector<Case> cases = {
        {"srcOver", kBlue},
        {"dstOver", kRed},
        {"multiply", 0xFF000000},
        {"screen", 0xFFFF00FF},
        {"plus", 0xFFFF00FF},
        {"modulate", 0xFF000000, kNone},
    };
    for (const Case& c : cases) {
        // The raw string stops inside the open quote of the blend mode; the last piece closes both
        // the quote and the object.
        const std::string paint = std::string(R"({"color": "#0000ff", "anti_alias": false,
                                                   "blend_mode": ")") + c.blend + "\"}";
        const QImage image = draw({redSquare, shape("b", "rect", {{"x", 40}, {"y", 40},
                                                                  {"width", 60}, {"height", 60},
                                                                  {"paint", paint}})});
        EXPECT_EQ(image.pixel(20, 20), kRed) << c.blend;
        // Only the colour is compared here; the alpha of the overlap is left open.
        EXPECT_EQ(opaque(image.pixel(50, 50)), c.overlap) << c.blend;
        EXPECT_EQ(image.pixel(80, 80), c.alone) << c.blend;
        // The window shows the same, whether the canvas paints straight onto its surface or
        // blends in an image of its own.
        const QImage shown = draw({redSquare, shape("b", "rect", {{"x", 40}, {"y", 40},
                                                                  {"width", 60}, {"height", 60},
                                                                  {"paint", paint}})},
                                  true);
        EXPECT_EQ(shown.pixel(20, 20), kRed) << c.blend;
        EXPECT_EQ(shown.pixel(50, 50), c.overlap) << c.blend;
        // Where modulate leaves nothing, the window shows the page behind the canvas, whose colour
        // is not this test's concern.
        if (c.alone != kNone)
            EXPECT_EQ(shown.pixel(80, 80), c.alone) << c.blend;
    }
}

TEST(Canvas, BlurSpreadsAShapeBeyondItsEdge)
{
    // The square starts at x = 40. Column 36 lies four pixels outside it and must gain some alpha
    // from the blur, while column 41, just inside, must lose some. The sharp twin proves that the
    // outside pixel is empty without a blur.
    const QImage sharp = draw({shape("s", "rect", {{"x", 40}, {"y", 40}, {"width", 20},
                                                   {"height", 20}, {"paint", kRedFill}})});
    const QImage blurred = draw({shape(
        "s", "rect", {{"x", 40}, {"y", 40}, {"width", 20}, {"height", 20},
                      {"paint", R"({"color": "#ff0000", "anti_alias": false, "blur_image": 4})"}})});
    EXPECT_EQ(qAlpha(sharp.pixel(36, 50)), 0);
    EXPECT_GT(qAlpha(blurred.pixel(36, 50)), 0);
    EXPECT_LT(qAlpha(blurred.pixel(41, 50)), 255);
}

// The geometry is checked on dashPath directly, then once more on rendered pixels. Among the
// patterns that must return the path unchanged, {1e-300, 1e-300} is positive and finite, but
// stepping along a 100-pixel line with it would practically never end, so a check for zero or
// negative values alone is not enough.
TEST(Canvas, DashPatternsWalkTheIntervalsInTurn)
{
    // A 100-pixel line with [10, 5]: dashes at 0-10, 15-25, 30-40 ...
    QPainterPath line;
    line.moveTo(0, 0);
    line.lineTo(100, 0);
    const QPainterPath dashed = dashPath(line, {10, 5});
    const QList<QPolygonF> dashes = dashed.toSubpathPolygons();
    // Each dash is a subpath of its own. The pattern repeats every 15, so dashes start at 0, 15
    // and so on up to 90, which makes seven; the last runs from 90 to exactly the end at 100.
    ASSERT_EQ(dashes.size(), 7);
    for (qsizetype i = 0; i < dashes.size(); ++i) {
        EXPECT_DOUBLE_EQ(dashes[i].front().x(), 15.0 * double(i));
        EXPECT_DOUBLE_EQ(dashes[i].back().x(), std::min(100.0, 15.0 * double(i) + 10));
    }
    // The position in the pattern carries over to the next contour; "on" restarts.
    QPainterPath two;
    // Two contours, 10 and 30 long. The first is used up exactly by the first interval, so the
    // second begins at the next entry of the pattern.
    two.moveTo(0, 0);
    two.lineTo(10, 0);
    two.moveTo(0, 10);
    two.lineTo(30, 10);
    const QList<QPolygonF> split = dashPath(two, {10, 5, 3, 2}).toSubpathPolygons();
    // The first contour takes the 10; the second starts "on" with 5, then off 3, on 2, off 10...
    ASSERT_EQ(split.size(), 5);
    // Along the second contour this gives on 0-5, off to 8, on 8-10, off to 20, on 20-25, off to
    // 28 and on 28-30: four dashes, five with the one from the first contour. If the pattern
    // restarted instead, split[1] would end at 10.
    EXPECT_DOUBLE_EQ(split[1].back().x(), 5.0);
    EXPECT_DOUBLE_EQ(split[2].front().x(), 8.0);
    EXPECT_DOUBLE_EQ(split[3].front().x(), 20.0);
    // Patterns that cannot be walked draw the path solid.
    for (const std::vector<double>& bad :
         {std::vector<double>{}, {0, 0}, {10, -5}, {NAN, 3}, {1e-300, 1e-300}})
        EXPECT_EQ(dashPath(line, bad), line);
    // Dashes of a pixel line follow the pattern on screen.
    const QImage image = draw({shape(
        "s", "line", {{"x1", 0}, {"y1", 50}, {"x2", 100}, {"y2", 50},
                      {"paint", R"({"color": "#ff0000", "stroke_width": 2, "anti_alias": false,
                                    "stroke_dash_pattern": [10, 5]})"}})});
    // The columns keep at least about two pixels from the ends of the dashes at 0-10, 15-25 and
    // 30-40, so rounding at an end cannot flip a result. The line is two pixels wide about y = 50,
    // so row 50 lies within it.
    for (int x : {2, 8, 17, 23, 32})
        EXPECT_EQ(image.pixel(x, 50), kRed) << x;
    for (int x : {12, 13, 27, 28, 42})
        EXPECT_EQ(image.pixel(x, 50), kNone) << x;
}

TEST(Canvas, TextSitsAtItsAnchorByItsAlignment)
{
    // The three rounds place the text box with its top left corner, its centre and its bottom
    // right corner at the anchor (100, 100).
    for (const char* alignment : {"", R"({"x": 0, "y": 0})", R"({"x": 1, "y": 1})"}) {
        UiFixture ui(QSize(300, 300));
        ordered_json attrs = {{"x", 100}, {"y", 100}, {"text", "Hello"},
                              {"style", R"({"size": 20, "color": "#0000ff"})"}};
        // The empty case leaves the attribute out altogether rather than sending an empty string,
        // so it tests the default.
        if (*alignment)
            attrs["alignment"] = alignment;
        // Enlarged so that the text fits on the canvas on whichever side of the anchor it falls.
        ordered_json cv = canvas({"t"});
        cv["width"] = "300";
        cv["height"] = "300";
        ui.loadView({cv, shape("t", "text", attrs)});
        const QImage image = drawingOf(ui);
        // The bounds of what the text painted.
        QRect ink;
        // A full scan, uniting one-pixel rectangles. It starts from a null rectangle, which adds
        // nothing to a union, so ink stays empty if no text was painted.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty()) << alignment;
        const std::string a = alignment;
        // The limits allow for ink being smaller than the text box. Glyphs start slightly inside
        // it, hence the few pixels on the left. Vertically the box also has room for descenders
        // that "Hello" lacks, hence the wider 8 for the centre and no lower limit for the bottom.
        if (a.empty()) {
            EXPECT_GE(ink.left(), 100) << a;
            EXPECT_GE(ink.top(), 100) << a;
            EXPECT_LT(ink.left(), 104) << a;
        } else if (a.find("\"x\": 0") != std::string::npos) {
            EXPECT_NEAR(ink.center().x(), 100, 3) << a;
            EXPECT_NEAR(ink.center().y(), 100, 8) << a;
        } else {
            EXPECT_LE(ink.right(), 100) << a;
            EXPECT_LE(ink.bottom(), 100) << a;
            EXPECT_GT(ink.right(), 95) << a;
        }
    }
}

// The columns where the drawing has ink mostly of one colour channel.
struct InkSpan {
    // -1 stands for no ink at all, which the tests use to show that a colour is gone.
    int first = -1, last = -1;
};
// The callbacks are plain function pointers, so only lambdas without captures can be passed.
InkSpan inkColumns(const QImage& image, int (*channel)(QRgb), int (*other)(QRgb))
{
    InkSpan span;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QRgb c = image.pixel(x, y);
            // Drops faint edge pixels and mixed colours. Pure blue passes with 255 against 40,
            // while an even mix of 128 and 128 fails, since it would need more than 296.
            if (qAlpha(c) > 128 && channel(c) > 2 * other(c) + 40) {
                // Columns are visited from left to right, so last moves on with each hit and first
                // is set once. One matching pixel settles a column, which is why the inner loop
                // breaks off.
                span.last = x;
                if (span.first < 0)
                    span.first = x;
                break;
            }
        }
    return span;
}

TEST(Canvas, TextSpansFollowTheTextInTheirOwnStylesAndRepaintWhenTheyChange)
{
    UiFixture ui(QSize(300, 100));
    ordered_json cv = canvas({"t"});
    cv["width"] = "300";
    ordered_json text = testing::control(
        "t", "text", "cv",
        wire({{"x", 10}, {"y", 10}, {"text", "AAAA"}, {"style", R"({"size": 24, "color": "#0000ff"})"}}),
        {"s"});
    ordered_json span = testing::control("s", "textspan", "t",
                                         wire({{"text", "BBBB"},
                                               {"style", R"({"color": "#ff0000", "size": 24})"}}),
                                         {"inner"});
    // Has no style of its own, so any colour it shows comes from the span around it.
    ordered_json inner = testing::control("inner", "textspan", "s", wire({{"text", "CC"}}));
    ui.loadView({cv, text, span, inner});
    const auto blue = [](QRgb c) { return qBlue(c); };
    const auto red = [](QRgb c) { return qRed(c); };
    const auto green = [](QRgb c) { return qGreen(c); };
    // The stronger of red and blue, so that ink counts as green only if it beats both.
    const auto rest = [](QRgb c) { return std::max(qRed(c), qBlue(c)); };
    QImage image = drawingOf(ui);
    // Blue is the shape's own text and red the spans. The assertions below need the red to begin
    // after the last blue column, so the two must not overlap.
    const InkSpan a = inkColumns(image, blue, red), b = inkColumns(image, red, blue);
    ASSERT_GE(a.first, 10);
    ASSERT_GT(b.first, a.last);
    // The nested span takes the red of the span around it and comes after it.
    EXPECT_GT(b.last - b.first, 60);
    // A span's new style repaints the canvas.
    ui.updateProps(ordered_json::array({{{"i", "s"}, {"style", R"({"color": "#00ff00", "size": 24})"}}}));
    image = drawingOf(ui);
    const InkSpan g = inkColumns(image, green, rest);
    // No red may remain: the nested span was red only through its parent, so it has to follow the
    // parent's new colour.
    EXPECT_EQ(inkColumns(image, red, blue).first, -1);
    // Text and size are unchanged, so only the colour may differ. The small tolerance covers edge
    // pixels that pass the threshold in one colour but not in the other.
    EXPECT_NEAR(g.first, b.first, 2);
    EXPECT_NEAR(g.last, b.last, 2);
    // Without its spans the text is the shape's own.
    ui.updateProps(ordered_json::array({{{"i", "s"}, {"visible", "false"}}}));
    image = drawingOf(ui);
    // Hiding the outer span takes the nested one with it, so no green may be left, and the shape's
    // own text must keep its extent.
    EXPECT_EQ(inkColumns(image, green, rest).first, -1);
    EXPECT_NEAR(inkColumns(image, blue, red).last, a.last, 1);
}

TEST(Canvas, ContentChildIsLaidOverTheDrawingNotPainted)
{
    UiFixture ui;
    // The box is listed among the canvas's children just like the wash; testing::slotted is what
    // sets it apart from a shape.
    ui.loadView({canvas({"wash", "box"}), shape("wash", "color", {{"color", "#0000ff"}}),
                 testing::slotted(testing::control("box", "container", "cv",
                                                   {{"bgcolor", "#80ff0000"}}))});
    // The content takes the canvas's room and lies over the drawing; it is no shape.
    EXPECT_EQ(ui.rectOf("box").size(), QSizeF(100, 100));
    // Still pure blue, which shows that the half-transparent red box is not part of the rendered
    // drawing.
    EXPECT_EQ(drawingOf(ui).pixel(10, 10), kBlue);
    const QImage shot = ui.screenshot("canvas_content");
    const QRgb mixed = shot.pixel((ui.rectOf("cv").topLeft() + QPointF(50, 50)).toPoint());
    // The box has alpha 0x80, or 128 of 255. Over opaque blue that leaves red at 128 and blue at
    // 255 - 128 = 127, give or take rounding.
    EXPECT_NEAR(qRed(mixed), 128, 2);
    EXPECT_NEAR(qBlue(mixed), 127, 2);
}

TEST(Canvas, ResizeEventsReportTheSizeOncePerChangeAndInterval)
{
    UiFixture ui;
    ui.loadView({canvas({}, {{"onResize", true}, {"resizeInterval", 0}})});
    // The first layout counts as a change, so a report is due without any update.
    EXPECT_TRUE(ui.hasEvent("cv", "resize", R"({"w":100.0,"h":100.0})"));
    // Counts afresh on each call, so the same lambda serves before and after an update.
    const auto count = [&] {
        return std::count_if(ui.backend.events.begin(), ui.backend.events.end(),
                             [](const auto& e) { return e.name == "resize"; });
    };
    EXPECT_EQ(count(), 1);
    // The same size again reports nothing.
    ui.updateProps(ordered_json::array({{{"i", "cv"}, {"bgcolor", "red"}}}));
    EXPECT_EQ(count(), 1);
    // Lets some time pass since the first report, so that even an interval of 0 has clearly run
    // out before the next change.
    QTest::qWait(5);
    ui.updateProps(ordered_json::array({{{"i", "cv"}, {"width", "120"}}}));
    EXPECT_TRUE(ui.hasEvent("cv", "resize", R"({"w":120.0,"h":100.0})"));
    // Within a long interval a change is not reported.
    ui.updateProps(ordered_json::array({{{"i", "cv"}, {"resizeinterval", "100000"}}}));
    // The interval was raised in an update of its own beforehand, so it already applies when this
    // width arrives. The report for 120 was sent only moments ago, far less than 100000 back.
    ui.updateProps(ordered_json::array({{{"i", "cv"}, {"width", "80"}}}));
    EXPECT_FALSE(ui.hasEvent("cv", "resize", R"({"w":80.0,"h":100.0})"));
    // Without "onResize" nothing is sent.
    UiFixture quiet;
    quiet.loadView({canvas({})});
    EXPECT_EQ(std::count_if(quiet.backend.events.begin(), quiet.backend.events.end(),
                            [](const auto& e) { return e.name == "resize"; }),
              0);
}

TEST(Canvas, AChangedShapeRepaintsTheOthersKeepTheirDecoding)
{
    UiFixture ui;
    ui.loadView({canvas({"a", "b"}),
                 shape("a", "rect", {{"x", 0}, {"y", 0}, {"width", 50}, {"height", 50},
                                     {"paint", kRedFill}}),
                 shape("b", "rect", {{"x", 50}, {"y", 50}, {"width", 50}, {"height", 50},
                                     {"paint", kRedFill}})});
    EXPECT_EQ(drawingOf(ui).pixel(75, 75), kRed);
    // Sends the paint alone; the position and size of "b" have to be kept from the load, or the
    // blue pixel at (75, 75) would be missing.
    ui.updateProps(ordered_json::array({{{"i", "b"}, {"paint", R"({"color": "#0000ff"})"}}}));
    const QImage after = drawingOf(ui);
    EXPECT_EQ(after.pixel(25, 25), kRed);
    EXPECT_EQ(after.pixel(75, 75), kBlue);
}

TEST(Canvas, BadShapesStopTheDrawingThereWithoutACrash)
{
    // A red square from 0 to 50 comes first and a blue wash over everything last, with the bad
    // shape between them. If drawing stops at the bad shape, (10, 10) stays red and (80, 80)
    // empty; if it goes on, both turn blue.
    const auto before = shape("a", "rect", {{"x", 0}, {"y", 0}, {"width", 50}, {"height", 50},
                                            {"paint", kRedFill}});
    const auto after = shape("z", "color", {{"color", "#0000ff"}});
    struct Case {
        const char* what;
        ordered_json bad;
        // Tells the two outcomes apart: true when the shape is skipped or drawn and the wash still
        // follows, false when the drawing ends at it.
        bool drawsAfter;
    };
    // Points travel as JSON text inside an attribute, so the list is built as a string, about 6 MB
    // of it. The condition in the loop keeps a comma from leading the list.
    std::string million = "[";
    for (int i = 0; i < 1000000; ++i)
        million += i ? ",[1,2]" : "[1,2]";
    million += "]";
    // Unknown names are passed over, while a known shape with values that cannot be read ends the
    // drawing. A missing coordinate is not treated alike everywhere: it stops a circle, yet the
    // lineto without a y in the spiral row does not stop its path.
    const std::vector<Case> cases = {
        {"missing coordinate", shape("b", "circle", {{"y", 5}}), false},
        {"NaN coordinate", shape("b", "circle", {{"x", "NaN"}, {"y", 5}}), false},
        {"paint that is not an object", shape("b", "circle", {{"x", 1}, {"y", 1}, {"paint", "[1]"}}),
         false},
        {"malformed paint", shape("b", "circle", {{"x", 1}, {"y", 1}, {"paint", "{"}}), false},
        {"unknown shape type is skipped", shape("b", "hexagon", {{"x", 1}}), true},
        {"unknown path elements are skipped",
         shape("b", "path", {{"elements", R"([{"type": "spiral"}, {"type": "lineto", "x": 3}])"}}),
         true},
        {"path with an infinite point", shape("b", "path", {{"elements",
                                                              R"([{"type": "lineto", "x": "inf"}])"}}),
         false},
        {"dash of zeros draws solid",
         shape("b", "line", {{"x1", 0}, {"y1", 0}, {"x2", 9}, {"y2", 9},
                             {"paint", R"({"stroke_dash_pattern": [0, 0]})"}}),
         true},
        {"a million points", shape("b", "points", {{"points", million}}), true},
    };
    for (const Case& c : cases) {
        const QImage image = draw({before, c.bad, after});
        EXPECT_EQ(image.pixel(10, 10), c.drawsAfter ? kBlue : kRed) << c.what;
        EXPECT_EQ(image.pixel(80, 80), c.drawsAfter ? kBlue : kNone) << c.what;
    }
}

TEST(Canvas, SheetOfEveryShapeAndPaintScreenshot)
{
    UiFixture ui(QSize(420, 320));
    std::vector<ordered_json> records;
    std::vector<std::string> ids;
    // Adds id and record together, so the canvas's list of children matches the records and the
    // shapes paint in the order of these calls.
    const auto add = [&](const std::string& id, const std::string& type, ordered_json attrs) {
        ids.push_back(id);
        records.push_back(shape(id, type, std::move(attrs)));
    };
    // Has to come first, as a wash added later would cover whatever was painted before it.
    add("bg", "color", {{"color", "#fffbfe"}});
    add("c1", "circle", {{"x", 40}, {"y", 40}, {"radius", 30},
                         {"paint", R"({"gradient": {"type": "radial", "center": [40, 40],
                                       "radius": 30, "colors": ["yellow", "red"]}})"}});
    add("c2", "circle", {{"x", 120}, {"y", 40}, {"radius", 30},
                         {"paint", R"({"color": "blue", "style": "stroke", "stroke_width": 6})"}});
    // Angles are in radians, so a sweep of 4 is about 229 degrees. With useCenter this is a pie;
    // the next arc leaves it out and is stroked as an open curve.
    add("a1", "arc", {{"x", 170}, {"y", 10}, {"width", 60}, {"height", 60}, {"startAngle", 0},
                      {"sweepAngle", 4}, {"useCenter", true}, {"paint", R"({"color": "green"})"}});
    add("a2", "arc", {{"x", 250}, {"y", 10}, {"width", 60}, {"height", 60}, {"startAngle", 1},
                      {"sweepAngle", 4},
                      {"paint", R"({"color": "purple", "style": "stroke", "stroke_width": 8,
                                    "stroke_cap": "round"})"}});
    // The gradient's centre is that of the oval, 330 + 40 and 20 + 20. It sweeps a full turn,
    // about 2 pi, and both begins and ends in red so that no seam shows.
    add("o1", "oval", {{"x", 330}, {"y", 20}, {"width", 80}, {"height", 40},
                       {"paint", R"({"gradient": {"type": "sweep", "center": [370, 40],
                                     "colors": ["red", "yellow", "green", "blue", "red"],
                                     "end_angle": 6.283}})"}});
    add("r1", "rect", {{"x", 10}, {"y", 90}, {"width", 100}, {"height", 60},
                       {"borderRadius", R"({"tl": 20, "br": 20})"},
                       {"paint", R"({"gradient": {"type": "linear", "begin": [10, 90],
                                     "end": [110, 150], "colors": ["teal", "orange"]}})"}});
    // Has the same rectangle as the white card added next. The card covers it, so only the part of
    // the shadow that spreads beyond the edges stays visible.
    add("sh", "shadow", {{"path", R"([{"type": "rect", "x": 130, "y": 90, "width": 80,
                                       "height": 60}])"},
                         {"elevation", 8}, {"color", "black"}});
    add("r2", "rect", {{"x", 130}, {"y", 90}, {"width", 80}, {"height", 60},
                       {"paint", R"({"color": "white"})"}});
    add("l1", "line", {{"x1", 230}, {"y1", 100}, {"x2", 410}, {"y2", 100},
                       {"paint", R"({"color": "black", "stroke_width": 3,
                                     "stroke_dash_pattern": [12, 6]})"}});
    // Round caps add half the stroke width at each end, so a dash of 1 becomes a dot about 7 long
    // and the gap of 12 shrinks to about 6.
    add("l2", "line", {{"x1", 230}, {"y1", 120}, {"x2", 410}, {"y2", 140},
                       {"paint", R"({"color": "red", "stroke_width": 6, "stroke_cap": "round",
                                     "stroke_dash_pattern": [1, 12]})"}});
    add("p1", "path",
        {{"elements", R"([{"type": "moveto", "x": 20, "y": 180},
                           {"type": "cubicto", "cp1x": 60, "cp1y": 160, "cp2x": 80, "cp2y": 240,
                            "x": 120, "y": 200},
                           {"type": "conicto", "cp1x": 160, "cp1y": 160, "x": 200, "y": 220,
                            "w": 2},
                           {"type": "arcto", "x": 260, "y": 200, "radius": 30}])"},
         {"paint", R"({"color": "indigo", "style": "stroke", "stroke_width": 4,
                       "stroke_join": "round"})"}});
    add("pt", "points", {{"points", "[[290, 180], [310, 200], [330, 180], [350, 200], [370, 180]]"},
                         {"pointMode", "polygon"},
                         {"paint", R"({"color": "brown", "stroke_width": 3})"}});
    // Without a pointMode these are separate dots, and the round cap makes each a disc 8 across.
    add("pd", "points", {{"points", "[[290, 220], [310, 220], [330, 220]]"},
                         {"paint", R"({"color": "black", "stroke_width": 8,
                                       "stroke_cap": "round"})"}});
    add("b1", "circle", {{"x", 390}, {"y", 220}, {"radius", 18},
                         {"paint", R"({"color": "pink", "blur_image": 4})"}});
    add("t1", "text", {{"x", 20}, {"y", 250}, {"text", "Canvas text, bold"},
                       {"style", R"({"size": 18, "weight": "bold", "color": "#6750a4"})"}});
    // Gives no style, so it also shows the default text look. The rotation is in radians, about 11
    // degrees counter-clockwise.
    add("t2", "text", {{"x", 300}, {"y", 280}, {"text", "centred, rotated"},
                       {"alignment", R"({"x": 0, "y": 0})"}, {"rotate", -0.2}});
    add("t3", "text", {{"x", 20}, {"y", 280}, {"text", "A long text cut at one line with an ellipsis"},
                       {"maxWidth", 180}, {"maxLines", 1}, {"ellipsis", "…"}});
    // Built last because it copies the finished list of ids, then put in front of the shapes'
    // records. The size matches the window's 420 x 320, so the whole sheet is in the screenshot.
    ordered_json cv = canvas(ids);
    cv["width"] = "420";
    cv["height"] = "320";
    records.insert(records.begin(), cv);
    ui.loadView(records);
    const QImage shot = ui.screenshot("canvas_sheet");
    // The screenshot is of the window, so canvas coordinates have to be shifted by the canvas's
    // corner. The ring's probe at y = 11 lies in its stroke, which spans 7 to 13: centre 40,
    // radius 30, width 6.
    const QPointF origin = ui.rectOf("cv").topLeft();
    // A few landmarks: the stroked ring's edge, the white card over its shadow, the dashes.
    EXPECT_EQ(shot.pixel((origin + QPointF(120, 11)).toPoint()), 0xFF2196F3u); // Material blue
    // The middle of the card, 130 + 40 and 90 + 30. Pure white differs from the background's
    // #fffbfe, so this cannot pass on the background alone.
    EXPECT_EQ(shot.pixel((origin + QPointF(170, 120)).toPoint()), 0xFFFFFFFFu);
}

} // namespace
} // namespace zarn
