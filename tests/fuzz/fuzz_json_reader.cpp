// Arbitrary text through the JSON reader of attribute values, checked against nlohmann's own
// parser: both accept the same texts and give the same value with the same key order. Any
// difference, crash or sanitizer report is a bug.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::ordered_json value = zarn::readJsonOrDiscarded(text);
    const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(text, nullptr, false);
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
