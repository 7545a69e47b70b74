#pragma once
// Implicit animation settings and animation styles.

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/conventions.h"
#include "decode/curves.h"

namespace zarn {

class Control;

struct ImplicitAnimationDetails {
    Duration duration{0};
    Curve curve = Curve::linear;
    bool operator==(const ImplicitAnimationDetails&) const = default;
};

// Each part optional: the caller's own defaults apply to what is absent.
struct AnimationStyle {
    std::optional<Curve> curve;
    std::optional<Curve> reverseCurve;
    std::optional<Duration> duration;
    std::optional<Duration> reverseDuration;
    bool operator==(const AnimationStyle&) const = default;
};

// A JSON integer n is n milliseconds, linear; true is one second, linear; false and null give
// absent (no animation); otherwise an object with the integer "duration" in milliseconds
// (required: missing or not an integer raises DecodeError) and "curve" (parseCurve, default
// linear). Any other JSON value raises DecodeError.
std::optional<ImplicitAnimationDetails> animationFromJSON(const nlohmann::ordered_json& value);
std::optional<ImplicitAnimationDetails>
parseAnimation(const Control& control, std::string_view attrName,
               std::optional<ImplicitAnimationDetails> defaultValue = std::nullopt);

// null gives absent; otherwise an object with "curve", "reverse_curve" (parseCurve, absent when
// not given) and "duration", "reverse_duration" (durationFromJSON).
std::optional<AnimationStyle> animationStyleFromJSON(const nlohmann::ordered_json& value);
std::optional<AnimationStyle> parseAnimationStyle(const Control& control,
                                                  std::string_view attrName);

} // namespace zarn
