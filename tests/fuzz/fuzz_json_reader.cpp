// Arbitrary text through the JSON reader of attribute values, checked against nlohmann's own
// parser: both accept the same texts and give the same value with the same key order, except
// that the reader refuses text nested deeper than its limit. Any other difference, crash or
// sanitizer report is a bug.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/json_reader.h"

namespace {

// How deep `value` nests objects and arrays (a scalar is 0).
std::size_t depthOf(const nlohmann::ordered_json& value)
{
    if (!value.is_structured())
        return 0;
    std::size_t deepest = 0;
    for (const auto& member : value)
        deepest = std::max(deepest, depthOf(member));
    return deepest + 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::ordered_json value = zarn::readJsonOrDiscarded(text);
    const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!expected.is_discarded() && depthOf(expected) > zarn::kMaxAttributeJsonDepth) {
        if (!value.is_discarded())
            std::abort();
        return 0;
    }
    if (value.is_discarded() != expected.is_discarded())
        std::abort();
    // The text forms compare key order too.
    constexpr auto kReplace = nlohmann::ordered_json::error_handler_t::replace;
    if (!expected.is_discarded() &&
        (value != expected || value.dump(-1, ' ', false, kReplace) !=
                                  expected.dump(-1, ' ', false, kReplace)))
        std::abort();
    return 0;
}
