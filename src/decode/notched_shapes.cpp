/*
 * Matches text against two names; "Circular" gives absent because case counts here.
 */
#include "decode/notched_shapes.h"

namespace zarn {

std::optional<NotchedShape> parseNotchedShape(std::optional<std::string_view> text)
{
    if (text == "circular")
        return NotchedShape::circular;
    if (text == "auto")
        return NotchedShape::automatic;
    return std::nullopt;
}

} // namespace zarn
