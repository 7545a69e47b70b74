#include "core/actions.h"

#include "core/message.h"

namespace zarn {

std::optional<Action> actionForMessage(const Message& message, ZarnSession* server)
{
    const nlohmann::ordered_json& payload = message.payload;
    switch (message.action) {
    case MessageAction::registerWebClient:
        return RegisterWebClientAction{RegisterWebClientResponse::fromJson(payload), server};
    case MessageAction::pageEventFromWeb:
        PageEventFromWebRequest::fromJson(payload);
        return std::nullopt;
    case MessageAction::updateControlProps:
        return UpdateControlPropsAction{UpdateControlPropsPayload::fromJson(payload)};
    case MessageAction::appBecomeActive:
        AppBecomeActivePayload::fromJson(payload);
        return AppBecomeActiveAction{server};
    case MessageAction::appBecomeInactive:
        AppBecomeInactivePayload::fromJson(payload);
        return AppBecomeInactiveAction{};
    case MessageAction::sessionCrashed:
        return SessionCrashedAction{SessionCrashedPayload::fromJson(payload)};
    case MessageAction::invokeMethod:
        return InvokeMethodAction{InvokeMethodPayload::fromJson(payload), server};
    case MessageAction::addPageControls:
        return AddPageControlsAction{AddPageControlsPayload::fromJson(payload)};
    case MessageAction::replacePageControls:
        return ReplacePageControlsAction{ReplacePageControlsPayload::fromJson(payload)};
    case MessageAction::pageControlsBatch:
        return PageControlsBatchAction{PageControlsBatchPayload::fromJson(payload)};
    case MessageAction::appendControlProps:
        return AppendControlPropsAction{AppendControlPropsPayload::fromJson(payload)};
    case MessageAction::cleanControl:
        return CleanControlAction{CleanControlPayload::fromJson(payload)};
    case MessageAction::removeControl:
        return RemoveControlAction{RemoveControlPayload::fromJson(payload)};
    }
    throw MessageDecodeError("unknown message action");
}

} // namespace zarn
