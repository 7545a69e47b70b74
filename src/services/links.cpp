/*
 * Passes a link to the desktop's opener after a strict check and reports whether the desktop took
 * it; the two context menu functions have nothing to do here and stay empty.
 */
#include "services/links.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include "core/debug_log.h"

namespace zarn {

bool openWebBrowser(std::string_view url, std::string_view target, bool webPopupWindow,
                    std::optional<int> windowWidth, std::optional<int> windowHeight)
{
    (void)windowWidth;
    (void)windowHeight;
    if (webPopupWindow)
        return true;
    // StrictMode makes QUrl reject malformed text instead of repairing it. "example.com/a" still
    // parses, but it has no scheme and is refused below.
    const QUrl address(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())),
                       QUrl::StrictMode);
    if (url.empty() || !address.isValid() || address.scheme().isEmpty()) {
        debugLog("openWebBrowser: invalid address \"", url, "\"");
        return false;
    }
    // The desktop has one opener for both modes; the target names no window here.
    (void)target;
    const bool accepted = QDesktopServices::openUrl(address);
    if (!accepted)
        debugLog("openWebBrowser: the desktop refused \"", url, "\"");
    return accepted;
}

void enableBrowserContextMenu() {}
void disableBrowserContextMenu() {}

} // namespace zarn
