/*
 * Decodes a size, rejecting incomplete ones without an error: {"width": 100} or a height of "50"
 * gives absent, never a size with a zero filled in.
 */
#include "decode/sizes.h"

#include "decode/json_util.h"

namespace zarn {

using namespace decode_detail;

std::optional<Size> sizeFromJson(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    expectObject(value, "size");
    const Json& width = member(value, "width");
    const Json& height = member(value, "height");
    if (!width.is_number() || !height.is_number())
        return std::nullopt;
    return Size{parseDouble(width, 0.0), parseDouble(height, 0.0)};
}

} // namespace zarn
