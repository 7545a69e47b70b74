#pragma once
// What a parent hands to each child it builds.

#include <optional>

#include "core/colors.h"
#include "core/control.h"

namespace zarn {

struct BuildContext {
    // The parent's record; null for the page.
    ControlPtr parent;
    bool parentDisabled = false;
    std::optional<bool> parentAdaptive;
    // Colours of the theme in effect at this point of the tree; null until a theme applies.
    const ColorScheme* colorScheme = nullptr;

    bool operator==(const BuildContext& other) const
    {
        return parent == other.parent && parentDisabled == other.parentDisabled &&
               parentAdaptive == other.parentAdaptive && colorScheme == other.colorScheme;
    }
};

} // namespace zarn
