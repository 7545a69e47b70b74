// Implicit animations, animation styles and named curves.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/control.h"
#include "core/decode_error.h"
#include "decode/animations.h"
#include "decode/curves.h"

#include "control_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace std::chrono_literals;

TEST(DecodeAnimation, Forms)
{
    struct Case {
        const char* text;
        std::optional<ImplicitAnimationDetails> expected;
    };
    // A number is a length in milliseconds and true means one second, both with the linear curve.
    // false gives no animation, which is not the same as 0, an animation of zero length. An
    // unknown curve name or a curve that is not text falls back to linear instead of raising, so
    // only the duration is checked strictly.
    const std::vector<Case> cases = {
        {"300", ImplicitAnimationDetails{300ms, Curve::linear}},
        {"0", ImplicitAnimationDetails{0ms, Curve::linear}},
        {"true", ImplicitAnimationDetails{1s, Curve::linear}},
        {"false", std::nullopt},
        {R"({"duration": 500, "curve": "easeInOut"})",
         ImplicitAnimationDetails{500ms, Curve::easeInOut}},
        {R"({"duration": 500, "curve": "EASEOUTBACK"})",
         ImplicitAnimationDetails{500ms, Curve::easeOutBack}},
        {R"({"duration": 500, "curve": "linear"})", ImplicitAnimationDetails{500ms, Curve::linear}},
        {R"({"duration": 500, "curve": "wobbly"})", ImplicitAnimationDetails{500ms, Curve::linear}},
        {R"({"duration": 500, "curve": 3})", ImplicitAnimationDetails{500ms, Curve::linear}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseAnimation(controlWith({{"animate", c.text}}), "animate"), c.expected);
    }
}

TEST(DecodeAnimation, AbsentGivesTheDefault)
{
    // Neither part matches the built-in one second or linear, so this value can only come from the
    // caller.
    const ImplicitAnimationDetails fallback{250ms, Curve::ease};
    EXPECT_EQ(parseAnimation(controlWith({}), "animate", fallback), fallback);
    EXPECT_EQ(parseAnimation(controlWith({{"animate", "null"}}), "animate", fallback), fallback);
    EXPECT_EQ(parseAnimation(controlWith({}), "animate"), std::nullopt);
}

TEST(DecodeAnimation, DurationIsRequiredWholeMilliseconds)
{
    // Durations are stricter here than in durationFromString, which cuts 300.9 to 300 and reads
    // text for a unit; here a fraction or quoted number raises. "{bad" already fails as JSON but
    // surfaces as the same DecodeError.
    for (const char* text :
         {R"({"curve": "ease"})", R"({"duration": "500"})", R"({"duration": 500.5})",
          R"({"duration": null})", "300.5", "\"300\"", "[300]", "{bad"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseAnimation(controlWith({{"animate", text}}), "animate"), DecodeError);
    }
}

TEST(DecodeAnimation, HugeDurationsSaturate)
{
    // The input counts milliseconds while the stored duration has finer ticks, so a plain
    // conversion would overflow. The result has to stop at the limit on the side of its sign.
    const auto huge = animationFromJSON(ordered_json(std::numeric_limits<long long>::max()));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->duration.count(), std::numeric_limits<long long>::max());
    const auto negative = animationFromJSON(ordered_json(std::numeric_limits<long long>::min()));
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->duration.count(), std::numeric_limits<long long>::min());
}

TEST(DecodeAnimationStyle, PartsAreOptional)
{
    // A duration may be plain milliseconds or an object of units. The absent reverse curve stays
    // unset; it is not filled from the forward one.
    const auto style = parseAnimationStyle(
        controlWith({{"animationstyle", R"({"curve": "bounceOut", "duration": 200,
                      "reverse_duration": {"seconds": 1}})"}}),
        "animationStyle");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->curve, Curve::bounceOut);
    EXPECT_EQ(style->reverseCurve, std::nullopt);
    EXPECT_EQ(style->duration, 200ms);
    EXPECT_EQ(style->reverseDuration, 1s);
    // An empty object is a style with nothing set, whereas null is no style. A bare number raises,
    // although animationFromJSON accepts one.
    EXPECT_EQ(animationStyleFromJSON(ordered_json::object()), AnimationStyle{});
    EXPECT_EQ(animationStyleFromJSON(ordered_json()), std::nullopt);
    EXPECT_THROW(animationStyleFromJSON(ordered_json(200)), DecodeError);
}

