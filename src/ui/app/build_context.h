#pragma once
// What a parent hands to each child it builds.

#include <optional>

#include "core/colors.h"
#include "core/control.h"
#include "core/page_media.h"

namespace zarn {

struct BuildContext {
    // The parent's record; null for the page.
    ControlPtr parent;
    bool parentDisabled = false;
    std::optional<bool> parentAdaptive;
    // Colours of the theme in effect at this point of the tree; null until a theme applies.
    const ColorScheme* colorScheme = nullptr;
    // Brightness of the theme in effect.
    Brightness brightness = Brightness::light;
    // Text direction of the subtree: right-to-left once an ancestor (or the control itself, see
    // ControlElement::childContext) sets "rtl".
    bool rightToLeft = false;

    bool operator==(const BuildContext& other) const
    {
        return parent == other.parent && parentDisabled == other.parentDisabled &&
               parentAdaptive == other.parentAdaptive && colorScheme == other.colorScheme &&
               brightness == other.brightness &&
               rightToLeft == other.rightToLeft;
    }
};

} // namespace zarn
