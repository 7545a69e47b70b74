/*
 * Exercises a string map that iterates in insertion order, finds names through an index once it is
 * large, and can borrow entries from a caller's array. Equality ignores order, so the tests check
 * order separately by listing the names. The borrowing tests change or free the lent array and the
 * maps in turn, to show that a write goes to the map's own copy and that copies and moves do not
 * depend on the lender.
 */
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/attr_map.h"

using namespace zarn;

namespace {

// Lists the names in iteration order. Comparing two maps cannot replace this, because map equality
// ignores order.
std::vector<std::string> names(const AttrMap& map)
{
    std::vector<std::string> out;
    for (const auto& [name, value] : map)
        out.push_back(name);
    return out;
}

} // namespace

TEST(AttrMap, KeepsTheOrderEntriesWereAdded)
{
    AttrMap map;
    map.emplace("width", "800.0");
    map.emplace("height", "600.0");
    map.insert_or_assign("windowwidth", "1");
    map["route"] = "/";
    EXPECT_EQ(names(map), (std::vector<std::string>{"width", "height", "windowwidth", "route"}));

    // Assigning keeps the position; emplace and insert leave a present entry alone.
    EXPECT_FALSE(map.insert_or_assign("width", "10").second);
    EXPECT_FALSE(map.emplace("height", "ignored").second);
    map["route"] += "home";
    EXPECT_EQ(map.at("width"), "10");
    EXPECT_EQ(map.at("height"), "600.0");
    EXPECT_EQ(map.at("route"), "/home");
    EXPECT_EQ(names(map), (std::vector<std::string>{"width", "height", "windowwidth", "route"}));

    // Erasing keeps the order of the rest.
    EXPECT_EQ(map.erase("height"), 1u);
    EXPECT_EQ(map.erase("height"), 0u);
    EXPECT_EQ(names(map), (std::vector<std::string>{"width", "windowwidth", "route"}));
    EXPECT_EQ(map.find("height"), map.end());
    EXPECT_THROW((void)map.at("height"), std::out_of_range);
}

TEST(AttrMap, LargeMapsFindEveryNameThroughTheirIndex)
{
    AttrMap map;
    const int count = int(AttrMap::kIndexedSize) * 20;
    // Names go in from the highest number down, so the erasing loop below, which also counts down,
    // removes the front entry each time.
    for (int i = count - 1; i >= 0; --i)
        map.insert_or_assign("a" + std::to_string(i), std::to_string(i));
    for (int i = 0; i < count; i += 3)
        map.insert_or_assign("a" + std::to_string(i), "again");
    // Erase from the front until the map is small again, checking every lookup on the way.
    for (int i = count - 1; i >= 10; --i) {
        // Erasing the front moves every remaining entry one place forward, so a lookup by position
        // has to follow that shift.
        ASSERT_EQ(map.erase("a" + std::to_string(i)), 1u) << i;
        for (int j = 0; j < i; j += 7) {
            auto it = map.find("a" + std::to_string(j));
            ASSERT_NE(it, map.end()) << i << " " << j;
            // Multiples of 3 were overwritten above: j = 21 expects "again", while j = 7 still
            // expects "7".
            EXPECT_EQ(it->second, j % 3 == 0 ? "again" : std::to_string(j));
        }
        ASSERT_EQ(map.find("a" + std::to_string(i)), map.end());
    }
    EXPECT_EQ(names(map).front(), "a9");
    EXPECT_EQ(map.size(), 10u);

    // Copies carry their own index.
    AttrMap big;
    for (int i = 0; i < count; ++i)
        big["k" + std::to_string(i)] = "v";
    AttrMap copy = big;
    big.erase("k5");
    copy.insert_or_assign("new", "x");
    EXPECT_NE(copy.find("k5"), copy.end());
    EXPECT_EQ(big.find("new"), big.end());
    EXPECT_EQ(copy.at("new"), "x");
}

