#pragma once
// The row: visible children side by side, or in a horizontal wrapping flow.

#include "ui/controls/layout/flex_control_base.h"

namespace zarn {

class RowControl : public FlexControlBase {
public:
    explicit RowControl(ControlHost& host);
};

} // namespace zarn
