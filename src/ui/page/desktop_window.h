#pragma once
// Window functions over Qt's window API: queries, setters and actions on the client's desktop
// window. Every function runs synchronously on the user-interface thread.

#include <optional>
#include <string>

#include "core/page_media.h"

class QWindow;

namespace zarn {

// A snapshot of the window: maximised, minimised, focused, full screen (and visible, not kept),
// then the outer size and the outer position, asked in that order. Every field is absent for a
// null window.
WindowMediaData getWindowMediaData(QWindow* window);

} // namespace zarn
