#pragma once
// The payload records of the wire protocol. Records sent by the server have `fromJson`, which
// throws MessageDecodeError on a record of the wrong shape; records sent by the client have
// `toJson`, which writes the keys in protocol order. Only the JSON forward declarations are
// needed here; include "core/message.h" for the envelope and the full JSON type.

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/control.h"
#include "core/control_map.h"
#include "core/page_media.h"

namespace zarn {

// A message (or part of one) that does not have the shape the protocol requires. The text says
// what was wrong; the session logs it and drops the message.
class MessageDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- Client to server ----------------------------------------------------------------------

// Sent as "registerWebClient". Every value is text.
struct RegisterWebClientRequest {
    std::string pageName;
    std::string pageRoute;
    std::string pageWidth;
    std::string pageHeight;
    std::string windowWidth;
    std::string windowHeight;
    std::string windowTop;
    std::string windowLeft;
    std::string isPWA = "false";
    std::string isWeb = "false";
    std::string isDebug = "false";
    std::string platform;
    std::string platformBrightness;
    std::string media; // JSON text of a PageMediaData object, sent as a string
    std::string sessionId;

    nlohmann::ordered_json toJson() const;
};

// Sent as "pageEventFromWeb"; also decoded (and ignored) when the server sends one.
struct PageEventFromWebRequest {
    std::string eventTarget;
    std::string eventName;
    std::optional<std::string> eventData; // null on the wire when absent

    nlohmann::ordered_json toJson() const;
    static PageEventFromWebRequest fromJson(const nlohmann::ordered_json& object);
};

// Sent as "updateControlProps". Each map holds "i" (the control id) and the changed attributes
// with lower-case names; "i" is written first.
struct UpdateControlPropsRequest {
    std::vector<AttrMap> props;

    nlohmann::ordered_json toJson() const;
};

// The "eventData" of the page event "invoke_method_result".
struct InvokeMethodResult {
    std::string methodId;
    std::optional<std::string> result;
    std::optional<std::string> error;

    nlohmann::ordered_json toJson() const;
    std::string toJsonText() const;
};

// ---- Server to client ----------------------------------------------------------------------

struct SessionPayload {
    std::string id;
    // The session's control tree. Records are stored under their own "i"; the key of the wire
    // object is not used.
    ControlMap controls;

    static SessionPayload fromJson(const nlohmann::ordered_json& object);
};

// Holds a session, or a non-empty error, or both.
struct RegisterWebClientResponse {
    std::optional<SessionPayload> session;
    bool appInactive = false;
    std::optional<std::string> error;

    static RegisterWebClientResponse fromJson(const nlohmann::ordered_json& object);
};

// "updateControlProps" from the server: each map holds "i" and the attributes to set.
struct UpdateControlPropsPayload {
    std::vector<AttrMap> props;

    static UpdateControlPropsPayload fromJson(const nlohmann::ordered_json& object);
};

// "appendControlProps": each map holds "i" and the texts to append.
struct AppendControlPropsPayload {
    std::vector<AttrMap> props;

    static AppendControlPropsPayload fromJson(const nlohmann::ordered_json& object);
};

struct AppBecomeActivePayload {
    static AppBecomeActivePayload fromJson(const nlohmann::ordered_json& object);
};

struct AppBecomeInactivePayload {
    std::string message;

    static AppBecomeInactivePayload fromJson(const nlohmann::ordered_json& object);
};

struct SessionCrashedPayload {
    std::string message;

    static SessionCrashedPayload fromJson(const nlohmann::ordered_json& object);
};

struct InvokeMethodPayload {
    std::string methodId;
    std::string methodName;
    std::string controlId; // "" for a page-level method
    AttrMap arguments;     // empty when absent or null on the wire

    static InvokeMethodPayload fromJson(const nlohmann::ordered_json& object);
};

struct AddPageControlsPayload {
    std::vector<ControlPtr> controls;
    std::vector<std::string> trimIds;

    static AddPageControlsPayload fromJson(const nlohmann::ordered_json& object);
};

struct ReplacePageControlsPayload {
    std::vector<std::string> ids;
    std::vector<ControlPtr> controls;
    bool remove = false;

    static ReplacePageControlsPayload fromJson(const nlohmann::ordered_json& object);
};

struct CleanControlPayload {
    std::vector<std::string> ids;

    static CleanControlPayload fromJson(const nlohmann::ordered_json& object);
};

struct RemoveControlPayload {
    std::vector<std::string> ids;

    static RemoveControlPayload fromJson(const nlohmann::ordered_json& object);
};

// One envelope of a batch that the client applies. Envelopes of other actions are dropped while
// decoding (their payloads are not looked at); an envelope with an unknown action name rejects
// the whole batch.
using BatchEntry = std::variant<AddPageControlsPayload, UpdateControlPropsPayload,
                                CleanControlPayload, RemoveControlPayload>;

// "pageControlsBatch": the payload is a JSON array of envelopes.
struct PageControlsBatchPayload {
    std::vector<BatchEntry> entries;

    static PageControlsBatchPayload fromJson(const nlohmann::ordered_json& array);
};

} // namespace zarn
