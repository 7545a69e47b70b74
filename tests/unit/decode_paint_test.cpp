// The paint of drawn shapes and the path-element language.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "control_fixture.h"
#include "core/decode_error.h"
#include "decode/paint.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;

// Checks how JSON becomes a Paint, a PaintGradient or a list of PathElement values, mostly by
// comparing with values built by hand. An unknown enum name falls back to its default and an
// unknown path element is skipped, but a value of the wrong shape or an unreadable colour raises
// DecodeError. The helper parses and decodes in one step, so a test states just its JSON; the
// theme is needed where a colour is named after the scheme, as "primary" is. The parse functions
// read the same JSON from a control's attribute.
Paint paintOf(const char* text, const ColorScheme* theme = nullptr)
{
    return paintFromJSON(theme, ordered_json::parse(text));
}

TEST(DecodePaint, EmptyObjectAndAbsentAttributeGiveTheDefaultPaint)
{
    // The fields are pinned one by one first. The comparisons further down would still hold if the
    // defaults of Paint changed, because both sides would change together.
    const Paint defaults;
    EXPECT_EQ(defaults.color, 0xFF000000u);
    EXPECT_EQ(defaults.style, PaintingStyle::fill);
    EXPECT_TRUE(defaults.antiAlias);
    EXPECT_EQ(defaults.strokeWidth, 0.0);
    EXPECT_EQ(defaults.blendMode, BlendMode::srcOver);
    EXPECT_EQ(paintOf("{}"), defaults);
    EXPECT_EQ(parsePaint(nullptr, controlWith({})), defaults);
    // An attribute holding the JSON text null counts as absent.
    EXPECT_EQ(parsePaint(nullptr, controlWith({{"paint", std::string("null")}})), defaults);
}

TEST(DecodePaint, EveryKeyIsRead)
{
    ColorScheme scheme;
    // A colour set just here, so the decoded paint can have got it only by looking up "primary" in
    // this scheme.
    scheme.primary = 0xFF123456;
    // The values vary in form on purpose: enum names in mixed case, a stroke width given as a
    // string, and a dash pattern with entries that are not numbers.
    const Paint p = paintOf(R"({"color": "primary", "blend_mode": "MULTIPLY", "anti_alias": false,
        "blur_image": 3, "stroke_miter_limit": 2, "stroke_width": "5.5", "stroke_cap": "Round",
        "stroke_join": "bevel", "style": "STROKE", "stroke_dash_pattern": [10, "x", 5, null, 2.5]})",
                            &scheme);
    EXPECT_EQ(p.color, 0xFF123456u);
    EXPECT_EQ(p.blendMode, BlendMode::multiply);
    EXPECT_FALSE(p.antiAlias);
    ASSERT_TRUE(p.blur);
    // A plain number is accepted as the blur and becomes its horizontal sigma.
    EXPECT_EQ(p.blur->sigmaX, 3.0);
    EXPECT_EQ(p.strokeMiterLimit, 2.0);
    EXPECT_EQ(p.strokeWidth, 5.5);
    EXPECT_EQ(p.strokeCap, StrokeCap::round);
    EXPECT_EQ(p.strokeJoin, StrokeJoin::bevel);
    EXPECT_EQ(p.style, PaintingStyle::stroke);
    // The "x" and the null are dropped and the numbers close up: 10, 5, 2.5.
    EXPECT_EQ(p.dashPattern, (std::vector<double>{10, 5, 2.5}));
}

TEST(DecodePaint, UnknownNamesGiveTheirDefaults)
{
    // The dash pattern is a string here and is not split at its comma, so the pattern stays empty
    // like that of a default Paint.
    const Paint p = paintOf(R"({"blend_mode": "melt", "stroke_cap": "pointy",
        "stroke_join": "glue", "style": "smear", "stroke_dash_pattern": "10,5"})");
    EXPECT_EQ(p, Paint{});
}

