/*
 * Reads the detector's settings, keeps them for settings() and logs them when they change; no
 * handler is registered and no event is sent.
 */
#include "ui/controls/services/shake_detector_control.h"

#include "core/debug_log.h"

namespace zarn {

ShakeDetectorControl::ShakeDetectorControl(ControlHost& host) : ServiceControl(host) {}

void ShakeDetectorControl::build(const ControlViewModel& model, const BuildContext&)
{
    const Control& control = *model.control;
    Settings settings;
    // An absent attribute keeps the default from the Settings initialisers.
    settings.minimumShakeCount = control.attrInt("minimumShakeCount", settings.minimumShakeCount);
    settings.shakeSlopTimeMs = control.attrInt("shakeSlopTimeMs", settings.shakeSlopTimeMs);
    settings.shakeCountResetTimeMs =
        control.attrInt("shakeCountResetTimeMs", settings.shakeCountResetTimeMs);
    settings.shakeThresholdGravity =
        control.attrDouble("shakeThresholdGravity", settings.shakeThresholdGravity);
    // Without m_built, a first build with no attributes would read 1, 500, 3000 and 2.7, equal the
    // initial m_settings and return before anything is logged.
    if (settings == m_settings && m_built)
        return;
    m_settings = settings;
    m_built = true;
    static bool logged = false;
    logOnce(logged, "ShakeDetector: this desktop has no accelerometer; no shake is reported");
    debugLog("ShakeDetector ", controlId(), ": minimumShakeCount ", settings.minimumShakeCount,
             ", shakeSlopTimeMs ", settings.shakeSlopTimeMs, ", shakeCountResetTimeMs ",
             settings.shakeCountResetTimeMs, ", shakeThresholdGravity ",
             settings.shakeThresholdGravity);
}

} // namespace zarn
