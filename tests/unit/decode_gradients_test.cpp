// Gradients, safe colour stops and colour sampling along a gradient.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/control.h"
#include "core/decode_error.h"
#include "decode/gradients.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;

// Colours hold alpha in the top byte, followed by red, green and blue.
constexpr Color kRed = 0xFFFF0000;
constexpr Color kBlue = 0xFF0000FF;
constexpr Color kGreen = 0xFF00FF00;

// Decodes text that is expected to give a gradient. A missing result is recorded as a failure
// along with its text, and an empty gradient is returned so that the caller's checks can go on
// without reading an absent value.
Gradient decode(const char* text, const ColorScheme* theme = nullptr)
{
    auto gradient = gradientFromJSON(theme, ordered_json::parse(text));
    EXPECT_TRUE(gradient) << text;
    return gradient.value_or(Gradient{});
}

TEST(DecodeGradient, LinearDefaultsRunFromCentreLeftToCentreRight)
{
    const Gradient g = decode(R"({"type": "linear", "colors": ["#FF0000", "#0000FF"]})");
    EXPECT_EQ(g.kind, GradientKind::linear);
    EXPECT_EQ(g.begin, Alignment::centerLeft());
    EXPECT_EQ(g.end, Alignment::centerRight());
    EXPECT_EQ(g.colors, (std::vector<Color>{kRed, kBlue}));
    // Missing stops are left empty at this point and are only worked out later, by
    // getSafeColorStops.
    EXPECT_TRUE(g.stops.empty());
    EXPECT_EQ(g.tileMode, TileMode::clamp);
    EXPECT_EQ(g.rotation, std::nullopt);
}

// Each kind is checked with its own keys and again without them, so both the key names and the
// defaults are pinned down.
TEST(DecodeGradient, KindsAndTheirKeys)
{
    ColorScheme scheme;
    scheme.primary = 0xFF123456;
    const Gradient linear =
        decode(R"({"type": "linear", "colors": ["primary", "blue,0.5"], "stops": [0.2, 0.8],
                   "begin": {"x": 0, "y": -1}, "end": {"x": 0, "y": 1},
                   "tile_mode": "MIRROR", "rotation": 0.25})",
               &scheme);
    EXPECT_EQ(linear.colors[0], 0xFF123456u);
    // A colour may carry an opacity after a comma: 0.5 of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(colorAlpha(linear.colors[1]), 128);
    EXPECT_EQ(linear.stops, (std::vector<double>{0.2, 0.8}));
    EXPECT_EQ(linear.begin, (Alignment{0, -1}));
    EXPECT_EQ(linear.end, (Alignment{0, 1}));
    EXPECT_EQ(linear.tileMode, TileMode::mirror);
    EXPECT_EQ(linear.rotation, 0.25);

    const Gradient radial = decode(R"({"type": "radial", "colors": ["red", "blue"]})");
    EXPECT_EQ(radial.kind, GradientKind::radial);
    EXPECT_EQ(radial.center, Alignment::center());
    EXPECT_EQ(radial.radius, 0.5);
    EXPECT_EQ(radial.focal, std::nullopt);
    EXPECT_EQ(radial.focalRadius, 0.0);

    // An empty colour list is accepted while decoding; the need for two colours is enforced only
    // when stops are computed.
    const Gradient focal = decode(R"({"type": "radial", "colors": [], "radius": 0.9,
        "center": {"x": 0.5, "y": 0}, "focal": {"x": 1, "y": 1}, "focal_radius": 0.1,
        "tile_mode": "decal"})");
    EXPECT_EQ(focal.radius, 0.9);
    EXPECT_EQ(focal.center, (Alignment{0.5, 0}));
    EXPECT_EQ(focal.focal, (Alignment{1, 1}));
    EXPECT_EQ(focal.focalRadius, 0.1);
    EXPECT_EQ(focal.tileMode, TileMode::decal);

    const Gradient sweep = decode(R"({"type": "sweep", "colors": ["red", "blue"],
        "start_angle": 0.5, "end_angle": 3, "tile_mode": "repeated"})");
    EXPECT_EQ(sweep.kind, GradientKind::sweep);
    EXPECT_EQ(sweep.startAngle, 0.5);
    EXPECT_EQ(sweep.endAngle, 3.0);
    EXPECT_EQ(sweep.tileMode, TileMode::repeated);
    // Without angles a sweep covers the full turn.
    const Gradient fullTurn = decode(R"({"type": "sweep", "colors": ["red", "blue"]})");
    EXPECT_EQ(fullTurn.startAngle, 0.0);
    EXPECT_DOUBLE_EQ(fullTurn.endAngle, 2 * std::numbers::pi);
}

