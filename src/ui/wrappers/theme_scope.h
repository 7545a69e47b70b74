#pragma once
// The theme scope of a control with its own "theme"/"darkTheme" or "themeMode".

#include "ui/host/create_control.h"

namespace zarn {

// The context a control's subtree builds with: the attribute the request names decoded with the
// request's brightness, on top of the enclosing theme when the request inherits (no theme mode of
// its own), from scratch otherwise. The same ThemePtr comes back while the attribute text, the
// brightness and the enclosing theme are unchanged. Raises DecodeError on malformed theme JSON
// (the control then shows its error element).
BuildContext themeScopeFromAttributes(const Control& control, const ThemeScopeRequest& request,
                                      const BuildContext& context);

} // namespace zarn
