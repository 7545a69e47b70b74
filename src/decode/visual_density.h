#pragma once
// Visual density: how tightly controls are laid out.

#include <optional>

#include "decode/named_choices.h"

namespace zarn {

// `adaptivePlatformDensity` is the platform's default density (compact on the desktop).
enum class VisualDensity { standard, comfortable, compact, adaptivePlatformDensity };

// "adaptiveplatformdensity", "comfortable", "compact", "standard" (any case); anything else, and
// absent, gives `defaultValue`.
std::optional<VisualDensity> parseVisualDensity(ChoiceText text,
                                                std::optional<VisualDensity> defaultValue = {});

} // namespace zarn
