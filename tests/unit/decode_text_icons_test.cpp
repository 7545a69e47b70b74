// Text styles, font weights, spans, icon names, font tables and locales decoded from attributes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "control_fixture.h"
#include "core/decode_error.h"
#include "core/view_models.h"
#include "decode/icons.h"
#include "decode/locale.h"
#include "decode/text_style.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;

// Checks decoders for text styles, icon names, font tables, locales and text spans against
// expected fields and values. The style tests go from JSON to a TextStyle, the icon tests look
// names up, and the span tests decode a tree of controls whose attributes hold style JSON of their
// own. An absent value gives an empty or default result, and JSON of the wrong shape raises
// DecodeError. The helper reports a style that failed to decode and then returns an empty one, so
// the calling test goes on without dereferencing an empty optional.
TextStyle styleOf(const char* json)
{
    auto style = textStyleFromJson(nullptr, ordered_json::parse(json));
    EXPECT_TRUE(style.has_value()) << json;
    return style.value_or(TextStyle{});
}

TEST(DecodeTextStyle, WeightsAndTheWeightAxis)
{
    struct Case {
        const char* json;
        std::optional<int> weight;
        // The value expected for the "wght" font variation; empty means that the style must have
        // no variations at all.
        std::optional<double> axis;
    };
    // The weight and the axis are read by separate rules. "w300" sets both; "W300" sets the weight
    // alone, because the axis needs a lower-case w. "w550" is no standard weight but still gives
    // an axis of 550. "wide" starts with w and holds no number, so its axis is 0, while "heavy"
    // sets neither.
    const std::vector<Case> cases = {
        {R"({"weight": "bold"})", 700, std::nullopt},
        {R"({"weight": "normal"})", 400, std::nullopt},
        {R"({"weight": "w300"})", 300, 300.0},
        {R"({"weight": "W300"})", 300, std::nullopt},
        {R"({"weight": "w550"})", std::nullopt, 550.0},
        {R"({"weight": "heavy"})", std::nullopt, std::nullopt},
        {R"({"weight": "wide"})", std::nullopt, 0.0},
    };
    for (const Case& c : cases) {
        const TextStyle style = styleOf(c.json);
        EXPECT_EQ(style.fontWeight, c.weight) << c.json;
        if (c.axis) {
            ASSERT_TRUE(style.fontVariations) << c.json;
            ASSERT_EQ(style.fontVariations->size(), 1u);
            EXPECT_EQ(style.fontVariations->front().axis, "wght");
            EXPECT_DOUBLE_EQ(style.fontVariations->front().value, *c.axis) << c.json;
        } else {
            // The field has to be unset, not an empty list.
            EXPECT_FALSE(style.fontVariations) << c.json;
        }
    }
    EXPECT_EQ(getFontWeight(std::nullopt), std::nullopt);
    EXPECT_EQ(getFontWeight("W900"), 900);
}

TEST(DecodeTextStyle, DecorationsItalicAndMerge)
{
    // The number is a set of bits: 5 is 4 + 1, which gives two decorations combined.
    EXPECT_EQ(styleOf(R"({"decoration": 5})").decoration,
              TextDecoration::underline | TextDecoration::lineThrough);
    // Zero leaves the field unset, so an inherited decoration would remain after a merge.
    EXPECT_FALSE(styleOf(R"({"decoration": 0})").decoration);
    EXPECT_EQ(styleOf(R"({"decoration_style": "WAVY"})").decorationStyle, TextDecorationStyle::wavy);
    EXPECT_FALSE(styleOf(R"({"decoration_style": "zigzag"})").decorationStyle);

    // "italic" false leaves the style unset, so an inherited italic stays.
    TextStyle inherited;
    inherited.fontStyle = FontStyle::italic;
    // In a merge the argument's fields win where they are set, and the others keep the value of
    // the style merged into.
    EXPECT_EQ(inherited.merge(styleOf(R"({"italic": false, "size": 20})")).fontStyle,
              FontStyle::italic);
    EXPECT_EQ(inherited.merge(styleOf(R"({"size": 20})")).fontSize, 20.0);

    // The shadow is a single object here instead of a list and must decode as a list of one.
    const TextStyle full = styleOf(
        R"({"size": 18, "font_family": "Roboto Mono", "height": 1.5, "color": "#ff0000",
            "bgcolor": "#00ff00", "letter_spacing": 0.5, "word_spacing": 2, "overflow": "ellipsis",
            "text_baseline": "ideographic", "decoration_thickness": 2,
            "shadow": {"color": "#000000", "blur_radius": 2, "offset": [1, 1]}})");
    EXPECT_EQ(full.fontFamily, "Roboto Mono");
    EXPECT_EQ(full.height, 1.5);
    EXPECT_EQ(full.color, 0xFFFF0000u);
    EXPECT_EQ(full.backgroundColor, 0xFF00FF00u);
    EXPECT_EQ(full.overflow, TextOverflow::ellipsis);
    EXPECT_EQ(full.textBaseline, TextBaseline::ideographic);
    ASSERT_TRUE(full.shadows);
    EXPECT_EQ(full.shadows->size(), 1u);

    // The first argument is the colour scheme and the second the JSON: null JSON means no style,
    // while the list below is an error.
    EXPECT_FALSE(textStyleFromJson(nullptr, nullptr));
    EXPECT_THROW(textStyleFromJson(nullptr, ordered_json::parse("[1]")), DecodeError);
}