// The type is compared exactly, and an unknown or missing one gives an absent gradient. Once the
// type is known, errors in the content raise. An unknown colour name raises too, because dropping
// it would leave the colours out of step with their stops.
TEST(DecodeGradient, UnknownTypesGiveAbsentAndBadValuesRaise)
{
    for (const char* text : {R"({"type": "Linear", "colors": ["red"]})", R"({"colors": []})",
                             R"({"type": "conic"})", "null"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(gradientFromJSON(nullptr, ordered_json::parse(text)), std::nullopt);
    }
    for (const char* text :
         {R"({"type": "linear", "colors": ["red", "notacolour"]})",
          R"({"type": "linear", "colors": ["red", 5]})", R"({"type": "linear", "colors": "red"})",
          R"({"type": "linear", "colors": ["#ZZ0000"]})", R"({"type": "linear", "stops": 0.5})",
          R"(["linear"])"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(gradientFromJSON(nullptr, ordered_json::parse(text)), DecodeError);
    }
}

// Entries that cannot be read are removed and not set to 0, so five inputs give three stops here.
// The list may then no longer match the number of colours, a case that getSafeColorStops handles.
TEST(DecodeGradient, StopsDropEntriesThatAreNotNumbers)
{
    EXPECT_EQ(parseStops(ordered_json::parse(R"([0, "0.5", "x", null, 1])")),
              (std::vector<double>{0, 0.5, 1}));
    EXPECT_TRUE(parseStops(ordered_json()).empty());
}

TEST(DecodeGradient, ParseGradientReadsTheAttribute)
{
    Control control;
    control.attrs["gradient"] = R"({"type": "linear", "colors": ["red", "blue"]})";
    EXPECT_TRUE(parseGradient(nullptr, control, "gradient"));
    EXPECT_EQ(parseGradient(nullptr, control, "other"), std::nullopt);
}

// Stops are used as given when there is one for each colour. Otherwise they are spread evenly from
// 0 to 1, colour i of n standing at i / (n - 1): five colours are 1 / 4 = 0.25 apart.
TEST(DecodeGradient, SafeColorStops)
{
    struct Case {
        std::vector<Color> colors;
        std::vector<double> stops;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {{kRed, kBlue}, {}, {0.0, 1.0}},
        {{kRed, kGreen, kBlue}, {}, {0.0, 0.5, 1.0}},
        {{kRed, kGreen, kBlue}, {0.1, 0.2, 0.9}, {0.1, 0.2, 0.9}},
        // Stops that do not match the colours are replaced.
        {{kRed, kGreen, kBlue}, {0.1, 0.9}, {0.0, 0.5, 1.0}},
        {{kRed, kGreen, kBlue, kRed, kBlue}, {}, {0.0, 0.25, 0.5, 0.75, 1.0}},
    };
    for (const auto& c : cases) {
        Gradient g;
        g.colors = c.colors;
        g.stops = c.stops;
        EXPECT_EQ(getSafeColorStops(g), c.expected);
    }
}

TEST(DecodeGradient, SafeColorStopsNeedTwoColours)
{
    for (const std::vector<Color>& colors : {std::vector<Color>{}, std::vector<Color>{kRed}}) {
        Gradient g;
        g.colors = colors;
        // The error is caught by hand because the message is checked as well as its type. The
        // failure line is reached only if nothing was thrown.
        try {
            getSafeColorStops(g);
            ADD_FAILURE() << "expected an error";
        } catch (const DecodeError& error) {
            EXPECT_STREQ(error.what(), "\"colors\" must have length > 1.");
        }
    }
}

TEST(DecodeGradient, LerpGradient)
{
    // Each channel is blended and rounded separately: red runs from 255 to 0 and blue from 0 to
    // 255, so both are 127.5 at the middle and round to 128.
    const Color halfway = lerpColor(kRed, kBlue, 0.5);
    EXPECT_EQ(colorRed(halfway), 128);
    EXPECT_EQ(colorBlue(halfway), 128);
    EXPECT_EQ(colorAlpha(halfway), 255);

    struct Case {
        std::vector<Color> colors;
        std::vector<double> stops;
        double t;
        Color expected;
    };
    // Positions outside the stops take the nearest end colour. Without stops the two colours stand
    // at 0.5 and 1.0, not at 0 and 1 as getSafeColorStops would place them. So 0.25 is still red,
    // and 0.75 lies halfway: (0.75 - 0.5) / 0.5 = 0.5. One colour is returned unchanged, and none
    // gives transparent black.
    const std::vector<Case> cases = {
        // No stops: positions 0.5 and 1.0.
        {{kRed, kBlue}, {}, 0.25, kRed},
        {{kRed, kBlue}, {}, 0.5, kRed},
        {{kRed, kBlue}, {}, 0.75, halfway},
        {{kRed, kBlue}, {}, 1.0, kBlue},
        {{kRed, kBlue}, {}, 7.0, kBlue},
        // Explicit stops.
        {{kRed, kBlue}, {0.0, 1.0}, 0.5, halfway},
        {{kRed, kGreen, kBlue}, {0.0, 0.5, 1.0}, 0.5, kGreen},
        {{kRed, kGreen, kBlue}, {0.0, 0.5, 1.0}, -1.0, kRed},
        {{kRed, kGreen, kBlue}, {0.0, 0.5, 1.0}, 0.75, lerpColor(kGreen, kBlue, 0.5)},
        // Transparent to opaque blends alpha too.
        {{0x00000000, 0xFF000000}, {0.0, 1.0}, 0.5, 0x80000000},
        {{kRed}, {}, 0.3, kRed},
        {{}, {}, 0.3, 0x00000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(lerpGradient(c.colors, c.stops, c.t), c.expected);
    }
}

// The rectangle is given as left, top, width and height, so its centre is 10 + 100 / 2 = 60 and 20
// + 50 / 2 = 45. The matrix has to include a translation, since a plain rotation would turn about
// the origin.
TEST(DecodeGradient, RotationMatrixTurnsAboutTheRectCentre)
{
    const Rect rect{10, 20, 100, 50}; // centre (60, 45)
    const auto m = parseRotationToMatrix4(ordered_json(std::numbers::pi / 2), rect);
    ASSERT_TRUE(m);
    // Applies the matrix to a point with z = 0. It is read row by row, with the translation at
    // indices 3 and 7, so a matrix stored by columns would fail these checks.
    auto apply = [&](double x, double y) {
        const Matrix4& a = *m;
        return Offset{a[0] * x + a[1] * y + a[3], a[4] * x + a[5] * y + a[7]};
    };
    // The centre is the one point that must not move. The comparisons allow a small tolerance
    // because the sine and cosine of a rounded pi / 2 are not exact.
    const Offset centre = apply(60, 45);
    EXPECT_NEAR(centre.x, 60, 1e-9);
    EXPECT_NEAR(centre.y, 45, 1e-9);
    // A point right of the centre turns to below it (y grows downwards on screen).
    const Offset turned = apply(70, 45);
    EXPECT_NEAR(turned.x, 60, 1e-9);
    EXPECT_NEAR(turned.y, 55, 1e-9);
    EXPECT_EQ(parseRotationToMatrix4(ordered_json(), rect), std::nullopt);
}

} // namespace
} // namespace zarn
