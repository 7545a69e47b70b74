// Text styles, font weights, tooltips and badges.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/control.h"
#include "core/decode_error.h"
#include "decode/badges.h"
#include "decode/text_style.h"
#include "decode/tooltips.h"

#include "control_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;

// The scheme is built once, on the first call, and lives until the program ends, so tests may pass
// its address as a theme pointer. Only two roles get a value here, and "primary" is the one the
// tests look up: wherever it is decoded with this theme, the result must be 0xFF6750A4.
const ColorScheme& lightScheme()
{
    static const ColorScheme scheme = [] {
        ColorScheme s;
        s.primary = 0xFF6750A4;
        s.error = 0xFFB3261E;
        return s;
    }();
    return scheme;
}

// Parses the text and decodes it in one step. A missing result is recorded as a failure together
// with the JSON, and a default style is returned so that the caller's comparisons still run.
// Without a theme argument the decoder receives a null theme, so cases that name a theme role have
// to pass one.
TextStyle styleOf(const char* json, const ColorScheme* theme = nullptr)
{
    const auto style = textStyleFromJson(theme, ordered_json::parse(json));
    EXPECT_TRUE(style) << json;
    return style.value_or(TextStyle{});
}

// Checks the weight table on its own, apart from any JSON. Case is ignored, but the text must
// match a known name exactly: "w500 " with its trailing blank gives nothing, as do steps between
// the hundreds such as "w450" and values past w900.
TEST(DecodeTextStyle, FontWeights)
{
    struct Case {
        std::optional<std::string_view> text;
        std::optional<int> weight;
    };
    const std::vector<Case> cases = {
        {"normal", 400}, {"BOLD", 700}, {"w100", 100},      {"w900", 900}, {"W300", 300},
        {"w950", {}},    {"w1000", {}}, {"w0", {}},         {"w450", {}},  {"semibold", {}},
        {"", {}},        {"w", {}},     {std::nullopt, {}}, {"w500 ", {}},
    };
    // The absent case needs its own text in the failure message, because reading an empty optional
    // there would be undefined.
    for (const auto& c : cases)
        EXPECT_EQ(getFontWeight(c.text), c.weight) << (c.text ? *c.text : "<absent>");
}

