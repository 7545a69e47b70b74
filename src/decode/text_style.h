#pragma once
// Text styles: the optional appearance values of a run of text, and the named text choices
// (alignment, overflow, baseline, capitalisation).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/colors.h"
#include "decode/named_choices.h"
#include "decode/paint.h"
#include "decode/shadows.h"

namespace zarn {

class Control;
struct ControlTreeViewModel;

enum class TextAlign { left, right, center, justify, start, end };
enum class TextOverflow { clip, fade, ellipsis, visible };
enum class TextBaseline { alphabetic, ideographic };
enum class TextCapitalization { words, sentences, characters, none };
enum class FontStyle { normal, italic };
// `doubleLine` is the "double" style.
enum class TextDecorationStyle { solid, doubleLine, dotted, dashed, wavy };

// Bit flags of a text decoration; several combine.
namespace TextDecoration {
inline constexpr int underline = 1;
inline constexpr int overline = 2;
inline constexpr int lineThrough = 4;
} // namespace TextDecoration

// A value on one axis of a variable font ("wght" is the weight axis).
struct FontVariation {
    std::string axis;
    double value = 0.0;
    bool operator==(const FontVariation&) const = default;
};

// Every field is optional: an unset field takes the inherited value (see merge).
struct TextStyle {
    std::optional<Color> color;
    std::optional<Color> backgroundColor;
    std::optional<double> fontSize;
    std::optional<int> fontWeight; // 100 to 900
    std::optional<FontStyle> fontStyle;
    std::optional<std::string> fontFamily;
    std::optional<double> letterSpacing;
    std::optional<double> wordSpacing;
    std::optional<double> height; // line height as a multiple of the font size
    std::optional<TextBaseline> textBaseline;
    std::optional<TextOverflow> overflow;
    std::optional<std::vector<BoxShadow>> shadows;
    std::optional<std::vector<FontVariation>> fontVariations;
    std::optional<int> decoration; // TextDecoration flags, never 0
    std::optional<Color> decorationColor;
    std::optional<TextDecorationStyle> decorationStyle;
    std::optional<double> decorationThickness;
    // Paints the glyphs instead of `color`: a colour, a gradient in the text's own coordinates,
    // or a stroke that outlines them.
    std::optional<Paint> foreground;

    // This style with every field that `other` sets replaced by `other`'s value.
    TextStyle merge(const TextStyle& other) const;
    bool operator==(const TextStyle&) const = default;
};

// "normal" 400, "bold" 700, "w100" ... "w900" (any case); anything else, and absent, gives absent.
std::optional<int> getFontWeight(std::optional<std::string_view> text);

// null gives absent; otherwise an object with "size", "weight" (getFontWeight; a text that starts
// with a lower-case "w" also sets the "wght" font variation to the number after it, 0 when it is
// not a number), "italic" (true sets italic, false leaves it unset), "font_family", "height",
// "decoration" (integer of TextDecoration flags; 0 leaves it unset), "decoration_style",
// "decoration_color", "decoration_thickness", "color", "bgcolor", "shadow" (one shadow or an
// array), "foreground" (paintFromJSON), "letter_spacing", "word_spacing", "overflow" and "text_baseline". Absent keys stay
// unset; a "color", "bgcolor" or "decoration_color" that is no colour, or a "foreground" that is
// no paint, leaves only that field unset. Another JSON type or a malformed shadow raises DecodeError.
std::optional<TextStyle> textStyleFromJson(const ColorScheme* theme,
                                           const nlohmann::ordered_json& value);
std::optional<TextStyle> parseTextStyle(const ColorScheme* theme, const Control& control,
                                        std::string_view attrName);

// The page's font table: family name to source text (a file path, an asset or an address).
// Another JSON type than an object of strings raises DecodeError; null gives an empty table.
using FontTable = std::map<std::string, std::string>;
FontTable fontsFromJson(const nlohmann::ordered_json& value);
// The attribute "fonts"; absent gives an empty table.
FontTable parseFonts(const Control& control);

// One span of rich text, from a "textspan" control: its text and style, its own spans, and how
// it reacts to the pointer.
struct InlineSpan {
    std::string id;
    std::string text;
    std::optional<TextStyle> style;
    std::optional<bool> spellOut;
    std::optional<std::string> semanticsLabel;
    bool onClick = false;
    std::string url;
    std::optional<std::string> urlTarget;
    bool onEnter = false;
    bool onExit = false;
    bool disabled = false;
    // Not disabled, and events can be sent.
    bool interactive = false;
    std::vector<InlineSpan> children;

    // A tap opens "url" and/or sends "click".
    bool hasTap() const { return interactive && (onClick || !url.empty()); }
    // The clickable hand cursor; otherwise the cursor of what lies beneath.
    bool showsHand() const { return hasTap(); }
    bool sendsEnter() const { return interactive && onEnter; }
    bool sendsExit() const { return interactive && onExit; }
    bool operator==(const InlineSpan&) const = default;
};

// The spans of a text control: every child that is a "textspan", in order; other children are
// dropped. `canSendEvents` tells whether an event path exists. A span is disabled by its own
// "disabled" or by `parentDisabled`; its own "disabled" does not pass to its child spans. A
// malformed "style" raises DecodeError.
std::vector<InlineSpan> parseTextSpans(const ColorScheme* theme, const ControlTreeViewModel& text,
                                       bool parentDisabled, bool canSendEvents);
std::optional<InlineSpan> parseInlineSpan(const ColorScheme* theme,
                                          const ControlTreeViewModel& child, bool parentDisabled,
                                          bool canSendEvents);

// Named text choices: absent or unmatched text gives `defaultValue`.
std::optional<TextAlign> parseTextAlign(ChoiceText text,
                                        std::optional<TextAlign> defaultValue = {});
std::optional<TextOverflow> parseTextOverflow(ChoiceText text,
                                              std::optional<TextOverflow> defaultValue = {});
std::optional<TextBaseline> parseTextBaseline(ChoiceText text);
std::optional<TextCapitalization>
parseTextCapitalization(ChoiceText text, std::optional<TextCapitalization> defaultValue = {});

} // namespace zarn
