/*
 * Gives controls without a visual part a zero-sized box to stand in the tree, and ties their
 * method handler to the element's lifetime.
 */
#include "ui/controls/services/service_control.h"

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "ui/layout/constrained_box.h"

namespace zarn {

ServiceControl::ServiceControl(ControlHost& host)
    : ControlElement(host), m_box(new layout::ConstrainedBox())
{
    m_box->setFixedSize(0, 0);
}

ServiceControl::~ServiceControl()
{
    // Subclasses that never subscribe have nothing to remove.
    if (m_subscribed)
        backend().unsubscribeMethods(controlId());
    delete m_box;
}

void ServiceControl::subscribe(MethodHandler handler)
{
    backend().subscribeMethods(controlId(), std::move(handler));
    m_subscribed = true;
}

layout::RenderBox* ServiceControl::box() const { return m_box; }

// The caller owns the flag; a static one limits the line to once per process.
void ServiceControl::logOnce(bool& flag, const std::string& line)
{
    if (flag)
        return;
    flag = true;
    debugLog(line);
}

} // namespace zarn
