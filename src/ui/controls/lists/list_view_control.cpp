/*
 * Translates a list view's attributes into the settings of its lazy list, where positive spacing
 * in a list built on demand brings gaps and dividers, and in other cases a prototype item may give
 * the extent.
 */
#include "ui/controls/lists/list_view_control.h"

#include <algorithm>
#include <cmath>

namespace zarn {

ListViewControl::ListViewControl(ControlHost& host) : LazyListControl(host, "ListView") {}

QColor listDividerColor(const BuildContext& context)
{
    // A colour set in the divider theme wins over both design defaults.
    const Theme& theme = themeOf(context);
    // Material 3 draws in the outline-variant colour, Material 2 in the theme's divider colour.
    const Color color = theme.components.divider.color.value_or(
        theme.useMaterial3 ? theme.colorScheme.outlineVariant.value_or(0xFFCAC4D0)
                           : theme.colors.divider);
    return QColor::fromRgba(color);
}

LazyListBox::Settings ListViewControl::settingsFor(const Control& control,
                                                   const BuildContext& context) const
{
    LazyListBox::Settings settings;
    readCommon(control, settings);
    settings.lazy = control.attrBool("buildControlsOnDemand", true);
    settings.startAtEnd = control.attrBool("reverse", false);
    const double spacing = control.attrDouble("spacing", 0);
    if (settings.lazy && spacing > 0 && std::isfinite(spacing)) {
        // Separated items: the gaps (or dividers) fix no extent.
        settings.spacing = spacing;
        // A negative thickness counts as 0, so only the gap remains.
        settings.dividerThickness = std::max(0.0, control.attrDouble("dividerThickness", 0));
        settings.dividerColor = listDividerColor(context);
        // Drops a fixed extent that readCommon may have set, since it can't hold together with
        // gaps.
        settings.itemExtent.reset();
    } else {
        settings.prototype = control.attrBool("firstItemPrototype", false);
    }
    return settings;
}

} // namespace zarn
