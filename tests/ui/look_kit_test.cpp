// The look kit against the Material 3 system tokens: state-layer opacities and their order,
// elevation levels as shadows, corner families, disabled opacities and motion.
#include <gtest/gtest.h>

#include "ui/look/look.h"
#include "ui/look/material_tokens.h"

namespace zarn::look {
namespace {

// The strongest interaction is a matter of rank, not of the larger opacity: hovered beats focused
// although 0.08 is less than 0.12, and pressed beats dragged although 0.12 is less than 0.16.
// Disabled suppresses the layer altogether, and selected alone adds none.
TEST(LookKit, StateLayerOpacityFollowsTheStrongestInteraction)
{
    struct Case {
        WidgetStates states;
        double opacity;
    };
    const std::vector<Case> cases = {
        {{}, 0},
        {WidgetState::hovered, 0.08},
        {WidgetState::focused, 0.12},
        {WidgetState::pressed, 0.12},
        {WidgetState::dragged, 0.16},
        {WidgetState::hovered | WidgetState::focused, 0.08},
        {WidgetState::hovered | WidgetState::pressed, 0.12},
        {WidgetState::pressed | WidgetState::dragged, 0.12},
        {WidgetState::hovered | WidgetState::disabled, 0},
        {WidgetState::selected, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(stateLayerOpacity(c.states), c.opacity) << c.states.bits();
    }
    // Only the alpha byte changes: 0.08 * 255 = 20.4, which becomes 20, or 0x14. Without an
    // interaction the whole value is 0, with no colour left in the lower bytes.
    EXPECT_EQ(stateLayerColor(0xFF6750A4, WidgetState::hovered), 0x146750A4u);
    EXPECT_EQ(stateLayerColor(0xFF6750A4, {}), 0u);
}

// The token prefix of the strongest interaction, in the same order as the state-layer opacity,
// and the names it builds exist in the component tables.
TEST(LookKit, InteractionTokenPrefixFollowsTheStrongestInteraction)
{
    struct Case {
        WidgetStates states;
        const char* prefix;
    };
    // The row with dragged and hovered settles a pair that the opacity cases leave out: dragged
    // ranks above hovered.
    const Case cases[] = {
        {{}, ""},
        {WidgetState::selected, ""},
        {WidgetState::hovered, "hover-"},
        {WidgetState::focused, "focus-"},
        {WidgetState::hovered | WidgetState::focused, "hover-"},
        {WidgetState::hovered | WidgetState::pressed, "pressed-"},
        {WidgetState::dragged | WidgetState::hovered, "dragged-"},
        {WidgetState::pressed | WidgetState::dragged, "pressed-"},
        {WidgetState::pressed | WidgetState::disabled, ""},
    };
    // The text is compared, not the pointer. No interaction must give an empty string and not
    // null, since EXPECT_STREQ tells the two apart.
    for (const Case& c : cases)
        EXPECT_STREQ(interactionTokenPrefix(c.states), c.prefix) << c.states.bits();
    // The trailing dash belongs to the prefix, so a token name is built by plain joining and an
    // empty prefix leaves no stray dash.
    for (const char* prefix : {"hover-", "focus-", "pressed-"})
        EXPECT_TRUE(tokenNumber("filled-icon-button",
                                std::string(prefix) + "state-layer-opacity").has_value())
            << prefix;
    EXPECT_EQ(tokenRole("filled-icon-button", "hover-state-layer-color"), "onPrimary");
}

TEST(LookKit, ElevationLevelsPaintKeyAndAmbientShadows)
{
    // Indexed by level. The steps are uneven, so the loop checks the mapping in both directions
    // for each level.
    const double dp[] = {0, 1, 3, 6, 8, 12};
    for (int level = 0; level <= 5; ++level) {
        EXPECT_EQ(elevationDp(level), dp[level]);
        EXPECT_EQ(elevationLevel(dp[level]), level);
    }
    // The first argument is a height in dp, not a level; 12 further down therefore means level 5.
    // Zero height gives an empty list rather than transparent shadows.
    EXPECT_TRUE(elevationShadows(0, 0xFF000000).empty());
    // Level 1: the ambient light 1px down with a 3px blur and 1px spread at 15%; the key light
    // 1px down with a 2px blur at 30%.
    const std::vector<BoxShadow> one = elevationShadows(1, 0xFF000000);
    // This has to stop the test on failure, because the lines below index both elements. The
    // ambient shadow comes first, the key shadow second.
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].offset.y, 1);
    EXPECT_EQ(one[0].blurRadius, 3);
    EXPECT_EQ(one[0].spreadRadius, 1);
    EXPECT_EQ(colorAlpha(one[0].color), 38);
    EXPECT_EQ(one[1].offset.y, 1);
    EXPECT_EQ(one[1].blurRadius, 2);
    // 0.30 * 255 = 76.5 becomes 77, so alpha is rounded, not cut off; the ambient 0.15 * 255 =
    // 38.25 gives 38.
    EXPECT_EQ(colorAlpha(one[1].color), 77);
    // Level 5 reaches furthest; shadows grow with the level.
    const std::vector<BoxShadow> five = elevationShadows(12, 0xFF000000);
    EXPECT_EQ(five[0].offset.y, 8);
    EXPECT_EQ(five[0].blurRadius, 12);
    EXPECT_EQ(five[0].spreadRadius, 6);
    EXPECT_EQ(five[1].offset.y, 4);
    EXPECT_EQ(five[1].blurRadius, 4);
    // Starts at 1 because level 0 has no shadow to index, and stops before 5 because each step
    // also reads the next level.
    for (int level = 1; level < 5; ++level)
        EXPECT_LT(elevationShadows(dp[level], 0xFF000000)[0].blurRadius,
                  elevationShadows(dp[level + 1], 0xFF000000)[0].blurRadius);
}

TEST(LookKit, CornerFamiliesDisabledOpacitiesAndMotion)
{
    EXPECT_EQ(cornerRadius(Corner::none, 40), 0);
    EXPECT_EQ(cornerRadius(Corner::extraSmall, 40), 4);
    EXPECT_EQ(cornerRadius(Corner::small, 40), 8);
    EXPECT_EQ(cornerRadius(Corner::medium, 40), 12);
    EXPECT_EQ(cornerRadius(Corner::large, 40), 16);
    // The fixed families are not limited by the extent passed in: 28 is more than half of 40. Only
    // the full corner is expected to follow it, as 40 / 2 = 20.
    EXPECT_EQ(cornerRadius(Corner::extraLarge, 40), 28);
    EXPECT_EQ(cornerRadius(Corner::full, 40), 20);
    // The alpha 0x61 is 97 of 255, about 0.38; the colour bytes stay as they were.
    EXPECT_EQ(withOpacity(0xFF1D1B20, kDisabledContentOpacity), 0x611D1B20u);
    EXPECT_EQ(durationMs(Duration::short1), 50);
    EXPECT_EQ(durationMs(Duration::medium2), 300);
    EXPECT_EQ(durationMs(Duration::long2), 500);
    const QEasingCurve standard = easingCurve(Easing::standard);
    EXPECT_NEAR(standard.valueForProgress(0), 0, 1e-9);
    EXPECT_NEAR(standard.valueForProgress(1), 1, 1e-9);
    EXPECT_GT(standard.valueForProgress(0.5), 0.5); // decelerating towards the end
}

TEST(LookKit, ComponentTokensResolveRolesAndNumbers)
{
    EXPECT_EQ(tokenNumber("filled-button", "container-height"), 40);
    EXPECT_EQ(tokenNumber("text-button", "leading-space"), 12);
    EXPECT_EQ(tokenRole("filled-tonal-button", "container-color"), "secondaryContainer");
    // The result is a height in dp, the one that belongs to level 2 in the elevation test.
    EXPECT_EQ(tokenNumber("elevated-button", "hover-container-elevation"), 3);
    // An unknown name and a token of the wrong kind both give an empty result, so a caller can't
    // tell them apart by this lookup.
    EXPECT_FALSE(tokenNumber("filled-button", "no-such-token"));
    EXPECT_FALSE(tokenNumber("filled-button", "container-color")); // a role, not a number
    ColorScheme scheme;
    // Set to a distinctive value so that the match below shows the token's role name being looked
    // up in this scheme.
    scheme.surfaceContainerLow = 0xFF112233;
    EXPECT_EQ(tokenColor(scheme, "elevated-button", "container-color"), 0xFF112233u);
}

} // namespace
} // namespace zarn::look