TEST(AttrMap, EqualityIgnoresOrder)
{
    const AttrMap ab{{"a", "1"}, {"b", "2"}};
    EXPECT_EQ(ab, (AttrMap{{"b", "2"}, {"a", "1"}}));
    EXPECT_NE(ab, (AttrMap{{"a", "1"}, {"b", "3"}}));
    // Both maps have two entries, so a size check cannot tell them apart; the name "c" has to be
    // looked up and missed.
    EXPECT_NE(ab, (AttrMap{{"a", "1"}, {"c", "2"}}));
    EXPECT_NE(ab, (AttrMap{{"a", "1"}}));
    EXPECT_NE(ab, (AttrMap{{"b", "1"}, {"a", "2"}}));
    // A repeated name in an initializer list counts once, with its last value.
    EXPECT_EQ((AttrMap{{"a", "1"}, {"a", "2"}}), (AttrMap{{"a", "2"}}));
}

TEST(AttrMap, ABorrowingMapLeavesTheLentEntriesAloneAndItsCopiesOwnTheirs)
{
    std::vector<AttrMap::value_type> lent{{"a", "1"}, {"b", "2"}, {"c", "3"}};
    AttrMap map;
    map["old"] = "dropped";
    // Borrowing replaces what the map held, so "old" disappears. The lent array must stay alive
    // for as long as the map still reads from it.
    map.borrow(lent.data(), lent.size());
    EXPECT_EQ(names(map), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(map, (AttrMap{{"c", "3"}, {"b", "2"}, {"a", "1"}}));
    EXPECT_EQ(std::as_const(map).at("b"), "2");
    EXPECT_FALSE(map.contains("old"));

    AttrMap copy = map;
    AttrMap assigned;
    assigned = map;
    AttrMap moveSource;
    // Moving from a map that is still borrowing is its own case: the result must own its entries,
    // although the source never did.
    moveSource.borrow(lent.data(), lent.size());
    AttrMap moved = std::move(moveSource);

    // Every kind of change works on the map's own copy of the entries.
    map["a"] = "changed";
    map.erase("b");
    map.insert_or_assign("d", "4");
    EXPECT_EQ(map, (AttrMap{{"a", "changed"}, {"c", "3"}, {"d", "4"}}));
    AttrMap viaIterator;
    viaIterator.borrow(lent.data(), lent.size());
    // A mutable iterator hands out a writable reference, so the entries must already be the map's
    // own when begin() returns. The check on lent below would show a write that went through to
    // the lender.
    viaIterator.begin()->second = "through an iterator";
    EXPECT_EQ(viaIterator.at("a"), "through an iterator");
    EXPECT_EQ(lent, (std::vector<AttrMap::value_type>{{"a", "1"}, {"b", "2"}, {"c", "3"}}));

    // Copies and moves outlive the lent entries.
    lent.assign(3, {"gone", "gone"});
    // The strings were overwritten first, so a map still pointing at them would show "gone"; clear
    // then destroys them.
    lent.clear();
    lent.shrink_to_fit();
    for (const AttrMap* owned : {&copy, &assigned, &moved})
        EXPECT_EQ(*owned, (AttrMap{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    // The map promises an empty source after a move, not just a valid but unspecified one.
    EXPECT_TRUE(moveSource.empty());
}

TEST(AttrMap, ALargeBorrowedMapFindsEveryNameThroughItsIndex)
{
    std::vector<AttrMap::value_type> lent;
    for (std::size_t i = 0; i < AttrMap::kIndexedSize * 4; ++i)
        lent.emplace_back("n" + std::to_string(i), std::to_string(i));
    AttrMap map;
    map.borrow(lent.data(), lent.size());
    for (std::size_t i = 0; i < lent.size(); ++i)
        ASSERT_EQ(map.at("n" + std::to_string(i)), std::to_string(i)) << i;
    EXPECT_EQ(map.find("n" + std::to_string(lent.size())), map.end());
    // The first change makes the map switch to its own entries. "n5" moves from position 5 to 4,
    // and the next lookup must still find it, while the lent array keeps "n0".
    map.erase("n0");
    EXPECT_EQ(map.at("n5"), "5");
    EXPECT_EQ(map.size(), lent.size() - 1);
    EXPECT_EQ(lent.front().first, "n0");
}
