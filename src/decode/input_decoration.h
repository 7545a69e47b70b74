#pragma once
// The decoders of text entry: the decoration's border kinds and border sides, counter text and
// fill colour; keyboard types, overlay visibility, strut style, the regular-expression input
// filter, autofill hints and actions, and auto-complete suggestions. Plain values only: the text
// controls compile the filter's expression and apply the formatters.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/colors.h"
#include "decode/borders.h"
#include "decode/named_choices.h"
#include "decode/text_style.h"

namespace zarn {

class Control;

// The frame of a text-entry decoration.
enum class FormFieldInputBorder { outline, underline, none };
// "outline", "underline", "none" ignoring case; absent or unmatched gives outline.
FormFieldInputBorder parseFormFieldInputBorder(ChoiceText text);

// The keyboard a field asks the platform for.
enum class TextInputType {
    datetime,
    emailAddress,
    multiline,
    name,
    none,
    number,
    phone,
    streetAddress,
    text,
    url,
    visiblePassword
};
// Lower-cased "datetime", "email", "multiline", "name", "none", "number", "phone",
// "streetaddress", "text", "url", "visiblepassword"; anything else, and absent, gives text.
TextInputType parseTextInputType(ChoiceText text);

// When an overlay of an iOS-style field (prefix, suffix, clear button) shows.
enum class OverlayVisibilityMode { never, notEditing, editing, always };
OverlayVisibilityMode parseVisibilityMode(ChoiceText text, OverlayVisibilityMode defaultValue);

// A minimum line box for every line of a field's text.
struct StrutStyle {
    std::optional<double> fontSize;
    std::optional<int> fontWeight;
    std::optional<FontStyle> fontStyle;
    std::optional<std::string> fontFamily;
    std::optional<double> height;
    std::optional<double> leading;
    std::optional<bool> forceStrutHeight;
    bool operator==(const StrutStyle&) const = default;
};
// null gives absent; otherwise an object with "size", "weight" (getFontWeight), "italic" (true
// sets italic), "font_family", "height", "leading" and "force_strut_height". Another JSON type
// raises DecodeError.
std::optional<StrutStyle> strutStyleFromJson(const nlohmann::ordered_json& value);
std::optional<StrutStyle> parseStrutStyle(const Control& control,
                                          std::string_view attrName = "strutStyle");

// A regular expression that every edit must find a match of (anywhere in the new text) to be
// accepted; the controls compile it as an ECMAScript-compatible pattern with these flags.
struct InputFilter {
    std::string pattern;
    bool multiline = false;
    bool unicode = false;
    bool caseSensitive = true;
    bool dotAll = false;
    bool operator==(const InputFilter&) const = default;
};
// An object without "regex_string" (or not an object) gives absent; otherwise the pattern is
// "regex_string" converted to text, with the flags "multiline", "unicode", "case_sensitive" and
// "dot_all".
std::optional<InputFilter> inputFilterFromJSON(const nlohmann::ordered_json& value);
std::optional<InputFilter> parseInputFilter(const Control& control,
                                            std::string_view attrName = "inputFilter");

// The canonical hint name matched ignoring case ("EMAIL" gives "email"), or absent.
std::optional<std::string_view> autofillHintFromString(std::string_view text);
// An array gives one hint per element (each converted to text), a string one hint, anything else
// none; texts that name no hint are dropped.
std::vector<std::string> autofillHintsFromJson(const nlohmann::ordered_json& value);
std::vector<std::string> parseAutofillHints(const Control& control,
                                            std::string_view attrName = "autofillHints");

// What an autofill group does with the entered data when it goes away.
enum class AutofillContextAction { commit, cancel };
// "cancel" ignoring case gives cancel; anything else commit.
AutofillContextAction parseAutofillContextAction(ChoiceText text);

struct AutoCompleteSuggestion {
    std::string key;
    std::string value;
    bool operator==(const AutoCompleteSuggestion&) const = default;
};
// "key" and "value" converted to text; a missing one takes the other; both empty gives absent.
std::optional<AutoCompleteSuggestion> autoCompleteSuggestionFromJSON(const nlohmann::ordered_json& value);
// Not an array gives none; elements that give absent are dropped, the order kept.
std::vector<AutoCompleteSuggestion> autoCompleteSuggestionsFromJSON(const nlohmann::ordered_json& value);
std::vector<AutoCompleteSuggestion> parseAutoCompleteSuggestions(
    const Control& control, std::string_view attrName = "suggestions");

// "counterText" with "{value_length}", "{max_length}" and "{symbols_left}" filled in; a missing
// maximum fills the last two with "None".
std::string counterText(std::string_view pattern, long long valueLength,
                        std::optional<long long> maxLength);

// One border of a decoration: its kind, its side (absent: none drawn) and, for an outline, its
// corners (absent: the component's).
struct InputBorder {
    FormFieldInputBorder kind = FormFieldInputBorder::outline;
    std::optional<BorderSide> side;
    std::optional<BorderRadius> radius;
    bool operator==(const InputBorder&) const = default;
};

// The borders a decoration's attributes ask for.
struct InputBorders {
    InputBorder enabled;
    // Absent: the component's own focused border.
    std::optional<InputBorder> focused;
    // Whether the attributes set the enabled side (colour or width given); otherwise the
    // component's side stands in for the default black one.
    bool sideGiven = false;
    bool operator==(const InputBorders&) const = default;
};
// "border", "borderColor", "borderWidth", "focusedBorderColor", "focusedBorderWidth" and
// "borderRadius" of `control`; on-surface at 38 % and primary come from `scheme`.
InputBorders parseInputBorders(const ColorScheme& scheme, const Control& control);

// The fill: "fillColor", else (focused) "focusedBgcolor", else "bgcolor".
std::optional<Color> inputFillColor(const ColorScheme* scheme, const Control& control,
                                    bool focused);

} // namespace zarn
