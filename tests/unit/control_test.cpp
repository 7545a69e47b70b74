/*
 * Pins how a JSON record becomes a Control and how its text attributes are read back as typed
 * values. Control::fromJson receives parsed JSON and either fills the fields and the attribute map
 * or throws. The reader tests skip JSON: withAttr plants one attribute, and attrString, attrBool,
 * attrInt, attrDouble, attrDateTime or attrTime asks for it, giving an optional without a default
 * and a fallback value with one. The remaining tests cover copying, equality and the non-visual
 * type check.
 */
#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/control.h"

using namespace zarn;
using Json = nlohmann::ordered_json;

namespace {

// Stores the key exactly as given, without lower-casing it, so a test can plant a key that the
// readers are unable to reach.
Control withAttr(const std::string& key, const std::string& value)
{
    Control control;
    control.id = "c";
    control.type = "text";
    control.attrs[key] = value;
    return control;
}

// Differs from every parsed result in the Double table, so getting it back shows that the reader
// fell back.
constexpr double kDefault = -42.5;
const double kInf = std::numeric_limits<double>::infinity();

} // namespace

TEST(ControlFromJson, ReadsReservedKeysAndAttributes)
{
    // The type arrives as "TextField" and must come out as "textfield", while the attribute key
    // "I" keeps its case.
    const Json object = Json::parse(
        R"({"i":"_1","p":"page","t":"TextField","n":"content","c":["_2","_3"],"I":"upper","value":"x"})");
    const Control control = Control::fromJson(object);
    EXPECT_EQ(control.id, "_1");
    EXPECT_EQ(control.pid, "page");
    EXPECT_EQ(control.type, "textfield");
    EXPECT_EQ(control.name, "content");
    // The extra parentheses stop the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    EXPECT_EQ(control.childIds, (std::vector<std::string>{"_2", "_3"}));
    // "I" is an attribute; only "i" is the id.
    EXPECT_EQ(control.attrs, (AttrMap{{"I", "upper"}, {"value", "x"}}));
}

TEST(ControlFromJson, NameAbsentOrNullGivesNoName)
{
    // An empty "p" is accepted here; the rejection table below shows that a null or missing one is
    // not.
    EXPECT_FALSE(Control::fromJson(Json::parse(R"({"i":"a","p":"","t":"x","c":[]})")).name);
    EXPECT_FALSE(
        Control::fromJson(Json::parse(R"({"i":"a","p":"","t":"x","c":[],"n":null})")).name);
}

TEST(ControlFromJson, RejectsMalformedRecords)
{
    // Each record breaks one rule and keeps the other keys valid, so a throw points at that rule.
    // Attribute values have to be strings: null is refused for "value" although it is fine for
    // "n".
    const char* cases[] = {
        R"([])",
        R"({"p":"","t":"x","c":[]})",
        R"({"i":1,"p":"","t":"x","c":[]})",
        R"({"i":"a","t":"x","c":[]})",
        R"({"i":"a","p":null,"t":"x","c":[]})",
        R"({"i":"a","p":"","c":[]})",
        R"({"i":"a","p":"","t":"x"})",
        R"({"i":"a","p":"","t":"x","c":"b"})",
        R"({"i":"a","p":"","t":"x","c":["b",2]})",
        R"({"i":"a","p":"","t":"x","c":[],"n":5})",
        R"({"i":"a","p":"","t":"x","c":[],"value":1})",
        R"({"i":"a","p":"","t":"x","c":[],"value":null})",
        R"({"i":"a","p":"","t":"x","c":[],"value":{"k":"v"}})",
    };
    // All texts are well-formed JSON, and the library's own parse error does not derive from
    // std::invalid_argument, so the expected exception has to come from fromJson.
    for (const char* text : cases)
        EXPECT_THROW(Control::fromJson(Json::parse(text)), std::invalid_argument) << text;
}

TEST(ControlReaders, LookupLowerCasesTheRequestedName)
{
    // Only the requested name is folded, not the stored key. "bgColor" is looked up as "bgcolor",
    // which finds the first control's key and misses the second's, so code that fills attrs must
    // use lower-case keys for the readers to find them.
    const Control lower = withAttr("bgcolor", "red");
    EXPECT_EQ(lower.attrString("bgColor"), "red");
    EXPECT_EQ(lower.attrString("BGCOLOR", "none"), "red");
    const Control upper = withAttr("bgColor", "red");
    EXPECT_EQ(upper.attrString("bgColor"), std::nullopt);
    EXPECT_EQ(upper.attrString("bgColor", "none"), "none");
}

