// Shadows, box decorations, decoration images, colour filters and blurs.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/control.h"
#include "core/decode_error.h"
#include "decode/blurs.h"
#include "decode/box_decoration.h"
#include "decode/color_filters.h"
#include "decode/shadows.h"

#include "control_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;

// The page against which image sources are resolved. A relative path is joined to its address,
// while a full address is kept as it is.
const AssetLocation kPage{"http://localhost:8550/", ""};

// One shadow may be written without the surrounding array, and both forms must give the same list.
TEST(DecodeShadow, SingleObjectAndArrayOfOneAgree)
{
    // The values come in mixed forms on purpose: the offset is a pair and the spread radius is a
    // number written as text.
    const char* object =
        R"({"offset": [2, 3], "color": "#80000000", "blur_radius": 4, "spread_radius": "1"})";
    const auto single = boxShadowsFromJSON(nullptr, ordered_json::parse(object));
    const auto list =
        boxShadowsFromJSON(nullptr, ordered_json::parse(std::string("[") + object + "]"));
    ASSERT_TRUE(single);
    EXPECT_EQ(single, list);
    EXPECT_EQ(single->front(), (BoxShadow{0x80000000, {2, 3}, 4.0, 1.0, BlurStyle::normal}));
}

TEST(DecodeShadow, DefaultsAndBlurStyles)
{
    struct Case {
        const char* text;
        BoxShadow expected;
    };
    // An empty object is a valid shadow: opaque black, with no offset, blur or spread. The offset
    // may also be an object with x and y instead of a pair.
    const std::vector<Case> cases = {
        {R"({})", {0xFF000000, {0, 0}, 0.0, 0.0, BlurStyle::normal}},
        {R"({"blur_style": "solid", "offset": {"x": 1, "y": 1}})",
         {0xFF000000, {1, 1}, 0.0, 0.0, BlurStyle::solid}},
        {R"({"blur_style": "outer"})", {0xFF000000, {}, 0.0, 0.0, BlurStyle::outer}},
        {R"({"blur_style": "inner"})", {0xFF000000, {}, 0.0, 0.0, BlurStyle::inner}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(boxShadowFromJSON(nullptr, ordered_json::parse(c.text)), c.expected);
    }
    // The blur style is compared exactly; anything else raises, as do wrong JSON types.
    for (const char* text : {R"({"blur_style": "OUTER"})", R"({"blur_style": "glow"})",
                             R"({"blur_style": 1})", R"({"color": 1})", R"([1])", R"(2)"}) {
        // The single-object form goes through the list reader here, so the last two texts, an
        // array holding a number and a bare number, check both ways in.
        SCOPED_TRACE(text);
        EXPECT_THROW(boxShadowsFromJSON(nullptr, ordered_json::parse(text)), DecodeError);
    }
}

TEST(DecodeShadow, ALongListKeepsItsFirstShadowsUpToTheLimit)
{
    // Each shadow's blur radius is its own index, so a count of 2 gives radii 0 and 1. This lets
    // the test see which shadows were kept and in what order. The optional extra text goes in just
    // before the closing bracket.
    auto shadowList = [](std::size_t count, const char* after = "") {
        std::string text = "[";
        for (std::size_t i = 0; i < count; ++i)
            text += (i ? "," : "") + std::string(R"({"blur_radius": )") + std::to_string(i) + "}";
        return text + after + "]";
    };
    // The counts sit just below, at and just above the limit, where an error of one would show,
    // with a very long list at the end.
    for (const std::size_t count : {std::size_t(1), kMaxBoxShadows - 1, kMaxBoxShadows,
                                    kMaxBoxShadows + 1, std::size_t(100'000)}) {
        SCOPED_TRACE(count);
        const auto shadows = boxShadowsFromJSON(nullptr, ordered_json::parse(shadowList(count)));
        ASSERT_TRUE(shadows);
        ASSERT_EQ(shadows->size(), std::min(count, kMaxBoxShadows));
        for (std::size_t i = 0; i < shadows->size(); ++i)
            EXPECT_EQ((*shadows)[i].blurRadius, double(i));
    }
    // What lies past the limit is dropped unread: a bad entry there raises nothing.
    const auto shadows = boxShadowsFromJSON(
        nullptr, ordered_json::parse(shadowList(kMaxBoxShadows, R"(,{"blur_style": "glow"})")));
    ASSERT_TRUE(shadows);
    EXPECT_EQ(shadows->size(), kMaxBoxShadows);
    // Here the same bad entry is third in the list and within the limit, so it is read and raises.
    // This shows that the case above passed because of the entry's position.
    EXPECT_THROW(boxShadowsFromJSON(nullptr, ordered_json::parse(shadowList(
                                                 2, R"(,{"blur_style": "glow"})"))),
                 DecodeError);
}

TEST(DecodeShadow, AttributeReader)
{
    // The fallback stands in for a missing attribute alone. An empty array is a value of its own
    // and replaces the fallback with no shadows.
    const std::vector<BoxShadow> fallback{BoxShadow{}};
    EXPECT_EQ(parseBoxShadow(nullptr, controlWith({}), "shadow", fallback), fallback);
    EXPECT_EQ(parseBoxShadow(nullptr, controlWith({{"shadow", "[]"}}), "shadow", fallback),
              std::vector<BoxShadow>{});
}

TEST(DecodeBoxDecoration, Composition)
{
    // The colour name "primary" can be resolved only through a scheme. Other tests pass a null
    // scheme because their colours do not depend on one.
    ColorScheme scheme;
    scheme.primary = 0xFF336699;
    const auto decoration = boxDecorationFromJSON(&scheme, ordered_json::parse(R"({
        "color": "primary", "border_radius": 6, "blend_mode": "multiply",
        "border": {"b": {"w": 2}}, "shadow": {"blur_radius": 3},
        "gradient": {"type": "linear", "colors": ["red", "blue"]}})"),
                                                  &kPage);
    ASSERT_TRUE(decoration);
    EXPECT_EQ(decoration->color, 0xFF336699u);
    EXPECT_EQ(decoration->borderRadius, BorderRadius::circular(6));
    EXPECT_EQ(decoration->blendMode, BlendMode::multiply);
    ASSERT_TRUE(decoration->border);
    // The border gives just a bottom side with a width, so its other fields take their defaults
    // and the sides not mentioned stay none.
    EXPECT_EQ(decoration->border->bottom, (BorderSide{0xFF000000, 2.0, -1.0}));
    EXPECT_EQ(decoration->border->top, BorderSide::none());
    ASSERT_EQ(decoration->shadows.size(), 1u);
    EXPECT_EQ(decoration->shadows[0].blurRadius, 3.0);
    ASSERT_TRUE(decoration->gradient);
    EXPECT_EQ(decoration->shape, BoxShape::rectangle);
    EXPECT_EQ(decoration->image, std::nullopt);
}

// Two rules that depend on several fields at once: a circle has no corner radius, and a blend mode
// is kept only if there is a colour or gradient for it to act on.
TEST(DecodeBoxDecoration, CircleDropsRadiusAndBlendModeNeedsColourOrGradient)
{
    struct Case {
        const char* text;
        std::optional<BorderRadius> radius;
        std::optional<BlendMode> blendMode;
        BoxShape shape;
    };
    // The shape name is matched without regard to case, and an unknown one does not raise.
    // "hexagon" becomes a rectangle, so its radius of 10 stays, while its blend mode goes because
    // the row has neither colour nor gradient.
    const std::vector<Case> cases = {
        {R"({"shape": "circle", "border_radius": 10, "color": "red", "blend_mode": "src"})",
         std::nullopt, BlendMode::src, BoxShape::circle},
        {R"({"shape": "CIRCLE", "border_radius": 10})", std::nullopt, std::nullopt,
         BoxShape::circle},
        {R"({"shape": "hexagon", "border_radius": 10, "blend_mode": "src"})",
         BorderRadius::circular(10), std::nullopt, BoxShape::rectangle},
        {R"({"blend_mode": "src", "gradient": {"type": "sweep", "colors": ["red", "blue"]}})",
         std::nullopt, BlendMode::src, BoxShape::rectangle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto decoration = boxDecorationFromJSON(nullptr, ordered_json::parse(c.text), &kPage);
        ASSERT_TRUE(decoration);
        EXPECT_EQ(decoration->borderRadius, c.radius);
        EXPECT_EQ(decoration->blendMode, c.blendMode);
        EXPECT_EQ(decoration->shape, c.shape);
    }
    // A malformed radius raises even when a circle would drop it.
    EXPECT_THROW(boxDecorationFromJSON(nullptr, ordered_json::parse(R"({"shape": "circle",
            "border_radius": "big"})"),
                                       &kPage),
                 DecodeError);
}

// Building from values that are already decoded must follow the same rules as building from JSON,
// so that both ways give the same decoration.
TEST(DecodeBoxDecoration, FromDetailsAppliesTheSameRules)
{
    // With no detail at all there is no decoration, which is different from an empty one.
    EXPECT_EQ(boxDecorationFromDetails(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                       std::nullopt, std::nullopt, std::nullopt, std::nullopt),
              std::nullopt);
    // One detail is enough for a decoration to exist, even if that detail is then dropped: the
    // blend mode has no colour or gradient here, so what remains is a plain rectangle.
    const auto blendOnly =
        boxDecorationFromDetails(BlendMode::screen, std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(blendOnly);
    EXPECT_EQ(blendOnly->blendMode, std::nullopt);
    EXPECT_EQ(blendOnly->shape, BoxShape::rectangle);
    // The arguments go by position: the blend mode is first, the radius third, the shadows fourth,
    // the colour fifth and the shape last. The colour is what lets the blend mode stay this time,
    // while the circle drops the radius.
    const auto circle =
        boxDecorationFromDetails(BlendMode::screen, std::nullopt, BorderRadius::circular(4),
                                 std::vector<BoxShadow>{BoxShadow{}}, 0xFF00FF00, std::nullopt,
                                 std::nullopt, BoxShape::circle);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->borderRadius, std::nullopt);
    EXPECT_EQ(circle->blendMode, BlendMode::screen);
    EXPECT_EQ(circle->shadows.size(), 1u);
}

TEST(DecodeBoxDecoration, AttributeReaderAndErrors)
{
    EXPECT_EQ(parseBoxDecoration(nullptr, controlWith({}), "foregroundDecoration", &kPage),
              std::nullopt);
    // The attribute is stored in lower case but requested in mixed case, so the reader has to find
    // it regardless of the case in the request.
    EXPECT_TRUE(parseBoxDecoration(nullptr,
                                   controlWith({{"foregrounddecoration", R"({"color": "red"})"}}),
                                   "foregroundDecoration", &kPage));
    // A wrong JSON type raises, for the decoration as a whole as well as for a field inside it.
    // This differs from an unknown shape name, which falls back to a rectangle.
    for (const char* text : {"[]", R"({"color": 12})", R"({"border": [1]})", R"({"image": 3})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(boxDecorationFromJSON(nullptr, ordered_json::parse(text), &kPage),
                     DecodeError);
    }
}

TEST(DecodeDecorationImage, SourceAndDefaults)
{
    // Just the source is given, so the checks that follow pin down the default of the other
    // fields. A fit that was not given stays absent and does not become a particular fit.
    const auto image = decorationImageFromJSON(
        nullptr, ordered_json::parse(R"({"src": "https://example.com/a.png"})"), &kPage);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->source,
              (ImageSource{ImageSourceKind::network, {}, "https://example.com/a.png"}));
    EXPECT_EQ(image->colorFilter, std::nullopt);
    EXPECT_EQ(image->fit, std::nullopt);
    EXPECT_EQ(image->alignment, Alignment::center());
    EXPECT_EQ(image->repeat, ImageRepeat::noRepeat);
    EXPECT_FALSE(image->matchTextDirection);
    EXPECT_EQ(image->scale, 1.0);
    EXPECT_EQ(image->opacity, 1.0);
    EXPECT_EQ(image->filterQuality, FilterQuality::medium);
    EXPECT_FALSE(image->invertColors);
    EXPECT_FALSE(image->antiAlias);

    // The other fields now differ from their defaults, so a field that was not read would show.
    // Names such as "COVER" match without regard to case, and numbers and booleans may arrive as
    // text.
    const auto full = decorationImageFromJSON(nullptr, ordered_json::parse(R"({
        "src_base64": "aGk=", "fit": "COVER", "alignment": {"x": 1, "y": 1}, "repeat": "repeatX",
        "match_text_direction": true, "scale": 2, "opacity": "0.5", "filter_quality": "high",
        "invert_colors": "true", "anti_alias": true,
        "color_filter": {"color": "red", "blend_mode": "srcIn"}})"),
                                              &kPage);
    ASSERT_TRUE(full);
    // The base64 text "aGk=" decodes to the two bytes of "hi". They are held in the source itself,
    // and its location stays empty.
    EXPECT_EQ(full->source, (ImageSource{ImageSourceKind::memory, {'h', 'i'}, {}}));
    EXPECT_EQ(full->fit, BoxFit::cover);
    EXPECT_EQ(full->alignment, (Alignment{1, 1}));
    EXPECT_EQ(full->repeat, ImageRepeat::repeatX);
    EXPECT_TRUE(full->matchTextDirection);
    EXPECT_EQ(full->scale, 2.0);
    EXPECT_EQ(full->opacity, 0.5);
    EXPECT_EQ(full->filterQuality, FilterQuality::high);
    EXPECT_TRUE(full->invertColors);
    EXPECT_TRUE(full->antiAlias);
    // The expected colour comes from parseColor, so this checks that the filter uses the same
    // colour names without repeating the value.
    EXPECT_EQ(full->colorFilter, (ColorFilter{*parseColor(nullptr, "red"), BlendMode::srcIn}));
}

TEST(DecodeDecorationImage, NoSourceGivesAbsent)
{
    // Without a usable source there is no image, whatever else is given. A blank source or one of
    // the wrong type counts as missing here and does not raise.
    for (const char* text : {R"({})", R"({"src": "  "})", R"({"src": 5})", R"({"fit": "cover"})"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(decorationImageFromJSON(nullptr, ordered_json::parse(text), &kPage),
                  std::nullopt);
    }
    // Without page arguments a path cannot be resolved.
    EXPECT_EQ(decorationImageFromJSON(nullptr, ordered_json::parse(R"({"src": "a.png"})"), nullptr),
              std::nullopt);
    EXPECT_EQ(parseDecorationImage(nullptr, controlWith({{"image", R"({"src": "a.png"})"}}), &kPage)
                  ->source.location,
              "http://localhost:8550/a.png");
}

// A colour filter needs a colour and a blend mode. If either is missing or has an unknown name,
// the result is no filter, not a filter with a default in the gap.
TEST(DecodeColorFilter, NeedsBothParts)
{
    struct Case {
        const char* text;
        std::optional<ColorFilter> expected;
    };
    const std::vector<Case> cases = {
        {R"({"color": "#FF0000", "blend_mode": "MULTIPLY"})",
         ColorFilter{0xFFFF0000, BlendMode::multiply}},
        {R"({"color": "#FF0000"})", std::nullopt},
        {R"({"blend_mode": "multiply"})", std::nullopt},
        {R"({"color": "nosuch", "blend_mode": "multiply"})", std::nullopt},
        {R"({"color": "#FF0000", "blend_mode": "sideways"})", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseColorFilter(controlWith({{"colorfilter", c.text}}), nullptr), c.expected);
    }
    // An incomplete filter is tolerated, but JSON that is not an object is a type error and
    // raises.
    EXPECT_THROW(colorFilterFromJSON(ordered_json::parse("[1]"), nullptr), DecodeError);
}

TEST(DecodeBlur, Forms)
{
    struct Case {
        const char* text;
        Blur expected;
    };
    // One number sets both sigmas, a pair sets x and then y, and in an object the axis that is not
    // given is 0. An unknown tile mode falls back to clamp, unlike a shadow's blur style, where an
    // unknown name raises.
    const std::vector<Case> cases = {
        {"5", {5, 5, TileMode::clamp}},
        {"[2, 3]", {2, 3, TileMode::clamp}},
        {R"({"sigma_x": 1, "tile_mode": "Mirror"})", {1, 0, TileMode::mirror}},
        {R"({"sigma_y": "inf", "tile_mode": "bogus"})",
         {0, std::numeric_limits<double>::infinity(), TileMode::clamp}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseBlur(controlWith({{"blur", c.text}})), c.expected);
    }
    EXPECT_EQ(parseBlur(controlWith({})), std::nullopt);
    // A list needs both of its numbers. Text is refused as the whole value, although a sigma
    // inside an object may be text, as "inf" is above.
    for (const char* text : {"[2]", "\"5\"", "true"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseBlur(controlWith({{"blur", text}})), DecodeError);
    }
}

} // namespace
} // namespace zarn
