// Decoders of text entry: border kinds and sides, counter text, fill colour, keyboard types,
// strut style, the input filter, autofill hints and auto-complete suggestions.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "control_fixture.h"
#include "core/decode_error.h"
#include "decode/input_decoration.h"
#include "theme/theme.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;

// Checks the decoders of text entry by feeding them names, parsed JSON or a Control made from
// attributes, and comparing the result with an expected value. Names that match nothing fall back
// to a default or to an empty result, while attribute text that is broken JSON raises DecodeError.
// Decoders that take a Control read the attribute's text themselves; those with JSON in their name
// start from a parsed value. The border and fill colour tests share the light theme's colour
// scheme, returned by reference, so they expect the very colours the decoder was given.
const ColorScheme& scheme()
{
    return defaultTheme(Brightness::light)->colorScheme;
}

TEST(DecodeInputDecoration, NamedChoicesFallBack)
{
    // Letter case does not matter, and an unknown name gives the same default as an absent one.
    EXPECT_EQ(parseFormFieldInputBorder("UnderLine"), FormFieldInputBorder::underline);
    EXPECT_EQ(parseFormFieldInputBorder("none"), FormFieldInputBorder::none);
    EXPECT_EQ(parseFormFieldInputBorder("dotted"), FormFieldInputBorder::outline);
    EXPECT_EQ(parseFormFieldInputBorder(std::nullopt), FormFieldInputBorder::outline);
    // The accepted name can differ from the enumerator: "email" stands for emailAddress.
    EXPECT_EQ(parseTextInputType("EMAIL"), TextInputType::emailAddress);
    EXPECT_EQ(parseTextInputType("visiblePassword"), TextInputType::visiblePassword);
    EXPECT_EQ(parseTextInputType("streetaddress"), TextInputType::streetAddress);
    EXPECT_EQ(parseTextInputType("keyboard"), TextInputType::text);
    EXPECT_EQ(parseTextInputType(std::nullopt), TextInputType::text);
    // The caller supplies the fallback. It differs from the expected value here, so the check
    // cannot pass by falling back.
    EXPECT_EQ(parseVisibilityMode("NotEditing", OverlayVisibilityMode::always),
              OverlayVisibilityMode::notEditing);
    EXPECT_EQ(parseVisibilityMode("sometimes", OverlayVisibilityMode::editing),
              OverlayVisibilityMode::editing);
    EXPECT_EQ(parseAutofillContextAction("CANCEL"), AutofillContextAction::cancel);
    EXPECT_EQ(parseAutofillContextAction("commit"), AutofillContextAction::commit);
    EXPECT_EQ(parseAutofillContextAction(std::nullopt), AutofillContextAction::commit);
}

