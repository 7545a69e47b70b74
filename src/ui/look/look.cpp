/*
 * Turns widget states, heights and enum values into Material colours, shadows, radii and motion,
 * mostly by looking up design tokens by name. The functions keep no state of their own. Elevation
 * goes through one fractional level scale, on which both the integer level and the shadows are
 * based, so heights between two levels blend smoothly. State layers pick a single winning state
 * and apply its opacity to a colour.
 */
#include "ui/look/look.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "ui/look/material_tokens.h"

namespace zarn::look {

namespace {

// Building block of the shadow ramps: clamp01(l - 2) is 0 up to level 2, rises to 1 at level 3 and
// stays there.
double clamp01(double v, double hi = 1)
{
    return std::clamp(v, 0.0, hi);
}

double stateToken(const char* name)
{
    return tokenNumber("sys-state", name, 0);
}

// A fractional level for heights between the levels' dp values.
double fractionalLevel(double dp)
{
    // Written as a negation so that NaN also ends up at level 0.
    if (!(dp > 0))
        return 0;
    for (int level = 1; level <= 5; ++level) {
        const double hi = elevationDp(level);
        if (dp <= hi) {
            const double lo = elevationDp(level - 1);
            // Linear between neighbouring levels: if levels 1 and 2 were 1 dp and 3 dp, 2 dp would
            // give 1.5. Heights above level 5 are capped at 5.
            return level - 1 + (dp - lo) / (hi - lo);
        }
    }
    return 5;
}

} // namespace

// The first match wins and opacities are not added up: a control both pressed and hovered gets the
// pressed value. Selected and error have no effect.
double stateLayerOpacity(WidgetStates states)
{
    if (states.contains(WidgetState::disabled))
        return 0;
    if (states.contains(WidgetState::pressed))
        return stateToken("pressed-state-layer-opacity");
    if (states.contains(WidgetState::dragged))
        return stateToken("dragged-state-layer-opacity");
    if (states.contains(WidgetState::hovered))
        return stateToken("hover-state-layer-opacity");
    if (states.contains(WidgetState::focused))
        return stateToken("focus-state-layer-opacity");
    return 0;
}

// Must test the states in the same order as stateLayerOpacity(), or a control would combine the
// colour token of one state with the opacity of another.
const char* interactionTokenPrefix(WidgetStates states)
{
    if (states.contains(WidgetState::disabled))
        return "";
    if (states.contains(WidgetState::pressed))
        return "pressed-";
    if (states.contains(WidgetState::dragged))
        return "dragged-";
    if (states.contains(WidgetState::hovered))
        return "hover-";
    if (states.contains(WidgetState::focused))
        return "focus-";
    return "";
}

Color stateLayerColor(Color color, WidgetStates states)
{
    const double opacity = stateLayerOpacity(states);
    // Color(0) is fully transparent, so callers can paint the result without checking it.
    return opacity > 0 ? withOpacity(color, opacity) : Color(0);
}

double elevationDp(int level)
{
    level = std::clamp(level, 0, 5);
    return tokenNumber("sys-elevation", "level" + std::to_string(level), 0);
}

int elevationLevel(double dp)
{
    // Rounds down, so 1.5 gives 1. The small addend keeps a height that rounding error left just
    // short of a level from dropping to the one below.
    return int(std::floor(fractionalLevel(dp) + 1e-9));
}

std::vector<BoxShadow> elevationShadows(double dp, Color shadowColor)
{
    const double l = fractionalLevel(dp);
    if (l <= 0)
        return {};
    // The key light: a short, darker shadow straight below.
    BoxShadow key;
    key.color = withOpacity(shadowColor, 0.3);
    // The sums pass through a fixed value at each whole level. For levels 1 to 5 the key offset is
    // 1, 1, 1, 2, 4 and its blur 2, 2, 3, 3, 4.
    key.offset = {0, clamp01(l) + clamp01(l - 3) + 2 * clamp01(l - 4)};
    key.blurRadius = 2 * clamp01(l) + clamp01(l - 2) + clamp01(l - 4);
    // The ambient light: wider, lighter and spread.
    BoxShadow ambient;
    ambient.color = withOpacity(shadowColor, 0.15);
    // For levels 1 to 5 the ambient offset is 1, 2, 4, 6, 8, the blur 3, 6, 8, 10, 12 and the
    // spread 1, 2, 3, 4, 6. Level 1.5 gives 1.5, 4.5 and 1.5.
    ambient.offset = {0, clamp01(l) + clamp01(l - 1) + 2 * clamp01(l - 2, 3)};
    ambient.blurRadius = 3 * clamp01(l, 2) + 2 * clamp01(l - 2, 3);
    ambient.spreadRadius = clamp01(l, 4) + 2 * clamp01(l - 4);
    return {ambient, key};
}

double cornerRadius(Corner corner, double height)
{
    switch (corner) {
    case Corner::none:
        return tokenNumber("sys-shape", "corner-none", 0);
    case Corner::extraSmall:
        return tokenNumber("sys-shape", "corner-extra-small", 0);
    case Corner::small:
        return tokenNumber("sys-shape", "corner-small", 0);
    case Corner::medium:
        return tokenNumber("sys-shape", "corner-medium", 0);
    case Corner::large:
        return tokenNumber("sys-shape", "corner-large", 0);
    case Corner::extraLarge:
        return tokenNumber("sys-shape", "corner-extra-large", 0);
    case Corner::full:
        // Only this case uses the height: 40 gives a radius of 20, and a negative height gives 0.
        return std::max(0.0, height / 2);
    }
    return 0;
}

std::optional<Color> focusRingColor(const ColorScheme& scheme, WidgetStates visualStates)
{
    // Expects visual states, in which focus gained by a click has already been removed; raw states
    // would show a ring after each click.
    if (!visualStates.contains(WidgetState::focused) || visualStates.contains(WidgetState::disabled))
        return std::nullopt;
    return scheme.secondary.value_or(0xFF625B71);
}

Color withOpacity(Color color, double opacity)
{
    // Scales the alpha the colour already has instead of replacing it: alpha 128 at opacity 0.5
    // becomes 64.
    return withAlpha(color, int(std::lround(colorAlpha(color) * std::clamp(opacity, 0.0, 1.0))));
}

int durationMs(Duration duration)
{
    // Indexed by the value of Duration, so the names must follow the order of that enum.
    static constexpr std::array kNames = {"duration-short1",  "duration-short2",
                                          "duration-short3",  "duration-short4",
                                          "duration-medium1", "duration-medium2",
                                          "duration-medium3", "duration-medium4",
                                          "duration-long1",   "duration-long2"};
    return int(tokenNumber("sys-motion", kNames[std::size_t(duration)], 0));
}

QEasingCurve easingCurve(Easing easing)
{
    // Cubic Bézier control points of the motion tokens.
    struct Bezier {
        double x1, y1, x2, y2;
    };
    Bezier b{0.2, 0, 0, 1};
    switch (easing) {
    case Easing::standard:
        b = {0.2, 0, 0, 1};
        break;
    case Easing::standardAccelerate:
        b = {0.3, 0, 1, 1};
        break;
    case Easing::standardDecelerate:
        b = {0, 0, 0, 1};
        break;
    case Easing::emphasizedDecelerate:
        b = {0.05, 0.7, 0.1, 1};
        break;
    case Easing::emphasizedAccelerate:
        b = {0.3, 0, 0.8, 0.15};
        break;
    case Easing::linear:
        return QEasingCurve(QEasingCurve::Linear);
    }
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // Qt starts the spline at (0, 0), so one segment ending at (1, 1) describes the whole curve.
    curve.addCubicBezierSegment(QPointF(b.x1, b.y1), QPointF(b.x2, b.y2), QPointF(1, 1));
    return curve;
}

} // namespace zarn::look
