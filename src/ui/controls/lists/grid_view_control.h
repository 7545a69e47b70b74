#pragma once
// The grid view: its visible children in lines across the axis, a fixed count of them
// ("runsCount") or as many as fit at most "maxExtent" wide, "spacing" between lines,
// "runSpacing" across, tiles shaped by "childAspectRatio"; built as they come into view.

#include "ui/controls/lists/lazy_list_control.h"

namespace zarn {

class GridViewControl : public LazyListControl {
public:
    explicit GridViewControl(ControlHost& host);

protected:
    LazyListBox::Settings settingsFor(const Control& control,
                                      const BuildContext& context) const override;
};

} // namespace zarn
