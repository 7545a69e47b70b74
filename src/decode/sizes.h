#pragma once
// Sizes (width and height).

#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "decode/geometry.h"

namespace zarn {

// An object with "width" and "height"; the size exists only when both are JSON numbers. null
// gives absent; another JSON type raises DecodeError.
std::optional<Size> sizeFromJson(const nlohmann::ordered_json& value);

} // namespace zarn
