#include "core/message_payloads.h"

#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/message.h"

namespace zarn {

namespace {

using Json = nlohmann::ordered_json;

const Json& requireObject(const Json& value, std::string_view what)
{
    if (!value.is_object())
        throw MessageDecodeError(std::string(what) + " is not a JSON object");
    return value;
}

const Json& member(const Json& object, const char* key, std::string_view what)
{
    auto it = object.find(key);
    if (it == object.end())
        throw MessageDecodeError(std::string(what) + " without \"" + key + "\"");
    return *it;
}

std::string stringMember(const Json& object, const char* key, std::string_view what)
{
    const Json& value = member(object, key, what);
    if (!value.is_string())
        throw MessageDecodeError(std::string(what) + " \"" + key + "\" is not a string");
    return value.get<std::string>();
}

// A string, or nothing when the key is absent or null.
std::optional<std::string> optionalStringMember(const Json& object, const char* key,
                                                std::string_view what)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw MessageDecodeError(std::string(what) + " \"" + key + "\" is not a string");
    return it->get<std::string>();
}

std::vector<std::string> stringList(const Json& object, const char* key, std::string_view what)
{
    const Json& value = member(object, key, what);
    if (!value.is_array())
        throw MessageDecodeError(std::string(what) + " \"" + key + "\" is not an array");
    std::vector<std::string> list;
    list.reserve(value.size());
    for (const Json& item : value) {
        if (!item.is_string())
            throw MessageDecodeError(std::string(what) + " \"" + key +
                                     "\" holds a value that is not a string");
        list.push_back(item.get<std::string>());
    }
    return list;
}

// An object whose values are all strings, copied into an attribute map.
AttrMap stringMap(const Json& value, std::string_view what)
{
    requireObject(value, what);
    AttrMap map;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!it->is_string())
            throw MessageDecodeError(std::string(what) + " value \"" + it.key() +
                                     "\" is not a string");
        map.insert_or_assign(it.key(), it->get<std::string>());
    }
    return map;
}

std::vector<AttrMap> propsList(const Json& payload, std::string_view what)
{
    requireObject(payload, what);
    const Json& props = member(payload, "props", what);
    if (!props.is_array())
        throw MessageDecodeError(std::string(what) + " \"props\" is not an array");
    std::vector<AttrMap> list;
    list.reserve(props.size());
    const std::string entryWhat = std::string(what) + " props entry";
    for (const Json& item : props)
        list.push_back(stringMap(item, entryWhat));
    return list;
}

ControlPtr controlFromJson(const Json& value)
{
    try {
        return std::make_shared<const Control>(Control::fromJson(value));
    } catch (const std::invalid_argument& ex) {
        throw MessageDecodeError(ex.what());
    }
}

std::vector<ControlPtr> controlList(const Json& object, const char* key, std::string_view what)
{
    const Json& value = member(object, key, what);
    if (!value.is_array())
        throw MessageDecodeError(std::string(what) + " \"" + key + "\" is not an array");
    std::vector<ControlPtr> list;
    list.reserve(value.size());
    for (const Json& item : value)
        list.push_back(controlFromJson(item));
    return list;
}

Json optionalText(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json(nullptr);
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
    constexpr std::string_view what = "pageEventFromWeb payload";
    requireObject(object, what);
    PageEventFromWebRequest request;
    request.eventTarget = stringMember(object, "eventTarget", what);
    request.eventName = stringMember(object, "eventName", what);
    const Json& data = member(object, "eventData", what);
    if (!data.is_null()) {
        if (!data.is_string())
            throw MessageDecodeError("pageEventFromWeb payload \"eventData\" is not a string");
        request.eventData = data.get<std::string>();
    }
    return request;
}

