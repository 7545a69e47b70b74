/*
 * Pins down the starting application state, how copyWith derives one state from another, which
 * fields equality looks at, the fixed breakpoint widths and the text form of doubles. The tests
 * that need a state build it from AppState::initial() and change it through copyWith, so each
 * expectation compares a derived state with its source. The number test checks exact text first,
 * then that text parses back to the same double.
 */
#include <cmath>
#include <cstdlib>
#include <limits>

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/real_text.h"

using namespace zarn;

TEST(AppState, InitialStateHoldsThePage)
{
    const AppState state = AppState::initial();
    EXPECT_TRUE(state.isLoading);
    EXPECT_FALSE(state.isRegistered);
    EXPECT_FALSE(state.pageUri);
    EXPECT_EQ(state.route, "");
    EXPECT_EQ(state.size, (Size{0, 0}));
    EXPECT_EQ(state.displayBrightness, Brightness::light);
    EXPECT_EQ(state.media, PageMediaData{});
    ASSERT_EQ(state.controls.size(), 1u);
    const ControlPtr page = state.controls.find("page");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pid, "");
    EXPECT_EQ(page->type, "page");
    EXPECT_EQ(page->name, "");
    EXPECT_TRUE(page->childIds.empty());
    EXPECT_TRUE(page->attrs.empty());
}

TEST(AppState, CopyWithKeepsFieldsNotGiven)
{
    const AppState state =
        AppState::initial().copyWith({.pageUri = "tcp://localhost:1", .route = "/a"});
    // False counts as a given value, so isLoading really changes, while pageUri and route are left
    // out and carry over.
    const AppState next = state.copyWith({.isLoading = false, .error = "x"});
    EXPECT_EQ(next.pageUri, "tcp://localhost:1");
    EXPECT_EQ(next.route, "/a");
    EXPECT_FALSE(next.isLoading);
    EXPECT_EQ(next.error, "x");
    // A shared root proves that the control map was carried over as it is, which comparing
    // contents alone would not show.
    EXPECT_TRUE(next.controls.sharesRootWith(state.controls));
    // Nothing given: nothing changes, and an absent value cannot clear a field.
    EXPECT_EQ(next.copyWith({}).pageUri, "tcp://localhost:1");
}

TEST(AppState, EqualityCoversOnlyLoadingErrorSessionAndControls)
{
    const AppState base = AppState::initial();
    // Two states that differ in route and size still compare equal, so code that uses == to detect
    // a change will not notice these fields.
    EXPECT_EQ(base, base.copyWith({.route = "/x", .size = Size{10, 20}}));
    EXPECT_NE(base, base.copyWith({.sessionId = "s"}));
    EXPECT_NE(base, base.copyWith({.isLoading = false}));
    EXPECT_NE(base, base.copyWith({.error = "e"}));
    ControlMap controls = base.controls;
    controls.erase("page");
    EXPECT_NE(base, base.copyWith({.controls = controls}));
}

TEST(AppState, SizeBreakpointsAreConstant)
{
    EXPECT_EQ(sizeBreakpointWidth("xs"), 0);
    EXPECT_EQ(sizeBreakpointWidth("md"), 768);
    EXPECT_EQ(sizeBreakpointWidth("xxl"), 1400);
    EXPECT_EQ(sizeBreakpointWidth("huge"), std::nullopt);
}

TEST(RealText, ShortestRoundTripWithFractionOnWholeNumbers)
{
    struct Case {
        double value;
        const char* text;
    };
    // The notation switches between 1e20, written out in full, and 1e21, and between 2.5e-6 and
    // 1.5e-7. Exponent forms get no ".0".
    const Case cases[] = {
        {800, "800.0"},
        {0, "0.0"},
        {-0.0, "-0.0"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {-12.5, "-12.5"},
        {1e20, "100000000000000000000.0"},
        {1e21, "1e+21"},
        {1.5e-7, "1.5e-7"},
        {2.5e-6, "0.0000025"},
        {1e-8, "1e-8"},
        {0.000123, "0.000123"},
        {123456.789, "123456.789"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::nan(""), "NaN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(realText(c.value), c.text) << c.text;
    // Every text reads back to the same number.
    for (double value : {0.1 + 0.2, 5e-324, 1.7976931348623157e308, 2.5e-7, 98765.4321e10}) {
        // Exact == is intended: the list includes the smallest subnormal and the largest finite
        // double, where one lost digit would change the result.
        EXPECT_EQ(std::strtod(realText(value).c_str(), nullptr), value) << realText(value);
    }
}
