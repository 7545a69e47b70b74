#pragma once
// What a parent hands to each child it builds.

#include <memory>
#include <optional>

#include "core/colors.h"
#include "core/control.h"
#include "core/page_media.h"
#include "theme/theme.h"

namespace zarn {

struct BuildContext {
    // The parent's record; null for the page.
    ControlPtr parent;
    bool parentDisabled = false;
    std::optional<bool> parentAdaptive;
    // The theme in effect at this point of the tree; null above the page. Every control under a
    // page sees a theme.
    ThemePtr theme;
    // Colours of the theme in effect; points at theme->colorScheme whenever `theme` is set, null
    // until a theme applies.
    const ColorScheme* colorScheme = nullptr;
    // Brightness of the theme in effect.
    Brightness brightness = Brightness::light;
    // Text direction of the subtree: right-to-left once an ancestor (or the control itself, see
    // ControlElement::childContext) sets "rtl".
    bool rightToLeft = false;
    // The style texts of the subtree take over the theme's body style before their own
    // attributes (a chip's label); null for none. Parents keep one pointer while the style stays
    // the same, so that an unchanged style does not rebuild the subtree.
    std::shared_ptr<const TextStyle> defaultTextStyle;
    // The alignment texts of the subtree take when they set none (an iOS alert's centred title);
    // absent: the start.
    std::optional<TextAlign> defaultTextAlign;
    // The colour and size icons of the subtree take when they set none (a button's icon colour
    // for an icon in its face); absent: the theme's on-surface colour and 24.
    std::optional<Color> defaultIconColor;
    std::optional<double> defaultIconSize;

    bool operator==(const BuildContext& other) const
    {
        return parent == other.parent && parentDisabled == other.parentDisabled &&
               parentAdaptive == other.parentAdaptive && theme == other.theme &&
               colorScheme == other.colorScheme &&
               brightness == other.brightness &&
               rightToLeft == other.rightToLeft && defaultTextStyle == other.defaultTextStyle &&
               defaultTextAlign == other.defaultTextAlign &&
               defaultIconColor == other.defaultIconColor &&
               defaultIconSize == other.defaultIconSize;
    }
};

// The theme in effect, or the default theme of the context's brightness when none is set.
inline const Theme& themeOf(const BuildContext& context)
{
    return context.theme ? *context.theme : *defaultTheme(context.brightness);
}

} // namespace zarn
