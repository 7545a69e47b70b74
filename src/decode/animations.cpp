/*
 * Turns JSON into implicit animation settings and animation styles. The attribute readers fetch
 * the JSON and leave its meaning to the matching FromJSON function. Implicit animations insist on
 * an integer duration, while a style leaves absent parts for the caller to fill.
 */
#include "decode/animations.h"

#include "core/control.h"
#include "decode/json_util.h"

namespace zarn {

using namespace decode_detail;

namespace {

// Whole milliseconds from a JSON integer; raises for anything else.
Duration millisecondsFromJson(const Json& value, std::string_view what)
{
    // A number written with a fraction, such as 300.0, is not an integer to the JSON library and
    // is refused too.
    if (!value.is_number_integer())
        typeError(what, "an integer number of milliseconds", value);
    const auto ms = parseInt(value);
    if (!ms)
        throw DecodeError(std::string(what) + ": integer out of range");
    // Duration counts microseconds, so 250 ms becomes 250000. The multiplication saturates because
    // a huge count from outside would otherwise overflow.
    return Duration(saturatingMultiply(*ms, 1000));
}

} // namespace

std::optional<ImplicitAnimationDetails> animationFromJSON(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_boolean()) {
        if (!value.get<bool>())
            return std::nullopt;
        // One second, in microseconds.
        return ImplicitAnimationDetails{Duration(1'000'000), Curve::linear};
    }
    if (value.is_number_integer())
        return ImplicitAnimationDetails{millisecondsFromJson(value, "animation"), Curve::linear};
    if (!value.is_object())
        typeError("animation", "an integer, true or a JSON object", value);
    ImplicitAnimationDetails details;
    details.duration = millisecondsFromJson(member(value, "duration"), "animation duration");
    details.curve =
        parseCurve(jsonText(member(value, "curve")), Curve::linear).value_or(Curve::linear);
    return details;
}

std::optional<ImplicitAnimationDetails>
parseAnimation(const Control& control, std::string_view attrName,
               std::optional<ImplicitAnimationDetails> defaultValue)
{
    auto json = attrJson(control, attrName);
    // The default stands in only when there is no attribute JSON. An explicit null or false gives
    // absent, so it switches the animation off even where the caller has a default.
    return json ? animationFromJSON(*json) : defaultValue;
}

std::optional<AnimationStyle> animationStyleFromJSON(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    expectObject(value, "animation style");
    AnimationStyle style;
    // No fallback curve here, unlike in animationFromJSON: absent has to stay distinguishable from
    // a chosen linear curve.
    style.curve = parseCurve(jsonText(member(value, "curve")));
    style.reverseCurve = parseCurve(jsonText(member(value, "reverse_curve")));
    style.duration = durationFromJSON(member(value, "duration"));
    style.reverseDuration = durationFromJSON(member(value, "reverse_duration"));
    return style;
}

std::optional<AnimationStyle> parseAnimationStyle(const Control& control, std::string_view attrName)
{
    auto json = attrJson(control, attrName);
    return json ? animationStyleFromJSON(*json) : std::nullopt;
}

} // namespace zarn