TEST(DecodeCurve, NamesIgnoreCaseAndLinearIsTheDefault)
{
    struct Case {
        std::optional<std::string_view> name;
        std::optional<Curve> expected;
    };
    // nullopt marks names for which parseCurve returns the caller's default. "linear" is one of
    // them, so asking for it with default ease gives ease. Case is ignored but punctuation is not:
    // "ease-in" is unknown.
    const std::vector<Case> cases = {
        {"easeInOutCubicEmphasized", Curve::easeInOutCubicEmphasized},
        {"FASTOUTSLOWIN", Curve::fastOutSlowIn},
        {"slowmiddle", Curve::slowMiddle},
        {"elasticInOut", Curve::elasticInOut},
        {"decelerate", Curve::decelerate},
        {"linear", std::nullopt},
        {"ease-in", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name.value_or("<absent>")));
        EXPECT_EQ(parseCurve(c.name), c.expected);
        EXPECT_EQ(parseCurve(c.name, Curve::ease), c.expected.value_or(Curve::ease));
    }
}

// Walks the integer values between the two named curves, which relies on them being the first and
// last enumerators with no gaps between. A curve added after slowMiddle would go untested until
// the bound is moved.
std::vector<Curve> allCurves()
{
    std::vector<Curve> curves;
    for (int i = int(Curve::linear); i <= int(Curve::slowMiddle); ++i)
        curves.push_back(Curve(i));
    return curves;
}

TEST(DecodeCurve, EveryCurveRunsFromZeroToOne)
{
    for (Curve curve : allCurves()) {
        SCOPED_TRACE(int(curve));
        // The ends are compared exactly, so a curve may not miss 0 or 1 even by rounding. Times
        // outside the range are clamped: -3 acts as 0 and 4 as 1.
        EXPECT_EQ(transformCurve(curve, 0.0), 0.0);
        EXPECT_EQ(transformCurve(curve, 1.0), 1.0);
        EXPECT_EQ(transformCurve(curve, -3.0), 0.0);
        EXPECT_EQ(transformCurve(curve, 4.0), 1.0);
        const CurveShape shape = curveShape(curve);
        if (shape.kind == CurveKind::bezierSpline) {
            // back() on an empty list is undefined behaviour, so the test has to stop here first.
            ASSERT_FALSE(shape.segments.empty());
            EXPECT_EQ(shape.segments.back().end, (Offset{1, 1}));
            // Holds the end of the previous segment. Segments may not step backwards, and the last
            // one ends at (1, 1), so together they lead from 0 to 1 in order.
            double x = 0.0;
            for (const CubicSegment& segment : shape.segments) {
                EXPECT_GE(segment.end.x, x);
                x = segment.end.x;
            }
        }
    }
}

TEST(DecodeCurve, KnownValues)
{
    struct Case {
        Curve curve;
        double t;
        double expected;
    };
    // The bounce and elastic rows mirror each other: bounceIn at 0.5 is 1 - 0.765625 = 0.234375,
    // and elasticIn at 0.8 is 1 minus elasticOut at 0.2, or 1 - 1.25 = -0.25. The in-out bounce
    // fits the first curve into half the time and height, so 0.25 gives 0.234375 / 2 = 0.1171875.
    const std::vector<Case> cases = {
        {Curve::linear, 0.3, 0.3},
        {Curve::decelerate, 0.5, 0.75},
        {Curve::easeInOut, 0.5, 0.5},                     // symmetric cubic
        {Curve::easeInOutExpo, 0.5, 0.5},                 // symmetric cubic
        {Curve::ease, 0.5, 0.8024},                       // the CSS "ease" curve
        {Curve::easeInOutCubicEmphasized, 0.166666, 0.4}, // the joint of its two pieces
        {Curve::bounceOut, 0.5, 0.765625},
        {Curve::bounceIn, 0.5, 1.0 - 0.765625},
        {Curve::bounceInOut, 0.25, 0.5 * (1.0 - 0.765625)},
        {Curve::elasticOut, 0.2, 1.25},
        {Curve::elasticIn, 0.8, -0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.curve));
        // The tolerance covers expected values written with few digits, such as 0.8024.
        EXPECT_NEAR(transformCurve(c.curve, c.t), c.expected, 1e-3);
    }
    // Overshooting curves leave the unit range.
    EXPECT_LT(transformCurve(Curve::easeInBack, 0.2), 0.0);
    // Clamping applies to the time and not to the result, so callers must accept values below 0 or
    // above 1 between the ends.
    EXPECT_GT(transformCurve(Curve::easeOutBack, 0.8), 1.0);
}

} // namespace
} // namespace zarn
