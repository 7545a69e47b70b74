#pragma once
// Animation curves by name, as plain data: which formula family a curve belongs to, and for the
// Bézier ones their control points, so the UI layer can map each to its animation framework. A
// reference evaluator is included for callers that need the value of a curve directly.

#include <optional>
#include <string_view>
#include <vector>

#include "decode/geometry.h"

namespace zarn {

enum class Curve {
    linear,
    bounceIn,
    bounceInOut,
    bounceOut,
    decelerate,
    ease,
    easeIn,
    easeInBack,
    easeInCirc,
    easeInCubic,
    easeInExpo,
    easeInOut,
    easeInOutBack,
    easeInOutCirc,
    easeInOutCubic,
    easeInOutCubicEmphasized,
    easeInOutExpo,
    easeInOutQuad,
    easeInOutQuart,
    easeInOutQuint,
    easeInOutSine,
    easeInQuad,
    easeInQuart,
    easeInQuint,
    easeInSine,
    easeInToLinear,
    easeOut,
    easeOutBack,
    easeOutCirc,
    easeOutCubic,
    easeOutExpo,
    easeOutQuad,
    easeOutQuart,
    easeOutQuint,
    easeOutSine,
    elasticIn,
    elasticInOut,
    elasticOut,
    fastLinearToSlowEaseIn,
    fastOutSlowIn,
    linearToEaseOut,
    slowMiddle,
};

// Lower-cases the name and looks it up among the named curves. "linear" is not one of them: it,
// like any unknown or absent name, gives `defaultValue`.
std::optional<Curve> parseCurve(std::optional<std::string_view> name,
                                std::optional<Curve> defaultValue = std::nullopt);

enum class CurveKind {
    linear,
    // Piecewise cubic Bézier from (0, 0) to (1, 1) in absolute unit-square coordinates: each
    // segment starts where the previous one ended.
    bezierSpline,
    // 1 - (1 - t)^2.
    decelerate,
    // The classic four-parabola bounce: out is the bounce itself, in its mirror, in-out both
    // halves.
    bounceIn,
    bounceOut,
    bounceInOut,
    // Exponentially decaying sine with `period` (in units of the animation's length).
    elasticIn,
    elasticOut,
    elasticInOut,
};

struct CubicSegment {
    Offset control1;
    Offset control2;
    Offset end;
    bool operator==(const CubicSegment&) const = default;
};

struct CurveShape {
    CurveKind kind = CurveKind::linear;
    std::vector<CubicSegment> segments; // bezierSpline only
    double period = 0.4;                // elastic kinds only
    bool operator==(const CurveShape&) const = default;
};

CurveShape curveShape(Curve curve);

// The curve's value at `t` in [0, 1] (t is clamped); exactly 0 at 0 and 1 at 1.
double transformCurve(Curve curve, double t);

} // namespace zarn
