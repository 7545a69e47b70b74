#pragma once
// What the reducer needs from the session controller. `ZarnServer` implements it; tests use a
// recording fake. The reducer only holds a pointer (which may be null: side effects are then
// skipped) and never owns the session.
//
// Lifetime: asynchronous completions (window data, method results) capture the session pointer.
// An implementation must not run a completion after it has been destroyed; the session outlives
// the method handlers and services it hands out.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/control.h"
#include "core/page_media.h"

namespace zarn {

// The registration values that `registerWebClient` stores; all text.
struct RegisterWebClientValues {
    std::string media;
    std::string pageHeight;
    std::string pageName;
    std::string pageRoute;
    std::string pageWidth;
    std::string platform;
    std::string platformBrightness;
    std::string windowHeight;
    std::string windowLeft;
    std::string windowTop;
    std::string windowWidth;
    bool operator==(const RegisterWebClientValues&) const = default;
};

// Completes a method call once: a result text, or an error text, or neither (a control method's
// result is then the text "null", a page method's JSON null).
using MethodCompletion =
    std::function<void(std::optional<std::string> result, std::optional<std::string> error)>;

// A control's method handler: method name and text arguments in; completes later (or at once)
// through `done`.
using MethodHandler = std::function<void(const std::string& methodName, const AttrMap& arguments,
                                         MethodCompletion done)>;
// Method handlers by control id; shared by an application's services and its session.
using MethodHandlers = std::map<std::string, MethodHandler, std::less<>>;

class ZarnSession;

// Page-level methods ("invokeMethod" with an empty control id). Each one completes `done` exactly
// once, with its result (absent: JSON null) or its error, so that every call gets one
// "invoke_method_result". A service may complete later, from the event loop.
class PageMethodServices {
public:
    virtual ~PageMethodServices() = default;

    virtual void launchUrl(const AttrMap& arguments, MethodCompletion done) = 0;
    virtual void canLaunchUrl(const AttrMap& arguments, MethodCompletion done) = 0;
    virtual void closeInAppWebView(MethodCompletion done) = 0;
    virtual void setClipboard(const AttrMap& arguments, MethodCompletion done) = 0;
    virtual void getClipboard(MethodCompletion done) = 0;
    virtual void enableBrowserContextMenu(MethodCompletion done) = 0;
    virtual void disableBrowserContextMenu(MethodCompletion done) = 0;
    virtual void windowToFront(MethodCompletion done) = 0;
    // A method named "clientStorage:" + `operation`.
    virtual void clientStorage(const std::string& operation, const AttrMap& arguments,
                               MethodCompletion done) = 0;
};

class ZarnSession {
public:
    virtual ~ZarnSession() = default;

    // Records attribute changes of `controlId`: with `client` in the local store, with `server`
    // on the wire as "updateControlProps". Names are lower-cased by the session. The reducer
    // calls it with client false.
    virtual void updateControlState(const std::string& controlId, const AttrMap& props, bool client,
                                    bool server) = 0;
    // Sends "pageEventFromWeb".
    virtual void sendPageEvent(const std::string& eventTarget, const std::string& eventName,
                               std::optional<std::string> eventData) = 0;
    // Stores the registration values; sends nothing.
    virtual void registerWebClient(RegisterWebClientValues values) = 0;
    // Builds and sends the registration request.
    virtual void registerWebClientInternal() = 0;
    // Opens the connection to `pageUri`.
    virtual void connect(const std::string& pageUri) = 0;
    // The handler a control subscribed, or null.
    virtual const MethodHandler* findMethodHandler(const std::string& controlId) = 0;
    // Asks the window manager for the window's data; `done` runs later.
    virtual void requestWindowMediaData(std::function<void(WindowMediaData)> done) = 0;
    // The page name of a page address (see getWebPageName).
    virtual std::string webPageName(const std::string& pageUri) = 0;
    // The page-method services, or null when page methods are not available.
    virtual PageMethodServices* pageMethodServices() = 0;
};

// Sends the page event "invoke_method_result" for `methodId` through `session` (null: nothing).
void sendInvokeMethodResult(ZarnSession* session, const std::string& methodId,
                            std::optional<std::string> result, std::optional<std::string> error);

} // namespace zarn
