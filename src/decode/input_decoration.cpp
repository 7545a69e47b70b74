/*
 * Turns the attributes of a text field, held as plain text or as JSON, into the plain values a
 * text control uses. Most decoders come in two layers: a parse function that takes a Control
 * fetches the attribute and gives an absent or empty result when it is missing, then hands the
 * JSON to a function that needs no Control. Short choices go through a name table and fall back to
 * a default, while the hint and suggestion lists drop entries they cannot use. The border and fill
 * functions read several attributes at once and settle which one wins. Nothing here keeps state
 * between calls.
 */
#include "decode/input_decoration.h"

#include <array>

#include "core/control.h"
#include "decode/json_util.h"

namespace zarn {

using namespace decode_detail;

namespace {

constexpr std::array<NamedValue<FormFieldInputBorder>, 3> kBorderNames{{
    {"outline", FormFieldInputBorder::outline},
    {"underline", FormFieldInputBorder::underline},
    {"none", FormFieldInputBorder::none},
}};

constexpr std::array<NamedValue<TextInputType>, 11> kInputTypeNames{{
    {"datetime", TextInputType::datetime},
    {"email", TextInputType::emailAddress},
    {"multiline", TextInputType::multiline},
    {"name", TextInputType::name},
    {"none", TextInputType::none},
    {"number", TextInputType::number},
    {"phone", TextInputType::phone},
    {"streetaddress", TextInputType::streetAddress},
    {"text", TextInputType::text},
    {"url", TextInputType::url},
    {"visiblepassword", TextInputType::visiblePassword},
}};

constexpr std::array<NamedValue<OverlayVisibilityMode>, 4> kVisibilityNames{{
    {"never", OverlayVisibilityMode::never},
    {"notediting", OverlayVisibilityMode::notEditing},
    {"editing", OverlayVisibilityMode::editing},
    {"always", OverlayVisibilityMode::always},
}};

// The spellings here are the ones handed out. autofillHintFromString returns views of these
// literals, which live as long as the program, so a result stays valid after the text that was
// searched for is gone.
constexpr std::array<std::string_view, 66> kAutofillHints{
    "addressCity", "addressCityAndState", "addressState", "birthday", "birthdayDay",
    "birthdayMonth", "birthdayYear", "countryCode", "countryName", "creditCardExpirationDate",
    "creditCardExpirationDay", "creditCardExpirationMonth", "creditCardExpirationYear",
    "creditCardFamilyName", "creditCardGivenName", "creditCardMiddleName", "creditCardName",
    "creditCardNumber", "creditCardSecurityCode", "creditCardType", "email", "familyName",
    "fullStreetAddress", "gender", "givenName", "impp", "jobTitle", "language", "location",
    "middleInitial", "middleName", "name", "namePrefix", "nameSuffix", "newPassword",
    "newUsername", "nickname", "oneTimeCode", "organizationName", "password", "photo",
    "postalAddress", "postalAddressExtended", "postalAddressExtendedPostalCode", "postalCode",
    "streetAddressLevel1", "streetAddressLevel2", "streetAddressLevel3", "streetAddressLevel4",
    "streetAddressLine1", "streetAddressLine2", "streetAddressLine3", "sublocality",
    "telephoneNumber", "telephoneNumberAreaCode", "telephoneNumberCountryCode",
    "telephoneNumberDevice", "telephoneNumberExtension", "telephoneNumberLocal",
    "telephoneNumberLocalPrefix", "telephoneNumberLocalSuffix", "telephoneNumberNational",
    "transactionAmount", "transactionCurrency", "url", "username",
};

// A JSON value as text: a string as it is, null as absent, anything else in its JSON form.
std::optional<std::string> valueText(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_string())
        return value.get<std::string>();
    // Gives compact JSON on one line, so the number 5 becomes "5" and true becomes "true". The
    // replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
    // throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Keeps a missing or null flag apart from false, so that each caller can choose its own default
// with value_or or pass the absence on, as force_strut_height does.
std::optional<bool> boolMember(const Json& object, std::string_view key)
{
    const Json& v = member(object, key);
    return v.is_null() ? std::nullopt : parseBool(v);
}

// `from` must not be empty: an empty text is found at every position, so the loop would not end.
void replaceAll(std::string& text, std::string_view from, const std::string& to)
{
    // The search goes on after the inserted text, so a replacement that itself contains `from` is
    // not expanded again and the loop ends.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

FormFieldInputBorder parseFormFieldInputBorder(ChoiceText text)
{
    return matchName<FormFieldInputBorder>(text, kBorderNames)
        .value_or(FormFieldInputBorder::outline);
}

TextInputType parseTextInputType(ChoiceText text)
{
    return matchName<TextInputType>(text, kInputTypeNames).value_or(TextInputType::text);
}

OverlayVisibilityMode parseVisibilityMode(ChoiceText text, OverlayVisibilityMode defaultValue)
{
    return matchName<OverlayVisibilityMode>(text, kVisibilityNames).value_or(defaultValue);
}

std::optional<StrutStyle> strutStyleFromJson(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    // This check has to come before the first member() call, which expects a value already known
    // to be an object.
    expectObject(value, "strut style");
    StrutStyle out;
    out.fontSize = parseDouble(member(value, "size"));
    out.fontWeight = getFontWeight(jsonText(member(value, "weight")));
    // Only true sets a style. An explicit false leaves fontStyle absent, just like a missing
    // member.
    if (boolMember(value, "italic").value_or(false))
        out.fontStyle = FontStyle::italic;
    if (auto family = jsonText(member(value, "font_family")))
        out.fontFamily = std::string(*family);
    out.height = parseDouble(member(value, "height"));
    out.leading = parseDouble(member(value, "leading"));
    out.forceStrutHeight = boolMember(value, "force_strut_height");
    return out;
}

std::optional<StrutStyle> parseStrutStyle(const Control& control, std::string_view attrName)
{
    auto json = attrJson(control, attrName);
    return json ? strutStyleFromJson(*json) : std::nullopt;
}

std::optional<InputFilter> inputFilterFromJSON(const Json& value)
{
    // Unlike the strut style, a value of the wrong type is not an error here: the field simply
    // gets no filter.
    if (!value.is_object())
        return std::nullopt;
    // The pattern may come from a value that is not a string, so the number 5 filters on "5". An
    // empty string still counts as a pattern; only a missing or null one gives no filter.
    std::optional<std::string> pattern = valueText(member(value, "regex_string"));
    if (!pattern)
        return std::nullopt;
    InputFilter out;
    out.pattern = std::move(*pattern);
    out.multiline = boolMember(value, "multiline").value_or(false);
    out.unicode = boolMember(value, "unicode").value_or(false);
    // The one flag that is on by default, in line with the default of InputFilter.
    out.caseSensitive = boolMember(value, "case_sensitive").value_or(true);
    out.dotAll = boolMember(value, "dot_all").value_or(false);
    return out;
}

std::optional<InputFilter> parseInputFilter(const Control& control, std::string_view attrName)
{
    auto json = attrJson(control, attrName);
    return json ? inputFilterFromJSON(*json) : std::nullopt;
}

std::optional<std::string_view> autofillHintFromString(std::string_view text)
{
    for (std::string_view name : kAutofillHints)
        if (equalsIgnoreCase(text, name))
            return name;
    return std::nullopt;
}

std::vector<std::string> autofillHintsFromJson(const Json& value)
{
    std::vector<std::string> out;
    // Two steps can drop an element: null has no text, and a text may name no hint. Order and
    // duplicates are kept, so ["EMAIL", null, 5, "email"] gives "email" twice.
    const auto add = [&out](const Json& element) {
        if (auto text = valueText(element))
            if (auto hint = autofillHintFromString(*text))
                out.emplace_back(*hint);
    };
    if (value.is_array()) {
        for (const Json& element : value)
            add(element);
    } else if (value.is_string()) {
        add(value);
    }
    return out;
}

std::vector<std::string> parseAutofillHints(const Control& control, std::string_view attrName)
{
    // The raw text is tried before the JSON because a bare word such as email is not valid JSON.
    // The quoted form "email" misses the table, quotes included, and is then read as a JSON
    // string.
    const std::string* text = control.findAttr(attrName);
    if (!text)
        return {};
    // A plain hint name is accepted as it is; anything else is read as JSON.
    if (auto hint = autofillHintFromString(*text))
        return {std::string(*hint)};
    auto json = attrJson(control, attrName);
    return json ? autofillHintsFromJson(*json) : std::vector<std::string>{};
}

AutofillContextAction parseAutofillContextAction(ChoiceText text)
{
    // The test of `text` must stay first, since an absent choice cannot be dereferenced.
    return text && equalsIgnoreCase(*text, "cancel") ? AutofillContextAction::cancel
                                                     : AutofillContextAction::commit;
}

std::optional<AutoCompleteSuggestion> autoCompleteSuggestionFromJSON(const Json& value)
{
    if (!value.is_object())
        return std::nullopt;
    std::optional<std::string> key = valueText(member(value, "key"));
    std::optional<std::string> text = valueText(member(value, "value"));
    // Past this check at least one of the two is present and not empty, which is what lets the
    // lines below dereference the other one when their own is missing.
    if ((!key || key->empty()) && (!text || text->empty()))
        return std::nullopt;
    AutoCompleteSuggestion out;
    // Only a missing member is filled in; an empty one stays empty. {"value": 7} gives "7" for
    // both, while {"key": "a", "value": ""} keeps the empty value.
    out.key = key ? *key : *text;
    out.value = text ? *text : *key;
    return out;
}

std::vector<AutoCompleteSuggestion> autoCompleteSuggestionsFromJSON(const Json& value)
{
    std::vector<AutoCompleteSuggestion> out;
    if (!value.is_array())
        return out;
    for (const Json& element : value)
        if (auto suggestion = autoCompleteSuggestionFromJSON(element))
            out.push_back(std::move(*suggestion));
    return out;
}

std::vector<AutoCompleteSuggestion> parseAutoCompleteSuggestions(const Control& control,
                                                                 std::string_view attrName)
{
    auto json = attrJson(control, attrName);
    return json ? autoCompleteSuggestionsFromJSON(*json) : std::vector<AutoCompleteSuggestion>{};
}

std::string counterText(std::string_view pattern, long long valueLength,
                        std::optional<long long> maxLength)
{
    std::string out(pattern);
    // The inserted texts are numbers or "None", without braces, so no pass can create a
    // placeholder for a later one. With length 3 and maximum 10, "{value_length}/{max_length},
    // {symbols_left}" becomes "3/10, 7". A length of 12 would give "-2" for the symbols left.
    replaceAll(out, "{value_length}", std::to_string(valueLength));
    replaceAll(out, "{max_length}", maxLength ? std::to_string(*maxLength) : "None");
    replaceAll(out, "{symbols_left}",
               maxLength ? std::to_string(*maxLength - valueLength) : "None");
    return out;
}

InputBorders parseInputBorders(const ColorScheme& scheme, const Control& control)
{
    const FormFieldInputBorder kind =
        parseFormFieldInputBorder(choiceText(control.findAttr("border")));
    const std::optional<Color> color = attrColor(control, "borderColor", &scheme);
    const std::optional<double> width = control.attrDouble("borderWidth");
    const std::optional<Color> focusedColor = attrColor(control, "focusedBorderColor", &scheme);
    const std::optional<double> focusedWidth = control.attrDouble("focusedBorderWidth");

    InputBorders out;
    out.enabled.kind = kind;
    // A width of 0 counts as given too. That tells an enabled side that was switched off from one
    // that was not mentioned, for which the component's side is used.
    out.sideGiven = color || width;
    if (kind == FormFieldInputBorder::none) {
        out.focused.reset();
    } else {
        // Black, 1 wide, is the starting side. An underline keeps black when only a width is
        // given, whereas an outline changes to the scheme's colour below.
        BorderSide side{color.value_or(0xFF000000), width.value_or(1.0)};
        if (kind == FormFieldInputBorder::underline) {
            out.enabled.radius = BorderRadius{4, 4, 0, 0};
        } else {
            out.enabled.radius = parseBorderRadius(control, "borderRadius");
            // An outline with only borderWidth 3 gets on-surface at alpha 97 (97 / 255 is about
            // 0.38), 3 wide. With neither colour nor width the black side stays, and sideGiven is
            // false.
            if (color || width) {
                if (width && *width == 0)
                    side = BorderSide::none();
                else
                    side = BorderSide{color ? *color
                                            : withAlpha(scheme.onSurface.value_or(0xFF1D1B20),
                                                        97), // 38 %
                                      width.value_or(1.0)};
            }
        }
        out.enabled.side = side;
        // Width 0 means no side at all, for underline and outline alike, so the optional is
        // emptied rather than left holding a side of no width.
        if (width && *width == 0)
            out.enabled.side.reset();
    }

    // One of the four attributes is enough to replace the component's focused border. The copy of
    // the enabled border brings its kind and radius along; for kind none it has no side, and none
    // is added.
    if (color || width || focusedColor || focusedWidth) {
        InputBorder focused = out.enabled;
        if (kind != FormFieldInputBorder::none) {
            // A borderWidth of 0 also removes the focused side, even when focusedBorderWidth is
            // given.
            if (width && *width == 0)
                focused.side.reset();
            else
                focused.side = BorderSide{
                    focusedColor.value_or(color.value_or(scheme.primary.value_or(0xFF6750A4))),
                    focusedWidth.value_or(width.value_or(2.0))};
        }
        out.focused = focused;
    }
    return out;
}

std::optional<Color> inputFillColor(const ColorScheme* scheme, const Control& control, bool focused)
{
    // fillColor wins in both states, so a field that sets it does not change its fill on focus.
    if (auto fill = attrColor(control, "fillColor", scheme))
        return fill;
    if (focused)
        if (auto fill = attrColor(control, "focusedBgcolor", scheme))
            return fill;
    return attrColor(control, "bgcolor", scheme);
}

} // namespace zarn
