#pragma once
// Opening links with the desktop's link opener.

#include <optional>
#include <string_view>

namespace zarn {

// Hands `url` to the desktop's link opener (the default browser for web addresses). `target`
// "_blank" asks for the external application; other targets open in the platform's default
// mode, which on the desktop is the same opener. With `webPopupWindow` true nothing happens
// (pop-up windows exist only in browser clients) and the call succeeds. The window size is
// accepted and not used on the desktop. Returns false for an address that is empty, malformed
// or has no scheme, and when the desktop refuses the request.
bool openWebBrowser(std::string_view url, std::string_view target = {},
                    bool webPopupWindow = false, std::optional<int> windowWidth = {},
                    std::optional<int> windowHeight = {});

// The browser's own context menu: only browser clients have one; these complete at once.
void enableBrowserContextMenu();
void disableBrowserContextMenu();

} // namespace zarn
