/*
 * Checks how colour text becomes a 32-bit value with alpha in the top byte, and the tables behind
 * the names. The grammar tests run text through parseColor with and without a theme scheme and
 * compare against a recognisable default, so a fallback can be told from a match. Further tests
 * cover the wrappers that read colours from control attributes and JSON, the darken function, and
 * the swatch and system colour tables looked up directly. Malformed hexadecimal raises an error,
 * while an unknown name yields the default.
 */
#include "core/colors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "core/color_tables.h"
#include "core/control.h"
#include "core/decode_error.h"

namespace zarn {
namespace {

// No row below expects this value from a real match, so seeing it means the fallback was taken.
constexpr Color kDefault = 0x12345678;

// Sets only some roles, so that the fallbacks for unset ones can be tested. onSecondary differs
// from onPrimary in the last bit, which shows which of the two near-white roles
// onTertiaryContainer fell back to.
ColorScheme testScheme()
{
    ColorScheme s;
    s.primary = 0xFF6750A4;
    s.onPrimary = 0xFFFFFFFF;
    s.secondary = 0xFF625B71;
    s.onSecondary = 0xFFFFFFFE;
    s.error = 0xFFB3261E;
    s.surface = 0xFFFEF7FF;
    s.onSurface = 0xFF1D1B20;
    return s;
}

// One row of the grammar table. The expected value is optional to match what parseColor returns;
// every row holds a colour, because the test passes a default.
struct ColorCase {
    std::string text;
    bool withScheme;
    std::optional<Color> expected; // kDefault when the grammar falls back to the default
};

TEST(ColorGrammar, DecodesHexNamesThemeNamesAndOpacity)
{
    const ColorScheme scheme = testScheme();
    // Six hexadecimal digits get alpha FF, while eight carry their own alpha first. An opacity
    // replaces the alpha after scaling to 255 and rounding: 0.5 gives 127.5, so 128 or 0x80, and
    // 0.25 gives 63.75, so 64 or 0x40. An opacity that is no number counts as 1.0, which is why
    // "white54,x" turns opaque. A shade number too large for an integer must act like any missing
    // shade and give the swatch's 500.
    const std::vector<ColorCase> cases = {
        // Hexadecimal forms.
        {"#FF0000", false, 0xFFFF0000},
        {"#80FF0000", false, 0x80FF0000},
        {"0xff00ff00", false, 0xFF00FF00},
        {"#abc", false, 0x00000ABC},       // other digit counts: one integer, alpha 0
        {"#123456789", false, 0x23456789}, // longer than 8 digits: the low 32 bits
        {"ff0000", false, kDefault},       // no prefix: a name that matches nothing
        {"0XFF0000", false, kDefault},     // only lower-case "0x" is a prefix
        // Material primary swatches and shades.
        {"red", false, 0xFFF44336},
        {"red100", false, 0xFFFFCDD2},
        {"RED50", false, 0xFFFFEBEE},
        {"red150", false, 0xFFF44336}, // missing shade: the swatch's 500
        {"red0", false, 0xFFF44336},
        {"red99999999999999999999", false, 0xFFF44336},
        {"grey350", false, 0xFFD6D6D6},
        {"grey850", false, 0xFF303030},
        {"blue350", false, 0xFF2196F3}, // only grey holds 350
        {"deepPurple900", false, 0xFF311B92},
        {"blueGrey", false, 0xFF607D8B},
        // Material accent swatches.
        {"RedAccent", false, 0xFFFF5252},
        {"redaccent700", false, 0xFFD50000},
        {"redaccent500", false, 0xFFFF5252}, // accents stand for their shade 200
        {"lightBlueAccent400", false, 0xFF00B0FF},
        // Plain colours: the whole name, digits included, is the key.
        {"white54", false, 0x8AFFFFFF},
        {"White", false, 0xFFFFFFFF},
        {"black87", false, 0xDD000000},
        {"transparent", false, 0x00000000},
        {"white55", false, kDefault},
        // iOS-style system colours, unresolved: the light variant.
        {"systemgrey3", false, 0xFFC7C7CC},
        {"systemGrey2", false, 0xFFAEAEB2},
        {"systemblue", false, 0xFF007AFF},
        {"destructivered", false, 0xFFFF3B30},
        {"inactivegray", false, 0xFF999999},
        {"secondarylabel", false, 0x993C3C43},
        {"separator", false, 0x493C3C43},
        {"link", false, 0xFF007AFF},
        // Theme colours: recognised only with a scheme, digits ignored.
        {"primary", true, 0xFF6750A4},
        {"Primary40", true, 0xFF6750A4},
        {"primary", false, kDefault},
        {"error", false, kDefault},
        {"red", true, 0xFFF44336},      // not a theme name
        {"white54", true, 0x8AFFFFFF},  // "white" is not a theme name either
        {"tertiary", true, 0xFF625B71}, // unset: secondary
        {"onTertiaryContainer", true, 0xFFFFFFFE},
        {"primarycontainer", true, 0xFF6750A4},
        {"outline", true, 0xFF1D1B20}, // unset: on surface
        {"background", true, 0xFFFEF7FF},
        {"onbackground", true, 0xFF1D1B20},
        {"surfacevariant", true, 0xFFFEF7FF},
        {"inverseprimary", true, 0xFFFFFFFF},
        {"shadow", true, 0xFF000000},
        {"scrim", true, 0xFF000000},
        {"onerrorcontainer", true, kDefault}, // neither role set
        // Opacity piece.
        {"primary,0.5", true, 0x806750A4},
        {"blue,0.5", false, 0x802196F3},
        {"#0000FF,0.25", false, 0x400000FF},
        {"blue,x", false, 0xFF2196F3},
        {"white54,x", false, 0xFFFFFFFF}, // the opacity replaces the alpha
        {"blue,0.5,9", false, 0x802196F3},
        {"blue, 0.5", false, 0x802196F3},
        {"blue,inf", false, 0xFF2196F3},
        {"blue,2", false, 0xFF2196F3},  // clamped to 1.0
        {"blue,-1", false, 0x002196F3}, // clamped to 0.0
        {"blue,NaN", false, 0xFF2196F3},
        {"blue,", false, 0xFF2196F3},
        {"nosuchcolor,0.5", false, kDefault}, // the default is not made translucent
        // Not a colour.
        {"", false, kDefault},
        {"dark-blue", false, kDefault},
        {"red 100", false, kDefault},
        {"100", false, kDefault},
        {",0.5", false, kDefault},
    };
    for (const ColorCase& c : cases) {
        // Names such as "primary" and "red" occur both with and without a scheme, so the trace has
        // to say which row failed.
        SCOPED_TRACE(c.text + (c.withScheme ? " (scheme)" : ""));
        EXPECT_EQ(parseColor(c.withScheme ? &scheme : nullptr, c.text, kDefault), c.expected);
    }
}

TEST(ColorGrammar, DefaultIsAbsentUnlessGiven)
{
    // Without a default argument an unmatched name gives an empty optional, so callers can tell
    // "no colour" from transparent black, which is the valid value 0.
    EXPECT_EQ(parseColor(nullptr, "nosuchcolor"), std::nullopt);
    EXPECT_EQ(parseColor(nullptr, ""), std::nullopt);
    EXPECT_EQ(HexColor::fromString(nullptr, "red"), Color(0xFFF44336));
}

TEST(ColorGrammar, NonHexadecimalDigitsRaise)
{
    // The prefix commits the text to hexadecimal, so a bad digit raises even though a default is
    // passed. A prefix with no digits, a trailing space and a minus sign all count as bad. The
    // last entry shows that the colour piece is still checked when an opacity follows it.
    for (const char* text : {"#GG0000", "0xZZ", "#", "0x", "#FF0000 ", "#-1", "#FF00000g,0.5"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseColor(nullptr, text, kDefault), DecodeError);
    }
}

TEST(ColorGrammar, ThemeNamesIgnoreCaseAndUnknownNamesAreAbsent)
{
    const ColorScheme scheme = testScheme();
    EXPECT_EQ(getThemeColor(scheme, "ONSURFACE"), scheme.onSurface);
    EXPECT_EQ(getThemeColor(scheme, "surfacecontainerhighest"), scheme.surface);
    // Digits are not ignored at this level, although parseColor accepts "Primary40" with a scheme.
    // Dropping them has to happen before this lookup.
    EXPECT_EQ(getThemeColor(scheme, "primary40"), std::nullopt);
    EXPECT_EQ(getThemeColor(scheme, "red"), std::nullopt);
    // A role that is set must win over its fallback. With the plain test scheme, outline would
    // give the onSurface colour and shadow would give opaque black.
    ColorScheme withOwnRoles = scheme;
    withOwnRoles.outline = 0xFF79747E;
    withOwnRoles.shadow = 0xFF111111;
    EXPECT_EQ(getThemeColor(withOwnRoles, "outline"), Color(0xFF79747E));
    EXPECT_EQ(getThemeColor(withOwnRoles, "shadow"), Color(0xFF111111));
}

TEST(ColorGrammar, AttrColorReadsTheLowerCasedAttribute)
{
    Control control;
    control.id = "c1";
    control.type = "container";
    // Attribute names are stored in lower case here, while the calls below ask for "bgColor". The
    // empty border value tests an attribute that is present but holds no colour.
    control.attrs = {{"bgcolor", "primary,0.5"}, {"border", ""}};
    const ColorScheme scheme = testScheme();
    EXPECT_EQ(attrColor(control, "bgColor", &scheme), Color(0x806750A4));
    // Without a scheme "primary" is unknown, so the default comes back unchanged; the 0.5 is not
    // applied to it.
    EXPECT_EQ(attrColor(control, "bgColor", nullptr, kDefault), kDefault);
    // The control has no "color" attribute, and the result is the same default as for the empty
    // "border" value below.
    EXPECT_EQ(attrColor(control, "color", &scheme, kDefault), kDefault);
    EXPECT_EQ(attrColor(control, "border", &scheme, kDefault), kDefault);
}

TEST(ColorGrammar, ColorFromJsonTakesStringsAndNull)
{
    using nlohmann::ordered_json;
    EXPECT_EQ(colorFromJson(nullptr, ordered_json("red"), kDefault), Color(0xFFF44336));
    // A default-constructed JSON value is null, which is treated as no colour given.
    EXPECT_EQ(colorFromJson(nullptr, ordered_json(), kDefault), kDefault);
    // A number or an object raises instead of falling back, so a value of the wrong JSON type is
    // not mistaken for an absent one.
    EXPECT_THROW(colorFromJson(nullptr, ordered_json(5)), DecodeError);
    EXPECT_THROW(colorFromJson(nullptr, ordered_json::object()), DecodeError);
}

TEST(ColorGrammar, Darken)
{
    struct Case {
        Color in, out;
    };
    // Each colour channel is multiplied by 0.6 and rounded to the nearest integer, and alpha is
    // kept. For 0x80102030 the channels 16, 32 and 48 become 9.6, 19.2 and 28.8, so 10, 19 and 29,
    // or 0A, 13 and 1D. Cutting off the fraction instead would give 09 and 1C.
    for (const Case& c : std::vector<Case>{{0xFFFFFFFF, 0xFF999999},
                                           {0x80102030, 0x800A131D}, // 9.6, 19.2, 28.8
                                           {0x00000000, 0x00000000},
                                           {0xFFF44336, 0xFF922820}}) {
        EXPECT_EQ(darken(c.in), c.out) << std::hex << c.in;
    }
}

TEST(ColorTables, EveryListedKeyResolves)
{
    // These are the lower-case keys of the primary swatches. Accent keys are made below by
    // appending "accent", so each name must also be the stem of its accent key where one exists.
    const std::vector<std::string> materialKeys = {
        "red",    "pink",       "purple", "deeppurple", "indigo", "blue",   "lightblue",
        "cyan",   "teal",       "green",  "lightgreen", "lime",   "yellow", "amber",
        "orange", "deeporange", "brown",  "bluegrey",   "grey"};
    for (const auto& key : materialKeys) {
        SCOPED_TRACE(key);
        const ColorSwatch* swatch = findMaterialColor(key);
        // The swatch is dereferenced below, so a missing key has to end the test here; an EXPECT
        // would carry on with a null pointer.
        ASSERT_NE(swatch, nullptr);
        for (int shade : {50, 100, 200, 300, 400, 500, 600, 700, 800, 900}) {
            ASSERT_TRUE(swatch->shade(shade).has_value()) << shade;
            EXPECT_EQ(colorAlpha(*swatch->shade(shade)), 0xFF) << shade;
        }
        // Only grey has the in-between shades 350 and 850. This is why "grey350" parses to its own
        // colour while "blue350" falls back to blue's shade 500.
        EXPECT_EQ(swatch->shade(350).has_value(), key == "grey");
        EXPECT_EQ(swatch->shade(850).has_value(), key == "grey");
        EXPECT_EQ(swatch->color(), *swatch->shade(500));
        // Brown, grey and blue grey have no accent swatch, and their accent keys must give null
        // instead of the primary swatch.
        if (key != "brown" && key != "grey" && key != "bluegrey") {
            const ColorSwatch* accent = findMaterialAccentColor(key + "accent");
            ASSERT_NE(accent, nullptr);
            for (int shade : {100, 200, 400, 700})
                EXPECT_TRUE(accent->shade(shade).has_value()) << shade;
            // Accent swatches hold no shade 500, so their own colour is shade 200. A request such
            // as "redaccent500" therefore ends at shade 200, 0xFFFF5252.
            EXPECT_FALSE(accent->shade(500).has_value());
            EXPECT_EQ(accent->color(), *accent->shade(200));
        } else {
            EXPECT_EQ(findMaterialAccentColor(key + "accent"), nullptr);
        }
    }

    // Digits are part of some of these keys: "systemgrey2" is an entry of its own and not shade 2
    // of "systemgrey".
    const std::vector<std::string> cupertinoKeys = {"activeblue",
                                                    "activegreen",
                                                    "activeorange",
                                                    "cupertinowhite",
                                                    "cupertinoblack",
                                                    "lightbackgroundgray",
                                                    "extralightbackgroundgray",
                                                    "darkbackgroundgray",
                                                    "inactivegray",
                                                    "destructivered",
                                                    "systemblue",
                                                    "systemgreen",
                                                    "systemmint",
                                                    "systemindigo",
                                                    "systemorange",
                                                    "systempink",
                                                    "systembrown",
                                                    "systempurple",
                                                    "systemred",
                                                    "systemteal",
                                                    "systemcyan",
                                                    "systemyellow",
                                                    "systemgrey",
                                                    "systemgrey2",
                                                    "systemgrey3",
                                                    "systemgrey4",
                                                    "systemgrey5",
                                                    "systemgrey6",
                                                    "label",
                                                    "secondarylabel",
                                                    "tertiarylabel",
                                                    "quaternarylabel",
                                                    "systemfill",
                                                    "secondarysystemfill",
                                                    "tertiarysystemfill",
                                                    "quaternarysystemfill",
                                                    "placeholdertext",
                                                    "systembackground",
                                                    "secondarysystembackground",
                                                    "tertiarysystembackground",
                                                    "systemgroupedbackground",
                                                    "secondarysystemgroupedbackground",
                                                    "tertiarysystemgroupedbackground",
                                                    "separator",
                                                    "opaqueseparator",
                                                    "link"};
    for (const auto& key : cupertinoKeys) {
        SCOPED_TRACE(key);
        EXPECT_NE(findCupertinoColor(key), nullptr);
        // No default and no scheme are passed, so a value here can only come from the name tables.
        // This also catches a key that is in the table but that the grammar fails to reach.
        EXPECT_TRUE(parseColor(nullptr, key).has_value());
    }
    // parseColor accepts mixed case such as "systemGrey2", so code that calls this lookup directly
    // must lower the case itself.
    EXPECT_EQ(findCupertinoColor("SystemBlue"), nullptr); // look-ups take lower-case keys
}

TEST(ColorTables, CupertinoVariants)
{
    struct Case {
        const char* key;
        Color light, dark;
    };
    // The variants can differ in alpha as well as in colour: separator goes from alpha 0x49 in
    // light to 0x99 in dark. The cupertinowhite and cupertinoblack rows keep one value for both.
    for (const Case& c : std::vector<Case>{{"systemblue", 0xFF007AFF, 0xFF0A84FF},
                                           {"systemred", 0xFFFF3B30, 0xFFFF453A},
                                           {"systemgrey2", 0xFFAEAEB2, 0xFF636366},
                                           {"inactivegray", 0xFF999999, 0xFF757575},
                                           {"secondarylabel", 0x993C3C43, 0x99EBEBF5},
                                           {"separator", 0x493C3C43, 0x99545458},
                                           {"link", 0xFF007AFF, 0xFF0984FF},
                                           {"activeblue", 0xFF007AFF, 0xFF0A84FF},
                                           {"destructivered", 0xFFFF3B30, 0xFFFF453A},
                                           {"cupertinowhite", 0xFFFFFFFF, 0xFFFFFFFF},
                                           {"cupertinoblack", 0xFF000000, 0xFF000000}}) {
        SCOPED_TRACE(c.key);
        const CupertinoColor* color = findCupertinoColor(c.key);
        ASSERT_NE(color, nullptr);
        // The light value is also what parseColor returns for these names, since the grammar
        // leaves system colours unresolved.
        EXPECT_EQ(color->resolve(false), c.light);
        EXPECT_EQ(color->resolve(true), c.dark);
    }
    // The fixed greys do not adapt.
    const CupertinoColor* grey = findCupertinoColor("darkbackgroundgray");
    ASSERT_NE(grey, nullptr);
    // Turning on both arguments must change nothing for a fixed colour, so its variants all have
    // to hold the same value.
    EXPECT_EQ(grey->resolve(true, true), grey->resolve(false));
}

} // namespace
} // namespace zarn
