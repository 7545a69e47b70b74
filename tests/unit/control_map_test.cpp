/*
 * Tests a persistent map from control ids to shared records, in which copies share nodes until one
 * of them is changed. Most checks run the same operations on a std::map and compare the two. Saved
 * copies are compared again after later changes, to show that shared nodes are not modified in
 * place. The randomised tests run with three hash functions, two of which force collisions and
 * deep paths. Equality goes by record values, while difference reporting goes by record identity,
 * and several tests rely on that distinction.
 */
#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "core/control_map.h"

using namespace zarn;

namespace {

// Each call makes a new record, so two calls with the same arguments give equal values behind
// different pointers. An empty value adds no attribute at all, so reading "value" then gives
// nullopt and not an empty string.
ControlPtr record(const std::string& id, const std::string& value = "")
{
    auto control = std::make_shared<Control>();
    control->id = id;
    control->type = "text";
    if (!value.empty())
        control->attrs["value"] = value;
    return control;
}

// Few distinct hashes: forces deep paths and collision nodes.
std::uint64_t weakHash(std::string_view id)
{
    // Only seven hashes remain, so the 700 possible ids of the random test share each hash among
    // roughly 100 ids.
    return std::hash<std::string_view>{}(id) % 7;
}

// Hashes that share their low 60 bits: paths run to the deepest level before splitting.
std::uint64_t deepHash(std::string_view id)
{
    // The remainder 0, 1 or 2 lands in bits 61 and 62, so only three hashes exist. Ids with
    // different remainders part only at those bits, and ids with the same remainder collide
    // completely.
    return (std::hash<std::string_view>{}(id) % 3) << 61;
}

using Reference = std::map<std::string, ControlPtr>;

// Compares pointers, not values, so the map must hold the very records that the reference holds. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void expectSame(const ControlMap& map, const Reference& reference)
{
    ASSERT_EQ(map.size(), reference.size());
    for (const auto& [id, control] : reference)
        ASSERT_EQ(map.find(id), control) << id;
    std::set<std::string> seen;
    // Lookups alone would miss a record that is stored twice or left behind, so the walk must
    // visit each id once and meet no id unknown to the reference.
    map.forEach([&](const ControlPtr& control) {
        EXPECT_TRUE(seen.insert(control->id).second) << control->id;
        EXPECT_TRUE(reference.count(control->id)) << control->id;
    });
    EXPECT_EQ(seen.size(), reference.size());
}

// The name becomes part of the generated test name, and the function is handed to each map that
// the test builds.
struct HashCase {
    const char* name;
    ControlMap::HashFunction hash;
};

class ControlMapRandom : public testing::TestWithParam<HashCase> {};

} // namespace

TEST(ControlMap, BasicOperations)
{
    ControlMap map;
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find("a"), nullptr);
    EXPECT_FALSE(map.erase("a"));
    map.set(record("a", "1"));
    map.set(record("b"));
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.find("a")->attrString("value"), "1");
    // Setting an id that is already present replaces its record, so the size stays at 2.
    map.set(record("a", "2"));
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.get("a")->attrString("value"), "2");
    EXPECT_TRUE(map.erase("a"));
    EXPECT_FALSE(map.contains("a"));
    EXPECT_TRUE(map.contains("b"));
    // A null record is ignored: it has no id to be stored under.
    map.set(nullptr);
    EXPECT_EQ(map.size(), 1u);
}

TEST_P(ControlMapRandom, MatchesStdMapAndKeepsOldVersions)
{
    // The fixed seed gives the same sequence of operations on each run, so a failure can be
    // repeated.
    std::mt19937 random(1234);
    ControlMap map(GetParam().hash);
    Reference reference;
    std::vector<std::pair<ControlMap, Reference>> versions;
    for (int step = 0; step < 6000; ++step) {
        // One step in three erases and the others set, so with 700 ids the map settles at about
        // two thirds full, near 467 records. Both erasing absent ids and replacing present ones
        // happen often.
        const std::string id = "_" + std::to_string(random() % 700);
        if (random() % 3 == 0) {
            EXPECT_EQ(map.erase(id), reference.erase(id) == 1) << id;
        } else {
            ControlPtr control = record(id, std::to_string(step));
            map.set(control);
            reference[id] = control;
        }
        // Saves a copy after steps 0, 500 and so on up to 5500, twelve in all. Each shares nodes
        // with the live map, which goes on changing.
        if (step % 500 == 0)
            versions.emplace_back(map, reference);
    }
    expectSame(map, reference);
    // Every saved version still holds exactly what it held when it was saved.
    for (const auto& [savedMap, savedReference] : versions)
        expectSame(savedMap, savedReference);
    // Remove everything, in random order.
    std::vector<std::string> ids;
    for (const auto& entry : reference)
        ids.push_back(entry.first);
    std::shuffle(ids.begin(), ids.end(), random);
    for (const std::string& id : ids) {
        ASSERT_TRUE(map.erase(id));
        reference.erase(id);
    }
    expectSame(map, reference);
    // A map emptied by erasing must equal one that never held anything, whatever nodes it went
    // through.
    EXPECT_EQ(map, ControlMap(GetParam().hash));
}

