/*
 * Sets up the shared flex build for a horizontal line.
 */
#include "ui/controls/layout/row_control.h"

namespace zarn {

RowControl::RowControl(ControlHost& host)
    : FlexControlBase(host, layout::Axis::Horizontal, "Row", "verticalAlignment")
{
}

} // namespace zarn
