/*
 * Turns a received message into the store action that carries its payload, without dispatching it.
 * Text is first made into a message, and the entry points all end in the overload that consumes
 * its message, where the payload variant is visited and moved into the matching action. The
 * session pointer is only copied along, never dereferenced here.
 */
#include "core/actions.h"

#include "core/message.h"

namespace zarn {

namespace {

// The store action for a decoded payload; nothing for a page event (decoded, then ignored).
struct ActionForPayload {
    ZarnSession* server;

    // The visit needs an overload for every payload alternative, so a new payload type without one
    // here fails to compile.
    std::optional<Action> operator()(RegisterWebClientResponse&& p) const
    {
        return RegisterWebClientAction{std::move(p), server};
    }
    std::optional<Action> operator()(PageEventFromWebRequest&&) const { return std::nullopt; }
    std::optional<Action> operator()(UpdateControlPropsPayload&& p) const
    {
        return UpdateControlPropsAction{std::move(p)};
    }
    std::optional<Action> operator()(AppBecomeActivePayload&&) const
    {
        return AppBecomeActiveAction{server};
    }
    std::optional<Action> operator()(AppBecomeInactivePayload&&) const
    {
        return AppBecomeInactiveAction{};
    }
    std::optional<Action> operator()(SessionCrashedPayload&& p) const
    {
        return SessionCrashedAction{std::move(p)};
    }
    std::optional<Action> operator()(InvokeMethodPayload&& p) const
    {
        return InvokeMethodAction{std::move(p), server};
    }
    std::optional<Action> operator()(AddPageControlsPayload&& p) const
    {
        return AddPageControlsAction{std::move(p)};
    }
    std::optional<Action> operator()(ReplacePageControlsPayload&& p) const
    {
        return ReplacePageControlsAction{std::move(p)};
    }
    std::optional<Action> operator()(PageControlsBatchPayload&& p) const
    {
        return PageControlsBatchAction{std::move(p)};
    }
    std::optional<Action> operator()(AppendControlPropsPayload&& p) const
    {
        return AppendControlPropsAction{std::move(p)};
    }
    std::optional<Action> operator()(CleanControlPayload&& p) const
    {
        return CleanControlAction{std::move(p)};
    }
    std::optional<Action> operator()(RemoveControlPayload&& p) const
    {
        return RemoveControlAction{std::move(p)};
    }
};

} // namespace

std::optional<Action> actionForMessage(Message&& message, ZarnSession* server)
{
    // A payload that was already decoded is moved out, which leaves the message unfit for reuse;
    // otherwise the JSON is written back to text and decoded according to the action.
    ReceivedPayload payload = message.received
                                  ? std::move(*message.received)
                                  : decodePayloadText(message.action, message.payload.dump());
    return std::visit(ActionForPayload{server}, std::move(payload));
}

std::optional<Action> actionForMessage(const Message& message, ZarnSession* server)
{
    // The explicit copy is an rvalue and so selects the consuming overload; passing the const
    // reference itself would call this function again without end.
    return actionForMessage(Message(message), server);
}

std::optional<Action> actionForText(std::string_view text, ZarnSession* server)
{
    return actionForMessage(Message::fromText(text), server);
}

} // namespace zarn
