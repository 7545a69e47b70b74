#pragma once
// Internal helpers of the decoders in this folder: type checks with clear error messages.
// Include only from .cpp files (it pulls in nlohmann/json.hpp).

#include <limits>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/conventions.h"
#include "core/decode_error.h"

namespace zarn::decode_detail {

using Json = nlohmann::ordered_json;

// Raises DecodeError "<what>: expected <expected>, got <JSON type>".
[[noreturn]] inline void typeError(std::string_view what, std::string_view expected,
                                   const Json& value)
{
    throw DecodeError(std::string(what) + ": expected " + std::string(expected) + ", got " +
                      value.type_name());
}

// Raises unless `value` is a JSON object.
inline void expectObject(const Json& value, std::string_view what)
{
    if (!value.is_object())
        typeError(what, "a JSON object", value);
}

// The member `key` of an object already checked with expectObject; a missing key reads as null.
inline const Json& member(const Json& object, std::string_view key)
{
    return jsonField(object, key);
}

// A real number member read with parseDouble and a default.
inline double doubleMember(const Json& object, std::string_view key, double defaultValue)
{
    return parseDouble(member(object, key), defaultValue);
}

// n * factor, held at the limits of long long instead of overflowing.
inline long long saturatingMultiply(long long n, long long factor)
{
    constexpr long long kMax = std::numeric_limits<long long>::max();
    constexpr long long kMin = std::numeric_limits<long long>::min();
    if (n > 0 && n > kMax / factor)
        return kMax;
    if (n < 0 && n < kMin / factor)
        return kMin;
    return n * factor;
}

} // namespace zarn::decode_detail
