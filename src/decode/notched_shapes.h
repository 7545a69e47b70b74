#pragma once
// The notch that a bottom app bar cuts for a docked floating action button.

#include <optional>
#include <string_view>

namespace zarn {

enum class NotchedShape {
    // A rectangle with a circular cut-out around the button.
    circular,
    // A cut-out following the button's own shape, hosted by a continuous rectangle without
    // radius (the "auto" shape).
    automatic,
};

// "circular" or "auto", compared exactly; anything else gives absent.
std::optional<NotchedShape> parseNotchedShape(std::optional<std::string_view> text);

} // namespace zarn
