#include "ui/controls/services/haptic_feedback_control.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/zarn_control_backend.h"
#include "ui/app/zarn_app_services.h"

namespace zarn {

namespace {

constexpr std::array<std::string_view, 4> kPatterns = {"heavy_impact", "light_impact",
                                                       "medium_impact", "vibrate"};

} // namespace

HapticFeedbackControl::HapticFeedbackControl(ControlHost& host) : ServiceControl(host) {}

HapticFeedbackControl::~HapticFeedbackControl()
{
    if (m_subscribed)
        backend().unsubscribeMethods(controlId());
}

void HapticFeedbackControl::build(const ControlViewModel&, const BuildContext&)
{
    // Registered on every build, so that the handler is in place whatever replaced it.
    const std::string id = controlId();
    backend().subscribeMethods(id, [id](const std::string& name, const AttrMap&,
                                        MethodCompletion done) {
        if (std::find(kPatterns.begin(), kPatterns.end(), name) == kPatterns.end()) {
            done(std::nullopt, "hapticfeedback has no method " + name);
            return;
        }
        static bool logged = false;
        logOnce(logged, "HapticFeedback." + name + ": this desktop has no haptic feedback");
        done(std::nullopt, std::nullopt);
    });
    m_subscribed = true;
}

} // namespace zarn