TEST(DecodeInputDecoration, Borders)
{
    // An alpha of 97 out of 255 is about 0.38, hence the name.
    const Color onSurface38 = withAlpha(*scheme().onSurface, 97);
    struct Case {
        AttrMap attrs;
        InputBorder enabled;
        // Empty when no border attribute is set at all. That differs from a focused border without
        // a side, which the rows with width 0 and with "none" expect.
        std::optional<InputBorder> focused;
    };
    const InputBorder blackOutline{FormFieldInputBorder::outline, BorderSide{0xFF000000, 1}, {}};
    // The rows pin how the two borders depend on the attributes. A width alone turns the enabled
    // colour from black to onSurface38 and the focused one to primary. A width of 0 removes the
    // side of both, even with a focused width of 3. Red without a width gives an enabled side of 1
    // and a focused side of 2, both red. An underline with no radius set rounds its top corners by
    // 4. A focused colour alone leaves the enabled side black and 1 wide.
    const std::vector<Case> cases = {
        {{}, blackOutline, std::nullopt},
        {{{"borderwidth", "2"}},
         {FormFieldInputBorder::outline, BorderSide{onSurface38, 2}, {}},
         InputBorder{FormFieldInputBorder::outline, BorderSide{*scheme().primary, 2}, {}}},
        {{{"borderwidth", "0"}, {"focusedborderwidth", "3"}},
         {FormFieldInputBorder::outline, std::nullopt, {}},
         InputBorder{FormFieldInputBorder::outline, std::nullopt, {}}},
        {{{"border", "underline"}, {"bordercolor", "red"}},
         {FormFieldInputBorder::underline, BorderSide{0xFFF44336, 1}, BorderRadius{4, 4, 0, 0}},
         InputBorder{FormFieldInputBorder::underline, BorderSide{0xFFF44336, 2},
                     BorderRadius{4, 4, 0, 0}}},
        {{{"border", "none"}, {"bordercolor", "red"}},
         {FormFieldInputBorder::none, std::nullopt, {}},
         InputBorder{FormFieldInputBorder::none, std::nullopt, {}}},
        {{{"focusedbordercolor", "#00ff00"}, {"borderradius", "8"}},
         {FormFieldInputBorder::outline, BorderSide{0xFF000000, 1}, BorderRadius::circular(8)},
         InputBorder{FormFieldInputBorder::outline, BorderSide{0xFF00FF00, 2},
                     BorderRadius::circular(8)}},
    };
    for (const Case& c : cases) {
        const InputBorders borders = parseInputBorders(scheme(), controlWith(c.attrs));
        EXPECT_EQ(borders.enabled, c.enabled);
        EXPECT_EQ(borders.focused, c.focused);
    }
}

TEST(DecodeInputDecoration, CounterText)
{
    const std::string pattern = "{value_length}/{max_length}";
    EXPECT_EQ(counterText(pattern, 3, 10), "3/10");
    // Without a maximum the placeholder is filled with the word "None" rather than left in the
    // text or blanked.
    EXPECT_EQ(counterText(pattern, 3, std::nullopt), "3/None");
    // The symbols left are the maximum less the length: 10 - 3 = 7.
    EXPECT_EQ(counterText("{symbols_left} left", 3, 10), "7 left");
    EXPECT_EQ(counterText("{symbols_left}", 3, std::nullopt), "None");
    EXPECT_EQ(counterText("plain", 3, 10), "plain");
    // A filled-in value never starts a placeholder of its own.
    EXPECT_EQ(counterText("{value_length}{value_length}", 12, 10), "1212");
}

TEST(DecodeInputDecoration, FillColour)
{
    const Control both = controlWith({{"bgcolor", "white"}, {"focusedbgcolor", "yellow"}});
    EXPECT_EQ(inputFillColor(&scheme(), both, true), 0xFFFFEB3B);
    EXPECT_EQ(inputFillColor(&scheme(), both, false), 0xFFFFFFFF);
    // An explicit fill colour wins over both background colours, whether or not the field has the
    // focus.
    const Control fill = controlWith(
        {{"bgcolor", "white"}, {"focusedbgcolor", "yellow"}, {"fillcolor", "#123456"}});
    EXPECT_EQ(inputFillColor(&scheme(), fill, true), 0xFF123456);
    EXPECT_EQ(inputFillColor(&scheme(), fill, false), 0xFF123456);
    // No colour attribute gives an empty result, so a caller can tell "not set" from a real
    // colour.
    EXPECT_EQ(inputFillColor(&scheme(), controlWith({}), true), std::nullopt);
}

TEST(DecodeInputDecoration, StrutStyle)
{
    // A default-constructed ordered_json is JSON null, which means no strut style and is not an
    // error.
    EXPECT_EQ(strutStyleFromJson(ordered_json()), std::nullopt);
    const auto strut = strutStyleFromJson(ordered_json::parse(
        R"({"size": 16, "weight": "bold", "italic": true, "font_family": "Roboto",
            "height": 1.5, "leading": 0.2, "force_strut_height": true})"));
    // Stops the test here if nothing was decoded, since the lines below dereference the result.
    ASSERT_TRUE(strut);
    EXPECT_EQ(strut->fontSize, 16);
    EXPECT_EQ(strut->fontWeight, 700);
    EXPECT_EQ(strut->fontStyle, FontStyle::italic);
    EXPECT_EQ(strut->fontFamily, "Roboto");
    EXPECT_EQ(strut->height, 1.5);
    EXPECT_EQ(strut->leading, 0.2);
    EXPECT_EQ(strut->forceStrutHeight, true);
    // A list is not a style object and raises an error, unlike null above.
    EXPECT_THROW(parseStrutStyle(controlWith({{"strutstyle", "[1]"}})), DecodeError);
}

