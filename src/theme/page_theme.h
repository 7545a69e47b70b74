#pragma once
// The page's theme from its "theme" and "darkTheme" attributes.

#include "core/control.h"
#include "theme/theme.h"

namespace zarn {

// The page's theme for `brightness`: "theme" decoded with light brightness; for dark,
// "darkTheme" when present, else "theme" with dark brightness. Absent attributes give
// defaultTheme(brightness). The same pointer comes back while the attribute text is unchanged.
// Raises DecodeError on a malformed theme.
ThemePtr pageTheme(const Control& page, Brightness brightness);

} // namespace zarn
