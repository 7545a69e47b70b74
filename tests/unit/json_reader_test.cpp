// The linear JSON reader gives exactly the values of nlohmann's own parser.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "core/json_reader.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;

// An object of `count` keys "k0", "k1", ... whose key "k3" comes back at the end.
std::string objectWithRepeat(int count)
{
    std::string text = "{";
    for (int i = 0; i < count; ++i)
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    return text + "\"k3\": {\"again\": [true, null]}}";
}

TEST(JsonReader, GivesTheValuesOfTheReferenceParser)
{
    const std::string texts[] = {
        "null", " 12 ", "-3.5e2", "18446744073709551615", "\"caf\\u00e9\"", "[]", "{}",
        R"({"b": 1, "a": [1, {"c": null}], "": ""})",
        R"({"a": 1, "a": 2})",             // a repeated key keeps its place and its last value
        R"({"a": {"x": 1}, "b": 2, "a": [3]})",
        objectWithRepeat(10),              // repeats found by scanning
        objectWithRepeat(1000),            // and through the index
        R"([[[[{"deep": [[[]]]}]]]])",
    };
    for (const std::string& text : texts) {
        const ordered_json expected = ordered_json::parse(text);
        const ordered_json value = readJson(text);
        EXPECT_EQ(value, expected) << text;
        // Same key order, too.
        EXPECT_EQ(value.dump(), expected.dump()) << text;
        EXPECT_EQ(readJsonOrDiscarded(text).dump(), expected.dump()) << text;
    }
}

TEST(JsonReader, MalformedOrTooDeepTextRaisesOrIsDiscarded)
{
    struct Case {
        const char* text;
        std::size_t maxDepth;
    };
    const Case cases[] = {
        {"", kUnlimitedJsonDepth},      {"[1, 2", kUnlimitedJsonDepth},
        {"{\"a\" 1}", kUnlimitedJsonDepth}, {"{} x", kUnlimitedJsonDepth},
        {"[1,]", kUnlimitedJsonDepth},  {"1e999", kUnlimitedJsonDepth},
        {"\"\\x\"", kUnlimitedJsonDepth}, {R"([{"a": [1]}])", 2},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(readJson(c.text, c.maxDepth), JsonReadError) << c.text;
        EXPECT_TRUE(readJsonOrDiscarded(c.text, c.maxDepth).is_discarded()) << c.text;
    }
    // Nesting up to the limit reads.
    EXPECT_EQ(readJson(R"([{"a": [1]}])", 3).dump(), R"([{"a":[1]}])");
}

} // namespace
} // namespace zarn
