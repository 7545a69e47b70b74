/*
 * Looks up design tokens by component and token name in a sorted table that is compiled into the
 * program. Every public call ends in the same binary search. A row holds either a number or a role
 * name, and a non-empty role marks it as the second kind. Number queries therefore refuse role
 * rows, and colour queries turn the role into a colour of the given scheme.
 */
#include "ui/look/material_tokens.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace zarn::look {

namespace {

struct TokenRow {
    std::string_view component;
    std::string_view token;
    double number;
    std::string_view role;
};

constexpr TokenRow kTokens[] = {
#include "ui/look/material_tokens.inc"
};

constexpr bool rowLess(const TokenRow& a, const TokenRow& b)
{
    return a.component != b.component ? a.component < b.component : a.token < b.token;
}

// The binary search in find relies on this order, so a table out of order stops the build instead
// of missing tokens at run time.
static_assert(std::is_sorted(std::begin(kTokens), std::end(kTokens), rowLess));

const TokenRow* find(std::string_view component, std::string_view token)
{
    const TokenRow key{component, token, 0, {}};
    const auto it = std::lower_bound(std::begin(kTokens), std::end(kTokens), key, rowLess);
    // lower_bound gives the first row not less than the key, which may be the end or another
    // token, so both names are compared again.
    if (it == std::end(kTokens) || it->component != component || it->token != token)
        return nullptr;
    return &*it;
}

} // namespace

std::optional<double> tokenNumber(std::string_view component, std::string_view token)
{
    const TokenRow* row = find(component, token);
    if (!row || !row->role.empty())
        return std::nullopt;
    return row->number;
}

double tokenNumber(std::string_view component, std::string_view token, double fallback)
{
    return tokenNumber(component, token).value_or(fallback);
}

std::string_view tokenRole(std::string_view component, std::string_view token)
{
    const TokenRow* row = find(component, token);
    return row ? row->role : std::string_view{};
}

std::optional<Color> tokenColor(const ColorScheme& scheme, std::string_view component,
                                std::string_view token)
{
    const std::string_view role = tokenRole(component, token);
    if (role.empty())
        return std::nullopt;
    // Roles the colour names do not cover.
    static constexpr std::pair<std::string_view, std::optional<Color> ColorScheme::*> kExtra[] = {
        {"surfaceContainerLowest", &ColorScheme::surfaceContainerLowest},
        {"surfaceContainerLow", &ColorScheme::surfaceContainerLow},
        {"surfaceContainer", &ColorScheme::surfaceContainer},
        {"surfaceContainerHigh", &ColorScheme::surfaceContainerHigh},
        {"surfaceDim", &ColorScheme::surfaceDim},
        {"surfaceBright", &ColorScheme::surfaceBright},
        // The tokens' name for the scheme's on-inverse-surface role.
        {"inverseOnSurface", &ColorScheme::onInverseSurface},
    };
    // These names are matched in camel case, before the role is lowered. A match returns at once,
    // even when the scheme leaves that colour unset.
    for (const auto& [name, member] : kExtra)
        if (name == role)
            return scheme.*member;
    // Colour names are looked up in lower case.
    std::string lower(role);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return getThemeColor(scheme, lower);
}

} // namespace zarn::look
