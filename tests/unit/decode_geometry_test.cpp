// Insets, alignments, offsets, scale, rotation, box constraints and sizes.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/control.h"
#include "core/decode_error.h"
#include "decode/alignment.h"
#include "decode/box_constraints.h"
#include "decode/edge_insets.h"
#include "decode/sizes.h"
#include "decode/transforms.h"

#include "control_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;

// Expected value for inputs spelled "inf", and for upper bounds that are not given.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Expected insets are in the order left, top, right, bottom. Inside an object a missing side, a
// text that is no number and a boolean all become 0 without an error, so only the outer JSON type
// can make this reader raise.
TEST(DecodeEdgeInsets, AttributeForms)
{
    struct Case {
        const char* text;
        EdgeInsets expected;
    };
    const std::vector<Case> cases = {
        {"8", EdgeInsets::all(8)},
        {"2.5", EdgeInsets::all(2.5)},
        {R"({"l": 4})", {4, 0, 0, 0}},
        {R"({"l": 1, "t": 2, "r": 3, "b": 4})", {1, 2, 3, 4}},
        {R"({"t": "7.5", "b": "inf"})", {0, 7.5, 0, kInf}},
        {R"({"l": "abc", "r": true})", {0, 0, 0, 0}},
        {R"({})", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Control control = controlWith({{"padding", c.text}});
        EXPECT_EQ(parseEdgeInsets(control, "padding"), c.expected);
    }
}

TEST(DecodeEdgeInsets, AbsentAndNullGiveTheDefault)
{
    const EdgeInsets fallback = EdgeInsets::all(3);
    // The control holds margin but no padding, so the checks below cover a stored null and a
    // missing attribute with the same object.
    const Control control = controlWith({{"margin", "null"}});
    EXPECT_EQ(parseEdgeInsets(control, "padding", fallback), fallback);
    EXPECT_EQ(parseEdgeInsets(control, "padding"), std::nullopt);
    EXPECT_EQ(parseEdgeInsets(control, "margin", fallback), fallback);
    // The attribute name is matched without regard to case.
    EXPECT_EQ(parseEdgeInsets(controlWith({{"contentpadding", "1"}}), "contentPadding"),
              EdgeInsets::all(1));
}

// A string or boolean standing alone raises, although the same kinds of value inside an object are
// read or turned into 0. Text that is not valid JSON must also surface as DecodeError, so callers
// have one error type to catch.
TEST(DecodeEdgeInsets, WrongShapesRaise)
{
    for (const char* text : {"[1, 2]", "\"8\"", "true", "{bad json"}) {
        SCOPED_TRACE(text);
        const Control control = controlWith({{"padding", text}});
        EXPECT_THROW(parseEdgeInsets(control, "padding"), DecodeError);
    }
    EXPECT_THROW(edgeInsetsFromJson(ordered_json::array({1})), DecodeError);
}

// The members run start, top, end, bottom, so l and r keep their places in the order. As with
// plain insets, one number fills all four and null is absent.
TEST(DecodeEdgeInsets, DirectionalMapsLeftToStartAndRightToEnd)
{
    EXPECT_EQ(edgeInsetsDirectionalFromJson(ordered_json::parse(R"({"l":1,"t":2,"r":3,"b":4})")),
              (EdgeInsetsDirectional{1, 2, 3, 4}));
    EXPECT_EQ(edgeInsetsDirectionalFromJson(ordered_json(6)), (EdgeInsetsDirectional{6, 6, 6, 6}));
    EXPECT_EQ(parseEdgeInsetsDirectional(controlWith({{"padding", "5"}})),
              (EdgeInsetsDirectional{5, 5, 5, 5}));
    EXPECT_EQ(edgeInsetsDirectionalFromJson(ordered_json()), std::nullopt);
}

// A missing coordinate is 0, so an empty object means the centre. Only null brings in the caller's
// default, which is set to centerRight so that the two outcomes cannot be confused.
TEST(DecodeAlignment, Forms)
{
    struct Case {
        const char* text;
        std::optional<Alignment> expected;
    };
    const std::vector<Case> cases = {
        {R"({"x": -1, "y": 1})", Alignment{-1, 1}},
        {R"({"x": "0.5"})", Alignment{0.5, 0}},
        {R"({})", Alignment{0, 0}},
        {"null", Alignment::centerRight()}, // the caller's default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Control control = controlWith({{"alignment", c.text}});
        EXPECT_EQ(parseAlignment(control, "alignment", Alignment::centerRight()), c.expected);
    }
    EXPECT_THROW(alignmentFromJson(ordered_json::array({0, 1})), DecodeError);
    EXPECT_THROW(alignmentFromJson(ordered_json(1)), DecodeError);
}

TEST(DecodeOffset, ArrayAndObjectFormsAgree)
{
    struct Case {
        ordered_json value;
        std::optional<Offset> expected;
    };
    // An array needs at least two entries, and those after the second are ignored: [3, 4, 5] gives
    // (3, 4). A null entry counts as 0 but still fills its place, so ["1.5", null] is long enough
    // while [1] below raises.
    const std::vector<Case> cases = {
        {ordered_json::parse("[3, 4]"), Offset{3, 4}},
        {ordered_json::parse(R"({"x": 3, "y": 4})"), Offset{3, 4}},
        {ordered_json::parse(R"([3, 4, 5])"), Offset{3, 4}},
        {ordered_json::parse(R"(["1.5", null])"), Offset{1.5, 0}},
        {ordered_json::parse(R"({"y": 2})"), Offset{0, 2}},
        {ordered_json(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(offsetFromJSON(c.value), c.expected);
    }
    for (const char* text : {"[1]", "[]", "2", "\"3,4\""}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(offsetFromJSON(ordered_json::parse(text)), DecodeError);
    }
}

// A null in the list is skipped, so three entries give two points and later points move up an
// index. A malformed point is not skipped: one short pair raises for the whole list.
TEST(DecodeOffset, PointListDropsNullEntries)
{
    const Control control = controlWith({{"points", R"([[0, 1], null, {"x": 2, "y": 3}])"}});
    EXPECT_EQ(parseOffsetList(control), (std::vector<Offset>{{0, 1}, {2, 3}}));
    EXPECT_EQ(parseOffsetList(controlWith({})), std::nullopt);
    EXPECT_THROW(parseOffsetList(controlWith({{"points", R"({"x": 1})"}})), DecodeError);
    EXPECT_THROW(parseOffsetList(controlWith({{"points", "[[1], [2, 3]]"}})), DecodeError);
}

// A plain number sets only the uniform scale. The per-axis values stay absent and are not filled
// from it, so whoever applies the result must choose between them.
TEST(DecodeTransform, ScaleForms)
{
    struct Case {
        const char* text;
        ScaleDetails expected;
    };
    const std::vector<Case> cases = {
        {"1.5", {1.5, std::nullopt, std::nullopt, Alignment::center()}},
        {R"({"scale_x": 2})", {std::nullopt, 2.0, std::nullopt, Alignment::center()}},
        {R"({"scale": 0.5, "scale_y": "3", "alignment": {"x": 1, "y": -1}})",
         {0.5, std::nullopt, 3.0, Alignment{1, -1}}},
        {R"({})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseScale(controlWith({{"scale", c.text}})), c.expected);
    }
    EXPECT_EQ(parseScale(controlWith({})), std::nullopt);
    EXPECT_THROW(parseScale(controlWith({{"scale", "[1, 2]"}})), DecodeError);
}

// An object without an angle means 0, and one without an alignment turns about the centre. A
// quoted angle is accepted inside an object but raises when it stands alone.
TEST(DecodeTransform, RotateForms)
{
    EXPECT_EQ(parseRotate(controlWith({{"rotate", "0.5"}})),
              (RotationDetails{0.5, Alignment::center()}));
    EXPECT_EQ(parseRotate(controlWith({{"rotate", R"({"alignment": {"x": -1, "y": -1}})"}})),
              (RotationDetails{0.0, Alignment{-1, -1}}));
    EXPECT_EQ(rotateFromJSON(ordered_json::parse(R"({"angle": "1.25"})")),
              (RotationDetails{1.25, Alignment::center()}));
    EXPECT_EQ(rotateFromJSON(ordered_json()), std::nullopt);
    EXPECT_THROW(rotateFromJSON(ordered_json("0.5")), DecodeError);
}

// Members run minimum width, maximum width, minimum height, maximum height. A maximum that cannot
// be read becomes infinity, not 0, so bad text leaves the box unbounded instead of collapsing it.
// The spelling of "inf" ignores case.
TEST(DecodeBoxConstraints, DefaultsAndInfinity)
{
    struct Case {
        const char* text;
        BoxConstraints expected;
    };
    const std::vector<Case> cases = {
        {R"({})", {0, kInf, 0, kInf}},
        {R"({"min_width": 10, "max_width": 20, "min_height": 5, "max_height": 6})", {10, 20, 5, 6}},
        {R"({"max_width": "inf", "max_height": "INF", "min_height": "12"})", {0, kInf, 12, kInf}},
        {R"({"max_width": "wide"})", {0, kInf, 0, kInf}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(
            parseBoxConstraints(controlWith({{"sizeconstraints", c.text}}), "sizeConstraints"),
            c.expected);
    }
    EXPECT_EQ(parseBoxConstraints(controlWith({}), "sizeConstraints"), std::nullopt);
    EXPECT_THROW(boxConstraintsFromJSON(ordered_json::array()), DecodeError);
}

// Normalizing makes minimums non-negative, turns NaN into 0 for a minimum or infinity for a
// maximum, and then lifts a maximum to at least its minimum. In the second check 30 beats 10 and 4
// beats 2, so the minimum wins each conflict.
TEST(DecodeBoxConstraints, NormalizedGivesAUsableForm)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ((BoxConstraints{-5, 10, nan, nan}.normalized()), (BoxConstraints{0, 10, 0, kInf}));
    EXPECT_EQ((BoxConstraints{30, 10, 4, 2}.normalized()), (BoxConstraints{30, 30, 4, 4}));
}

// Sizes are stricter than the other readers here: a number given as text is not converted, and one
// bad or missing dimension makes the whole size absent instead of defaulting to 0.
TEST(DecodeSize, BothDimensionsMustBeNumbers)
{
    struct Case {
        const char* text;
        std::optional<Size> expected;
    };
    const std::vector<Case> cases = {
        {R"({"width": 10, "height": 2.5})", Size{10, 2.5}},
        {R"({"width": 10})", std::nullopt},
        {R"({"width": "10", "height": 2})", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sizeFromJson(ordered_json::parse(c.text)), c.expected);
    }
    EXPECT_THROW(sizeFromJson(ordered_json::array({1, 2})), DecodeError);
}

} // namespace
} // namespace zarn
