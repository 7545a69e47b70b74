#include "decode/client_storage_file.h"

#include "core/decode_error.h"
#include "decode/json_util.h"

namespace zarn {

using decode_detail::Json;

std::optional<ClientStorageValues> parseClientStorageFile(std::string_view text)
{
    Json json;
    try {
        json = decodeJson(text, "client storage");
    } catch (const DecodeError&) {
        return std::nullopt;
    }
    if (!json.is_object())
        return std::nullopt;
    ClientStorageValues values;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string())
            return std::nullopt;
        values.insert_or_assign(key, value.get<std::string>());
    }
    return values;
}

std::string clientStorageFileText(const ClientStorageValues& values)
{
    // The keys are unique and sorted already: appended without the order-keeping map's search
    // for an earlier key, which would make the text quadratic in the number of keys.
    Json json = Json::object();
    auto& members = json.get_ref<Json::object_t&>();
    members.reserve(values.size());
    for (const auto& [key, value] : values)
        members.emplace_back(key, value);
    return json.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
}

} // namespace zarn