// One "weight" key feeds two independent fields. "w300" sets both the weight 300 and the "wght"
// axis, "bold" sets only the weight, and "w450" sets only the axis. A change to one path must
// leave the other as it is.
TEST(DecodeTextStyle, WeightAndVariableFontAxis)
{
    struct Case {
        const char* json;
        std::optional<int> weight;
        // An unset optional is different from an empty list, so the cases without an axis demand
        // that the field was not touched at all.
        std::optional<std::vector<FontVariation>> variations;
    };
    // "wide" shows how loosely the axis is read: the lowercase w is enough to select it, and the
    // rest, which holds no number, becomes 0. A JSON number such as 700 sets neither field, since
    // only text is taken as a weight.
    const std::vector<Case> cases = {
        {R"({"weight": "bold"})", 700, std::nullopt},
        {R"({"weight": "w300"})", 300, std::vector<FontVariation>{{"wght", 300}}},
        // A capital W names the weight but not the axis.
        {R"({"weight": "W300"})", 300, std::nullopt},
        // Axis values the weight table does not have still reach the variable font.
        {R"({"weight": "w450"})", std::nullopt, std::vector<FontVariation>{{"wght", 450}}},
        {R"({"weight": "wide"})", std::nullopt, std::vector<FontVariation>{{"wght", 0}}},
        {R"({"weight": 700})", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const TextStyle style = styleOf(c.json);
        EXPECT_EQ(style.fontWeight, c.weight) << c.json;
        EXPECT_EQ(style.fontVariations, c.variations) << c.json;
    }
}

TEST(DecodeTextStyle, EveryKey)
{
    // The document mixes the accepted spellings on purpose: names in several letter cases, a
    // number given as the text "2", a colour by theme role, and a role with an opacity after the
    // comma.
    const TextStyle style = styleOf(R"({
        "size": 14, "italic": true, "font_family": "Roboto Mono", "height": 1.5,
        "decoration": 5, "decoration_style": "WAVY", "decoration_color": "primary",
        "decoration_thickness": "2", "color": "#ff0000", "bgcolor": "primary,0.5",
        "shadow": {"color": "#80000000", "blur_radius": 2}, "letter_spacing": 0.5,
        "word_spacing": -1, "overflow": "Ellipsis", "text_baseline": "ideographic",
        "foreground": {"color": "red"}})",
                                    &lightScheme());
    EXPECT_EQ(style.fontSize, 14.0);
    EXPECT_EQ(style.fontStyle, FontStyle::italic);
    EXPECT_EQ(style.fontFamily, "Roboto Mono");
    EXPECT_EQ(style.height, 1.5);
    // The value 5 is 4 + 1, so two of the three flag bits are set and the middle one, 2, is clear.
    // That gives underline and line-through without the overline.
    EXPECT_EQ(style.decoration, TextDecoration::underline | TextDecoration::lineThrough);
    EXPECT_EQ(style.decorationStyle, TextDecorationStyle::wavy);
    EXPECT_EQ(style.decorationColor, 0xFF6750A4u);
    EXPECT_EQ(style.decorationThickness, 2.0);
    // Six hex digits carry no alpha, so the colour comes out opaque: ff0000 becomes 0xFFFF0000.
    EXPECT_EQ(style.color, 0xFFFF0000u);
    // The opacity 0.5 replaces the role's alpha. 0.5 × 255 is 127.5, which has to round up to 128,
    // or 0x80; cutting it off would give 0x7F and fail here.
    EXPECT_EQ(style.backgroundColor, withAlpha(0xFF6750A4, 0x80));
    // Stops the test before the dereference below if no shadow was decoded. The JSON holds a
    // single object rather than an array, and it still has to arrive as a list of one.
    ASSERT_TRUE(style.shadows);
    EXPECT_EQ(style.shadows->size(), 1u);
    EXPECT_EQ(style.letterSpacing, 0.5);
    EXPECT_EQ(style.wordSpacing, -1.0);
    EXPECT_EQ(style.overflow, TextOverflow::ellipsis);
    EXPECT_EQ(style.textBaseline, TextBaseline::ideographic);
}