// The lookup lower-cases the asked name whatever its length, in small maps and in maps large
// enough to keep an index.
TEST(ControlReaders, LookupLowerCasesLongNamesAndNamesInLargeMaps)
{
    const std::string longName(100, 'a');
    const std::string longCamel = "A" + longName.substr(1);
    // The map ends up with 3 entries in the first round and 43 in the second.
    for (int extra : {0, 40}) {
        Control control = withAttr("onlongpress", "true");
        for (int i = 0; i < extra; ++i)
            control.attrs["attr" + std::to_string(i)] = std::to_string(i);
        control.attrs[longName] = "long";
        // Shares its start with "attr7" from the larger round, so the lookup has to compare whole
        // keys.
        control.attrs["attr7x"] = "seven";
        SCOPED_TRACE(extra);
        EXPECT_EQ(control.attrBool("onLongPress"), true);
        EXPECT_EQ(control.attrString(longCamel), "long");
        EXPECT_EQ(control.attrString("ATTR7X"), "seven");
        // Near misses, one character too long and one too short, must find nothing at either map
        // size.
        EXPECT_EQ(control.attrString(longCamel + "b"), std::nullopt);
        EXPECT_EQ(control.attrString("onLongPres"), std::nullopt);
    }
}

TEST(ControlReaders, Bool)
{
    struct Case {
        const char* text;
        bool expected;
    };
    // Text that is present but not "true" reads as false, even when empty or padded with a space;
    // it does not bring in the default.
    const Case cases[] = {
        {"true", true}, {"TRUE", true}, {"True", true},   {"yes", false},
        {"1", false},   {"", false},    {" true", false}, {"false", false},
    };
    for (const Case& c : cases) {
        // The default passed is the opposite of the expected value, so a reader that returned it
        // by mistake would fail: "yes" is read with default true and must still give false.
        EXPECT_EQ(withAttr("flag", c.text).attrBool("flag", !c.expected), c.expected) << c.text;
    }
    EXPECT_TRUE(withAttr("other", "x").attrBool("flag", true));
    EXPECT_EQ(withAttr("other", "x").attrBool("flag"), std::nullopt);
}

