#pragma once
// The list view: its visible children along the axis, built as they come into view (or all at
// once without "buildControlsOnDemand"), with gaps or dividers between them, a fixed or
// prototype item extent, padding, and reversed order; it scrolls and takes "scroll_to".

#include <QtGui/QColor>

#include "ui/controls/lists/lazy_list_control.h"

namespace zarn {

class ListViewControl : public LazyListControl {
public:
    explicit ListViewControl(ControlHost& host);

protected:
    LazyListBox::Settings settingsFor(const Control& control,
                                      const BuildContext& context) const override;
};

// The colour of the dividers between list items: the theme's divider colour.
QColor listDividerColor(const BuildContext& context);

} // namespace zarn
