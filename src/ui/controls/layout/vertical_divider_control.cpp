/*
 * Shows a line along the vertical axis through one box that lives as long as the control; each
 * build hands it a new look from the shared divider code, keyed by "width".
 */
#include "ui/controls/layout/vertical_divider_control.h"

#include "core/debug_log.h"
#include "ui/controls/layout/divider_control.h"

namespace zarn {

VerticalDividerControl::VerticalDividerControl(ControlHost& host)
    : ControlElement(host), m_box(new DividerBox(layout::Axis::Vertical))
{
}

VerticalDividerControl::~VerticalDividerControl()
{
    delete m_box;
}

layout::RenderBox* VerticalDividerControl::box() const
{
    return m_box;
}

void VerticalDividerControl::build(const ControlViewModel& model, const BuildContext& context)
{
    debugLog("VerticalDivider build: ", controlId());
    m_box->setLook(dividerLook(*model.control, context, "width"));
}

} // namespace zarn
