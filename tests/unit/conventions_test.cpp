/*
 * Checks the rules by which attribute text turns into typed values: booleans, numbers, nested
 * JSON, named choices, durations, numbers that depend on the width, string lists, and slash and
 * byte helpers. Many tests walk a table of inputs and expected results, with SCOPED_TRACE naming
 * the row that failed. Readers that take a control get one from controlWith, so their input is
 * attribute text that still has to be decoded; the others receive JSON values or plain text
 * directly. What matters throughout is which inputs fall back to a default, which give no value
 * and which raise DecodeError. The tests share no mutable state, so their order does not matter.
 */
#include "core/conventions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/control.h"
#include "core/json_reader.h"

#include "control_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace std::chrono_literals;

constexpr double kInf = std::numeric_limits<double>::infinity();

// ---- scalar readers --------------------------------------------------------------------------

TEST(ScalarReaders, ParseBool)
{
    // An unset expectation means that the reader has no answer and the caller's default applies.
    struct Case {
        ordered_json value;
        std::optional<bool> expected;
    };
    // Apart from the JSON value true, just the word "true" in any letter case counts as true.
    // Spaces are not trimmed, so "true " is false, whereas the integer reader accepts " 12 ".
    const std::vector<Case> cases = {
        {true, true},
        {false, false},
        {"TRUE", true},
        {"True", true},
        {"yes", false},
        {"1", false},
        {"", false},
        {"true ", false},
        {1, false},
        {ordered_json::object(), false},
        {nullptr, std::nullopt}, // null: the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(parseBool(c.value), c.expected);
        // The default of true tells the two kinds of non-true input apart: "yes" stays false, and
        // null alone takes the default.
        EXPECT_EQ(parseBool(c.value, true), c.expected.value_or(true));
    }
    EXPECT_TRUE(parseBool("tRuE", false));
    EXPECT_FALSE(parseBool(std::string("no"), true));
}

TEST(ScalarReaders, ParseInt)
{
    // No row reads as -42 by itself, so this result can only mean that the default was used.
    constexpr long long kDef = -42;
    struct Case {
        ordered_json value;
        long long expected;
    };
    // The whole text must be one decimal integer that fits long long; spaces around it and a
    // leading sign are allowed. Nothing is rounded or cut: "2.0" gives the default although its
    // value is whole, and one past the maximum gives the default instead of wrapping or
    // saturating.
    const std::vector<Case> cases = {
        {5, 5},
        {-7, -7},
        {"12", 12},
        {" 12 ", 12},
        {"-3", -3},
        {"+4", 4},
        {"9223372036854775807", std::numeric_limits<long long>::max()},
        {"-9223372036854775808", std::numeric_limits<long long>::min()},
        {"9223372036854775808", kDef}, // does not fit
        {ordered_json(18446744073709551615ULL), kDef},
        {"2.0", kDef},
        {"300.0", kDef},
        {"1.5", kDef},
        {2.0, kDef}, // a real is read through its text "2.0"
        {"0x10", kDef},
        {"1e3", kDef},
        {"", kDef},
        {"1 2", kDef},
        {"abc", kDef},
        {"+-1", kDef},
        {true, kDef},
        {ordered_json::array({1}), kDef},
        {nullptr, kDef},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(parseInt(c.value, kDef), c.expected);
    }
    // Without a default, a null yields no value instead of some number.
    EXPECT_EQ(parseInt(ordered_json(nullptr)), std::nullopt);
    EXPECT_EQ(parseInt("17"), 17);
    EXPECT_EQ(parseInt(std::string("7.0"), 3), 3);
}

