#pragma once
// The wrappers every visual control shares: opacity, tooltip, direction, size, rotation, scale,
// offset, aspect ratio, absolute position, badge and flex expansion, with their implicit
// animations and "animation_end" events.
//
// The wrappers add as few boxes as they can: one effect box carries size, animated size,
// opacity and the rotation, scale and offset transforms; a tooltip box around it when "tooltip"
// is set, an aspect-ratio box around that when "aspectRatio" is set, and a badge box outside
// when "badge" is set. Flex factor and stack position go on the outermost box, which is the
// element's own box when no other wrapper applies.

#include <memory>
#include <optional>
#include <string>

#include "ui/host/build_context.h"
#include "ui/host/control_element.h"

namespace zarn {

namespace layout {
class RenderBox;
}

class ControlHost;

struct PositioningError {
    std::string message;
    std::string details;
};

// The error a control shows when it is positioned by edges outside a stack (or the page) without
// "animatePosition"; nothing otherwise.
std::optional<PositioningError> positioningError(const Control& control, const Control* parent);

// The wrapper boxes of one host, kept between builds so that animations run across updates.
class ControlWrappers {
public:
    explicit ControlWrappers(ControlHost& host);
    ~ControlWrappers();
    ControlWrappers(const ControlWrappers&) = delete;
    ControlWrappers& operator=(const ControlWrappers&) = delete;

    // Wraps `inner` as `kind` asks for `control` and returns the outermost box: `inner` itself
    // when no wrapper applies. Malformed animation, transform, tooltip or badge attributes throw
    // DecodeError before any box changes.
    layout::RenderBox* apply(layout::RenderBox* inner, const Control& control,
                             const BuildContext& context, WrapperKind kind);

    // The text direction asked for by "rtl" (stored for the subtree; nothing mirrors it yet).
    bool rightToLeft() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace zarn
