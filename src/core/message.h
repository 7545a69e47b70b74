#pragma once
// The wire envelope: an action name and a payload.
//
// Decoding received text:
//   Message message = Message::fromText(text);        // throws MessageDecodeError
//   auto payload = InvokeMethodPayload::fromJson(message.payload);  // throws MessageDecodeError
// or, for the store, `actionForMessage` (core/actions.h) does both steps. Every failure is a
// MessageDecodeError with a readable reason; nothing else escapes these functions.
//
// Encoding: `Message{action, record.toJson()}.toText()`.

#include <optional>
#include <string>
#include <string_view>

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

struct Message {
    MessageAction action = MessageAction::registerWebClient;
    nlohmann::ordered_json payload;

    // {"action": name, "payload": payload}.
    nlohmann::ordered_json toJson() const;
    std::string toText() const;

    // Reads an envelope object: "action" must be a known name, "payload" must be present. The
    // payload itself is checked by the payload decoders.
    static Message fromJson(nlohmann::ordered_json object);
    // Parses JSON text (keeping key order) and reads the envelope. Objects nested deeper than
    // kMaxJsonDepth are rejected: no protocol message comes near it, and deeper values could
    // exhaust the stack when copied or compared.
    static Message fromText(std::string_view text);
};

inline constexpr std::size_t kMaxJsonDepth = 256;

// Parses JSON text into an order-keeping value, with the depth limit of Message::fromText.
// Duplicate keys keep the first position and the last value. Throws MessageDecodeError.
nlohmann::ordered_json parseOrderedJson(std::string_view text);

} // namespace zarn
