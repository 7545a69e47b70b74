#pragma once
// The Material 3 design tokens the controls measure themselves by, from a table generated out of
// the @material/web token files (scripts/gen_material_tokens.py writes material_tokens.inc).
//
// Components are named as in the token files ("filled-button", "icon-button", "fab-primary");
// system groups as "sys-state", "sys-elevation", "sys-shape", "sys-motion".

#include <optional>
#include <string_view>

#include "core/colors.h"

namespace zarn::look {

// A number token: pixels, milliseconds, an opacity, an elevation in dp, a corner radius.
std::optional<double> tokenNumber(std::string_view component, std::string_view token);
// The same, `fallback` when the table has no such token.
double tokenNumber(std::string_view component, std::string_view token, double fallback);
// A role token: the colour role (camel case, "onPrimary") or type role ("labellarge"); empty
// when absent.
std::string_view tokenRole(std::string_view component, std::string_view token);
// A colour token resolved against `scheme`; absent when the token or the role is missing.
std::optional<Color> tokenColor(const ColorScheme& scheme, std::string_view component,
                                std::string_view token);

} // namespace zarn::look
