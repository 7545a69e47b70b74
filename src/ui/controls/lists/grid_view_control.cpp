/*
 * Translates a grid's attributes into the settings of the lazy list box, which does the layout and
 * mounting. Out-of-range values are replaced or clamped here.
 */
#include "ui/controls/lists/grid_view_control.h"

#include <algorithm>
#include <cmath>

#include "core/debug_log.h"

namespace zarn {

GridViewControl::GridViewControl(ControlHost& host) : LazyListControl(host, "GridView") {}

LazyListBox::Settings GridViewControl::settingsFor(const Control& control,
                                                   const BuildContext&) const
{
    LazyListBox::Settings settings;
    readCommon(control, settings);
    // Drops any item extent set by readCommon(): a grid line's extent comes from the tile width
    // and the aspect ratio.
    settings.itemExtent.reset();
    settings.grid = true;
    settings.startAtEnd = control.attrBool("reverse", false);
    // At least one run, so the box never divides by zero.
    settings.crossCount = int(std::clamp<long long>(control.attrInt("runsCount", 1), 1, 10000));
    if (const auto extent = control.attrDouble("maxExtent"); extent && *extent > 0 &&
                                                             std::isfinite(*extent))
        settings.maxCrossExtent = extent;
    // A negative gap becomes 0 and a non-finite one the default of 10.
    auto gap = [&](const char* name) {
        const double value = control.attrDouble(name, 10);
        return std::isfinite(value) ? std::max(0.0, value) : 10.0;
    };
    settings.spacing = gap("spacing");
    settings.runSpacing = gap("runSpacing");
    const double ratio = control.attrDouble("childAspectRatio", 1);
    if (ratio > 0 && std::isfinite(ratio))
        settings.aspectRatio = ratio;
    else
        debugLog("GridView ", control.id, " ignores the aspect ratio ", ratio);
    return settings;
}

} // namespace zarn
