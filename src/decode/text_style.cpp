/*
 * Decodes text styles, rich-text spans, font tables and named text choices from JSON and control
 * attributes. A style is built field by field, and whatever the input does not settle stays unset
 * so that TextStyle::merge can let an inherited value through. Spans are read by two functions
 * that call each other: parseTextSpans walks the children of a node, and parseInlineSpan reads one
 * child, then hands its own children back. Name matching goes through constant tables, one for
 * each enumeration.
 */
#include "decode/text_style.h"

#include <array>

#include "core/control.h"
#include "core/debug_log.h"
#include "core/view_models.h"
#include "decode/json_util.h"

namespace zarn {

using namespace decode_detail;

namespace {

// Copies only a value that is set. An unset field therefore means "inherit", and merging can
// replace a value but cannot clear one.
template <typename T> void mergeField(std::optional<T>& into, const std::optional<T>& from)
{
    if (from)
        into = from;
}

// The enumerator differs from its text here because double is a C++ keyword.
constexpr std::array<NamedValue<TextDecorationStyle>, 5> kDecorationStyleNames{{
    {"solid", TextDecorationStyle::solid},
    {"double", TextDecorationStyle::doubleLine},
    {"dotted", TextDecorationStyle::dotted},
    {"dashed", TextDecorationStyle::dashed},
    {"wavy", TextDecorationStyle::wavy},
}};

constexpr std::array<NamedValue<TextAlign>, 6> kTextAlignNames{{
    {"left", TextAlign::left},
    {"right", TextAlign::right},
    {"center", TextAlign::center},
    {"justify", TextAlign::justify},
    {"start", TextAlign::start},
    {"end", TextAlign::end},
}};

constexpr std::array<NamedValue<TextOverflow>, 4> kTextOverflowNames{{
    {"clip", TextOverflow::clip},
    {"fade", TextOverflow::fade},
    {"ellipsis", TextOverflow::ellipsis},
    {"visible", TextOverflow::visible},
}};

constexpr std::array<NamedValue<TextBaseline>, 2> kTextBaselineNames{{
    {"alphabetic", TextBaseline::alphabetic},
    {"ideographic", TextBaseline::ideographic},
}};

constexpr std::array<NamedValue<TextCapitalization>, 4> kTextCapitalizationNames{{
    {"words", TextCapitalization::words},
    {"sentences", TextCapitalization::sentences},
    {"characters", TextCapitalization::characters},
    {"none", TextCapitalization::none},
}};

// A colour field of a style: a value that is no colour (bad digits, another JSON type) leaves
// only that field unset.
std::optional<Color> styleColor(const ColorScheme* theme, const Json& value, std::string_view key)
{
    // Only DecodeError is caught, and the key goes into the log line because the error alone need
    // not tell which of the style's colours was bad.
    try {
        return colorFromJson(theme, value);
    } catch (const DecodeError& error) {
        debugLog("text style: \"", key, "\" is no colour: ", error.what());
        return std::nullopt;
    }
}

} // namespace

// Starts from a copy of this style and overlays `other`, so the argument wins wherever both are
// set. A list such as shadows or fontVariations is replaced whole, not appended to. A field added
// to TextStyle needs a line here too, or the value from `other` is silently lost.
TextStyle TextStyle::merge(const TextStyle& other) const
{
    TextStyle out = *this;
    mergeField(out.color, other.color);
    mergeField(out.backgroundColor, other.backgroundColor);
    mergeField(out.fontSize, other.fontSize);
    mergeField(out.fontWeight, other.fontWeight);
    mergeField(out.fontStyle, other.fontStyle);
    mergeField(out.fontFamily, other.fontFamily);
    mergeField(out.letterSpacing, other.letterSpacing);
    mergeField(out.wordSpacing, other.wordSpacing);
    mergeField(out.height, other.height);
    mergeField(out.textBaseline, other.textBaseline);
    mergeField(out.overflow, other.overflow);
    mergeField(out.shadows, other.shadows);
    mergeField(out.fontVariations, other.fontVariations);
    mergeField(out.decoration, other.decoration);
    mergeField(out.decorationColor, other.decorationColor);
    mergeField(out.decorationStyle, other.decorationStyle);
    mergeField(out.decorationThickness, other.decorationThickness);
    mergeField(out.foreground, other.foreground);
    return out;
}

std::optional<int> getFontWeight(std::optional<std::string_view> text)
{
    if (!text)
        return std::nullopt;
    const std::string lower = toLowerAscii(*text);
    if (lower == "normal")
        return 400;
    if (lower == "bold")
        return 700;
    // Accepts exactly four characters, the middle one a digit from 1 to 9: "w300" gives ('3' -
    // '0') * 100 = 300. "w000", "w350" and "w1000" all fail the test and give absent. The size
    // check comes first so that the indexing stays in range.
    if (lower.size() == 4 && lower[0] == 'w' && lower[1] >= '1' && lower[1] <= '9' &&
        lower[2] == '0' && lower[3] == '0')
        return (lower[1] - '0') * 100;
    return std::nullopt;
}

std::optional<TextStyle> textStyleFromJson(const ColorScheme* theme, const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    expectObject(value, "text style");
    TextStyle style;
    style.fontSize = parseDouble(member(value, "size"));

    const auto weight = jsonText(member(value, "weight"));
    style.fontWeight = getFontWeight(weight);
    // Looks at the text as written, not lowered, and apart from the result of getFontWeight.
    // "w300" sets both the weight 300 and the variation 300; "w350" sets only the variation, 350;
    // "W300" sets only the weight. The empty() test must precede front(), which is undefined on
    // empty text.
    if (weight && !weight->empty() && weight->front() == 'w') {
        style.fontVariations =
            std::vector<FontVariation>{{"wght", parseDouble(std::string(weight->substr(1)), 0.0)}};
    }

    // Since false leaves the field unset, merging a style with "italic": false keeps an inherited
    // italic.
    if (parseBool(member(value, "italic"), false))
        style.fontStyle = FontStyle::italic;
    if (const auto family = jsonText(member(value, "font_family")))
        style.fontFamily = std::string(*family);
    style.height = parseDouble(member(value, "height"));

    // The mask is 1 | 2 | 4 = 7 and drops unknown bits: 9 becomes 1, an underline, and 8 becomes
    // 0. It also bounds the result to 0 to 7, which makes the later cast to int lossless for large
    // or negative input.
    const long long decoration =
        parseInt(member(value, "decoration"), 0LL) &
        (TextDecoration::underline | TextDecoration::overline | TextDecoration::lineThrough);
    // Storing 0 would make merge overwrite an inherited decoration with nothing.
    if (decoration != 0)
        style.decoration = int(decoration);
    style.decorationStyle = matchName<TextDecorationStyle>(
        jsonText(member(value, "decoration_style")), kDecorationStyleNames);
    style.decorationColor =
        styleColor(theme, member(value, "decoration_color"), "decoration_color");
    style.decorationThickness = parseDouble(member(value, "decoration_thickness"));

    style.color = styleColor(theme, member(value, "color"), "color");
    style.backgroundColor = styleColor(theme, member(value, "bgcolor"), "bgcolor");
    // Not guarded like the colours and the foreground: a malformed shadow abandons the whole
    // style.
    style.shadows = boxShadowsFromJSON(theme, member(value, "shadow"));
    // paintFromJSON raises on anything but an object, null included, so an absent or null key is
    // sorted out first and does not produce a log line.
    if (const Json& foreground = member(value, "foreground"); !foreground.is_null()) {
        try {
            // When this throws, the assignment has not happened, so the foreground stays unset and
            // decoding goes on with the next fields.
            style.foreground = paintFromJSON(theme, foreground);
        } catch (const DecodeError& error) {
            debugLog("text style: \"foreground\" is no paint: ", error.what());
        }
    }
    style.letterSpacing = parseDouble(member(value, "letter_spacing"));
    style.wordSpacing = parseDouble(member(value, "word_spacing"));
    style.overflow = parseTextOverflow(jsonText(member(value, "overflow")));
    style.textBaseline = parseTextBaseline(jsonText(member(value, "text_baseline")));
    return style;
}

std::optional<TextStyle> parseTextStyle(const ColorScheme* theme, const Control& control,
                                        std::string_view attrName)
{
    auto json = attrJson(control, attrName);
    return json ? textStyleFromJson(theme, *json) : std::nullopt;
}

// Children that parseInlineSpan turns down leave no gap in the result, so an index into the spans
// need not match an index into text.children. The recursion goes as deep as the nested textspan
// controls do.
std::vector<InlineSpan> parseTextSpans(const ColorScheme* theme, const ControlTreeViewModel& text,
                                       bool parentDisabled, bool canSendEvents)
{
    std::vector<InlineSpan> spans;
    for (const ControlTreeViewModel& child : text.children) {
        if (auto span = parseInlineSpan(theme, child, parentDisabled, canSendEvents))
            spans.push_back(std::move(*span));
    }
    return spans;
}

std::optional<InlineSpan> parseInlineSpan(const ColorScheme* theme,
                                          const ControlTreeViewModel& child, bool parentDisabled,
                                          bool canSendEvents)
{
    // The null test has to come first, because the type is read through the same pointer.
    if (!child.control || child.control->type != "textspan")
        return std::nullopt;
    const Control& control = *child.control;
    InlineSpan span;
    span.id = control.id;
    span.disabled = control.isDisabled() || parentDisabled;
    // An absent "text" or "url" becomes an empty string, whereas "semanticsLabel" and "urlTarget"
    // stay absent, so for those two an empty value can be told from a missing one.
    span.text = control.attrString("text", "");
    span.style = parseTextStyle(theme, control, "style");
    span.spellOut = control.attrBool("spellOut");
    span.semanticsLabel = control.attrString("semanticsLabel");
    span.onClick = control.attrBool("onClick", false);
    span.url = control.attrString("url", "");
    span.urlTarget = control.attrString("urlTarget");
    span.onEnter = control.attrBool("onEnter", false);
    span.onExit = control.attrBool("onExit", false);
    // Reads span.disabled, so it must come after that field is set. hasTap, sendsEnter and
    // sendsExit all depend on this flag.
    span.interactive = !span.disabled && canSendEvents;
    // Hands on the caller's parentDisabled and not span.disabled, so each child combines that flag
    // with its own isDisabled().
    span.children = parseTextSpans(theme, child, parentDisabled, canSendEvents);
    return span;
}

// The table is a std::map, so it is ordered by family name and not by the order in the JSON. A
// single source that is not a string raises, and the entries gathered so far are lost with it.
FontTable fontsFromJson(const Json& value)
{
    FontTable fonts;
    if (value.is_null())
        return fonts;
    expectObject(value, "fonts");
    for (const auto& [family, source] : value.items()) {
        if (!source.is_string())
            typeError("fonts", "a string source", source);
        fonts[family] = source.get<std::string>();
    }
    return fonts;
}

FontTable parseFonts(const Control& control)
{
    const auto json = attrJson(control, "fonts");
    return json ? fontsFromJson(*json) : FontTable{};
}

// The default may itself be empty, which lets a caller tell "no valid choice" from a real
// alignment.
std::optional<TextAlign> parseTextAlign(ChoiceText text, std::optional<TextAlign> defaultValue)
{
    if (auto match = matchName<TextAlign>(text, kTextAlignNames))
        return match;
    return defaultValue;
}

std::optional<TextOverflow> parseTextOverflow(ChoiceText text,
                                              std::optional<TextOverflow> defaultValue)
{
    if (auto match = matchName<TextOverflow>(text, kTextOverflowNames))
        return match;
    return defaultValue;
}

std::optional<TextBaseline> parseTextBaseline(ChoiceText text)
{
    return matchName<TextBaseline>(text, kTextBaselineNames);
}

std::optional<TextCapitalization>
parseTextCapitalization(ChoiceText text, std::optional<TextCapitalization> defaultValue)
{
    if (auto match = matchName<TextCapitalization>(text, kTextCapitalizationNames))
        return match;
    return defaultValue;
}

} // namespace zarn