TEST(DecodeTextStyle, ABadColourLeavesOnlyThatFieldUnset)
{
    struct Case {
        const char* json;
        std::optional<Color> color, backgroundColor, decorationColor;
    };
    // The rows hold four unusable values: unreadable hex digits, a number, a list, and a string
    // where "foreground" needs an object. Each row also has a size, a weight and a good colour,
    // which must survive wherever the bad key stands.
    const std::vector<Case> cases = {
        {R"({"size": 20, "weight": "bold", "color": "#zz", "bgcolor": "#ff0000"})", std::nullopt,
         0xFFFF0000u, std::nullopt},
        {R"({"size": 20, "weight": "bold", "bgcolor": 5, "color": "#00ff00"})", 0xFF00FF00u,
         std::nullopt, std::nullopt},
        {R"({"size": 20, "weight": "bold", "decoration_color": ["red"], "color": "#0000ff"})",
         0xFF0000FFu, std::nullopt, std::nullopt},
        {R"({"size": 20, "weight": "bold", "foreground": "red", "color": "#0000ff"})",
         0xFF0000FFu, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<TextStyle> style = textStyleFromJson(nullptr, ordered_json::parse(c.json));
        ASSERT_TRUE(style) << c.json;
        EXPECT_EQ(style->fontSize, 20.0) << c.json;
        EXPECT_EQ(style->fontWeight, 700) << c.json;
        EXPECT_EQ(style->color, c.color) << c.json;
        EXPECT_EQ(style->backgroundColor, c.backgroundColor) << c.json;
        EXPECT_EQ(style->decorationColor, c.decorationColor) << c.json;
        // Holds for every row; the last one does set "foreground", but to a colour name, which is
        // not a paint.
        EXPECT_FALSE(style->foreground) << c.json;
    }
}

TEST(DecodeTextStyle, ForegroundIsAPaintThatMergesLikeAnyField)
{
    const std::optional<TextStyle> style = textStyleFromJson(
        nullptr, ordered_json::parse(R"({"foreground": {"color": "#ff0000", "style": "stroke",
                                                        "stroke_width": 2}})"));
    // The && checks the style first, so the foreground is looked at only when there is a style.
    ASSERT_TRUE(style && style->foreground);
    EXPECT_EQ(style->foreground->color, 0xFFFF0000u);
    EXPECT_EQ(style->foreground->style, PaintingStyle::stroke);
    EXPECT_EQ(style->foreground->strokeWidth, 2.0);
    const TextStyle base{.fontSize = 12.0};
    // The two merges cover both directions: a set foreground is taken over from the argument, and
    // an argument without one leaves it in place.
    EXPECT_EQ(base.merge(*style).foreground, style->foreground);
    EXPECT_EQ(style->merge(base).foreground, style->foreground);
}

TEST(DecodeIcons, PlainIconsNamedLikeAStyleKeepTheirOwnGlyph)
{
    // A plain icon whose name ends like a style is its own picture, not the style variant of the
    // shorter name.
    for (const char* name :
         {"insert_chart_outlined", "pie_chart_outlined", "wifi_tethering_error_rounded"}) {
        const auto icon = parseIcon(name);
        ASSERT_TRUE(icon) << name;
        // The font is the plain one, although the ending of the name matches a style that has a
        // font of its own.
        EXPECT_EQ(icon->font, IconFont::material) << name;
    }
    // Taking the ending off and looking up the rest would make these two equal.
    EXPECT_NE(parseIcon("insert_chart_outlined"), parseIcon("insert_chart"));
}