TEST(DecodePaint, BadValuesRaiseDecodeError)
{
    // The inputs cover a paint that is not an object, colours that are a number or unreadable,
    // gradients missing a required point, and an unknown colour name inside a gradient. One bad
    // part fails the whole paint; a text style, in contrast, leaves just the bad colour unset.
    for (const char* text : {R"([1, 2])", R"("red")", R"({"color": 5})", R"({"color": "#zz"})",
                             R"({"gradient": {"type": "linear", "begin": [0, 0]}})",
                             R"({"gradient": {"type": "radial"}})",
                             R"({"gradient": {"type": "linear", "begin": [0, 0], "end": [1, 1],
                                 "colors": ["nocolour"]}})"}) {
        EXPECT_THROW(paintOf(text), DecodeError) << text;
    }
    // Text that is not JSON raises the same error type as a bad value, so a caller needs one
    // handler for both.
    EXPECT_THROW(parsePaint(nullptr, controlWith({{"paint", std::string("{oops")}})), DecodeError);
}

TEST(DecodePaint, GradientsInDrawingCoordinates)
{
    struct Case {
        const char* json;
        PaintGradient expected;
    };
    PaintGradient linear;
    linear.begin = {10, 20};
    // The JSON gives {"y": 5}, so the missing x reads as 0.
    linear.end = {0, 5};
    linear.colors = {0xFFFF0000, 0xFF0000FF};
    // The "x" between the two stops is dropped, which leaves one stop for each of the two colours.
    linear.stops = {0.25, 0.75};
    linear.tileMode = TileMode::mirror;
    PaintGradient radial;
    radial.kind = PaintGradient::Kind::radial;
    // This point is written as an object with x and y, while others in the table are two-element
    // lists; both forms decode.
    radial.center = {50, 60};
    radial.radius = 30;
    radial.focal = Offset{40, 0};
    radial.focalRadius = 2;
    radial.colors = {0xFFFF0000, 0xFF0000FF};
    PaintGradient sweep;
    sweep.kind = PaintGradient::Kind::sweep;
    sweep.center = {1, 2};
    sweep.startAngle = 0.5;
    sweep.endAngle = 3;
    sweep.rotation = 1.5;
    sweep.colors = {0xFFFF0000, 0xFF0000FF};
    const Case cases[] = {
        {R"({"type": "linear", "begin": [10, 20], "end": {"y": 5}, "colors": ["#ff0000", "#0000ff"],
             "color_stops": [0.25, "x", 0.75], "tile_mode": "mirror"})",
         linear},
        {R"({"type": "radial", "center": {"x": 50, "y": 60}, "radius": 30, "focal": [40, 0],
             "focal_radius": 2, "colors": ["#ff0000", "#0000ff"]})",
         radial},
        {R"({"type": "sweep", "center": [1, 2], "start_angle": 0.5, "end_angle": 3,
             "rotation": 1.5, "colors": ["#ff0000", "#0000ff"]})",
         sweep},
    };
    for (const Case& c : cases) {
        const auto decoded = paintGradientFromJSON(nullptr, ordered_json::parse(c.json));
        // Stops before the dereference below if nothing was decoded.
        ASSERT_TRUE(decoded) << c.json;
        EXPECT_EQ(*decoded, c.expected) << c.json;
    }
    // An unknown gradient type gives no gradient, whereas a known type without its points raises
    // an error.
    EXPECT_FALSE(paintGradientFromJSON(nullptr, ordered_json::parse(R"({"type": "conic"})")));
    EXPECT_FALSE(paintGradientFromJSON(nullptr, ordered_json()));
    // The gradient replaces the colour but the colour is still read.
    const Paint p = paintOf(R"({"color": "#ff0000", "gradient": {"type": "sweep", "center": [0, 0]}})");
    EXPECT_EQ(p.color, 0xFFFF0000u);
    // The sweep here has a center and no colours, and that is enough for a gradient.
    EXPECT_TRUE(p.gradient);
}

