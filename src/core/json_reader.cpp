#include "core/json_reader.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace zarn {
namespace {

using Json = nlohmann::ordered_json;

// Objects up to this many keys find a repeated key by scanning; larger ones through an index.
constexpr std::size_t kScanLimit = 16;

// A SAX consumer that builds the value the way nlohmann's DOM parser does. The members of an
// open object collect in a plain vector, indexed by key once there are many, and move into the
// object when it closes: the object's own vector (of pairs with a constant key) would copy every
// member, and its whole subtree, each time it grows.
class OrderedBuilder {
public:
    explicit OrderedBuilder(std::size_t maxDepth) : m_maxDepth(maxDepth) {}

    // Why the text was refused; empty while it reads.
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
    bool binary(Json::binary_t& value) { return add(Json(std::move(value))); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(Json::string_t& key)
    {
        m_key = std::move(key);
        return true;
    }
    bool end_object()
    {
        OpenValue& top = m_open.back();
        auto& object = *top.value->get_ptr<Json::object_t*>();
        object.reserve(top.members.size());
        for (auto& [key, value] : top.members)
            object.emplace_back(std::move(key), std::move(value));
        m_open.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array()
    {
        m_open.pop_back();
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex)
    {
        error = ex.what();
        return false;
    }

    Json take() { return std::move(m_root); }

private:
    struct OpenValue {
        Json* value;
        // An object's members so far, and their positions by key once there are many.
        std::vector<std::pair<std::string, Json>> members;
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
    };

    bool add(Json&& value)
    {
        place(std::move(value));
        return true;
    }

    bool open(Json&& container)
    {
        if (m_open.size() >= m_maxDepth) {
            error = "JSON nested deeper than " + std::to_string(m_maxDepth) + " levels";
            return false;
        }
        m_open.push_back({place(std::move(container)), {}, nullptr});
        return true;
    }

    // Stores `value` in the innermost open container (or as the root) and gives its address.
    // Only the innermost container grows, so the addresses of the open ones stay valid.
    Json* place(Json&& value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        OpenValue& top = m_open.back();
        if (top.value->is_array()) {
            auto& array = top.value->get_ref<Json::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        if (Json* existing = find(top)) {
            *existing = std::move(value);
            return existing;
        }
        auto& members = top.members;
        members.emplace_back(std::move(m_key), std::move(value));
        if (top.index) {
            top.index->emplace(members.back().first, members.size() - 1);
        } else if (members.size() > kScanLimit) {
            top.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
            for (std::size_t i = 0; i < members.size(); ++i)
                top.index->emplace(members[i].first, i);
        }
        return &members.back().second;
    }

    // The value already stored under the pending key in the innermost object, or null.
    Json* find(OpenValue& top) const
    {
        if (top.index) {
            const auto it = top.index->find(m_key);
            return it == top.index->end() ? nullptr : &top.members[it->second].second;
        }
        for (auto& [key, value] : top.members)
            if (key == m_key)
                return &value;
        return nullptr;
    }

    std::size_t m_maxDepth;
    Json m_root;
    std::vector<OpenValue> m_open;
    std::string m_key;
};

} // namespace

Json readJson(std::string_view text, std::size_t maxDepth)
{
    OrderedBuilder builder(maxDepth);
    if (!Json::sax_parse(text.begin(), text.end(), &builder))
        throw JsonReadError(builder.error);
    return builder.take();
}

Json readJsonOrDiscarded(std::string_view text, std::size_t maxDepth)
{
    OrderedBuilder builder(maxDepth);
    if (!Json::sax_parse(text.begin(), text.end(), &builder))
        return Json(Json::value_t::discarded);
    return builder.take();
}

} // namespace zarn
