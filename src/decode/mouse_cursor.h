#pragma once
// System pointer shapes by name.

#include <optional>
#include <string_view>

namespace zarn {

// The pointer shapes a control can ask for. `basic` is the ordinary arrow, `click` the pointing
// hand, `none` hides the pointer. The UI layer maps them onto the platform's cursor shapes
// (ui/host/mouse_cursors.h).
enum class MouseCursor {
    alias, allScroll, basic, cell, click, contextMenu, copy, disappearing, forbidden, grab,
    grabbing, help, move, noDrop, none, precise, progress, resizeColumn, resizeDown,
    resizeDownLeft, resizeDownRight, resizeLeft, resizeLeftRight, resizeRight, resizeRow,
    resizeUp, resizeUpDown, resizeUpLeft, resizeUpLeftDownRight, resizeUpRight,
    resizeUpRightDownLeft, text, verticalText, wait, zoomIn, zoomOut,
};

// The name lower-cased ("resizeupleft", "click", ...); anything else, and absent, gives
// `defaultValue`.
std::optional<MouseCursor> parseMouseCursor(std::optional<std::string_view> text,
                                            std::optional<MouseCursor> defaultValue = {});

} // namespace zarn
