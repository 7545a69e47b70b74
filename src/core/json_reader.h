#pragma once
// Reading JSON text into order-keeping values, for protocol messages and attribute values alike.
//
// nlohmann's own order-keeping parser finds an object's earlier keys by scanning them (its map
// has no index), so an object of n keys costs n^2 / 2 comparisons: 100,000 keys take seconds.
// This reader builds the same value in time linear in the text: a repeated key keeps the
// position where it first appeared and takes the last value, as nlohmann's parser does.
//
// Text nested deeper than a limit is refused before any of it is kept: copies, comparisons,
// dumps and the decoders walk values recursively, and a value nested some 60,000 levels deep
// (120 KB of brackets) would exhaust the stack.

#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace zarn {

// Malformed text, or text nested deeper than the reader's limit; what() gives the reason.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kUnlimitedJsonDepth = std::numeric_limits<std::size_t>::max();
// The deepest nesting of an attribute value's JSON, as for the control tree; the default.
inline constexpr std::size_t kMaxAttributeJsonDepth = 512;

// The value of `text`, whose arrays and objects nest at most `maxDepth` levels. Raises
// JsonReadError.
nlohmann::ordered_json readJson(std::string_view text,
                                std::size_t maxDepth = kMaxAttributeJsonDepth);
// The same, with a discarded value (is_discarded()) in place of the error.
nlohmann::ordered_json readJsonOrDiscarded(std::string_view text,
                                           std::size_t maxDepth = kMaxAttributeJsonDepth);

} // namespace zarn
