#pragma once
// Opening links with the desktop's link opener.
//
// An address from the Python side is handed to the opener as a link, never run as a command,
// and only when it is safe to open: a web address (http, https), a mail, phone or message
// address (mailto, tel, sms), or a "file:" address of a local file or folder that is no program,
// script or desktop launcher. In developer mode the Python side may run on another machine, so
// an address that could start a program is refused, with a log line and a false result.

#include <optional>
#include <string>
#include <string_view>

class QUrl;

namespace zarn {

// Why the opener must not get `url`, or absent when it may.
std::optional<std::string> refusedLink(const QUrl& url);

// Hands `url` to the desktop's link opener (the default browser for web addresses). `target`
// "_blank" asks for the external application; other targets open in the platform's default
// mode, which on the desktop is the same opener. With `webPopupWindow` true nothing happens
// (pop-up windows exist only in browser clients) and the call succeeds. The window size is
// accepted and not used on the desktop. Returns false for an address that is empty, malformed,
// has no scheme or is refused (see refusedLink), and when the desktop refuses the request.
bool openWebBrowser(std::string_view url, std::string_view target = {},
                    bool webPopupWindow = false, std::optional<int> windowWidth = {},
                    std::optional<int> windowHeight = {});

// Whether openWebBrowser would hand `url` to an opener: the address is well formed and allowed,
// a "file:" address names something that exists, and the desktop has an opener.
bool canLaunchUrl(std::string_view url);

// The browser's own context menu: only browser clients have one; these complete at once.
void enableBrowserContextMenu();
void disableBrowserContextMenu();

} // namespace zarn