TEST(DecodeIcons, OlderIosStyleNamesFindTheGlyphOfTheSamePicture)
{
    struct Case {
        const char* name;
        const char* sameAs;
    };
    // The second name in a row is the one whose glyph the older name must share. Plain
    // "cupertino_car" stands for the filled car.
    const std::vector<Case> cases = {
        {"cupertino_fullscreen", "cupertino_arrow_up_left_arrow_down_right"},
        {"cupertino_fullscreen_exit", "cupertino_arrow_down_right_arrow_up_left"},
        {"cupertino_restart", "cupertino_arrow_counterclockwise"},
        {"cupertino_car", "cupertino_car_fill"},
        {"cupertino_reply_thick_solid", "cupertino_arrowshape_turn_up_left_fill"},
    };
    for (const Case& c : cases) {
        const auto icon = parseIcon(c.name);
        // Needed before the comparison, since two unknown names would both give an empty result
        // and count as equal.
        ASSERT_TRUE(icon) << c.name;
        EXPECT_EQ(icon, parseIcon(c.sameAs)) << c.name;
    }
}

TEST(DecodeIcons, NamesInAnyCaseAndByStyle)
{
    // The reference for the rest of the test: other spellings and the rounded style are compared
    // with this icon.
    const auto home = parseIcon("home");
    ASSERT_TRUE(home);
    EXPECT_EQ(home->font, IconFont::material);
    EXPECT_EQ(parseIcon("Home"), home);
    EXPECT_EQ(parseIcon("HOME"), home);

    struct Case {
        const char* name;
        IconFont font;
    };
    // A style ending picks the font. Names that would begin with a digit have it spelled out, as
    // in "ten_k", and "class_" keeps its final underscore, which merges with that of the ending in
    // "class_sharp". The prefix "cupertino_" selects the other icon set, also in capitals.
    for (const Case& c : std::vector<Case>{{"share_rounded", IconFont::materialRounded},
                                           {"home_outlined", IconFont::materialOutlined},
                                           {"home_sharp", IconFont::materialSharp},
                                           {"ten_k", IconFont::material},
                                           {"onetwothree", IconFont::material},
                                           {"threed_rotation", IconFont::material},
                                           {"sixty_fps", IconFont::material},
                                           {"class_", IconFont::material},
                                           {"class_sharp", IconFont::materialSharp},
                                           {"cupertino_share", IconFont::cupertino},
                                           {"cupertino_left_chevron", IconFont::cupertino},
                                           {"CUPERTINO_SQUARE_STACK_3D_UP_SLASH_FILL",
                                            IconFont::cupertino}}) {
        const auto icon = parseIcon(c.name);
        ASSERT_TRUE(icon) << c.name;
        EXPECT_EQ(icon->font, c.font) << c.name;
        EXPECT_NE(icon->codePoint, 0u) << c.name;
    }
    // The styles share the code point of their icon; the plain "class" and digit names do not
    // exist.
    EXPECT_EQ(parseIcon("home_rounded")->codePoint, home->codePoint);
    // A lookup needs the exact name apart from case: "class" is not found although "class_"
    // exists.
    EXPECT_FALSE(parseIcon("class"));
    EXPECT_FALSE(parseIcon("10k"));
    EXPECT_FALSE(parseIcon("no_such_icon"));
    EXPECT_FALSE(parseIcon(""));
    EXPECT_FALSE(parseIcon(std::nullopt));
    // A back arrow points the other way in right-to-left text, so it is marked for mirroring; a
    // house is not.
    EXPECT_TRUE(parseIcon("arrow_back")->matchTextDirection);
    EXPECT_FALSE(home->matchTextDirection);
    // Lower bounds instead of exact counts, so icons can be added without touching the test while
    // a table cut short still fails.
    EXPECT_GT(materialIconCount(), 8000u);
    EXPECT_GT(cupertinoIconCount(), 1200u);
}