nlohmann::ordered_json UpdateControlPropsRequest::toJson() const
{
    Json list = Json::array();
    for (const AttrMap& map : props) {
        Json item = Json::object();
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

nlohmann::ordered_json InvokeMethodResult::toJson() const
{
    Json object = Json::object();
    object["method_id"] = methodId;
    object["result"] = optionalText(result);
    object["error"] = optionalText(error);
    return object;
}

std::string InvokeMethodResult::toJsonText() const
{
    return toJson().dump();
}

// ---- Server to client ----------------------------------------------------------------------

SessionPayload SessionPayload::fromJson(const nlohmann::ordered_json& object)
{
    constexpr std::string_view what = "session";
    requireObject(object, what);
    SessionPayload session;
    session.id = stringMember(object, "id", what);
    const Json& controls = member(object, "controls", what);
    if (!controls.is_object())
        throw MessageDecodeError("session \"controls\" is not a JSON object");
    for (const auto& item : controls)
        session.controls.set(controlFromJson(item));
    return session;
}

RegisterWebClientResponse RegisterWebClientResponse::fromJson(const nlohmann::ordered_json& object)
{
    constexpr std::string_view what = "registerWebClient response";
    requireObject(object, what);
    RegisterWebClientResponse response;
    const Json& inactive = member(object, "appInactive", what);
    if (!inactive.is_boolean())
        throw MessageDecodeError("registerWebClient response \"appInactive\" is not a boolean");
    response.appInactive = inactive.get<bool>();
    response.error = optionalStringMember(object, "error", what);
    if (auto session = object.find("session"); session != object.end() && !session->is_null())
        response.session = SessionPayload::fromJson(*session);
    if (!response.session && (!response.error || response.error->empty()))
        throw MessageDecodeError("registerWebClient response with neither a session nor an error");
    return response;
}

UpdateControlPropsPayload UpdateControlPropsPayload::fromJson(const nlohmann::ordered_json& object)
{
    return UpdateControlPropsPayload{propsList(object, "updateControlProps payload")};
}

AppendControlPropsPayload AppendControlPropsPayload::fromJson(const nlohmann::ordered_json& object)
{
    return AppendControlPropsPayload{propsList(object, "appendControlProps payload")};
}

AppBecomeActivePayload AppBecomeActivePayload::fromJson(const nlohmann::ordered_json& object)
{
    requireObject(object, "appBecomeActive payload");
    return {};
}

AppBecomeInactivePayload AppBecomeInactivePayload::fromJson(const nlohmann::ordered_json& object)
{
    constexpr std::string_view what = "appBecomeInactive payload";
    requireObject(object, what);
    return AppBecomeInactivePayload{stringMember(object, "message", what)};
}

SessionCrashedPayload SessionCrashedPayload::fromJson(const nlohmann::ordered_json& object)
{
    constexpr std::string_view what = "sessionCrashed payload";
    requireObject(object, what);
    return SessionCrashedPayload{stringMember(object, "message", what)};
}

InvokeMethodPayload InvokeMethodPayload::fromJson(const nlohmann::ordered_json& object)
{
    constexpr std::string_view what = "invokeMethod payload";
    requireObject(object, what);
    InvokeMethodPayload payload;
    payload.methodId = stringMember(object, "methodId", what);
    payload.methodName = stringMember(object, "methodName", what);
    payload.controlId = stringMember(object, "controlId", what);
    if (auto args = object.find("arguments"); args != object.end() && !args->is_null())
        payload.arguments = stringMap(*args, "invokeMethod arguments");
    return payload;
}

AddPageControlsPayload AddPageControlsPayload::fromJson(const nlohmann::ordered_json& object)
{
    constexpr std::string_view what = "addPageControls payload";
    requireObject(object, what);
    AddPageControlsPayload payload;
    payload.controls = controlList(object, "controls", what);
    payload.trimIds = stringList(object, "trimIDs", what);
    return payload;
}

ReplacePageControlsPayload
ReplacePageControlsPayload::fromJson(const nlohmann::ordered_json& object)
{
    constexpr std::string_view what = "replacePageControls payload";
    requireObject(object, what);
    ReplacePageControlsPayload payload;
    payload.ids = stringList(object, "ids", what);
    payload.controls = controlList(object, "controls", what);
    const Json& remove = member(object, "remove", what);
    if (!remove.is_boolean())
        throw MessageDecodeError("replacePageControls payload \"remove\" is not a boolean");
    payload.remove = remove.get<bool>();
    return payload;
}

CleanControlPayload CleanControlPayload::fromJson(const nlohmann::ordered_json& object)
{
    constexpr std::string_view what = "cleanControl payload";
    requireObject(object, what);
    return CleanControlPayload{stringList(object, "ids", what)};
}

RemoveControlPayload RemoveControlPayload::fromJson(const nlohmann::ordered_json& object)
{
    constexpr std::string_view what = "removeControl payload";
    requireObject(object, what);
    return RemoveControlPayload{stringList(object, "ids", what)};
}

PageControlsBatchPayload PageControlsBatchPayload::fromJson(const nlohmann::ordered_json& array)
{
    if (!array.is_array())
        throw MessageDecodeError("pageControlsBatch payload is not an array");
    PageControlsBatchPayload batch;
    for (const Json& item : array) {
        requireObject(item, "pageControlsBatch entry");
        const std::string name = stringMember(item, "action", "pageControlsBatch entry");
        std::optional<MessageAction> action = messageActionFromName(name);
        if (!action)
            throw MessageDecodeError("pageControlsBatch entry with unknown action \"" + name +
                                     "\"");
        const Json& payload = member(item, "payload", "pageControlsBatch entry");
        switch (*action) {
        case MessageAction::addPageControls:
            batch.entries.emplace_back(AddPageControlsPayload::fromJson(payload));
            break;
        case MessageAction::updateControlProps:
            batch.entries.emplace_back(UpdateControlPropsPayload::fromJson(payload));
            break;
        case MessageAction::cleanControl:
            batch.entries.emplace_back(CleanControlPayload::fromJson(payload));
            break;
        case MessageAction::removeControl:
            batch.entries.emplace_back(RemoveControlPayload::fromJson(payload));
            break;
        default:
            break; // other actions are not applied inside a batch
        }
    }
    return batch;
}

} // namespace zarn
