/*
 * Turns curve names into Curve values and maps a progress value through a curve. parseCurve looks
 * the name up, curveShape describes the curve as a kind plus spline segments and a period, and
 * transformCurve picks a formula by that kind. Splines are solved numerically, while the bounce,
 * elastic and decelerate kinds are computed directly. The only shared data is the constant name
 * table, and the shape is built anew on each evaluation strictly between 0 and 1.
 */
#include "decode/curves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "decode/named_choices.h"

namespace zarn {

namespace {

// The length is written out, so adding a name means raising it too; a length above the number of
// entries would leave empty keys at the end. Lookup scans the table, so the order has no effect on
// the result.
constexpr std::array<std::pair<std::string_view, Curve>, 41> kCurveNames{{
    {"bouncein", Curve::bounceIn},
    {"bounceinout", Curve::bounceInOut},
    {"bounceout", Curve::bounceOut},
    {"decelerate", Curve::decelerate},
    {"ease", Curve::ease},
    {"easein", Curve::easeIn},
    {"easeinback", Curve::easeInBack},
    {"easeincirc", Curve::easeInCirc},
    {"easeincubic", Curve::easeInCubic},
    {"easeinexpo", Curve::easeInExpo},
    {"easeinout", Curve::easeInOut},
    {"easeinoutback", Curve::easeInOutBack},
    {"easeinoutcirc", Curve::easeInOutCirc},
    {"easeinoutcubic", Curve::easeInOutCubic},
    {"easeinoutcubicemphasized", Curve::easeInOutCubicEmphasized},
    {"easeinoutexpo", Curve::easeInOutExpo},
    {"easeinoutquad", Curve::easeInOutQuad},
    {"easeinoutquart", Curve::easeInOutQuart},
    {"easeinoutquint", Curve::easeInOutQuint},
    {"easeinoutsine", Curve::easeInOutSine},
    {"easeinquad", Curve::easeInQuad},
    {"easeinquart", Curve::easeInQuart},
    {"easeinquint", Curve::easeInQuint},
    {"easeinsine", Curve::easeInSine},
    {"easeintolinear", Curve::easeInToLinear},
    {"easeout", Curve::easeOut},
    {"easeoutback", Curve::easeOutBack},
    {"easeoutcirc", Curve::easeOutCirc},
    {"easeoutcubic", Curve::easeOutCubic},
    {"easeoutexpo", Curve::easeOutExpo},
    {"easeoutquad", Curve::easeOutQuad},
    {"easeoutquart", Curve::easeOutQuart},
    {"easeoutquint", Curve::easeOutQuint},
    {"easeoutsine", Curve::easeOutSine},
    {"elasticin", Curve::elasticIn},
    {"elasticinout", Curve::elasticInOut},
    {"elasticout", Curve::elasticOut},
    {"fastlineartosloweasein", Curve::fastLinearToSlowEaseIn},
    {"fastoutslowin", Curve::fastOutSlowIn},
    {"lineartoeaseout", Curve::linearToEaseOut},
    {"slowmiddle", Curve::slowMiddle},
}};

// A single cubic from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2).
CurveShape cubic(double x1, double y1, double x2, double y2)
{
    // The start point is not stored, since evaluateSpline begins at the origin. The period fills
    // the last field, and transformCurve reads it only for elastic kinds.
    return {CurveKind::bezierSpline, {{{x1, y1}, {x2, y2}, {1.0, 1.0}}}, 0.4};
}

double bezier(double p0, double c1, double c2, double p3, double s)
{
    const double r = 1.0 - s;
    return r * r * r * p0 + 3.0 * r * r * s * c1 + 3.0 * r * s * s * c2 + s * s * s * p3;
}

// Finds the segment covering t on the x axis, solves for the parameter that gives this x, and
// returns y at that parameter. For easeInOutCubicEmphasized, t = 0.1 falls in the first segment
// and t = 0.5 in the second.
double evaluateSpline(const std::vector<CubicSegment>& segments, double t)
{
    Offset start{0.0, 0.0};
    for (const CubicSegment& segment : segments) {
        // The last segment takes whatever is left, even if t lies past its end. Comparing
        // addresses works because the loop variable is a reference into the vector.
        if (t <= segment.end.x || &segment == &segments.back()) {
            // The standard curves have x monotonic within each segment: bisect for the parameter
            // whose x is t.
            double lo = 0.0, hi = 1.0;
            // Each pass halves the interval, so 64 passes exhaust the precision of a double near 1
            // and no tolerance is needed.
            for (int i = 0; i < 64; ++i) {
                const double mid = (lo + hi) / 2.0;
                const double x =
                    bezier(start.x, segment.control1.x, segment.control2.x, segment.end.x, mid);
                if (x < t)
                    lo = mid;
                else
                    hi = mid;
            }
            const double s = (lo + hi) / 2.0;
            return bezier(start.y, segment.control1.y, segment.control2.y, segment.end.y, s);
        }
        start = segment.end;
    }
    // Reached only when there are no segments.
    return t;
}

// Four parabolas with the same steepness, 7.5625 = 2.75 * 2.75, each meeting the next at height 1.
// Every later piece shifts t to its own lowest point and adds the height there. For t = 0.5 the
// second piece applies: the shifted value is -0.125 / 2.75, which gives 0.015625 + 0.75 =
// 0.765625.
double bounce(double t)
{
    if (t < 1.0 / 2.75)
        return 7.5625 * t * t;
    if (t < 2.0 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

double elasticSine(double t, double period)
{
    // A shift of a quarter period makes the sine -1 at t = 0, which lets the elastic formulas
    // start or end on their target there.
    const double s = period / 4.0;
    return std::sin((t - s) * (2.0 * std::numbers::pi) / period);
}

} // namespace

std::optional<Curve> parseCurve(std::optional<std::string_view> name,
                                std::optional<Curve> defaultValue)
{
    // An absent name and an unknown one both give `defaultValue`; letter case is ignored.
    if (name) {
        for (const auto& [key, curve] : kCurveNames) {
            if (equalsIgnoreCase(*name, key))
                return curve;
        }
    }
    return defaultValue;
}

CurveShape curveShape(Curve curve)
{
    switch (curve) {
    case Curve::linear:
        return {CurveKind::linear, {}, 0.4};
    case Curve::decelerate:
        return {CurveKind::decelerate, {}, 0.4};
    case Curve::bounceIn:
        return {CurveKind::bounceIn, {}, 0.4};
    case Curve::bounceOut:
        return {CurveKind::bounceOut, {}, 0.4};
    case Curve::bounceInOut:
        return {CurveKind::bounceInOut, {}, 0.4};
    case Curve::elasticIn:
        return {CurveKind::elasticIn, {}, 0.4};
    case Curve::elasticOut:
        return {CurveKind::elasticOut, {}, 0.4};
    case Curve::elasticInOut:
        return {CurveKind::elasticInOut, {}, 0.4};
    case Curve::easeInOutCubicEmphasized:
        // Material's emphasised easing: two cubic pieces joined at (0.166666, 0.4).
        return {CurveKind::bezierSpline,
                {{{0.05, 0.0}, {0.133333, 0.06}, {0.166666, 0.4}},
                 {{0.208333, 0.82}, {0.25, 1.0}, {1.0, 1.0}}},
                0.4};
    case Curve::ease:
        return cubic(0.25, 0.1, 0.25, 1.0);
    case Curve::easeIn:
        return cubic(0.42, 0.0, 1.0, 1.0);
    case Curve::easeInToLinear:
        return cubic(0.67, 0.03, 0.65, 0.09);
    case Curve::easeInSine:
        return cubic(0.47, 0.0, 0.745, 0.715);
    case Curve::easeInQuad:
        return cubic(0.55, 0.085, 0.68, 0.53);
    case Curve::easeInCubic:
        return cubic(0.55, 0.055, 0.675, 0.19);
    case Curve::easeInQuart:
        return cubic(0.895, 0.03, 0.685, 0.22);
    case Curve::easeInQuint:
        return cubic(0.755, 0.05, 0.855, 0.06);
    case Curve::easeInExpo:
        return cubic(0.95, 0.05, 0.795, 0.035);
    case Curve::easeInCirc:
        return cubic(0.6, 0.04, 0.98, 0.335);
    case Curve::easeInBack:
        // The negative y makes the curve dip below 0 at first, and easeOutBack likewise rises
        // above 1, so results are not confined to 0..1.
        return cubic(0.6, -0.28, 0.735, 0.045);
    case Curve::easeOut:
        return cubic(0.0, 0.0, 0.58, 1.0);
    case Curve::linearToEaseOut:
        return cubic(0.35, 0.91, 0.33, 0.97);
    case Curve::easeOutSine:
        return cubic(0.39, 0.575, 0.565, 1.0);
    case Curve::easeOutQuad:
        return cubic(0.25, 0.46, 0.45, 0.94);
    case Curve::easeOutCubic:
        return cubic(0.215, 0.61, 0.355, 1.0);
    case Curve::easeOutQuart:
        return cubic(0.165, 0.84, 0.44, 1.0);
    case Curve::easeOutQuint:
        return cubic(0.23, 1.0, 0.32, 1.0);
    case Curve::easeOutExpo:
        return cubic(0.19, 1.0, 0.22, 1.0);
    case Curve::easeOutCirc:
        return cubic(0.075, 0.82, 0.165, 1.0);
    case Curve::easeOutBack:
        return cubic(0.175, 0.885, 0.32, 1.275);
    case Curve::easeInOut:
        return cubic(0.42, 0.0, 0.58, 1.0);
    case Curve::easeInOutSine:
        return cubic(0.445, 0.05, 0.55, 0.95);
    case Curve::easeInOutQuad:
        return cubic(0.455, 0.03, 0.515, 0.955);
    case Curve::easeInOutCubic:
        return cubic(0.645, 0.045, 0.355, 1.0);
    case Curve::easeInOutQuart:
        return cubic(0.77, 0.0, 0.175, 1.0);
    case Curve::easeInOutQuint:
        return cubic(0.86, 0.0, 0.07, 1.0);
    case Curve::easeInOutExpo:
        return cubic(1.0, 0.0, 0.0, 1.0);
    case Curve::easeInOutCirc:
        return cubic(0.785, 0.135, 0.15, 0.86);
    case Curve::easeInOutBack:
        return cubic(0.68, -0.55, 0.265, 1.55);
    case Curve::fastOutSlowIn:
        return cubic(0.4, 0.0, 0.2, 1.0);
    case Curve::slowMiddle:
        return cubic(0.15, 0.85, 0.85, 0.15);
    case Curve::fastLinearToSlowEaseIn:
        return cubic(0.18, 1.0, 0.04, 1.0);
    }
    // Reached only for a value that has no case above.
    return {};
}

double transformCurve(Curve curve, double t)
{
    // NaN must be caught first: clamp would pass it through, and it equals neither end.
    if (std::isnan(t))
        return 0.0;
    t = std::clamp(t, 0.0, 1.0);
    // The ends are returned exactly, because the formulas can miss them slightly: with period 0.4,
    // elasticOut at 1 would give about 1.001 and elasticIn at 0 about -0.001.
    if (t == 0.0 || t == 1.0)
        return t;
    const CurveShape shape = curveShape(curve);
    switch (shape.kind) {
    case CurveKind::linear:
        return t;
    case CurveKind::bezierSpline:
        return evaluateSpline(shape.segments, t);
    case CurveKind::decelerate:
        return 1.0 - (1.0 - t) * (1.0 - t);
    case CurveKind::bounceIn:
        // The bounce-out curve turned round in both axes: t = 0.5 gives 1 - 0.765625 = 0.234375.
        return 1.0 - bounce(1.0 - t);
    case CurveKind::bounceOut:
        return bounce(t);
    case CurveKind::bounceInOut:
        // Each half runs a full bounce at double speed and half height: t = 0.25 gives 0.1171875
        // and t = 0.75 gives 0.8828125.
        return t < 0.5 ? (1.0 - bounce(1.0 - t * 2.0)) * 0.5 : bounce(t * 2.0 - 1.0) * 0.5 + 0.5;
    case CurveKind::elasticIn: {
        // Shifting t to -1..0 makes the swing grow towards the end.
        const double u = t - 1.0;
        return -std::pow(2.0, 10.0 * u) * elasticSine(u, shape.period);
    }
    case CurveKind::elasticOut:
        return std::pow(2.0, -10.0 * t) * elasticSine(t, shape.period) + 1.0;
    case CurveKind::elasticInOut: {
        // u runs from -1 to 1, and both branches approach 0.5 at u = 0, so the halves join without
        // a jump.
        const double u = 2.0 * t - 1.0;
        if (u < 0.0)
            return -0.5 * std::pow(2.0, 10.0 * u) * elasticSine(u, shape.period);
        return std::pow(2.0, -10.0 * u) * elasticSine(u, shape.period) * 0.5 + 1.0;
    }
    }
    return t;
}

} // namespace zarn
