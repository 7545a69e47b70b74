#pragma once
// Mouse cursor names onto Qt's cursor shapes.

#include <Qt>

#include "decode/mouse_cursor.h"

namespace zarn {

// The closest Qt shape: `none` is the blank cursor; shapes Qt lacks (context menu,
// disappearing, zoom in and out) show the arrow; the diagonal resizes map onto the two diagonal
// shapes, the vertical and horizontal ones onto the size and split shapes.
Qt::CursorShape toQtCursorShape(MouseCursor cursor);

} // namespace zarn
