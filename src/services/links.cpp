#include "services/links.h"

#include <algorithm>
#include <array>

#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include "core/debug_log.h"

namespace zarn {

namespace {

constexpr std::array kSafeSchemes = {"http", "https", "mailto", "tel", "sms", "file"};

// Suffixes of programs, scripts, installers and launchers on any desktop: a file opener may run
// them rather than show them.
constexpr std::array kRunnableSuffixes = {
    "app",     "appimage", "application", "bash", "bat",  "bin",   "cmd",  "com",  "command",
    "cpl",     "csh",      "deb",         "desktop", "dmg", "exe", "flatpakref", "gadget",
    "hta",     "inf",      "jar",         "js",   "jse",  "ksh",   "lnk",  "msc",  "msi",
    "msp",     "pif",      "pkg",         "pl",   "ps1",  "py",    "pyw",  "rb",   "reg",
    "rpm",     "run",      "scf",         "scr",  "sh",   "snap",  "url",  "vbe",  "vbs",
    "webloc",  "ws",       "wsf",         "wsh",  "zsh",
};

// Media types of programs and launchers (and everything that inherits from them).
constexpr std::array kRunnableTypes = {
    "application/x-executable",          "application/x-sharedlib",
    "application/x-pie-executable",      "application/x-desktop",
    "application/x-shellscript",         "application/x-ms-dos-executable",
    "application/x-msdownload",          "application/vnd.microsoft.portable-executable",
    "application/x-mach-binary",         "application/x-ms-shortcut",
    "application/x-executable-script",   "text/x-python",
    "text/x-perl",                       "application/x-ruby",
};

std::string text(const QString& value) { return value.toStdString(); }

std::optional<std::string> refusedFile(const QUrl& url)
{
    if (!url.host().isEmpty() && url.host() != QStringLiteral("localhost"))
        return "a file on another machine";
    const QString path = url.toLocalFile();
    if (path.isEmpty())
        return "no file path";
    // Links are followed: the file they end at is what opens.
    QFileInfo info(path);
    if (info.exists()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            info = QFileInfo(target);
    }
    if (info.isDir())
        return std::nullopt;
    const std::string suffix = text(info.suffix().toLower());
    if (std::find(kRunnableSuffixes.begin(), kRunnableSuffixes.end(), suffix) !=
        kRunnableSuffixes.end())
        return "a program, script or launcher (." + suffix + ")";
    if (!info.exists())
        return std::nullopt;
    if (info.isExecutable())
        return "an executable file";
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    for (const char* runnable : kRunnableTypes)
        if (type.inherits(QString::fromLatin1(runnable)))
            return "a program or launcher (" + text(type.name()) + ")";
    return std::nullopt;
}

// The address as a URL, or absent (logged) when it is malformed or refused.
std::optional<QUrl> openableUrl(std::string_view url)
{
    // Tolerant: a space or a stray "%" is percent-encoded, as a browser does.
    const QUrl address(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())),
                       QUrl::TolerantMode);
    if (url.empty() || !address.isValid() || address.scheme().isEmpty()) {
        debugLog("openWebBrowser: invalid address \"", url, "\"");
        return std::nullopt;
    }
    if (const std::optional<std::string> why = refusedLink(address)) {
        debugLog("openWebBrowser: refused \"", url, "\": ", *why);
        return std::nullopt;
    }
    return address;
}

// Whether the desktop has a program that opens links (Qt hands them to it).
bool desktopHasOpener()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
    for (const char* opener : {"xdg-open", "gio", "kde-open", "kfmclient", "gnome-open"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(opener)).isEmpty())
            return true;
    return qEnvironmentVariableIsSet("BROWSER") || qEnvironmentVariableIsSet("DEFAULT_BROWSER");
#else
    return true;
#endif
}

} // namespace

std::optional<std::string> refusedLink(const QUrl& url)
{
    const std::string scheme = text(url.scheme().toLower());
    if (std::find(kSafeSchemes.begin(), kSafeSchemes.end(), scheme) == kSafeSchemes.end())
        return "the scheme \"" + scheme + "\" is not opened";
    if (scheme == "file")
        return refusedFile(url);
    if ((scheme == "http" || scheme == "https") && url.host().isEmpty())
        return "a web address without a host";
    return std::nullopt;
}

bool openWebBrowser(std::string_view url, std::string_view target, bool webPopupWindow,
                    std::optional<int> windowWidth, std::optional<int> windowHeight)
{
    (void)windowWidth;
    (void)windowHeight;
    if (webPopupWindow)
        return true;
    const std::optional<QUrl> address = openableUrl(url);
    if (!address)
        return false;
    // The desktop has one opener for both modes; the target names no window here.
    (void)target;
    const bool accepted = QDesktopServices::openUrl(*address);
    if (!accepted)
        debugLog("openWebBrowser: the desktop refused \"", url, "\"");
    return accepted;
}

bool canLaunchUrl(std::string_view url)
{
    const std::optional<QUrl> address = openableUrl(url);
    if (!address)
        return false;
    if (address->isLocalFile() && !QFileInfo::exists(address->toLocalFile()))
        return false;
    return desktopHasOpener();
}

void enableBrowserContextMenu() {}
void disableBrowserContextMenu() {}

} // namespace zarn