TEST(DecodeFonts, FamilyTableFromTheFontsAttribute)
{
    // The decoder keeps both a relative path and a web address as plain text.
    const FontTable fonts = parseFonts(
        controlWith({{"fonts", R"({"Pacifico": "fonts/Pacifico.ttf", "Web": "https://x/f.ttf"})"}}));
    EXPECT_EQ(fonts, (FontTable{{"Pacifico", "fonts/Pacifico.ttf"}, {"Web", "https://x/f.ttf"}}));
    EXPECT_TRUE(parseFonts(controlWith({})).empty());
    // A source that is not a string fails the whole table instead of being left out.
    EXPECT_THROW(parseFonts(controlWith({{"fonts", R"({"A": 1})"}})), DecodeError);
    EXPECT_THROW(parseFonts(controlWith({{"fonts", "{"}})), DecodeError);
}

TEST(DecodeLocale, LocalesAndConfiguration)
{
    // "und" is the standard code for an undetermined language.
    EXPECT_EQ(localeFromJSON(ordered_json::parse(R"({"language_code": ""})")).languageCode, "und");
    // The spaces around the language are trimmed. The name puts the script before the country,
    // although a Locale is built with the country first.
    const Locale locale = localeFromJSON(
        ordered_json::parse(R"({"language_code": " zh ", "country_code": "TW", "script_code": "Hant"})"));
    EXPECT_EQ(locale.name(), "zh_Hant_TW");
    // A country of spaces alone counts as not given.
    EXPECT_FALSE(localeFromJSON(ordered_json::parse(R"({"language_code": "de", "country_code": " "})"))
                     .countryCode);

    // An empty list is replaced by en_US, so there is still a first supported locale for
    // resolveLocale to fall back on.
    const LocaleConfiguration empty =
        localeConfigurationFromJSON(ordered_json::parse(R"({"supported_locales": []})"));
    ASSERT_EQ(empty.supportedLocales.size(), 1u);
    EXPECT_EQ(empty.supportedLocales[0].name(), "en_US");
    // Without "current_locale" the field stays empty, and resolveLocale then goes by the system's
    // locale.
    EXPECT_FALSE(empty.locale);

    const LocaleConfiguration config = parseLocaleConfiguration(controlWith(
        {{"localeconfiguration",
          R"({"supported_locales": [{"language_code": "fr"}, {"language_code": "de", "country_code": "AT"}],
              "current_locale": {"language_code": "de", "country_code": "AT"}})"}}));
    ASSERT_EQ(config.supportedLocales.size(), 2u);
    EXPECT_EQ(config.supportedLocales[1].name(), "de_AT");
    ASSERT_TRUE(config.locale);
    EXPECT_EQ(config.locale->name(), "de_AT");
    EXPECT_EQ(parseLocaleConfiguration(controlWith({})).supportedLocales.size(), 1u);
    // An empty or absent list gets the default, but a number in its place is an error.
    EXPECT_THROW(localeConfigurationFromJSON(ordered_json::parse(R"({"supported_locales": 3})")),
                 DecodeError);
}

TEST(DecodeLocale, ResolvesTheRunningLocaleAgainstTheSupportedOnes)
{
    // The country comes before the script, as in Locale; a locale with a script and no country
    // passes std::nullopt between them.
    auto loc = [](std::string language, std::optional<std::string> country = std::nullopt,
                  std::optional<std::string> script = std::nullopt) {
        return Locale{std::move(language), std::move(country), std::move(script)};
    };
    // The order matters: de_AT stands before de_DE, so a match on the language alone gives de_AT,
    // and en_US is first and therefore the last resort.
    const std::vector<Locale> supported = {loc("en", "US"), loc("de", "AT"), loc("de", "DE"),
                                           loc("zh", std::nullopt, "Hant"), loc("pt", "BR")};
    struct Case {
        std::optional<Locale> current;
        Locale system;
        std::string expected;
    };
    // The rows run from the closest match to the loosest. In the row for fr_FR the system runs
    // de_DE, which is supported, yet the result is en_US: once a current locale is set, the
    // system's is not consulted.
    const Case cases[] = {
        {loc("de", "DE"), loc("en", "US"), "de_DE"},           // exact
        {loc("zh", "TW", "Hant"), loc("en", "US"), "zh_Hant"}, // language and script
        {loc("de", "CH"), loc("en", "US"), "de_AT"},           // language alone: first of it
        {loc("fr", "BR"), loc("en", "US"), "pt_BR"},           // country alone
        {loc("fr", "FR"), loc("de", "DE"), "en_US"},           // no match: the first supported
        {std::nullopt, loc("de", "DE"), "de_DE"},              // no current: the system's
    };
    for (const Case& c : cases) {
        LocaleConfiguration config{supported, c.current};
        EXPECT_EQ(resolveLocale(config, c.system).name(), c.expected)
            << (c.current ? c.current->name() : "system " + c.system.name());
    }
    // The default configuration supports en_US alone, whatever the system runs.
    EXPECT_EQ(resolveLocale(localeConfigurationFromJSON(ordered_json()), loc("ar", "EG")).name(),
              "en_US");
    // Two right-to-left languages and one that is not, so a function with a constant answer would
    // fail.
    EXPECT_TRUE(isRightToLeftLanguage("ar"));
    EXPECT_TRUE(isRightToLeftLanguage("he"));
    EXPECT_FALSE(isRightToLeftLanguage("en"));
}

ControlTreeViewModel spanNode(const std::string& id, AttrMap attrs,
                              std::vector<ControlTreeViewModel> children = {},
                              const std::string& type = "textspan")
{
    // Builds the control field by field, because the tests need ids and types besides attributes.
    // The children are trees themselves, so calls can be nested.
    auto control = std::make_shared<Control>();
    control->id = id;
    control->type = type;
    control->attrs = std::move(attrs);
    return ControlTreeViewModel{control, std::move(children)};
}

TEST(DecodeSpans, InteractionFollowsDisabledAndHandlers)
{
    // The spans differ in what makes them interactive: a url alone, a url with a click handler, a
    // handler on a disabled span with an active child, and a style with no handler. The root
    // stands for the text control, and its children become the spans.
    const ControlTreeViewModel text = spanNode(
        "t",
        {},
        {spanNode("link", {{"text", "docs"}, {"url", "https://example.org"}}),
         spanNode("both", {{"text", "both"}, {"url", "https://example.org"}, {"onclick", "true"}}),
         spanNode("icon", {}, {}, "icon"),
         spanNode("off", {{"text", "off"}, {"disabled", "true"}, {"onclick", "true"}},
                  {spanNode("inner", {{"text", "in"}, {"onclick", "true"}, {"onenter", "true"}})}),
         spanNode("styled", {{"text", "s"}, {"style", R"({"weight": "bold"})"}})});
    const std::vector<InlineSpan> spans = parseTextSpans(nullptr, text, false, true);
    // With the icon gone, "off" is at index 2 and "styled" at 3. The test stops on any other
    // count, as the lines below use these indices.
    ASSERT_EQ(spans.size(), 4u); // the icon child is dropped
    // A url is enough for a tap and the hand cursor; onClick stays false because the control has
    // no "onclick".
    EXPECT_TRUE(spans[0].hasTap());
    EXPECT_TRUE(spans[0].showsHand());
    EXPECT_FALSE(spans[0].onClick);
    EXPECT_TRUE(spans[1].hasTap());
    EXPECT_TRUE(spans[1].onClick);
    // Being disabled wins over the span's own click handler.
    EXPECT_FALSE(spans[2].hasTap());
    EXPECT_FALSE(spans[2].showsHand());
    // A span's own "disabled" does not reach its children.
    ASSERT_EQ(spans[2].children.size(), 1u);
    // The child decides by its own attributes, unlike below, where disabling the whole text
    // reaches the children as well.
    EXPECT_TRUE(spans[2].children[0].hasTap());
    EXPECT_TRUE(spans[2].children[0].sendsEnter());
    EXPECT_EQ(spans[3].style->fontWeight, 700);

    // A disabled text control disables every span.
    for (const InlineSpan& span : parseTextSpans(nullptr, text, true, true)) {
        EXPECT_FALSE(span.hasTap()) << span.id;
        for (const InlineSpan& child : span.children)
            EXPECT_FALSE(child.hasTap()) << child.id;
    }
    // Without an event path nothing is interactive.
    EXPECT_FALSE(parseTextSpans(nullptr, text, false, false)[1].hasTap());

    // The text of the style is not JSON. One such span fails the decoding of the whole text,
    // whereas a child of another type is just dropped.
    const ControlTreeViewModel broken =
        spanNode("t", {}, {spanNode("bad", {{"text", "x"}, {"style", "{not json"}})});
    EXPECT_THROW(parseTextSpans(nullptr, broken, false, true), DecodeError);
}

} // namespace
} // namespace zarn