TEST_P(ControlMapRandom, EqualityAndDifferencesAreIndependentOfHistory)
{
    std::mt19937 random(99);
    std::vector<ControlPtr> records;
    for (int i = 0; i < 300; ++i)
        records.push_back(record("_" + std::to_string(i), "v"));

    // Same content reached through different insertion orders and detours.
    ControlMap forward(GetParam().hash), backward(GetParam().hash);
    for (const ControlPtr& control : records)
        forward.set(control);
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        backward.set(record((*it)->id, "temporary"));
    // These ids come from a range of 50, and the next loop erases that whole range. An id that was
    // never drawn is simply not found there.
    for (int i = 0; i < 200; ++i)
        backward.set(record("extra" + std::to_string(random() % 50)));
    for (int i = 0; i < 50; ++i)
        backward.erase("extra" + std::to_string(i));
    for (const ControlPtr& control : records)
        backward.set(record(control->id, "v")); // equal values, different records
    EXPECT_EQ(forward, backward);

    std::set<std::string> differences;
    // Differences are found by pointer, so equal records that were created separately are still
    // reported. A caller may get ids whose values did not change, and this test expects all 300.
    forward.forEachDifference(backward, [&](const std::string& id) { differences.insert(id); });
    EXPECT_EQ(differences.size(), records.size()); // every record was replaced

    ControlMap changed = forward;
    changed.set(record("_5", "other"));
    changed.erase("_7");
    changed.set(record("new"));
    EXPECT_NE(forward, changed);
    differences.clear();
    // The two maps share every record that was not touched, so only the replaced, erased and added
    // ids are reported.
    forward.forEachDifference(changed, [&](const std::string& id) { differences.insert(id); });
    EXPECT_EQ(differences, (std::set<std::string>{"_5", "_7", "new"}));

    ControlMap oneMissing = forward;
    oneMissing.erase("_9");
    // The id comes back with another value, so size and ids match and only the record's content
    // makes the maps unequal.
    oneMissing.set(record("_9", "x"));
    EXPECT_NE(forward, oneMissing);
}

TEST_P(ControlMapRandom, BuiltInOneGoEqualsBuiltOneByOne)
{
    std::mt19937 random(7);
    for (const int count : {0, 1, 2, 40, 3000}) {
        // Repeated ids (the later record counts) and a few nulls among the records.
        std::vector<ControlPtr> records;
        ControlMap oneByOne(GetParam().hash);
        Reference reference;
        for (int i = 0; i < count; ++i) {
            // About one record in 50 is null. Adding 1 keeps the divisor above zero: a count of 1
            // gives 0 + 1. A count of 3000 gives 1501 possible ids, so many repeat and the later
            // record must win.
            ControlPtr control = random() % 50 == 0
                                     ? nullptr
                                     : record("_" + std::to_string(random() % (count / 2 + 1)),
                                              std::to_string(i));
            records.push_back(control);
            oneByOne.set(control);
            if (control)
                reference[control->id] = control;
        }
        ControlMap built = ControlMap::fromRecords(records, GetParam().hash);
        expectSame(built, reference);
        EXPECT_EQ(built, oneByOne) << count;
        std::vector<std::string> differences;
        // An empty result is stronger than the equality above: both maps must hold the same record
        // objects, not just equal ones.
        built.forEachDifference(oneByOne, [&](const std::string& id) { differences.push_back(id); });
        EXPECT_TRUE(differences.empty()) << count;

        // The built map changes like any other, and old copies keep what they held.
        const ControlMap saved = built;
        const Reference savedReference = reference;
        std::vector<std::string> ids;
        for (const auto& entry : reference)
            ids.push_back(entry.first);
        std::shuffle(ids.begin(), ids.end(), random);
        // Even positions are erased and odd ones replaced, so both kinds of change hit nodes that
        // the saved copy still shares.
        for (size_t i = 0; i < ids.size(); ++i) {
            if (i % 2 == 0) {
                ASSERT_TRUE(built.erase(ids[i]));
                reference.erase(ids[i]);
            } else {
                ControlPtr control = record(ids[i], "changed");
                built.set(control);
                reference[ids[i]] = control;
            }
        }
        built.set(record("new"));
        reference["new"] = built.find("new");
        expectSame(built, reference);
        expectSame(saved, savedReference);
    }
}

