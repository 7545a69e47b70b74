#include "core/message.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zarn {

namespace {

constexpr std::array<std::string_view, 13> kActionNames{
    "registerWebClient",   "pageEventFromWeb",  "updateControlProps", "appBecomeActive",
    "appBecomeInactive",   "sessionCrashed",    "invokeMethod",       "addPageControls",
    "replacePageControls", "pageControlsBatch", "appendControlProps", "cleanControl",
    "removeControl",
};

using Json = nlohmann::ordered_json;

// Builds an order-keeping JSON value from parser events. nlohmann's own order-keeping parser
// looks every key up linearly, which makes an object of n keys cost n^2 (a session of 10,000
// controls is one such object); here objects of more than a few keys get a hash index while they
// are being built.
class OrderedJsonBuilder {
public:
    Json result;
    std::string error;

    bool null() { return add(Json(nullptr)); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return add(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&)
    {
        return add(Json(value));
    }
    bool string(Json::string_t& value) { return add(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return add(Json::binary(std::move(value))); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(Json::string_t& key)
    {
        m_key = std::move(key);
        return true;
    }
    bool end_object()
    {
        m_stack.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array()
    {
        m_stack.pop_back();
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex)
    {
        error = ex.what();
        return false;
    }

private:
    static constexpr std::size_t kIndexThreshold = 16;

    struct Frame {
        Json* value;
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
    };

    bool open(Json container)
    {
        if (m_stack.size() >= kMaxJsonDepth) {
            error = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        Json* slot = place(std::move(container));
        m_stack.push_back(Frame{slot, nullptr});
        return true;
    }

    bool add(Json value)
    {
        place(std::move(value));
        return true;
    }

    // Stores `value` where the parser is and returns its address. The address stays valid while
    // the value is the innermost open container: its parent does not grow meanwhile.
    Json* place(Json value)
    {
        if (m_stack.empty()) {
            result = std::move(value);
            return &result;
        }
        Frame& frame = m_stack.back();
        if (frame.value->is_array()) {
            auto& array = frame.value->get_ref<Json::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        auto& object = frame.value->get_ref<Json::object_t&>();
        if (!frame.index && object.size() >= kIndexThreshold) {
            frame.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
            for (std::size_t i = 0; i < object.size(); ++i)
                frame.index->emplace(object.begin()[long(i)].first, i);
        }
        if (frame.index) {
            auto [it, inserted] = frame.index->try_emplace(m_key, object.size());
            if (!inserted) {
                auto& entry = object.begin()[long(it->second)];
                entry.second = std::move(value);
                return &entry.second;
            }
        } else {
            for (auto& entry : object) {
                if (entry.first == m_key) {
                    entry.second = std::move(value);
                    return &entry.second;
                }
            }
        }
        object.emplace_back(std::move(m_key), std::move(value));
        return &object.back().second;
    }

    std::vector<Frame> m_stack;
    std::string m_key;
};

} // namespace

std::string_view messageActionName(MessageAction action)
{
    return kActionNames[static_cast<std::size_t>(action)];
}

std::optional<MessageAction> messageActionFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kActionNames.size(); ++i)
        if (kActionNames[i] == name)
            return static_cast<MessageAction>(i);
    return std::nullopt;
}

nlohmann::ordered_json Message::toJson() const
{
    Json object = Json::object();
    object["action"] = std::string(messageActionName(action));
    object["payload"] = payload;
    return object;
}

std::string Message::toText() const
{
    return toJson().dump();
}

Message Message::fromJson(nlohmann::ordered_json object)
{
    if (!object.is_object())
        throw MessageDecodeError("message is not a JSON object");
    auto actionIt = object.find("action");
    if (actionIt == object.end())
        throw MessageDecodeError("message without \"action\"");
    if (!actionIt->is_string())
        throw MessageDecodeError("message \"action\" is not a string");
    const auto& name = actionIt->get_ref<const std::string&>();
    std::optional<MessageAction> action = messageActionFromName(name);
    if (!action)
        throw MessageDecodeError("unknown message action \"" + name + "\"");
    auto payloadIt = object.find("payload");
    if (payloadIt == object.end())
        throw MessageDecodeError("message \"" + name + "\" without \"payload\"");
    return Message{*action, std::move(*payloadIt)};
}

Message Message::fromText(std::string_view text)
{
    return fromJson(parseOrderedJson(text));
}

nlohmann::ordered_json parseOrderedJson(std::string_view text)
{
    OrderedJsonBuilder builder;
    bool ok = false;
    try {
        ok = Json::sax_parse(text.data(), text.data() + text.size(), &builder);
    } catch (const std::exception& ex) {
        throw MessageDecodeError(std::string("invalid JSON: ") + ex.what());
    }
    if (!ok)
        throw MessageDecodeError("invalid JSON: " + builder.error);
    return std::move(builder.result);
}

} // namespace zarn
