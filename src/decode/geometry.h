#pragma once
// Small geometric value types shared by the decoders (logical pixels).

#include "core/page_media.h" // Size

namespace zarn {

struct Offset {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Offset&) const = default;
};

struct Rect {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    Offset center() const { return {left + width / 2.0, top + height / 2.0}; }
    bool operator==(const Rect&) const = default;
};

} // namespace zarn
