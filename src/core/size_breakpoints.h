#pragma once
// The page-width breakpoints of responsive values.

#include <array>
#include <optional>
#include <string_view>

namespace zarn {

struct SizeBreakpoint {
    std::string_view name;
    double width;
};

// In ascending order: "xs" 0, "sm" 576, "md" 768, "lg" 992, "xl" 1200, "xxl" 1400 (logical
// pixels of page width). The same in every state.
inline constexpr std::array<SizeBreakpoint, 6> sizeBreakpoints{{
    {"xs", 0},
    {"sm", 576},
    {"md", 768},
    {"lg", 992},
    {"xl", 1200},
    {"xxl", 1400},
}};

// The width of a named breakpoint, or nothing for an unknown name.
std::optional<double> sizeBreakpointWidth(std::string_view name);

} // namespace zarn
