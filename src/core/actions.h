#pragma once
// The store actions: plain records that `appReducer` applies. Actions that carry the server
// reference hold a `ZarnSession*`, which may be null (the reducer then skips what it would have
// sent).

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/message_payloads.h"
#include "core/page_media.h"

namespace zarn {

class ZarnSession;
struct Message;

struct RegisterWebClientAction {
    RegisterWebClientResponse response;
    ZarnSession* server = nullptr;
};

struct UpdateControlPropsAction {
    UpdateControlPropsPayload payload;
};

struct AppendControlPropsAction {
    AppendControlPropsPayload payload;
};

struct AddPageControlsAction {
    AddPageControlsPayload payload;
};

struct ReplacePageControlsAction {
    ReplacePageControlsPayload payload;
};

struct PageControlsBatchAction {
    PageControlsBatchPayload payload;
};

struct CleanControlAction {
    CleanControlPayload payload;
};

struct RemoveControlAction {
    RemoveControlPayload payload;
};

struct InvokeMethodAction {
    InvokeMethodPayload payload;
    ZarnSession* server = nullptr;
};

struct SessionCrashedAction {
    SessionCrashedPayload payload;
};

struct AppBecomeActiveAction {
    ZarnSession* server = nullptr;
};

struct AppBecomeInactiveAction {};

struct PageReconnectingAction {
    long long delayMs = 0;
};

struct PageLoadAction {
    std::string pageUri;
    std::string assetsDir;
};

struct SetPageRouteAction {
    std::string route;
    ZarnSession* server = nullptr;
};

struct PageSizeChangeAction {
    Size size;
    std::optional<WindowMediaData> windowMedia;
    ZarnSession* server = nullptr;
};

struct PageBrightnessChangeAction {
    Brightness brightness = Brightness::light;
    ZarnSession* server = nullptr;
};

struct PageMediaChangeAction {
    PageMediaData media;
    ZarnSession* server = nullptr;
};

struct WindowEventAction {
    std::string eventName;
    WindowMediaData windowMedia;
    ZarnSession* server = nullptr;
};

using Action =
    std::variant<RegisterWebClientAction, UpdateControlPropsAction, AppendControlPropsAction,
                 AddPageControlsAction, ReplacePageControlsAction, PageControlsBatchAction,
                 CleanControlAction, RemoveControlAction, InvokeMethodAction, SessionCrashedAction,
                 AppBecomeActiveAction, AppBecomeInactiveAction, PageReconnectingAction,
                 PageLoadAction, SetPageRouteAction, PageSizeChangeAction,
                 PageBrightnessChangeAction, PageMediaChangeAction, WindowEventAction>;

// The store action for a received envelope, with its payload decoded; `server` goes into the
// actions that carry the server reference. Nothing for "pageEventFromWeb" (decoded, then
// ignored). Throws MessageDecodeError when the payload has the wrong shape.
std::optional<Action> actionForMessage(const Message& message, ZarnSession* server);
// Same, taking the decoded payload out of the message instead of copying it.
std::optional<Action> actionForMessage(Message&& message, ZarnSession* server);
// Message::fromText followed by actionForMessage.
std::optional<Action> actionForText(std::string_view text, ZarnSession* server);

} // namespace zarn
