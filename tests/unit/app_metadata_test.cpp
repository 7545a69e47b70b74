// The packed app's name from its metadata entry: only a plain folder name is taken.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/app_metadata.h"

namespace zarn {
namespace {

TEST(AppMetadata, TakesOnlyAPlainFolderName)
{
    const std::string longest(64, 'a');
    const struct {
        std::string json;
        std::optional<std::string> name;
    } cases[] = {
        {R"({"name": "counter"})", "counter"},
        {R"({"name": "My-App_1.2"})", "My-App_1.2"},
        {R"({"name": ")" + longest + R"("})", longest},
        {R"({"other": 1, "name": "x"})", "x"},
        // Anything that could leave its folder or name another one.
        {R"({"name": "../up"})", std::nullopt},
        {R"({"name": "a/b"})", std::nullopt},
        {R"({"name": "a\\b"})", std::nullopt},
        {R"({"name": ".hidden"})", std::nullopt},
        {R"({"name": "."})", std::nullopt},
        {R"({"name": "app."})", std::nullopt},
        {R"({"name": "nul"})", std::nullopt},
        {R"({"name": "COM1.txt"})", std::nullopt},
        {R"({"name": "C:"})", std::nullopt},
        {R"({"name": "with space"})", std::nullopt},
        {R"({"name": "caf\u00e9"})", std::nullopt},
        {R"({"name": "a\u0000b"})", std::nullopt},
        {R"({"name": ")" + longest + R"(a"})", std::nullopt},
        {R"({"name": ""})", std::nullopt},
        // Not the shape of the metadata.
        {R"({"name": 5})", std::nullopt},
        {R"(["name", "x"])", std::nullopt},
        {R"({"name": "x")", std::nullopt},
        {"", std::nullopt},
        {R"({"name": "x", "pad": ")" + std::string(kMaxAppMetadataBytes, ' ') + R"("})",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json.substr(0, 80));
        EXPECT_EQ(appNameFromMetadata(c.json), c.name);
    }
}

// Nesting far past what the entry's size allows is refused by the size alone.
TEST(AppMetadata, DeepNestingIsNoName)
{
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(appNameFromMetadata(deep), std::nullopt);
    const std::string nested = R"({"name": "x", "a": )" + std::string(2000, '[') +
                               std::string(2000, ']') + "}";
    EXPECT_EQ(appNameFromMetadata(nested), "x");
}

} // namespace
} // namespace zarn
