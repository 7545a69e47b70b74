/*
 * Turns the payload records into JSON values and back. Writing fills an ordered object key by key,
 * so the order of the assignments is the order of the keys on the wire. Reading has no rules of
 * its own here: each `fromJson` goes through `decodeJson`, which dumps the value to text and
 * passes it to `decodePayloadText`, so a JSON value and received text meet the same checks. The
 * action handed over must be the one that belongs to the record type asked for.
 */
#include "core/message_payloads.h"

#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/message.h"

namespace zarn {

namespace {

using Json = nlohmann::ordered_json;

// Keeps absent and empty apart: nullopt becomes JSON null, while an empty string stays "".
Json optionalText(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

// The payload record decoded from a JSON value, by the decoder of received text.
template <typename Record>
Record decodeJson(MessageAction action, const Json& value)
{
    // `action` picks which alternative the decoder fills and `Record` picks which one is read. If
    // the two do not match, std::get throws std::bad_variant_access instead of a decode error, so
    // a new `fromJson` must pass its own pair.
    return std::get<Record>(decodePayloadText(action, value.dump()));
}

} // namespace

// ---- Client to server ----------------------------------------------------------------------

nlohmann::ordered_json RegisterWebClientRequest::toJson() const
{
    Json object = Json::object();
    object["pageName"] = pageName;
    object["pageRoute"] = pageRoute;
    object["pageWidth"] = pageWidth;
    object["pageHeight"] = pageHeight;
    object["windowWidth"] = windowWidth;
    object["windowHeight"] = windowHeight;
    object["windowTop"] = windowTop;
    object["windowLeft"] = windowLeft;
    object["isPWA"] = isPWA;
    object["isWeb"] = isWeb;
    object["isDebug"] = isDebug;
    object["platform"] = platform;
    object["platformBrightness"] = platformBrightness;
    // Already JSON text, but stored as a string value, so dumping the request escapes its quotes:
    // {"top":0} travels as "{\"top\":0}" and the receiver has to parse it a second time.
    object["media"] = media;
    object["sessionId"] = sessionId;
    return object;
}

nlohmann::ordered_json PageEventFromWebRequest::toJson() const
{
    Json object = Json::object();
    object["eventTarget"] = eventTarget;
    object["eventName"] = eventName;
    object["eventData"] = optionalText(eventData);
    return object;
}

PageEventFromWebRequest PageEventFromWebRequest::fromJson(const nlohmann::ordered_json& object)
{
    return decodeJson<PageEventFromWebRequest>(MessageAction::pageEventFromWeb, object);
}

nlohmann::ordered_json UpdateControlPropsRequest::toJson() const
{
    Json list = Json::array();
    for (const AttrMap& map : props) {
        Json item = Json::object();
        // The id is written on its own first and skipped in the loop below, so it leads the object
        // whatever order the map iterates in. A map without "i" is still written, just with no id.
        if (auto id = map.find("i"); id != map.end())
            item["i"] = id->second;
        for (const auto& [key, value] : map)
            if (key != "i")
                item[key] = value;
        list.push_back(std::move(item));
    }
    Json object = Json::object();
    object["props"] = std::move(list);
    return object;
}

// Both "result" and "error" are written even when absent, for example
// {"method_id":"7","result":"ok","error":null}.
nlohmann::ordered_json InvokeMethodResult::toJson() const
{
    Json object = Json::object();
    object["method_id"] = methodId;
    object["result"] = optionalText(result);
    object["error"] = optionalText(error);
    return object;
}

// A plain dump() throws when a string holds invalid UTF-8. `sendInvokeMethodResult` therefore
// dumps `toJson()` itself, with replacement of bad sequences, and does not call this.
std::string InvokeMethodResult::toJsonText() const
{
    return toJson().dump();
}

// ---- Server to client ----------------------------------------------------------------------

SessionPayload SessionPayload::fromJson(const nlohmann::ordered_json& object)
{
    // Read as the session of a registration, with the same rules.
    Json payload = Json::object();
    // Filler for the registration envelope; the flag is dropped with the rest of the response
    // below.
    payload["appInactive"] = false;
    payload["session"] = object;
    auto response = decodeJson<RegisterWebClientResponse>(MessageAction::registerWebClient, payload);
    // The payload built above carries no error, and a decoded response holds a session or a
    // non-empty error, so the optional has a value here.
    return std::move(*response.session);
}

RegisterWebClientResponse RegisterWebClientResponse::fromJson(const nlohmann::ordered_json& object)
{
    return decodeJson<RegisterWebClientResponse>(MessageAction::registerWebClient, object);
}

UpdateControlPropsPayload UpdateControlPropsPayload::fromJson(const nlohmann::ordered_json& object)
{
    return decodeJson<UpdateControlPropsPayload>(MessageAction::updateControlProps, object);
}

AppendControlPropsPayload AppendControlPropsPayload::fromJson(const nlohmann::ordered_json& object)
{
    return decodeJson<AppendControlPropsPayload>(MessageAction::appendControlProps, object);
}

AppBecomeActivePayload AppBecomeActivePayload::fromJson(const nlohmann::ordered_json& object)
{
    return decodeJson<AppBecomeActivePayload>(MessageAction::appBecomeActive, object);
}

AppBecomeInactivePayload AppBecomeInactivePayload::fromJson(const nlohmann::ordered_json& object)
{
    return decodeJson<AppBecomeInactivePayload>(MessageAction::appBecomeInactive, object);
}

SessionCrashedPayload SessionCrashedPayload::fromJson(const nlohmann::ordered_json& object)
{
    return decodeJson<SessionCrashedPayload>(MessageAction::sessionCrashed, object);
}

InvokeMethodPayload InvokeMethodPayload::fromJson(const nlohmann::ordered_json& object)
{
    return decodeJson<InvokeMethodPayload>(MessageAction::invokeMethod, object);
}

AddPageControlsPayload AddPageControlsPayload::fromJson(const nlohmann::ordered_json& object)
{
    return decodeJson<AddPageControlsPayload>(MessageAction::addPageControls, object);
}

ReplacePageControlsPayload ReplacePageControlsPayload::fromJson(const nlohmann::ordered_json& object)
{
    return decodeJson<ReplacePageControlsPayload>(MessageAction::replacePageControls, object);
}

CleanControlPayload CleanControlPayload::fromJson(const nlohmann::ordered_json& object)
{
    return decodeJson<CleanControlPayload>(MessageAction::cleanControl, object);
}

RemoveControlPayload RemoveControlPayload::fromJson(const nlohmann::ordered_json& object)
{
    return decodeJson<RemoveControlPayload>(MessageAction::removeControl, object);
}

// Unlike its siblings this takes a JSON array. The array is the payload itself, so it goes to the
// decoder without a wrapping object.
PageControlsBatchPayload PageControlsBatchPayload::fromJson(const nlohmann::ordered_json& object)
{
    return decodeJson<PageControlsBatchPayload>(MessageAction::pageControlsBatch, object);
}

} // namespace zarn
