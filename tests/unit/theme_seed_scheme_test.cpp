// Seed colours to Material 3 schemes, checked role by role against the table the reference
// colour library produced (scripts/gen-color-oracle.mjs).

#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "core/colors.h"
#include "theme/hct.h"
#include "theme/material_schemes.h"

namespace zarn {
namespace {

// One table row: a seed, the brightness and the expected colours. The included rows are
// brace-initialised into this struct, so the members must keep the order the rows are written in,
// and roles must line up index by index with kRoles.
struct SeedRow {
    Color seed;
    bool dark;
    std::array<Color, 46> roles;
};

const SeedRow kRows[] = {
#include "fixtures/seed_scheme_table.inc"
};

using Role = std::optional<Color> ColorScheme::*;
// Pairs a pointer to a scheme member with its name, so that one loop can read a role by column
// index and still say which one failed.
struct NamedRole {
    const char* name;
    Role role;
};

// The order of the table's columns.
const NamedRole kRoles[46] = {
    {"primary", &ColorScheme::primary},
    {"onPrimary", &ColorScheme::onPrimary},
    {"primaryContainer", &ColorScheme::primaryContainer},
    {"onPrimaryContainer", &ColorScheme::onPrimaryContainer},
    {"secondary", &ColorScheme::secondary},
    {"onSecondary", &ColorScheme::onSecondary},
    {"secondaryContainer", &ColorScheme::secondaryContainer},
    {"onSecondaryContainer", &ColorScheme::onSecondaryContainer},
    {"tertiary", &ColorScheme::tertiary},
    {"onTertiary", &ColorScheme::onTertiary},
    {"tertiaryContainer", &ColorScheme::tertiaryContainer},
    {"onTertiaryContainer", &ColorScheme::onTertiaryContainer},
    {"error", &ColorScheme::error},
    {"onError", &ColorScheme::onError},
    {"errorContainer", &ColorScheme::errorContainer},
    {"onErrorContainer", &ColorScheme::onErrorContainer},
    {"outline", &ColorScheme::outline},
    {"outlineVariant", &ColorScheme::outlineVariant},
    {"surface", &ColorScheme::surface},
    {"onSurface", &ColorScheme::onSurface},
    {"surfaceContainerHighest", &ColorScheme::surfaceContainerHighest},
    {"onSurfaceVariant", &ColorScheme::onSurfaceVariant},
    {"surfaceTint", &ColorScheme::surfaceTint},
    {"inverseSurface", &ColorScheme::inverseSurface},
    {"onInverseSurface", &ColorScheme::onInverseSurface},
    {"inversePrimary", &ColorScheme::inversePrimary},
    {"shadow", &ColorScheme::shadow},
    {"scrim", &ColorScheme::scrim},
    {"primaryFixed", &ColorScheme::primaryFixed},
    {"primaryFixedDim", &ColorScheme::primaryFixedDim},
    {"onPrimaryFixed", &ColorScheme::onPrimaryFixed},
    {"onPrimaryFixedVariant", &ColorScheme::onPrimaryFixedVariant},
    {"secondaryFixed", &ColorScheme::secondaryFixed},
    {"secondaryFixedDim", &ColorScheme::secondaryFixedDim},
    {"onSecondaryFixed", &ColorScheme::onSecondaryFixed},
    {"onSecondaryFixedVariant", &ColorScheme::onSecondaryFixedVariant},
    {"tertiaryFixed", &ColorScheme::tertiaryFixed},
    {"tertiaryFixedDim", &ColorScheme::tertiaryFixedDim},
    {"onTertiaryFixed", &ColorScheme::onTertiaryFixed},
    {"onTertiaryFixedVariant", &ColorScheme::onTertiaryFixedVariant},
    {"surfaceDim", &ColorScheme::surfaceDim},
    {"surfaceBright", &ColorScheme::surfaceBright},
    {"surfaceContainerLowest", &ColorScheme::surfaceContainerLowest},
    {"surfaceContainerLow", &ColorScheme::surfaceContainerLow},
    {"surfaceContainer", &ColorScheme::surfaceContainer},
    {"surfaceContainerHigh", &ColorScheme::surfaceContainerHigh},
};

// Pads to eight digits so that alpha and leading zeros stay visible: 0x0000000A becomes
// "0000000A". Eight digits and the terminator take 9 of the 16 bytes.
std::string hex(Color c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", c);
    return buffer;
}

TEST(ThemeSeedScheme, EveryRoleOfEverySeedMatchesTheReferenceTable)
{
    // With no rows the loop below would pass without having checked anything.
    ASSERT_GT(std::size(kRows), 0u);
    for (const SeedRow& row : kRows) {
        const ColorScheme scheme =
            colorSchemeFromSeed(row.seed, row.dark ? Brightness::dark : Brightness::light);
        for (std::size_t i = 0; i < 46; ++i) {
            // The member access on the right binds tighter than the pointer-to-member operator, so
            // this reads as scheme.*(kRoles[i].role).
            const std::optional<Color>& actual = scheme.*kRoles[i].role;
            // Fatal on purpose: the next statement dereferences the optional, which must not
            // happen when it is empty.
            ASSERT_TRUE(actual.has_value()) << kRoles[i].name;
            // Not fatal, so one run lists each mismatching role. Comparing text makes the failure
            // output show colours in hex instead of decimal numbers.
            EXPECT_EQ(hex(*actual), hex(row.roles[i]))
                << "seed " << hex(row.seed) << (row.dark ? " dark " : " light ")
                << kRoles[i].name;
        }
    }
}

TEST(ThemeSeedScheme, HctRoundTripKeepsInGamutColours)
{
    // Colours taken apart into hue, chroma and tone are solved back to themselves.
    for (Color c : {0xFF2196F3u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF808080u,
                    0xFFFFEB3Bu, 0xFF6750A4u, 0xFF000000u, 0xFFFFFFFFu}) {
        // Hue, chroma and tone carry no alpha, so only opaque colours can come back unchanged. The
        // grey has almost no chroma, which leaves its hue nearly meaningless, and black and white
        // sit at the two ends of the tone scale.
        const hct::Hct h = hct::Hct::fromArgb(c);
        // Demands an exact match: any floating-point error in the solver must vanish when the
        // channels are rounded to 8 bits.
        EXPECT_EQ(hex(hct::solveToArgb(h.hue, h.chroma, h.tone)), hex(c));
    }
}

} // namespace
} // namespace zarn
