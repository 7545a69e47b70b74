// A hundred thousand controls in one message: appended to a parent, listed by a new parent, and
// removed again in one message, over and over. Each message is applied in one pass, and after
// each removal the client gives back the memory the controls took.
#include <cstdint>

#include <gtest/gtest.h>

#include "resident_memory.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;
using testing::control;
using testing::residentBytes;

// Texts "_0" ... under "col", or under a new column `parent` that lists them.
std::string addTexts(int count, const std::string& parent)
{
    ordered_json controls = ordered_json::array();
    ordered_json ids = ordered_json::array();
    for (int i = 0; i < count; ++i)
        ids.push_back("_" + std::to_string(i));
    if (parent != "col")
        controls.push_back({{"i", parent}, {"p", "col"}, {"t", "column"}, {"c", ids}});
    for (int i = 0; i < count; ++i)
        controls.push_back({{"i", ids[i]},
                            {"p", parent},
                            {"t", "text"},
                            {"c", ordered_json::array()},
                            {"value", "Item " + std::to_string(i)}});
    return ordered_json{{"action", "addPageControls"},
                        {"payload", {{"controls", controls}, {"trimIDs", ordered_json::array()}}}}
        .dump();
}

std::string removeIds(const ordered_json& ids)
{
    return ordered_json{{"action", "removeControl"}, {"payload", {{"ids", ids}}}}.dump();
}

TEST(ManyControls, AddedAndRemovedOverAndOverGiveTheirMemoryBack)
{
    if (!testing::kResidentSizeMeaningful)
        GTEST_SKIP() << "resident sizes mean nothing under AddressSanitizer";
    constexpr int kCount = 100'000;
    constexpr int kCycles = 10;
    UiFixture ui({400, 300});
    ui.loadView({control("col", "column", "v")});
    ordered_json ids = ordered_json::array();
    for (int i = 0; i < kCount; ++i)
        ids.push_back("_" + std::to_string(i));
    struct Way {
        const char* what;
        std::string add;
        std::string remove;
        std::size_t colChildren;
    };
    const Way ways[] = {
        {"appended to a parent", addTexts(kCount, "col"), removeIds(ids), kCount},
        {"listed by a new parent", addTexts(kCount, "list"), removeIds({"list"}), 1},
    };
    const std::int64_t start = residentBytes();
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        const Way& way = ways[cycle % 2];
        SCOPED_TRACE(std::string(way.what) + ", cycle " + std::to_string(cycle));
        ui.send(way.add);
        ASSERT_EQ(ui.host("col")->control()->childIds.size(), way.colChildren);
        ASSERT_NE(ui.host("_99999"), nullptr);
        const std::int64_t added = residentBytes();
        ui.send(way.remove);
        ASSERT_TRUE(ui.host("col")->control()->childIds.empty());
        ASSERT_EQ(ui.host("_0"), nullptr);
        // All but a tenth of what the controls took comes back: the rest is what caches sized
        // by the largest tree keep (the scene graph's node tables, the parser's buffers).
        const std::int64_t bound = start + (added - start) / 10;
        EXPECT_TRUE(ui.waitUntil([&] { return residentBytes() <= bound; }, 20000))
            << "resident " << (residentBytes() >> 20) << " MB, started at " << (start >> 20)
            << " MB, " << (added >> 20) << " MB with the controls";
    }
}

} // namespace
} // namespace zarn
