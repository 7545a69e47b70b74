#pragma once
// "hapticfeedback": the methods "heavy_impact", "light_impact", "medium_impact" and "vibrate".
// A desktop has no haptic motor: the calls are accepted and answered, and the first one logs that
// nothing moves.

#include "ui/controls/services/service_control.h"

namespace zarn {

class HapticFeedbackControl : public ServiceControl {
public:
    explicit HapticFeedbackControl(ControlHost& host);

    void build(const ControlViewModel& model, const BuildContext& context) override;
};

} // namespace zarn