TEST(DecodePaint, DashPatternOfTheShapesPaint)
{
    EXPECT_TRUE(parsePaintStrokeDashPattern(controlWith({})).empty());
    // The string "1" is dropped: entries of the pattern must be JSON numbers, although
    // "stroke_width" also accepts a number written as a string.
    EXPECT_EQ(parsePaintStrokeDashPattern(controlWith(
                  {{"paint", std::string(R"({"stroke_dash_pattern": [4, 2, "1"]})")}})),
              (std::vector<double>{4, 2}));
}

TEST(DecodePathElements, EveryElementWithItsKeys)
{
    // Twelve entries go in. The unknown "spiral" and the bare 17 are skipped, so ten come out and
    // the later ones move up by two: the subpath is at index 8 and the close at 9.
    const auto elements = pathElementsFromJSON(ordered_json::parse(R"([
        {"type": "moveto", "x": 1, "y": "2"},
        {"type": "lineto", "x": "inf", "y": "junk"},
        {"type": "arc", "x": 1, "y": 2, "width": 3, "height": 4, "start_angle": 0.5, "sweep_angle": 1},
        {"type": "arcto", "x": 5, "y": 6, "radius": 7, "rotation": 30, "large_arc": "TRUE",
         "clockwise": "no"},
        {"type": "oval", "x": 0, "y": 0, "width": 8, "height": 9},
        {"type": "rect", "x": 0, "y": 0, "width": 8, "height": 9, "border_radius": {"tl": 3}},
        {"type": "conicto", "cp1x": 1, "cp1y": 2, "x": 3, "y": 4, "w": 0.5},
        {"type": "cubicto", "cp1x": 1, "cp1y": 2, "cp2x": 3, "cp2y": 4, "x": 5, "y": 6},
        {"type": "spiral", "x": 1},
        17,
        {"type": "subpath", "x": 10, "y": 20, "elements": [{"type": "lineto", "x": 1, "y": 1}]},
        {"type": "close"}
    ])"));
    using K = PathElement::Kind;
    // ASSERT, because the lines below index up to element 9.
    ASSERT_EQ(elements.size(), 10u);
    EXPECT_EQ(elements[0].kind, K::moveTo);
    EXPECT_EQ(elements[0].y, 2.0);
    // The string "inf" reads as infinity, while text that is no number, "junk", reads as 0.
    EXPECT_EQ(elements[1].x, std::numeric_limits<double>::infinity());
    EXPECT_EQ(elements[1].y, 0.0);
    EXPECT_EQ(elements[2].sweepAngle, 1.0);
    // Booleans may be strings in any case: "TRUE" is true, and "no" is false.
    EXPECT_TRUE(elements[3].largeArc);
    EXPECT_FALSE(elements[3].clockwise);
    EXPECT_EQ(elements[3].rotation, 30.0);
    EXPECT_EQ(elements[4].height, 9.0);
    // The JSON names the top left corner alone; the other three are 0.
    EXPECT_EQ(elements[5].borderRadius, (BorderRadius{3, 0, 0, 0}));
    EXPECT_EQ(elements[6].w, 0.5);
    EXPECT_EQ(elements[7].cp2y, 4.0);
    EXPECT_EQ(elements[8].kind, K::subpath);
    // A subpath holds its own list, decoded by the same rules as the outer one.
    ASSERT_EQ(elements[8].elements.size(), 1u);
    EXPECT_EQ(elements[8].elements[0].kind, K::lineTo);
    EXPECT_EQ(elements[9].kind, K::close);
}

TEST(DecodePathElements, AbsentNullAndWrongShapes)
{
    EXPECT_TRUE(parsePathElements(controlWith({}), "elements").empty());
    EXPECT_TRUE(pathElementsFromJSON(ordered_json()).empty());
    // A single element outside a list is an error, while JSON null is an empty path.
    EXPECT_THROW(pathElementsFromJSON(ordered_json::parse(R"({"type": "close"})")), DecodeError);
    EXPECT_THROW(parsePathElements(controlWith({{"elements", std::string("[")}}), "elements"),
                 DecodeError);
}

} // namespace
} // namespace zarn
