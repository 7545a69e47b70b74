/*
 * Fixes FlexControlBase to the vertical axis, passing it "Column" and "horizontalAlignment".
 */
#include "ui/controls/layout/column_control.h"

namespace zarn {

ColumnControl::ColumnControl(ControlHost& host)
    : FlexControlBase(host, layout::Axis::Vertical, "Column", "horizontalAlignment")
{
}

} // namespace zarn
