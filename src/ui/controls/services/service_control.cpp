#include "ui/controls/services/service_control.h"

#include "core/debug_log.h"
#include "ui/layout/constrained_box.h"

namespace zarn {

ServiceControl::ServiceControl(ControlHost& host)
    : ControlElement(host), m_box(new layout::ConstrainedBox())
{
    m_box->setFixedSize(0, 0);
}

ServiceControl::~ServiceControl() { delete m_box; }

layout::RenderBox* ServiceControl::box() const { return m_box; }

void ServiceControl::logOnce(bool& flag, const std::string& line)
{
    if (flag)
        return;
    flag = true;
    debugLog(line);
}

} // namespace zarn
