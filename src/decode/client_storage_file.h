#pragma once
// The file format of the client storage: one JSON object of text keys to text values.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zarn {

using ClientStorageValues = std::map<std::string, std::string, std::less<>>;

// The values in `text`, or absent when it is not a JSON object of strings (a damaged file).
std::optional<ClientStorageValues> parseClientStorageFile(std::string_view text);

// The file text of `values`; parseClientStorageFile reads it back unchanged. Invalid UTF-8 in a
// key or value is written as U+FFFD.
std::string clientStorageFileText(const ClientStorageValues& values);

} // namespace zarn
