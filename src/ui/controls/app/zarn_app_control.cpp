/*
 * Hosts a nested application as a control: it owns a `ZarnApp`, hands it a fresh set of arguments
 * on each build, and offers it to the layout as its box. The application lives as long as the
 * control, so a rebuild updates it rather than starting another.
 */
#include "ui/controls/app/zarn_app_control.h"

#include <limits>

#include "core/debug_log.h"
#include "ui/app/zarn_app.h"

namespace zarn {

namespace {

// An absent attribute stays absent instead of becoming 0, so the application can tell unset from
// zero.
std::optional<int> intAttr(const Control& control, std::string_view name)
{
    const std::optional<long long> value = control.attrInt(name);
    if (!value)
        return std::nullopt;
    // Clamped before the cast, which would otherwise change a value outside the range of int:
    // 3000000000 becomes 2147483647.
    return int(std::clamp<long long>(*value, std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max()));
}

} // namespace

ZarnAppControl::ZarnAppControl(ControlHost& host) : ControlElement(host), m_app(new ZarnApp()) {}

// Deleting the application disconnects its session for good.
ZarnAppControl::~ZarnAppControl() { delete m_app; }

void ZarnAppControl::build(const ControlViewModel& model, const BuildContext&)
{
    const Control& control = *model.control;
    debugLog("ZarnApp build: ", controlId());
    ZarnAppArgs args;
    args.pageUrl = control.attrString("url", "");
    args.reconnectIntervalMs = intAttr(control, "reconnectIntervalMs");
    args.reconnectTimeoutMs = intAttr(control, "reconnectTimeoutMs");
    args.showAppStartupScreen = control.attrBool("showAppStartupScreen");
    args.appStartupScreenMessage = control.attrString("appStartupScreenMessage");
    args.assetsDir = "";
    args.controlId = controlId();
    // The application gets a pointer to a member of this control. That holds because the
    // destructor's body deletes the application before the members are destroyed.
    args.errorsHandler = &m_errorsHandler;
    args.createControlFactories = services().createControlFactories();
    args.engine = qmlEngine();
    m_app->setArgs(args, &services());
}

// The application is itself the render box, so no wrapper stands between it and the parent's
// layout.
layout::RenderBox* ZarnAppControl::box() const { return m_app; }

} // namespace zarn
