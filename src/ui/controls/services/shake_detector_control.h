#pragma once
// "shakedetector": reports shakes of the device. A desktop has no accelerometer, so no "shake"
// event ever comes; the settings are read and the first build logs that nothing is measured.

#include "ui/controls/services/service_control.h"

namespace zarn {

class ShakeDetectorControl : public ServiceControl {
public:
    explicit ShakeDetectorControl(ControlHost& host);

    void build(const ControlViewModel& model, const BuildContext& context) override;

    struct Settings {
        long long minimumShakeCount = 1;
        long long shakeSlopTimeMs = 500;
        long long shakeCountResetTimeMs = 3000;
        double shakeThresholdGravity = 2.7;
        bool operator==(const Settings&) const = default;
    };
    const Settings& settings() const { return m_settings; }

private:
    Settings m_settings;
    bool m_built = false;
};

} // namespace zarn
