#pragma once
// The wire envelope: an action name and a payload.
//
// Decoding received text:
//   Message message = Message::fromText(text);   // throws MessageDecodeError
//   auto action = actionForMessage(std::move(message), server);  // core/actions.h
// `fromText` reads the text once, straight into the payload record of the message's action
// (`Message::received`); no JSON value is built on the way. Every failure is a
// MessageDecodeError with a readable reason; nothing else escapes these functions.
//
// Encoding: `Message{action, record.toJson()}.toText()`.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/message_payloads.h"

namespace zarn {

// The thirteen action names of the protocol, in protocol order.
enum class MessageAction {
    registerWebClient,
    pageEventFromWeb,
    updateControlProps,
    appBecomeActive,
    appBecomeInactive,
    sessionCrashed,
    invokeMethod,
    addPageControls,
    replacePageControls,
    pageControlsBatch,
    appendControlProps,
    cleanControl,
    removeControl,
};

// The wire name, for example "registerWebClient".
std::string_view messageActionName(MessageAction action);
// Exact, case-sensitive match of a wire name.
std::optional<MessageAction> messageActionFromName(std::string_view name);

// A received payload decoded into the record of its action. The alternatives follow the order
// of MessageAction, so `index()` is the action.
using ReceivedPayload =
    std::variant<RegisterWebClientResponse, PageEventFromWebRequest, UpdateControlPropsPayload,
                 AppBecomeActivePayload, AppBecomeInactivePayload, SessionCrashedPayload,
                 InvokeMethodPayload, AddPageControlsPayload, ReplacePageControlsPayload,
                 PageControlsBatchPayload, AppendControlPropsPayload, CleanControlPayload,
                 RemoveControlPayload>;

struct Message {
    MessageAction action = MessageAction::registerWebClient;
    // The payload as JSON: what the client writes, or what `fromJson` was given. Empty for a
    // message read by `fromText`, whose payload is in `received` instead.
    nlohmann::ordered_json payload;
    std::optional<ReceivedPayload> received;

    // {"action": name, "payload": payload}.
    nlohmann::ordered_json toJson() const;
    std::string toText() const;

    // Reads an envelope object: "action" must be a known name, "payload" must be present. The
    // payload itself is checked by the payload decoders.
    static Message fromJson(nlohmann::ordered_json object);
    // Reads the envelope and decodes its payload into `received`. Values nested deeper than
    // kMaxJsonDepth are rejected: no protocol message comes near it. Where a key repeats in an
    // object, its last value counts.
    static Message fromText(std::string_view text);
};

// Decodes a payload given as JSON text for `action`, with the rules of Message::fromText.
ReceivedPayload decodePayloadText(MessageAction action, std::string_view payloadText);

inline constexpr std::size_t kMaxJsonDepth = 256;

// Parses JSON text into an order-keeping value, with the depth limit of Message::fromText.
// Duplicate keys keep the first position and the last value. Throws MessageDecodeError.
nlohmann::ordered_json parseOrderedJson(std::string_view text);

} // namespace zarn
