#pragma once
// Reading JSON text from the Python side into ordered values.
//
// nlohmann's own parser finds an object's earlier keys by scanning them (the ordered map has no
// index), so an object of n keys costs n^2 / 2 comparisons: 100,000 keys take seconds. This
// reader builds the same value in time linear in the text: a repeated key keeps the position
// where it first appeared and takes the last value, as nlohmann's parser does.

#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace zarn {

// The value of `text`; malformed text raises nlohmann::json::parse_error.
nlohmann::ordered_json readJson(std::string_view text);
// The value of `text`, or a discarded value (is_discarded()) when the text is malformed.
nlohmann::ordered_json readJsonOrDiscarded(std::string_view text);

} // namespace zarn