TEST(DecodeInputDecoration, InputFilter)
{
    // Without "regex_string" there is no filter, whatever flags are given.
    EXPECT_EQ(inputFilterFromJSON(ordered_json::parse(R"({"multiline": true})")), std::nullopt);
    // A value of the wrong shape counts as no filter here, where the strut style raises an error.
    EXPECT_EQ(inputFilterFromJSON(ordered_json::parse("[1]")), std::nullopt);
    const auto plain = parseInputFilter(controlWith({{"inputfilter", R"({"regex_string": "^[0-9]*$"})"}}));
    // The fourth field is case sensitivity, the one flag that is on when the JSON leaves it out.
    EXPECT_EQ(plain, (InputFilter{"^[0-9]*$", false, false, true, false}));
    const auto flags = inputFilterFromJSON(ordered_json::parse(
        R"({"regex_string": 5, "multiline": true, "unicode": true, "case_sensitive": false,
            "dot_all": true})"));
    // A number given as the pattern is turned into its text, so 5 becomes "5".
    EXPECT_EQ(flags, (InputFilter{"5", true, true, false, true}));
}

TEST(DecodeInputDecoration, AutofillHints)
{
    // The lookup ignores case but returns the hint in its own spelling, with the capital M.
    EXPECT_EQ(autofillHintFromString("birthdaymonth"), "birthdayMonth");
    EXPECT_EQ(autofillHintFromString("nothing"), std::nullopt);
    // The bare word EMAIL is not valid JSON, yet it is taken as a single hint; the quoted form
    // below gives the same list.
    EXPECT_EQ(parseAutofillHints(controlWith({{"autofillhints", "EMAIL"}})),
              std::vector<std::string>{"email"});
    EXPECT_EQ(parseAutofillHints(controlWith({{"autofillhints", R"("EMAIL")"}})),
              std::vector<std::string>{"email"});
    // An unknown hint is left out and the others keep their order.
    EXPECT_EQ(autofillHintsFromJson(ordered_json::parse(R"(["email", "telephoneNumber", "word"])")),
              (std::vector<std::string>{"email", "telephoneNumber"}));
    EXPECT_TRUE(autofillHintsFromJson(ordered_json::parse("12")).empty());
    EXPECT_TRUE(parseAutofillHints(controlWith({})).empty());
}

TEST(DecodeInputDecoration, AutoCompleteSuggestions)
{
    // A missing key or value is copied from the other one, so {"value": "x"} gives x for both and
    // {"key": 7} gives "7" for both. The second object, the bare string and the null yield
    // nothing, which leaves three of the six entries.
    const auto list = autoCompleteSuggestionsFromJSON(ordered_json::parse(
        R"([{"value": "x"}, {"key": ""}, {"key": "k", "value": "v"}, {"key": 7}, "text", null])"));
    EXPECT_EQ(list, (std::vector<AutoCompleteSuggestion>{{"x", "x"}, {"k", "v"}, {"7", "7"}}));
    // A single object in place of a list gives no suggestions and no error; only text that fails
    // to parse, as in the last check, raises one.
    EXPECT_TRUE(autoCompleteSuggestionsFromJSON(ordered_json::parse(R"({"key": "a"})")).empty());
    EXPECT_TRUE(parseAutoCompleteSuggestions(controlWith({})).empty());
    EXPECT_THROW(parseAutoCompleteSuggestions(controlWith({{"suggestions", "[{"}})), DecodeError);
}

} // namespace
} // namespace zarn
