#pragma once
// The column: visible children one below the other, or in a vertical wrapping flow.

#include "ui/controls/layout/flex_control_base.h"

namespace zarn {

class ColumnControl : public FlexControlBase {
public:
    explicit ColumnControl(ControlHost& host);
};

} // namespace zarn
