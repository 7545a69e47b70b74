/*
 * Looks up a density name in a constant table and falls back to the caller's default when nothing
 * matches; that default is itself optional, so the result can still be absent.
 */
#include "decode/visual_density.h"

namespace zarn {

std::optional<VisualDensity> parseVisualDensity(ChoiceText text,
                                                std::optional<VisualDensity> defaultValue)
{
    static constexpr NamedValue<VisualDensity> kNames[] = {
        {"adaptiveplatformdensity", VisualDensity::adaptivePlatformDensity},
        {"comfortable", VisualDensity::comfortable},
        {"compact", VisualDensity::compact},
        {"standard", VisualDensity::standard},
    };
    if (auto match = matchName<VisualDensity>(text, kNames))
        return match;
    return defaultValue;
}

} // namespace zarn
