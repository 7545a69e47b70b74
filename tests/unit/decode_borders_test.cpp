// Border radii, sides, borders and outlined shapes.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/colors.h"
#include "core/control.h"
#include "core/decode_error.h"
#include "decode/borders.h"

#include "control_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;

// Corners are listed in the order tl, tr, bl, br, as the third row shows by giving each one its
// own number. A bare number sets all four, a corner left out becomes 0, and a corner may hold its
// number as text.
TEST(DecodeBorderRadius, Forms)
{
    struct Case {
        const char* text;
        std::optional<BorderRadius> expected;
    };
    const std::vector<Case> cases = {
        {"10", BorderRadius::circular(10)},
        {R"({"tl": 5})", BorderRadius{5, 0, 0, 0}},
        {R"({"tl": 1, "tr": 2, "bl": 3, "br": "4"})", BorderRadius{1, 2, 3, 4}},
        {"null", BorderRadius::circular(2)}, // the caller's default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The attribute is stored under a lower-case key but asked for as borderRadius, so each
        // row also relies on the reader ignoring the case of the name.
        const Control control = controlWith({{"borderradius", c.text}});
        EXPECT_EQ(parseBorderRadius(control, "borderRadius", BorderRadius::circular(2)),
                  c.expected);
    }
    EXPECT_EQ(parseBorderRadius(controlWith({}), "borderRadius"), std::nullopt);
    // At the top level an array or a string raises, even though the text "4" is accepted as the
    // value of a single corner.
    EXPECT_THROW(borderRadiusFromJSON(ordered_json::parse("[4]")), DecodeError);
    EXPECT_THROW(borderRadiusFromJSON(ordered_json("4")), DecodeError);
}

TEST(DecodeBorderSide, DefaultsAndColours)
{
    ColorScheme scheme;
    scheme.primary = 0xFF102030;
    struct Case {
        const char* text;
        std::optional<Color> defaultColor;
        BorderSide expected;
    };
    // An expected side lists colour, width, the sa value and style. Rows that stop after sa leave
    // the style to the struct's own default, so changing that default changes what they check.
    const std::vector<Case> cases = {
        {R"({})", std::nullopt, {0xFF000000, 1.0, -1.0, BorderStyle::solid}},
        {R"({})", 0xFF00FF00, {0xFF00FF00, 1.0, -1.0, BorderStyle::solid}},
        {R"({"c": "primary", "w": 2, "sa": 0})", std::nullopt, {0xFF102030, 2.0, 0.0}},
        {R"({"c": "#80FF0000", "w": "3.5", "sa": 1})", std::nullopt, {0x80FF0000, 3.5, 1.0}},
        // An unknown colour name falls back to the default colour.
        {R"({"c": "nosuchcolour"})", 0xFF0000FF, {0xFF0000FF, 1.0, -1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(borderSideFromJSON(&scheme, ordered_json::parse(c.text), c.defaultColor),
                  c.expected);
    }
    // A JSON null means no side at all, whereas the empty object above still gives a complete side
    // built from defaults.
    EXPECT_EQ(borderSideFromJSON(&scheme, ordered_json()), std::nullopt);
    EXPECT_EQ(parseBorderSide(nullptr, controlWith({{"side", R"({"w": 4})"}}), "side"),
              (BorderSide{0xFF000000, 4.0, -1.0}));
}

// A malformed hex colour raises, unlike the unknown colour name above, which falls back to the
// default. No colour scheme is passed, so these errors do not depend on one.
TEST(DecodeBorderSide, BadValuesRaise)
{
    for (const char* text : {R"({"c": "#GG0000"})", R"({"c": 5})", R"([1])", R"("red")"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(borderSideFromJSON(nullptr, ordered_json::parse(text)), DecodeError);
    }
}

// A side that is named takes the caller's default colour when it has none of its own. A side that
// is left out becomes BorderSide::none(), not a default side of width 1.
TEST(DecodeBorder, MissingSidesAreEmpty)
{
    const Control control =
        controlWith({{"border", R"({"t": {"w": 2}, "l": {"c": "red", "w": 1}})"}});
    const auto border = parseBorder(nullptr, control, 0xFF00FF00);
    ASSERT_TRUE(border);
    EXPECT_EQ(border->top, (BorderSide{0xFF00FF00, 2.0, -1.0}));
    EXPECT_EQ(border->left.width, 1.0);
    // The expected red comes from parseColor, so this checks that both readers agree without
    // fixing the value of the named colour here.
    EXPECT_EQ(border->left.color, *parseColor(nullptr, "red"));
    EXPECT_EQ(border->right, BorderSide::none());
    EXPECT_EQ(border->bottom, BorderSide::none());
    EXPECT_EQ(border->bottom.style, BorderStyle::none);
    EXPECT_EQ(parseBorder(nullptr, controlWith({})), std::nullopt);
    EXPECT_THROW(parseBorder(nullptr, controlWith({{"border", "2"}})), DecodeError);
}

// An unknown, wrongly cased or non-string type gives an absent shape instead of an error. Stadium
// and circle carry no radius, so the 4 given with stadium is dropped.
TEST(DecodeOutlinedBorder, TypesAreCaseSensitive)
{
    struct Case {
        const char* text;
        std::optional<OutlinedBorder> expected;
    };
    const std::vector<Case> cases = {
        {R"({"type": "roundedRectangle", "radius": 8})",
         OutlinedBorder{OutlinedBorderKind::roundedRectangle, BorderRadius::circular(8)}},
        {R"({"type": "roundedRectangle"})",
         OutlinedBorder{OutlinedBorderKind::roundedRectangle, BorderRadius::zero()}},
        {R"({"type": "beveledRectangle", "radius": {"tl": 3}})",
         OutlinedBorder{OutlinedBorderKind::beveledRectangle, {3, 0, 0, 0}}},
        {R"({"type": "continuousRectangle", "radius": 4})",
         OutlinedBorder{OutlinedBorderKind::continuousRectangle, BorderRadius::circular(4)}},
        {R"({"type": "stadium", "radius": 4})", OutlinedBorder{OutlinedBorderKind::stadium, {}}},
        {R"({"type": "circle"})", OutlinedBorder{OutlinedBorderKind::circle, {}}},
        {R"({"type": "RoundedRectangle"})", std::nullopt},
        {R"({"type": "star"})", std::nullopt},
        {R"({"type": 3})", std::nullopt},
        {R"({})", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseOutlinedBorder(controlWith({{"shape", c.text}}), "shape"), c.expected);
    }
    // An empty object is merely absent in the table, but an array is the wrong JSON type and
    // raises.
    EXPECT_THROW(outlinedBorderFromJSON(ordered_json::array()), DecodeError);
}

// The attribute name is built into parseRadius. Text that is not a number gives the caller's
// default here instead of raising.
TEST(DecodeBorderRadius, CursorRadius)
{
    EXPECT_EQ(parseRadius(controlWith({{"cursorradius", "3.5"}})), 3.5);
    EXPECT_EQ(parseRadius(controlWith({}), 2.0), 2.0);
    EXPECT_EQ(parseRadius(controlWith({{"cursorradius", "round"}}), 2.0), 2.0);
}

} // namespace
} // namespace zarn
