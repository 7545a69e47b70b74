/*
 * Answers page method calls by turning their text arguments into calls on the link, clipboard and
 * storage helpers. Each method reports through `done`, with the result first and the error second;
 * both absent means plain success. The completion runs before the method returns, so a caller must
 * be ready for it to arrive during the call.
 */
#include "services/page_method_services.h"

#include "core/conventions.h"
#include "core/debug_log.h"
#include "services/client_storage.h"
#include "services/clipboard.h"
#include "services/links.h"

namespace zarn {

namespace {

// The pointer leads into `arguments` and is good only while that map is unchanged. Null means the
// argument is absent, which differs from an empty value.
const std::string* argument(const AttrMap& arguments, std::string_view name)
{
    const auto found = arguments.find(name);
    return found == arguments.end() ? nullptr : &found->second;
}

// Absent, unparsable and out-of-range values look the same to the caller. The range is checked
// before narrowing to int: "1000000" passes, "-1" and "1000001" give nothing.
std::optional<int> intArgument(const AttrMap& arguments, std::string_view name)
{
    const std::string* text = argument(arguments, name);
    if (!text)
        return std::nullopt;
    const std::optional<long long> value = parseInt(*text);
    if (!value || *value < 0 || *value > 1'000'000)
        return std::nullopt;
    return int(*value);
}

} // namespace

DesktopPageMethods::DesktopPageMethods(QString storageFile, std::function<void()> toFront)
    : m_storageFile(std::move(storageFile)), m_toFront(std::move(toFront))
{
}

// Defined here because the header only forward-declares ClientStorage, and unique_ptr needs the
// complete type to delete it.
DesktopPageMethods::~DesktopPageMethods() = default;

// The object is built once and kept, so the reference stays good as long as this object lives.
ClientStorage& DesktopPageMethods::storage()
{
    if (!m_storage) {
        debugLog("Client storage: ", m_storageFile.toStdString());
        m_storage = std::make_unique<ClientStorage>(m_storageFile);
    }
    return *m_storage;
}

void DesktopPageMethods::launchUrl(const AttrMap& arguments, MethodCompletion done)
{
    const std::string* url = argument(arguments, "url");
    if (!url) {
        done(std::nullopt, "launchUrl needs the argument \"url\"");
        return;
    }
    const std::string* target = argument(arguments, "web_window_name");
    const std::string* popup = argument(arguments, "web_popup_window");
    const bool popupWindow = popup && equalsIgnoreCase(*popup, "true");
    if (openWebBrowser(*url, target ? std::string_view(*target) : std::string_view(),
                       popupWindow, intArgument(arguments, "window_width"),
                       intArgument(arguments, "window_height")))
        done(std::nullopt, std::nullopt);
    else
        done(std::nullopt, "Cannot open " + *url);
}

// An address that cannot be opened is the result "false", not an error; only a missing argument is
// an error.
void DesktopPageMethods::canLaunchUrl(const AttrMap& arguments, MethodCompletion done)
{
    const std::string* url = argument(arguments, "url");
    if (!url) {
        done(std::nullopt, "canLaunchUrl needs the argument \"url\"");
        return;
    }
    // The qualification picks the free function; unqualified, the name would find this method.
    done(zarn::canLaunchUrl(*url) ? "true" : "false", std::nullopt);
}

void DesktopPageMethods::closeInAppWebView(MethodCompletion done)
{
    // Links open in the desktop's own applications: there is no web view of ours to close.
    done(std::nullopt, std::nullopt);
}

void DesktopPageMethods::setClipboard(const AttrMap& arguments, MethodCompletion done)
{
    // Without "data" the clipboard is left alone and the call succeeds.
    const std::string* data = argument(arguments, "data");
    done(std::nullopt, data ? writeClipboardText(*data) : std::nullopt);
}

void DesktopPageMethods::getClipboard(MethodCompletion done)
{
    ClipboardRead read = readClipboardText();
    done(std::move(read.text), std::move(read.error));
}

void DesktopPageMethods::enableBrowserContextMenu(MethodCompletion done)
{
    zarn::enableBrowserContextMenu();
    done(std::nullopt, std::nullopt);
}

void DesktopPageMethods::disableBrowserContextMenu(MethodCompletion done)
{
    zarn::disableBrowserContextMenu();
    done(std::nullopt, std::nullopt);
}

void DesktopPageMethods::windowToFront(MethodCompletion done)
{
    // An empty callback is allowed, and the call still succeeds.
    if (m_toFront)
        m_toFront();
    done(std::nullopt, std::nullopt);
}

void DesktopPageMethods::clientStorage(const std::string& operation, const AttrMap& arguments,
                                       MethodCompletion done)
{
    ClientStorageReply reply = runClientStorage(storage(), operation, arguments);
    done(std::move(reply.result), std::move(reply.error));
}

} // namespace zarn