TEST(ScalarReaders, ParseDouble)
{
    // No row reads as -0.5 by itself, so it marks the rows where the default was used.
    constexpr double kDef = -0.5;
    struct Case {
        ordered_json value;
        double expected;
    };
    // Unlike the integers, numbers out of range are not refused: "1e400" becomes infinity and
    // "1e-400" becomes zero. The names of infinity are a fixed set of spellings and not a match
    // without case: "inf" and "-Infinity" are read, while "-inf" and "infinity" give the default.
    const std::vector<Case> cases = {
        {2.5, 2.5},
        {3, 3.0},
        {ordered_json(18446744073709551615ULL), 18446744073709551615.0},
        {"12.5", 12.5},
        {" 12.5 ", 12.5},
        {"-4", -4.0},
        {"+4", 4.0},
        {".5", 0.5},
        {"1.", 1.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0.0},
        {"Inf", kInf},
        {"INF", kInf},
        {"inf", kInf},
        {"Infinity", kInf},
        {"-Infinity", -kInf},
        {"-inf", kDef},
        {"infinity", kDef},
        {"abc", kDef},
        {"1e", kDef},
        {"0x10", kDef},
        {"", kDef},
        {".", kDef},
        {"1.5.2", kDef},
        {true, kDef},
        {ordered_json::object(), kDef},
        {nullptr, kDef},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(parseDouble(c.value, kDef), c.expected);
    }
    // NaN is unequal to itself, so this needs isnan instead of a comparison. The spelling matters
    // here too: "nan" gives the default.
    EXPECT_TRUE(std::isnan(parseDouble(ordered_json("NaN"), 1.0)));
    EXPECT_EQ(parseDouble(ordered_json("nan"), 1.0), 1.0);
    EXPECT_EQ(parseDouble(ordered_json(nullptr)), std::nullopt);
    EXPECT_EQ(parseDouble(std::string_view("Inf"), 0.0), kInf);
    EXPECT_EQ(parseDouble("abc"), std::nullopt);
}

// ---- compound attributes and named choices ---------------------------------------------------

TEST(CompoundAttributes, AttrJsonDecodesOnlyPresentNonNullAttributes)
{
    // The attribute is stored under a lower-case name and asked for as "Padding", so the lookup
    // has to ignore the case of the requested name.
    const Control control =
        controlWith({{"padding", R"({"left": 4})"}, {"nothing", "null"}, {"broken", "{"}});
    const auto padding = attrJson(control, "Padding");
    ASSERT_TRUE(padding.has_value());
    EXPECT_EQ(*padding, ordered_json::parse(R"({"left": 4})"));
    EXPECT_EQ(attrJson(control, "margin"), std::nullopt);
    EXPECT_EQ(attrJson(control, "nothing"), std::nullopt);
    // Broken JSON must not pass for an absent attribute, and the message has to name the attribute
    // so that the faulty one can be found.
    try {
        attrJson(control, "broken");
        FAIL() << "malformed JSON must raise";
    } catch (const DecodeError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("broken"));
    }
}

// `depth` arrays inside each other under "a", followed by another key.
std::string nestedJson(std::size_t depth)
{
    // A depth of 2 gives {"a":[[]],"b":1}. The key after the arrays lets a test see that reading
    // went on correctly once the nesting had closed.
    return R"({"a":)" + std::string(depth, '[') + std::string(depth, ']') + R"(,"b":1})";
}

