#pragma once
// The packed application's metadata: the entry "app.json" at the root of the application
// archive, {"name": "<app folder name>"}. The name picks the application's own unpack, data and
// console folders, so only a plain folder name is accepted.

#include <optional>
#include <string>
#include <string_view>

namespace zarn {

inline constexpr std::string_view kAppMetadataEntry = "app.json";
// Longer entries are not metadata the packer writes; they are not read.
inline constexpr std::size_t kMaxAppMetadataBytes = 4096;

// 1 to 64 characters of [A-Za-z0-9_.-], not starting or ending with '.', and no Windows device
// name: a name that stays one path component of its own wherever it is joined in.
bool isValidAppName(std::string_view name);

// The "name" of the metadata text when it is a valid app name; nothing for anything else
// (malformed JSON, no object, no text "name", an invalid name, an over-long entry).
std::optional<std::string> appNameFromMetadata(std::string_view json);

} // namespace zarn