// Compares whole styles with a default one, so a field that is set by accident fails the case even
// though no line names that field. Unknown names and unreadable sizes are passed over here without
// an exception.
TEST(DecodeTextStyle, AbsentAndNeutralValuesStayUnset)
{
    struct Case {
        const char* json;
    };
    const std::vector<Case> cases = {
        {R"({})"},
        // false italic, decoration 0 and unknown names leave their fields to the inherited style.
        {R"({"italic": false, "decoration": 0, "decoration_style": "zigzag",
             "overflow": "scroll", "text_baseline": "middle", "color": "nosuchcolour"})"},
        // Decoration bits beyond the three known flags are dropped.
        {R"({"decoration": 8})"},
        {R"({"size": "big", "height": null})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(styleOf(c.json), TextStyle{}) << c.json;
    // A JSON null gives no style at all, while the empty object in the first case gives a style
    // with nothing set. Callers can tell the two apart.
    EXPECT_EQ(textStyleFromJson(nullptr, ordered_json()), std::nullopt);
}

// Shows why neutral values must stay unset. The overriding style says "italic": false, which
// decodes to no font style, so the merge keeps the inherited italic. Colour and weight are set in
// the override and win, and the size 12 comes through from the base.
TEST(DecodeTextStyle, MergeKeepsInheritedFields)
{
    TextStyle base;
    base.fontSize = 12;
    base.fontStyle = FontStyle::italic;
    base.color = 0xFFFFFFFF;
    const TextStyle over = styleOf(R"({"italic": false, "color": "black", "weight": "bold"})");
    const TextStyle merged = base.merge(over);
    EXPECT_EQ(merged.fontSize, 12.0);
    EXPECT_EQ(merged.fontStyle, FontStyle::italic);
    EXPECT_EQ(merged.color, 0xFF000000u);
    EXPECT_EQ(merged.fontWeight, 700);
}

// The name parsers ignore case. For an unknown name they return the caller's fallback, so "middle"
// with the fallback start gives start; with absent text and no fallback the result is empty.
TEST(DecodeTextStyle, NamedTextChoices)
{
    EXPECT_EQ(parseTextAlign("CENTER"), TextAlign::center);
    EXPECT_EQ(parseTextAlign("middle", TextAlign::start), TextAlign::start);
    EXPECT_EQ(parseTextAlign(std::nullopt), std::nullopt);
    EXPECT_EQ(parseTextOverflow("Fade"), TextOverflow::fade);
    EXPECT_EQ(parseTextBaseline("Alphabetic"), TextBaseline::alphabetic);
    EXPECT_EQ(parseTextCapitalization("sentences"), TextCapitalization::sentences);
    EXPECT_EQ(parseTextCapitalization("upper", TextCapitalization::none), TextCapitalization::none);
}

TEST(DecodeTooltip, StringsAndObjects)
{
    // A plain message pads by 4 and waits 800 ms; everything else is left to the defaults.
    TooltipDetails plain;
    plain.message = "Save";
    plain.padding = EdgeInsets::all(4);
    // Durations count microseconds, so 800 ms is written as 800'000.
    plain.waitDuration = Duration(800'000);

    struct Case {
        const char* what;
        AttrMap attrs;
        std::optional<TooltipDetails> expected;
    };
    // A JSON null counts the same as a missing attribute. "Save" gives the same tooltip with or
    // without JSON quotes, and 42 becomes the message "42" instead of being rejected for its type.
    const std::vector<Case> cases = {
        {"no attribute", {}, std::nullopt},
        {"JSON null", {{"tooltip", "null"}}, std::nullopt},
        {"JSON string", {{"tooltip", R"("Save")"}}, plain},
        {"plain text that is not JSON", {{"tooltip", "Save"}}, plain},
        {"number as text",
         {{"tooltip", "42"}},
         [&] {
             // Starting from the plain tooltip keeps its padding and wait, so the case also proves
             // that a number gets the same defaults as a string.
             TooltipDetails t = plain;
             t.message = "42";
             return t;
         }()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseTooltip(controlWith(c.attrs), nullptr), c.expected) << c.what;

    // Text that is not JSON keeps its blanks and quotes inside.
    EXPECT_EQ(parseTooltip(controlWith({{"tooltip", "Don't \"quote\" me"}}), nullptr)->message,
              "Don't \"quote\" me");
}

TEST(DecodeTooltip, ObjectKeys)
{
    // Uses the different shapes a value may take: insets as an object of sides or as one number,
    // and durations as a number or as an object with units.
    const auto tooltip = tooltipFromJSON(&lightScheme(), ordered_json::parse(R"({
        "message": "Hi", "height": 30, "padding": {"l": 8, "r": 8}, "margin": 2,
        "vertical_offset": 10, "prefer_below": false, "exclude_from_semantics": true,
        "enable_feedback": false, "enable_tap_to_dismiss": false,
        "wait_duration": 250, "show_duration": {"seconds": 2}, "exit_duration": 0,
        "text_style": {"size": 16, "color": "primary"}, "text_align": "END",
        "trigger_mode": "TAP", "bgcolor": "#102030", "border_radius": 8,
        "box_shadow": {"blur_radius": 3}, "border": {"t": {"w": 2}}})"));
    ASSERT_TRUE(tooltip);
    EXPECT_EQ(tooltip->message, "Hi");
    EXPECT_EQ(tooltip->height, 30.0);
    // Sides that the object leaves out become 0. The order is left, top, right, bottom, so "l" and
    // "r" fill the first and third places.
    EXPECT_EQ(tooltip->padding, (EdgeInsets{8, 0, 8, 0}));
    EXPECT_EQ(tooltip->margin, EdgeInsets::all(2));
    EXPECT_EQ(tooltip->verticalOffset, 10.0);
    EXPECT_EQ(tooltip->preferBelow, false);
    EXPECT_EQ(tooltip->excludeFromSemantics, true);
    EXPECT_EQ(tooltip->enableFeedback, false);
    EXPECT_EQ(tooltip->enableTapToDismiss, false);
    // A bare number is read as milliseconds: 250 becomes 250'000 microseconds. The object form
    // names its unit, so 2 seconds becomes 2'000'000.
    EXPECT_EQ(tooltip->waitDuration, Duration(250'000));
    EXPECT_EQ(tooltip->showDuration, Duration(2'000'000));
    // Zero is a real value and must not be mistaken for an unset duration.
    EXPECT_EQ(tooltip->exitDuration, Duration(0));
    ASSERT_TRUE(tooltip->textStyle);
    EXPECT_EQ(tooltip->textStyle->color, 0xFF6750A4u);
    EXPECT_EQ(tooltip->textAlign, TextAlign::end);
    EXPECT_EQ(tooltip->triggerMode, TooltipTriggerMode::tap);
    ASSERT_TRUE(tooltip->decoration);
    EXPECT_EQ(tooltip->decoration->color, 0xFF102030u);
    // One number rounds all four corners alike.
    EXPECT_EQ(tooltip->decoration->borderRadius, BorderRadius::circular(8));
    EXPECT_EQ(tooltip->decoration->shadows.size(), 1u);
    ASSERT_TRUE(tooltip->decoration->border);
    EXPECT_EQ(tooltip->decoration->border->top.width, 2.0);
}

// With a null theme the default background depends only on the brightness argument: dark grey for
// light, white for dark. The object form does not take over the padding of 4 and the 800 ms wait
// that a plain message gets.
TEST(DecodeTooltip, ObjectDefaultsFollowTheScheme)
{
    struct Case {
        const char* json;
        bool light;
        std::optional<Color> color;
        std::optional<BorderRadius> radius;
    };
    const std::vector<Case> cases = {
        {R"({"message": "m"})", true, 0xFF616161, BorderRadius::circular(4)},
        {R"({"message": "m"})", false, 0xFFFFFFFF, BorderRadius::circular(4)},
        // A circle has no corner radius.
        {R"({"message": "m", "shape": "circle"})", true, 0xFF616161, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto tooltip = tooltipFromJSON(nullptr, ordered_json::parse(c.json), c.light);
        // Both levels are checked before they are dereferenced. A failure here ends the whole
        // test, including the cases that would follow.
        ASSERT_TRUE(tooltip && tooltip->decoration) << c.json;
        EXPECT_EQ(tooltip->decoration->color, c.color) << c.json;
        EXPECT_EQ(tooltip->decoration->borderRadius, c.radius) << c.json;
        // Unset values are left to the element's defaults.
        EXPECT_EQ(tooltip->enableTapToDismiss, true);
        EXPECT_FALSE(tooltip->padding || tooltip->waitDuration || tooltip->height ||
                     tooltip->triggerMode || tooltip->textStyle);
    }
    // Missing and non-text messages.
    EXPECT_EQ(tooltipFromJSON(nullptr, ordered_json::parse(R"({})"))->message, "");
    // A number in the message turns into its text, where an object in the same place raises an
    // error.
    EXPECT_EQ(tooltipFromJSON(nullptr, ordered_json::parse(R"({"message": 7})"))->message, "7");
}

// Letter case is ignored, and an unknown or absent mode gives an empty result, not an exception,
// so the choice stays with the element.
TEST(DecodeTooltip, TriggerModes)
{
    EXPECT_EQ(parseTooltipTriggerMode("longpress"), TooltipTriggerMode::longPress);
    EXPECT_EQ(parseTooltipTriggerMode("LongPress"), TooltipTriggerMode::longPress);
    EXPECT_EQ(parseTooltipTriggerMode("Manual"), TooltipTriggerMode::manual);
    EXPECT_EQ(parseTooltipTriggerMode("tap"), TooltipTriggerMode::tap);
    EXPECT_EQ(parseTooltipTriggerMode("hover"), std::nullopt);
    EXPECT_EQ(parseTooltipTriggerMode(std::nullopt), std::nullopt);
}

// Draws the line between lenient and strict input. Plain text is taken as a message, but text
// whose first non-blank character opens a JSON value must parse, and must then have a usable type:
// "[1, 2]" is valid JSON and still raises. Errors in nested values, such as a shadow inside a text
// style, have to reach the caller as DecodeError as well.
TEST(DecodeTooltipBadge, MalformedValuesRaise)
{
    struct Case {
        const char* attr;
        const char* text;
    };
    const std::vector<Case> cases = {
        // Text that starts like JSON must be JSON.
        {"tooltip", R"({"message": )"},
        {"tooltip", R"("unterminated)"},
        {"tooltip", R"(  [1, 2)"},
        {"tooltip", R"([1, 2])"},
        {"tooltip", R"({"message": {"a": 1}})"},
        {"tooltip", R"({"message": "m", "bgcolor": "#zz"})"},
        {"tooltip", R"({"message": "m", "padding": "wide"})"},
        {"tooltip", R"({"message": "m", "wait_duration": "soon"})"},
        {"tooltip", R"({"message": "m", "text_style": 12})"},
        {"tooltip", R"({"message": "m", "text_style": {"shadow": 12}})"},
        {"tooltip", R"({"message": "m", "box_shadow": {"blur_style": "fuzzy"}})"},
        {"badge", R"({"text": )"},
        {"badge", R"(["3"])"},
        {"badge", R"({"text": ["3"]})"},
        {"badge", R"({"offset": [1]})"},
        {"badge", R"({"alignment": [1, 1]})"},
        {"badge", R"({"bgcolor": "#xyz"})"},
        {"badge", R"({"text_style": {"shadow": 3}})"},
    };
    for (const auto& c : cases) {
        const Control control = controlWith({{c.attr, c.text}});
        // Wrapping the name in a string_view compares characters; comparing the two pointers would
        // not be reliable.
        if (std::string_view(c.attr) == "tooltip")
            EXPECT_THROW(parseTooltip(control, nullptr), DecodeError) << c.text;
        else
            EXPECT_THROW(parseBadge(control, nullptr), DecodeError) << c.text;
    }
}

TEST(DecodeBadge, StringsAndObjects)
{
    struct Case {
        const char* what;
        const char* text;
        std::optional<BadgeDetails> expected;
    };
    // Builds the expected badge for a bare label and leaves the other fields at their defaults, so
    // the comparison also catches a decoder that sets more than the label.
    const auto label = [](std::string text) {
        BadgeDetails b;
        b.label = std::move(text);
        return b;
    };
    // Null means no badge, whereas an empty object means a badge without a label. These two must
    // not be merged into one result.
    const std::vector<Case> cases = {
        {"JSON null", "null", std::nullopt},
        {"JSON string", R"("New")", label("New")},
        {"plain text", "New", label("New")},
        {"number", "3", label("3")},
        {"object without text is a dot", R"({})", BadgeDetails{}},
        {"hidden label", R"({"text": "9", "label_visible": false})",
         [&] {
             // Hiding the label keeps its text: the badge still holds "9" and only the flag
             // changes.
             BadgeDetails b = label("9");
             b.labelVisible = false;
             return b;
         }()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseBadge(controlWith({{"badge", c.text}}), nullptr), c.expected) << c.what;
    EXPECT_EQ(parseBadge(controlWith({}), nullptr), std::nullopt);
}

TEST(DecodeBadge, ObjectKeys)
{
    // The offset is given as an array and the alignment as an object. The array needs both
    // numbers, and an alignment in array form is refused, as the malformed cases show.
    const auto badge = badgeFromJSON(&lightScheme(), ordered_json::parse(R"({
        "text": "12", "offset": [2, -3], "alignment": {"x": -1, "y": 1},
        "bgcolor": "primary", "text_color": "white", "large_size": 20, "small_size": "8",
        "padding": {"l": 6, "r": 6}, "text_style": {"weight": "bold"}})"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->label, "12");
    // No "label_visible" key is present, so this checks that a label is visible by default.
    EXPECT_TRUE(badge->labelVisible);
    EXPECT_EQ(badge->offset, (Offset{2, -3}));
    EXPECT_EQ(badge->alignment, (Alignment{-1, 1}));
    EXPECT_EQ(badge->backgroundColor, 0xFF6750A4u);
    EXPECT_EQ(badge->textColor, 0xFFFFFFFFu);
    EXPECT_EQ(badge->largeSize, 20.0);
    EXPECT_EQ(badge->smallSize, 8.0);
    EXPECT_EQ(badge->padding, (EdgeInsets{6, 0, 6, 0}));
    ASSERT_TRUE(badge->textStyle);
    EXPECT_EQ(badge->textStyle->fontWeight, 700);
}

} // namespace
} // namespace zarn