TEST(ControlReaders, Int)
{
    struct Case {
        const char* text;
        std::optional<long long> expected;
    };
    // Outer spaces, one sign and a 0x prefix after the sign are accepted: "-0x1f" is -(16 + 15) =
    // -31. Fractions and exponents are refused even when their value is whole. At the 64-bit
    // limits, one past the maximum is refused, not wrapped.
    const Case cases[] = {
        {"42", 42},
        {"  -7 ", -7},
        {"+5", 5},
        {"0x10", 16},
        {"-0x1f", -31},
        {"7.0", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {"0x", std::nullopt},
        {"12abc", std::nullopt},
        {"--1", std::nullopt},
        {"9223372036854775807", 9223372036854775807LL},
        {"-9223372036854775808", std::numeric_limits<long long>::min()},
        {"9223372036854775808", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withAttr("n", c.text).attrInt("n"), c.expected) << c.text;
        // Unlike attrBool, malformed text does yield the default here: "7.0" gives 99.
        EXPECT_EQ(withAttr("n", c.text).attrInt("n", 99), c.expected.value_or(99)) << c.text;
    }
}

TEST(ControlReaders, Double)
{
    struct Case {
        const char* text;
        double expected; // kDefault when the default is expected
    };
    // Infinity depends on exact spelling: "inf" passes but "-inf" does not, while "-Infinity"
    // does. Exponents out of range become an infinity or 0 instead of failing, and hex is refused
    // although attrInt takes it.
    const Case cases[] = {
        {"12.5", 12.5},         {"  12.5  ", 12.5},  {"-3", -3},         {"1e3", 1000},
        {"2.5E-1", 0.25},       {".5", 0.5},         {"inf", kInf},      {"Inf", kInf},
        {"INF", kInf},          {"-inf", kDefault},  {"Infinity", kInf}, {"-Infinity", -kInf},
        {"infinity", kDefault}, {"abc", kDefault},   {"", kDefault},     {"0x10", kDefault},
        {"1e", kDefault},       {"1.2.3", kDefault}, {"1e999", kInf},    {"-1e999", -kInf},
        {"1e-999", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withAttr("v", c.text).attrDouble("v", kDefault), c.expected) << c.text;
    // NaN compares unequal even to itself, so it can't be a table row.
    EXPECT_TRUE(std::isnan(withAttr("v", "NaN").attrDouble("v", kDefault)));
    EXPECT_EQ(withAttr("v", "nan").attrDouble("v", kDefault), kDefault);
    EXPECT_EQ(withAttr("w", "1").attrDouble("v"), std::nullopt);
}

TEST(ControlReaders, DateTime)
{
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    // The last two fields are microseconds and the UTC offset in minutes: "+02:30" is 2 * 60 + 30
    // = 150. Fractions are cut, not rounded, to six digits, so .123456789 gives 123456, and .5 is
    // scaled to 500000. Calendar rules apply: February 29 exists in 2024 but not in 2023.
    const Case cases[] = {
        {"2024-02-29", DateTime{2024, 2, 29}},
        {"20240229", DateTime{2024, 2, 29}},
        {"2024-05-01T13:45", DateTime{2024, 5, 1, 13, 45}},
        {"2024-05-01 13:45:30", DateTime{2024, 5, 1, 13, 45, 30}},
        {"2024-05-01T13:45:30.123456789", DateTime{2024, 5, 1, 13, 45, 30, 123456}},
        {"2024-05-01T13:45:30.5Z", DateTime{2024, 5, 1, 13, 45, 30, 500000, 0}},
        {"2024-05-01T13:45:30+02:30", DateTime{2024, 5, 1, 13, 45, 30, 0, 150}},
        {"2024-05-01T13:45:30-0100", DateTime{2024, 5, 1, 13, 45, 30, 0, -60}},
        {"2024-05-01T134530", DateTime{2024, 5, 1, 13, 45, 30}},
        {"2023-02-29", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-05-01T24:00", std::nullopt},
        {"2024-05-01T13:", std::nullopt},
        {"2024-05-01X13:45", std::nullopt},
        {"2024-5-1", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withAttr("d", c.text).attrDateTime("d"), c.expected) << c.text;
    const DateTime fallback{2000, 1, 1};
    EXPECT_EQ(withAttr("d", "bad").attrDateTime("d", fallback), fallback);
}

TEST(ControlReaders, Time)
{
    struct Case {
        const char* text;
        std::optional<TimeOfDay> expected;
    };
    // One-digit parts are allowed, and seconds are accepted but dropped, so "07:05:59" equals
    // 7:05. The colon is required.
    const Case cases[] = {
        {"13:45", TimeOfDay{13, 45}}, {"7:5", TimeOfDay{7, 5}}, {"07:05:59", TimeOfDay{7, 5}},
        {"1345", std::nullopt},       {"a:b", std::nullopt},    {"25:00", std::nullopt},
        {"12:60", std::nullopt},      {":", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withAttr("t", c.text).attrTime("t"), c.expected) << c.text;
    EXPECT_EQ(withAttr("t", "noon").attrTime("t", TimeOfDay{12, 0}), (TimeOfDay{12, 0}));
}

TEST(ControlRecord, CopyWithKeepsAttributesAndCopiesState)
{
    Control original = withAttr("value", "a");
    original.childIds = {"x"};
    original.state["open"] = true;
    // Only the child ids are replaced, so they alone make the copy unequal to the original below.
    ControlPtr copy = original.copyWith(std::nullopt, std::vector<std::string>{"x", "y"});
    EXPECT_EQ(copy->attrs, original.attrs);
    EXPECT_EQ(copy->childIds, (std::vector<std::string>{"x", "y"}));
    EXPECT_NE(*copy, original);
    // ASSERT ends the test on a null pointer, which the next line would dereference.
    ASSERT_NE(copy->state.find("open"), nullptr);
    EXPECT_TRUE(std::any_cast<bool>(*copy->state.find("open")));
    EXPECT_EQ(copy->state.find("closed"), nullptr);
    // The state map is a copy: writing one side does not show on the other.
    copy->state["open"] = false;
    EXPECT_TRUE(std::any_cast<bool>(*original.state.find("open")));
    // A record that never had state copies as none.
    EXPECT_EQ(withAttr("value", "b").copyWith(std::nullopt)->state.find("open"), nullptr);
}

TEST(ControlRecord, EqualityIgnoresState)
{
    Control a = withAttr("value", "a");
    Control b = a;
    // Two records can be equal while their state differs, so equality can't be used to detect a
    // state change; a changed name does count.
    b.state["confirm_dismiss"] = std::string("yes");
    EXPECT_EQ(a, b);
    b.name = "content";
    EXPECT_NE(a, b);
}

TEST(ControlRecord, NonVisualTypes)
{
    // The type is assigned directly and is already lower case, the form fromJson produces.
    for (const char* type :
         {"banner", "clipboard", "filepicker", "hapticfeedback", "shakedetector", "snackbar"}) {
        Control control;
        control.type = type;
        EXPECT_TRUE(control.isNonVisual()) << type;
    }
    Control text;
    text.type = "text";
    EXPECT_FALSE(text.isNonVisual());
}