TEST(CompoundAttributes, AttrJsonRefusesNestingPastTheLimit)
{
    struct Case {
        std::size_t arrays; // the object around them is one level more
        bool decodes;
    };
    // The limit counts the outer object as well. With 512 levels allowed, 511 arrays inside the
    // object still decode and 512 arrays are refused. The 60'000 arrays check that a depth far
    // past the limit gets the same orderly refusal.
    for (const Case& c : {Case{kMaxAttributeJsonDepth - 1, true}, Case{kMaxAttributeJsonDepth, false},
                          Case{60'000, false}}) {
        const std::string text = nestedJson(c.arrays);
        const Control control = controlWith({{"style", text}});
        if (c.decodes) {
            const auto json = attrJson(control, "style");
            ASSERT_TRUE(json.has_value()) << c.arrays;
            EXPECT_EQ((*json)["b"], 1);
            // Both readers must agree on accepted text. They differ in how they refuse: attrJson
            // throws, while readJsonOrDiscarded returns a discarded value that the caller has to
            // test for.
            EXPECT_EQ(readJsonOrDiscarded(text), *json);
            continue;
        }
        try {
            attrJson(control, "style");
            FAIL() << c.arrays << " levels must raise";
        } catch (const DecodeError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr("style"));
            EXPECT_THAT(e.what(), testing::HasSubstr("deeper than 512"));
        }
        EXPECT_TRUE(readJsonOrDiscarded(text).is_discarded()) << c.arrays;
    }
}

// A null value, a missing key and a null in place of the object all read as null, so lookups can
// be chained without checks in between. Any other value that is not an object is a type error and
// raises.
TEST(CompoundAttributes, JsonField)
{
    const ordered_json object = ordered_json::parse(R"({"a": 1, "b": null})");
    EXPECT_EQ(jsonField(object, "a"), ordered_json(1));
    EXPECT_TRUE(jsonField(object, "b").is_null());
    EXPECT_TRUE(jsonField(object, "missing").is_null());
    EXPECT_TRUE(jsonField(ordered_json(), "a").is_null());
    EXPECT_THROW(jsonField(ordered_json::array({1}), "a"), DecodeError);
    EXPECT_THROW(jsonField(ordered_json("text"), "a"), DecodeError);
    // The comparison is part of the same full expression as the temporary JSON value, so a view
    // into that value is still valid here. Storing the view in a variable first would leave it
    // dangling.
    EXPECT_EQ(jsonText(ordered_json("start")), std::optional<std::string_view>("start"));
    EXPECT_EQ(jsonText(ordered_json(3)), std::nullopt);
}

enum class Fit { fill, contain, scaleDown };

TEST(NamedChoices, MatchIgnoringCaseFirstWins)
{
    // The last entry matches "SCALEDOWN" letter for letter but comes after "scaleDown", which
    // matches when case is ignored. The expected scaleDown shows that position in the table
    // decides, not the closeness of the match.
    static constexpr NamedValue<Fit> fits[] = {{"fill", Fit::fill},
                                               {"contain", Fit::contain},
                                               {"scaleDown", Fit::scaleDown},
                                               {"SCALEDOWN", Fit::fill}};
    EXPECT_EQ(matchName("SCALEDOWN", fits), Fit::scaleDown);
    EXPECT_EQ(matchName("scaledown", fits), Fit::scaleDown);
    EXPECT_EQ(matchName("Contain", fits), Fit::contain);
    EXPECT_EQ(matchName("cover", fits), std::nullopt);
    EXPECT_EQ(matchName("", fits), std::nullopt);
    // The enum type has to be named here, because it cannot be deduced from a nested braced list.
    EXPECT_EQ(matchName<Fit>("FILL", {{"fill", Fit::fill}}), Fit::fill);
    EXPECT_EQ(matchName<Fit>(std::optional<std::string_view>(), fits), std::nullopt);
    // With a plain list of names the result is the index of the match: "spacebetween" gives 1. The
    // whole name must match, so the prefix "space" finds nothing.
    EXPECT_EQ(matchName("spacebetween", {"start", "spaceBetween"}), std::optional<std::size_t>(1));
    EXPECT_EQ(matchName("space", {"start", "spaceBetween"}), std::nullopt);
}

// ---- durations -------------------------------------------------------------------------------

TEST(Durations, FromText)
{
    struct Case {
        std::string text;
        std::optional<Duration> expected;
    };
    // A bare number counts milliseconds, and an object adds up its units: 1 minute and 30 seconds
    // make 90s. A unit that cannot be read as an integer adds 0 and does not raise. Values too
    // large for Duration stop at its maximum or minimum, since wrapping could turn a long duration
    // into a negative one.
    const std::vector<Case> cases = {
        {"1500", 1500ms},
        {"300", 300ms},
        {"-20", -20ms},
        {"300.9", 300ms}, // a real counts by its whole part
        {R"({"minutes": 1, "seconds": 30})", 90s},
        {"{}", 0us},
        {R"({"days": 1, "hours": 1, "milliseconds": 2, "microseconds": 3})", 24h + 1h + 2ms + 3us},
        {R"({"seconds": "2"})", 2s}, // numbers may arrive as text
        {R"({"seconds": 2.5})", 0s}, // not an integer: the key's default 0
        {R"({"Seconds": 2})", 0s},   // keys are exact
        {R"({"days": 9223372036854775807})", Duration::max()}, // saturates
        {"9223372036854775807", Duration::max()},
        {"-9223372036854775807", Duration::min()},
        {"1e300", Duration::max()},
        {"null", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(durationFromString(c.text), c.expected);
    }
    // A quoted number is refused at the top level although it is accepted as a unit inside an
    // object. Empty text raises as well, while the text null means that there is no duration.
    for (const char* text : {R"("300")", "[1]", "true", "{", ""}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(durationFromString(text), DecodeError);
    }
}

TEST(Durations, FromAttribute)
{
    // A null attribute and a missing one both give no duration, so a caller cannot tell them
    // apart.
    const Control control = controlWith({{"animate", "1500"}, {"duration", "null"}});
    EXPECT_EQ(parseDuration(control, "animate"), Duration(1500ms));
    EXPECT_EQ(parseDuration(control, "duration"), std::nullopt);
    EXPECT_EQ(parseDuration(control, "missing"), std::nullopt);
    EXPECT_EQ(durationFromJSON(ordered_json(nullptr)), std::nullopt);
}

// ---- responsive numbers ----------------------------------------------------------------------

TEST(ResponsiveNumbers, ResolveByWidth)
{
    struct Case {
        std::optional<std::string> attr; // absent attribute when unset
        double defaultValue;
        double width;
        double expected;
    };
    // The widest breakpoint that the width has reached decides. With sm 6 and md 4, a width of 700
    // gives 6, 1000 gives 4, and 400 is below both and gives the default 9. An entry that is not a
    // number counts as 0, not as the default, which is why "lg" with "x" gives 0.
    const std::vector<Case> cases = {
        {R"({"sm": 6, "md": 4})", 9, 700, 6},
        {R"({"sm": 6, "md": 4})", 9, 1000, 4},
        {R"({"sm": 6, "md": 4})", 9, 400, 9},
        {R"({"sm": 6, "md": 4})", 9, 576, 6},  // a breakpoint applies from its width on
        {R"({"md": 4, "sm": 6})", 9, 1000, 4}, // listing order does not matter for widths
        {R"({"md": 4, "sm": 6})", 9, 700, 6},
        {"3", 9, 0, 3},
        {"3", 9, 5000, 3},
        {"3.5", 9, 100, 3.5},
        {R"({"xs": 2})", 9, 0, 2}, // "xs" replaces the default at every width
        {R"({"xs": 2})", 9, 5000, 2},
        {R"({"": 1, "xs": 2})", 9, 10, 2},
        {R"({"": 1, "sm": 2})", 9, 10, 1}, // an explicit "" wins over the caller's default
        {R"({"xxl": "7.5"})", 9, 1400, 7.5},
        {R"({"lg": "x"})", 9, 1000, 0},
        {std::nullopt, 9, 1000, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attr.value_or("<absent>") + " @" + std::to_string(c.width));
        const Control control = c.attr ? controlWith({{"columns", *c.attr}}) : controlWith({});
        const ResponsiveNumber number = parseResponsiveNumber(control, "columns", c.defaultValue);
        // parseResponsiveNumber puts the default in under the empty key when the attribute has no
        // such entry. That is what keeps the lookup below from failing at small widths.
        ASSERT_NE(number.find(""), nullptr);
        EXPECT_EQ(getBreakpointNumber(number, c.width), c.expected);
    }
}

TEST(ResponsiveNumbers, KeepsJsonOrder)
{
    // The entries run from the widest breakpoint to the narrowest, so ordering them by width would
    // fail this test. There are exactly three because responsiveNumberFromJson, unlike
    // parseResponsiveNumber, adds no default entry.
    const ResponsiveNumber number =
        responsiveNumberFromJson(ordered_json::parse(R"({"md": 4, "sm": 6.5, "xs": 1})"));
    ASSERT_EQ(number.values.size(), 3u);
    EXPECT_EQ(number.values[0].first, "md");
    EXPECT_EQ(number.values[1].first, "sm");
    EXPECT_EQ(number.values[2].first, "xs");
    // This text appears in error messages. Whole numbers are written with a decimal, so 4 shows as
    // 4.0.
    EXPECT_EQ(toString(number), "{md: 4.0, sm: 6.5, xs: 1.0}");
}

TEST(ResponsiveNumbers, Errors)
{
    const Control control = controlWith({{"columns", R"({"sm": 2, "huge": 5})"}, {"bad", "{"}});
    // Unknown keys are accepted when decoding and raise when resolved.
    const ResponsiveNumber number = parseResponsiveNumber(control, "columns", 1);
    // At width 100 the default entry would have supplied 1, and yet the unknown key raises. A
    // misspelt breakpoint therefore shows up whatever the width is.
    try {
        getBreakpointNumber(number, 100);
        FAIL() << "unknown breakpoint must raise";
    } catch (const DecodeError& e) {
        EXPECT_STREQ(e.what(), "Unknown breakpoint: huge");
    }
    EXPECT_THROW(parseResponsiveNumber(control, "bad", 1), DecodeError);

    // Without a "" entry and below every breakpoint, nothing applies.
    const ResponsiveNumber noDefault =
        responsiveNumberFromJson(ordered_json::parse(R"({"sm": 6})"));
    // The message must hold both the width and the entries that were there, as these are what is
    // needed to see why nothing applied.
    try {
        getBreakpointNumber(noDefault, 100);
        FAIL() << "missing value must raise";
    } catch (const DecodeError& e) {
        EXPECT_STREQ(e.what(), "Responsive number not found for width=100.0: {sm: 6.0}");
    }
    // The same value resolves once the width reaches a breakpoint: 600 is past the 576 of "sm".
    EXPECT_EQ(getBreakpointNumber(noDefault, 600), 6);
}

// ---- small helpers ---------------------------------------------------------------------------

TEST(SmallHelpers, ParseStringList)
{
    const Control control = controlWith({{"allowedextensions", R"(["jpg", "png"])"},
                                         {"none", "null"},
                                         {"text", R"("jpg")"},
                                         {"numbers", "[1]"}});
    EXPECT_EQ(parseStringList(control, "allowedExtensions"),
              (std::vector<std::string>{"jpg", "png"}));
    EXPECT_EQ(parseStringList(control, "missing"), std::nullopt);
    EXPECT_EQ(parseStringList(control, "none"), std::nullopt);
    // A single string is not taken as a list of one, and one element that is not a string makes
    // the whole list raise.
    EXPECT_THROW(parseStringList(control, "text"), DecodeError);
    EXPECT_THROW(parseStringList(control, "numbers"), DecodeError);
}

TEST(SmallHelpers, TrimSlashes)
{
    struct Case {
        std::string text, start, end, both;
    };
    // At most one slash goes from each end, so "//a//" becomes "/a/". A lone "/" is both the first
    // and the last character, and trimming both ends must cope with the text being empty after the
    // first step.
    const std::vector<Case> cases = {
        {"/a/", "a/", "/a", "a"}, {"//a//", "/a//", "//a/", "/a/"},
        {"a", "a", "a", "a"},     {"/", "", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trimStart(c.text), c.start);
        EXPECT_EQ(trimEnd(c.text), c.end);
        EXPECT_EQ(trim(c.text), c.both);
    }
}

TEST(SmallHelpers, ArrayIndexOf)
{
    using namespace std::string_view_literals;
    struct Case {
        std::string_view bytes, pattern;
        std::ptrdiff_t expected;
    };
    // The result is the offset of the first match, or -1. An empty pattern matches at 0, even in
    // empty bytes. For "ab" in "aaab" the search has to start again after the partial matches at 0
    // and 1 and ends at 2. The sv suffix keeps the zero byte in the last row, since a view made
    // from a plain literal would stop there.
    const std::vector<Case> cases = {
        {"hello", "ll", 2},
        {"hello", "lo", 3},
        {"hello", "hello", 0},
        {"hello", "", 0},
        {"", "", 0},
        {"hello", "hello!", -1},
        {"hello", "xyz", -1},
        {"aaab", "ab", 2},
        {"\x89PNG\r\n\x1a\n"sv, "PNG"sv, 1},
        {"a\0b\xff"sv, "\0b\xff"sv, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bytes) + " / " + std::string(c.pattern));
        EXPECT_EQ(arrayIndexOf(c.bytes, c.pattern), c.expected);
    }
}

} // namespace
} // namespace zarn
