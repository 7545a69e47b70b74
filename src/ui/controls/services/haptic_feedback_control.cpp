/*
 * Answers a fixed set of method names without doing anything physical, and refuses other names
 * with an error.
 */
#include "ui/controls/services/haptic_feedback_control.h"

#include <algorithm>
#include <array>
#include <string_view>


namespace zarn {

namespace {

constexpr std::array<std::string_view, 4> kPatterns = {"heavy_impact", "light_impact",
                                                       "medium_impact", "vibrate"};

} // namespace

HapticFeedbackControl::HapticFeedbackControl(ControlHost& host) : ServiceControl(host) {}

void HapticFeedbackControl::build(const ControlViewModel&, const BuildContext&)
{
    // Registered on every build, so that the handler is in place whatever replaced it.
    subscribe([](const std::string& name, const AttrMap&, MethodCompletion done) {
        // Each path through the handler calls done exactly once, here with an error text and below
        // with neither result nor error.
        if (std::find(kPatterns.begin(), kPatterns.end(), name) == kPatterns.end()) {
            done(std::nullopt, "hapticfeedback has no method " + name);
            return;
        }
        // Shared by all elements: after one "heavy_impact" anywhere, a "vibrate" logs nothing
        // more.
        static bool logged = false;
        logOnce(logged, "HapticFeedback." + name + ": this desktop has no haptic feedback");
        done(std::nullopt, std::nullopt);
    });
}

} // namespace zarn