// Runs each TEST_P above once for each hash function. The names must be unique and made of
// letters, digits or underscores, because GoogleTest builds test names from them.
INSTANTIATE_TEST_SUITE_P(Hashes, ControlMapRandom,
                         testing::Values(HashCase{"standard", &hashControlId},
                                         HashCase{"weak", &weakHash}, HashCase{"deep", &deepHash}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ControlMap, CopyIsIndependent)
{
    ControlMap original;
    for (int i = 0; i < 100; ++i)
        original.set(record("_" + std::to_string(i)));
    ControlMap copy = original;
    // Copying takes over the root and rebuilds nothing. The first change to the copy must give it
    // a root of its own.
    EXPECT_TRUE(copy.sharesRootWith(original));
    copy.set(record("_1", "changed"));
    copy.erase("_2");
    EXPECT_FALSE(copy.sharesRootWith(original));
    EXPECT_EQ(original.size(), 100u);
    EXPECT_EQ(original.find("_1")->attrString("value"), std::nullopt);
    EXPECT_TRUE(original.contains("_2"));
}

TEST(ControlMap, DifferentHashFunctionsStillCompareByValue)
{
    // The two maps place the same ids differently, so equality cannot compare them node by node
    // and has to look records up by id.
    ControlMap a, b(&weakHash);
    for (int i = 0; i < 50; ++i) {
        a.set(record("_" + std::to_string(i)));
        b.set(record("_" + std::to_string(i)));
    }
    EXPECT_EQ(a, b);
    b.set(record("_3", "x"));
    EXPECT_NE(a, b);
    std::set<std::string> differences;
    a.forEachDifference(b, [&](const std::string& id) { differences.insert(id); });
    // Every record was created separately for each map, so all 50 ids are reported, although only
    // "_3" has a different value.
    EXPECT_EQ(differences.size(), 50u);
}

TEST(ControlMap, MovedFromMapIsEmptyAndUsable)
{
    ControlMap original;
    for (int i = 0; i < 40; ++i)
        original.set(record("_" + std::to_string(i)));
    // This copy keeps the original root alive, so the checks below can tell whether a move passed
    // on that root or rebuilt it.
    const ControlMap saved = original;

    ControlMap moved = std::move(original);
    EXPECT_TRUE(moved.sharesRootWith(saved));
    // Reading the source after the move is deliberate: the map promises to be empty and ready for
    // reuse.
    EXPECT_TRUE(original.empty());
    EXPECT_EQ(original.find("_1"), nullptr);
    original.set(record("again"));
    EXPECT_EQ(original.size(), 1u);

    ControlMap assigned;
    assigned.set(record("dropped"));
    assigned = std::move(moved);
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(assigned, saved);
    EXPECT_FALSE(assigned.contains("dropped"));

    const ControlMap& alias = assigned;
    // The reference makes this a self-assignment. Letting go of the old root before taking the new
    // one would lose the contents here if no other copy held them.
    assigned = alias;
    EXPECT_EQ(assigned.size(), 40u);
    EXPECT_TRUE(assigned.sharesRootWith(saved));
}

// Copies of one map are changed and dropped on several threads at once. Nodes they share must be
// copied, never changed in place, and freed once, after the last copy lets go.
TEST(ControlMap, CopiesChangedOnOtherThreadsLeaveOthersAlone)
{
    std::vector<ControlPtr> records;
    Reference reference;
    for (int i = 0; i < 2000; ++i) {
        records.push_back(record("_" + std::to_string(i)));
        reference[records.back()->id] = records.back();
    }
    const ControlMap shared = ControlMap::fromRecords(records);

    constexpr int kThreads = 4;
    // Both vectors reach their full size before a thread starts, and each thread touches only its
    // own element, so no lock is needed. Resizing them later would break that.
    std::vector<ControlMap> results(kThreads);
    std::vector<Reference> expected(kThreads, reference);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop goes on changing it; the other variables
        // are captured by reference and must outlive the threads.
        threads.emplace_back([&, t] {
            std::mt19937 random{unsigned(t)};
            ControlMap mine = shared;
            for (int round = 0; round < 200; ++round) {
                ControlMap next = mine; // shares every node with `mine` and the other threads
                for (int i = 0; i < 10; ++i) {
                    // The shared map holds ids up to "_1999", so numbers from 2000 to 2099 add new
                    // records while the others replace or erase existing ones.
                    const std::string id = "_" + std::to_string(random() % 2100);
                    if (random() % 3 == 0) {
                        next.erase(id);
                        expected[t].erase(id);
                    } else {
                        ControlPtr control = record(id, std::to_string(t));
                        next.set(control);
                        expected[t][id] = control;
                    }
                }
                // The previous version is dropped here in every round, so nodes are released on
                // one thread while others may still be using them.
                mine = std::move(next);
            }
            results[t] = std::move(mine);
        });
    }
    // The results may be read only after every thread has finished.
    for (std::thread& thread : threads)
        thread.join();
    expectSame(shared, reference);
    for (int t = 0; t < kThreads; ++t)
        expectSame(results[t], expected[t]);
}
