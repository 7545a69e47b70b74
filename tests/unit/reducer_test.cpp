/*
 * Drives the reducer and its tree helpers with hand-built control trees and checks the new state,
 * the ids reported as changed and the calls made on the session. A recording session and a
 * recording services object stand in for the server side: they log what they are told and hold
 * callbacks back until a test runs them. Most trees start from one small sample, which is built
 * afresh for each use, so a test can also check that the state it passed in was left alone.
 * Reports to the server depend on whether the state is still loading, so the tests start from
 * either the initial state or a loaded one.
 */
#include <map>
#include <stdexcept>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/message.h"
#include "core/reducers.h"
#include "core/zarn_session.h"

using namespace zarn;
using Ids = std::vector<std::string>;

namespace {

// Records every call the reducer makes; page methods go to a recording services object, which
// keeps their completions for the test to finish.
class RecordingServices : public PageMethodServices {
public:
    std::vector<std::string> calls;
    // `calls` and `pending` grow together, so entry i of one belongs to entry i of the other.
    // Nothing is completed here: a test decides when a completion runs, with what values and how
    // often.
    std::vector<MethodCompletion> pending;

    void record(std::string call, MethodCompletion done)
    {
        calls.push_back(std::move(call));
        pending.push_back(std::move(done));
    }
    void launchUrl(const AttrMap& args, MethodCompletion done) override
    {
        // `at` requires the argument to be there, so a test that invokes this method has to pass
        // `url`. The same holds for `data` and `key` below.
        record("launchUrl " + args.at("url"), std::move(done));
    }
    void canLaunchUrl(const AttrMap& args, MethodCompletion done) override
    {
        record("canLaunchUrl " + args.at("url"), std::move(done));
    }
    void closeInAppWebView(MethodCompletion done) override
    {
        record("closeInAppWebView", std::move(done));
    }
    void setClipboard(const AttrMap& args, MethodCompletion done) override
    {
        record("setClipboard " + args.at("data"), std::move(done));
    }
    void getClipboard(MethodCompletion done) override { record("getClipboard", std::move(done)); }
    void enableBrowserContextMenu(MethodCompletion done) override
    {
        record("enableBrowserContextMenu", std::move(done));
    }
    void disableBrowserContextMenu(MethodCompletion done) override
    {
        record("disableBrowserContextMenu", std::move(done));
    }
    void windowToFront(MethodCompletion done) override { record("windowToFront", std::move(done)); }
    void clientStorage(const std::string& operation, const AttrMap& args,
                       MethodCompletion done) override
    {
        // The operation and the key are joined by single spaces, so an empty operation shows as
        // two spaces in a row, as in `clientStorage  k`.
        record("clientStorage " + operation + " " + args.at("key"), std::move(done));
    }
};

// One call of updateControlState. The defaulted comparison covers the id, the attributes and both
// flags, so whole lists of updates can be compared at once.
struct Update {
    std::string id;
    AttrMap props;
    bool client, server;
    bool operator==(const Update&) const = default;
};

struct Event {
    std::string target, name;
    // The optional keeps an event sent without data apart from one sent with empty text.
    std::optional<std::string> data;
    bool operator==(const Event&) const = default;
};

// The session the reducer talks to through its actions. Its lists are public and only ever
// appended to, so a test that wants to look at a later report alone clears them or reads the last
// entry.
class RecordingSession : public ZarnSession {
public:
    std::vector<Update> updates;
    std::vector<Event> events;
    std::vector<RegisterWebClientValues> registrations;
    int internalRegistrations = 0;
    std::vector<std::string> connects;
    std::map<std::string, MethodHandler> handlers;
    // The requests for window data wait here unanswered, so a test can change the state between
    // the request and its answer.
    std::vector<std::function<void(WindowMediaData)>> windowRequests;
    RecordingServices services;

    void updateControlState(const std::string& id, const AttrMap& props, bool client,
                            bool server) override
    {
        updates.push_back({id, props, client, server});
    }
    void sendPageEvent(const std::string& target, const std::string& name,
                       std::optional<std::string> data) override
    {
        events.push_back({target, name, std::move(data)});
    }
    void registerWebClient(RegisterWebClientValues values) override
    {
        registrations.push_back(std::move(values));
    }
    void registerWebClientInternal() override { ++internalRegistrations; }
    void connect(const std::string& uri) override { connects.push_back(uri); }
    // The pointer leads into `handlers` and is good only until that entry is erased, which a
    // handler may do while it runs. Null means that the control has no handler.
    const MethodHandler* findMethodHandler(const std::string& id) override
    {
        auto it = handlers.find(id);
        return it == handlers.end() ? nullptr : &it->second;
    }
    void requestWindowMediaData(std::function<void(WindowMediaData)> done) override
    {
        windowRequests.push_back(std::move(done));
    }
    std::string webPageName(const std::string& uri) override { return "name of " + uri; }
    // The services object is a member of the session and lives as long as it does. A test can
    // override this to return null and so have a session without page methods.
    PageMethodServices* pageMethodServices() override { return &services; }
};

// The parent and the children are taken as given, without a check that they agree with other
// records. Several tests need this to build trees with cycles, missing parents or a child listed
// twice.
ControlPtr control(const std::string& id, const std::string& pid, Ids children = {},
                   AttrMap attrs = {})
{
    auto record = std::make_shared<Control>();
    record->id = id;
    record->pid = pid;
    record->type = "container";
    record->childIds = std::move(children);
    record->attrs = std::move(attrs);
    return record;
}

// page -> [a -> [a1, a2 -> [a21]], b]
ControlMap sampleTree()
{
    // Links are written by hand on both sides: each record names its parent, and that parent lists
    // it among its children. The six records are new objects on each call.
    ControlMap map;
    map.set(control("page", "", {"a", "b"}));
    map.set(control("a", "page", {"a1", "a2"}, {{"value", "x"}}));
    map.set(control("a1", "a"));
    map.set(control("a2", "a", {"a21"}));
    map.set(control("a21", "a2"));
    map.set(control("b", "page"));
    return map;
}

// The id must be in the map, because the result of the lookup is dereferenced. The list is
// returned as a copy and stays usable when the map changes later.
Ids childrenOf(const ControlMap& map, const std::string& id)
{
    return map.find(id)->childIds;
}

// A state after registration: the initial state counts as loading, and while that lasts size,
// media and window changes are not reported to the server.
AppState loadedState()
{
    return AppState::initial().copyWith(
        {.pageUri = "tcp://localhost:8550/app", .isLoading = false, .controls = sampleTree()});
}

// ChangedIds promises no order, so its ids are sorted before they are compared with a list.
// Expected lists must therefore be written in sorted order: `a21` comes after `a2` and before `b`.
Ids sorted(const ChangedIds& ids)
{
    Ids list;
    ids.forEach([&](const std::string& id) { list.push_back(id); });
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

TEST(ChangedIds, BetweenTwoMapsListsExactlyTheIdsWhoseRecordsDiffer)
{
    // Each call makes a new object. `loaded` therefore has a page record of its own, while
    // `loadedKeepingPage` below holds the very one that is in `initial`.
    auto record = [](std::string id) {
        auto control = std::make_shared<Control>();
        control->id = std::move(id);
        control->type = "text";
        return ControlPtr(control);
    };
    auto mapOf = [](const std::vector<ControlPtr>& records) {
        ControlMap map;
        for (const ControlPtr& r : records)
            map.set(r);
        return map;
    };
    std::vector<ControlPtr> tree;
    for (int i = 0; i < 40; ++i)
        tree.push_back(record("_" + std::to_string(i)));
    const ControlPtr page = record("page");
    const ControlMap initial = mapOf({page});
    ControlMap loaded = mapOf(tree);
    loaded.set(record("page"));
    ControlMap loadedKeepingPage = mapOf(tree);
    loadedKeepingPage.set(page);
    // The copy starts with the same records as its source, and setting `_7` affects the copy only.
    // The two differ in that one id out of 41.
    ControlMap oneChanged = loadedKeepingPage;
    oneChanged.set(record("_7"));
    const ControlMap loneRecord = mapOf({record("lone")});

    struct Case {
        const char* why;
        ControlMap before, after;
    };
    const Case cases[] = {
        {"a session registered over the initial page", initial, loaded},
        {"a session that keeps the page record", initial, loadedKeepingPage},
        {"a session dropped back to the initial page", loadedKeepingPage, initial},
        {"a small map replaced by one without its record", loneRecord, loaded},
        {"a whole tree dropped", loaded, ControlMap()},
        {"one record replaced in a large tree", loadedKeepingPage, oneChanged},
        {"the same version", loaded, loaded},
    };
    for (const Case& c : cases) {
        Ids expected;
        // The expected ids come from a plain walk over the differences, so the set is checked
        // against the maps themselves and not against a list written by hand. Sorting them is also
        // needed for the binary search below.
        c.before.forEachDifference(c.after, [&](const std::string& id) { expected.push_back(id); });
        std::sort(expected.begin(), expected.end());
        const ChangedIds ids = ChangedIds::between(c.before, c.after);
        EXPECT_EQ(sorted(ids), expected) << c.why;
        // The size is compared separately from the listed ids, so an id that was counted twice or
        // missed in the count shows up even when the walk is right.
        EXPECT_EQ(ids.size(), expected.size()) << c.why;
        for (const char* id : {"page", "_7", "_8", "lone", "absent"})
            EXPECT_EQ(ids.contains(id), std::binary_search(expected.begin(), expected.end(), id))
                << c.why << " " << id;
        // Adding an id the comparison left out (an unchanged one included) counts it once.
        ChangedIds grown = ids;
        // `insert` returns true only for a new id. For the same version compared with itself the
        // set is empty, so `page` is new, the size goes from 0 to 1 and the grown copy no longer
        // equals its source. Where `page` was already changed, none of these three move.
        const bool hadPage = ids.contains("page");
        EXPECT_EQ(grown.insert("page"), !hadPage) << c.why;
        EXPECT_EQ(grown.size(), expected.size() + (hadPage ? 0 : 1)) << c.why;
        EXPECT_EQ(grown == ids, hadPage) << c.why;
    }
}

TEST(ChangedIds, IsASetWithoutOrder)
{
    // `b` is given twice and counted once. The comparisons below list the ids in another order,
    // with a different member and with one missing, and only the first may be equal.
    ChangedIds ids{"b", "a", "b"};
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_FALSE(ids.insert("a"));
    EXPECT_TRUE(ids.insert("c"));
    EXPECT_EQ(ids, (ChangedIds{"c", "b", "a"}));
    EXPECT_NE(ids, (ChangedIds{"c", "b", "d"}));
    EXPECT_NE(ids, (ChangedIds{"c", "b"}));

    // Past a few ids lookups go through an index, which must follow later growth and copies.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_TRUE(ids.insert("_" + std::to_string(i)));
        // Looks up an id that went in earlier, at half the current number: after `_9` it asks for
        // `_4`. This makes a lookup follow each insertion, so an index that missed some growth
        // would be noticed at once.
        EXPECT_TRUE(ids.contains("_" + std::to_string(i / 2)));
    }
    EXPECT_FALSE(ids.insert("_500"));
    // The three letters from above and the thousand numbered ids; the refused second `_500` adds
    // nothing.
    EXPECT_EQ(ids.size(), 1003u);
    EXPECT_FALSE(ids.contains("_1000"));
    // The copy must have an index of its own: `_1000` goes into the copy and may not be found
    // through the source. The move must then carry both the ids and their index along.
    ChangedIds copy = ids;
    EXPECT_TRUE(copy.insert("_1000"));
    EXPECT_FALSE(ids.contains("_1000"));
    EXPECT_TRUE(copy.contains("_1000"));
    ChangedIds moved = std::move(copy);
    EXPECT_TRUE(moved.contains("_999"));
    EXPECT_FALSE(moved.insert("a"));
}

TEST(TreeHelpers, DescendantsInPreOrder)
{
    const ControlMap tree = sampleTree();
    // Each control is followed by everything below it before its next sibling, so `a21` comes
    // before `b`. The starting id is not part of its own list, and an id that is not in the map
    // gives an empty list.
    EXPECT_EQ(getAllDescendantIds(tree, "page"), (Ids{"a", "a1", "a2", "a21", "b"}));
    EXPECT_EQ(getAllDescendantIds(tree, "a2"), (Ids{"a21"}));
    EXPECT_EQ(getAllDescendantIds(tree, "missing"), Ids{});
}

TEST(TreeHelpers, DescendantsOfACyclicTreeEnd)
{
    ControlMap map;
    // `x` and `y` are each other's parent and child, and `y` also lists itself. Walking from `x`
    // gives `y` once: both ids that `y` lists have been met by then. Without such a check neither
    // the walk nor the removal would end.
    map.set(control("x", "y", {"y"}));
    map.set(control("y", "x", {"x", "y"}));
    EXPECT_EQ(getAllDescendantIds(map, "x"), (Ids{"y"}));
    removeControls(map, {"x"});
    EXPECT_TRUE(map.empty());
}

TEST(TreeHelpers, AddControls)
{
    // Both child lists are checked in each case, so an addition that also touched the wrong parent
    // would fail.
    struct Case {
        const char* why;
        std::vector<ControlPtr> added;
        Ids pageChildren;
        Ids aChildren;
    };
    // The `at` text is trimmed and read as an integer, then clamped to the list. With two
    // children, 9 ends up as 2 and -3 as 0. Text such as `1.0` is no integer and counts as no
    // position at all, so the control goes to the end.
    const Case cases[] = {
        {"appended without at", {control("c", "page")}, {"a", "b", "c"}, {"a1", "a2"}},
        {"at 0 goes first",
         {control("c", "page", {}, {{"at", "0"}})},
         {"c", "a", "b"},
         {"a1", "a2"}},
        {"at 1", {control("c", "page", {}, {{"at", " 1 "}})}, {"a", "c", "b"}, {"a1", "a2"}},
        {"at beyond the end is clamped",
         {control("c", "page", {}, {{"at", "9"}})},
         {"a", "b", "c"},
         {"a1", "a2"}},
        {"negative at is clamped",
         {control("c", "page", {}, {{"at", "-3"}})},
         {"c", "a", "b"},
         {"a1", "a2"}},
        {"non-integer at appends",
         {control("c", "page", {}, {{"at", "1.0"}})},
         {"a", "b", "c"},
         {"a1", "a2"}},
        {"only the first parent links",
         {control("c", "a", {"d", "e"}), control("d", "c"), control("e", "c")},
         {"a", "b"},
         {"a1", "a2", "c"}},
        {"existing id keeps children and is not linked again",
         {control("a", "page", {}, {{"value", "new"}})},
         {"a", "b"},
         {"a1", "a2"}},
        {"missing parent stores unlinked", {control("c", "nowhere")}, {"a", "b"}, {"a1", "a2"}},
    };
    for (const Case& c : cases) {
        ControlMap map = sampleTree();
        // The second map is taken before the edit and compared with a fresh sample tree at the
        // end, so changing one copy of a map must leave the others alone.
        const ControlMap before = map;
        addControls(map, c.added);
        EXPECT_EQ(childrenOf(map, "page"), c.pageChildren) << c.why;
        EXPECT_EQ(childrenOf(map, "a"), c.aChildren) << c.why;
        // The attributes must arrive unchanged, and `at` is among them: it is used to place the
        // control and still stays on the stored record.
        for (const ControlPtr& added : c.added)
            EXPECT_EQ(map.find(added->id)->attrs, added->attrs) << c.why;
        EXPECT_EQ(before, sampleTree()) << c.why;
    }
    ControlMap map = sampleTree();
    // `c` already lists `d` and `e` when their own records arrive. They must not be appended a
    // second time, or `c` would end up with four children.
    addControls(map, {control("c", "page", {"d", "e"}), control("d", "c"), control("e", "c")});
    EXPECT_EQ(childrenOf(map, "c"), (Ids{"d", "e"}));
}

TEST(TreeHelpers, RemoveAndCleanControls)
{
    ControlMap map = sampleTree();
    // Removing `a` takes `a1`, `a2` and `a21` with it, so two of six records are left, and the
    // parent's list loses the id. An unknown id in the same call is skipped.
    removeControls(map, {"a", "missing"});
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(childrenOf(map, "page"), Ids{"b"});

    map = sampleTree();
    // Cleaning removes what is below `a` but keeps `a` itself with its attributes and its place in
    // the page. Three of the six records are left.
    cleanControls(map, {"a", "missing"});
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(childrenOf(map, "a"), Ids{});
    EXPECT_EQ(map.find("a")->attrString("value"), "x");
    EXPECT_EQ(childrenOf(map, "page"), (Ids{"a", "b"}));

    // A control whose parent is gone is removed without touching anything else.
    map = sampleTree();
    // The record names a parent that is not in the map, so there is no child list to take it out
    // of.
    map.set(control("orphan", "gone"));
    removeControls(map, {"orphan"});
    EXPECT_EQ(map, sampleTree());
}

// One id listed by two parents (a floating action button on two views): removing or cleaning
// the parent the record does not name leaves it, and what is below it, to the other one. Removing
// the parent it names removes it, as it does any child.
TEST(TreeHelpers, AControlListedByTwoParentsStaysWithTheOneItNames)
{
    // Both `a` and `b` list `fab`, and the argument decides which of them its record names as its
    // parent. That name settles who owns it and, with it, the `icon` below it.
    const auto shared = [](const std::string& namedParent) {
        ControlMap map;
        map.set(control("page", "", {"a", "b"}));
        map.set(control("a", "page", {"t", "fab"}));
        map.set(control("t", "a"));
        map.set(control("b", "page", {"fab", "u"}));
        map.set(control("u", "b"));
        map.set(control("fab", namedParent, {"icon"}));
        map.set(control("icon", "fab"));
        return map;
    };
    for (const bool clean : {false, true}) {
        SCOPED_TRACE(clean ? "clean" : "remove");
        ControlMap map = shared("a");
        if (clean)
            cleanControls(map, {"b"});
        else
            removeControls(map, {"b"});
        // `u` belongs to `b` alone and has to go, which shows that the removal did run and passed
        // over `fab` on purpose.
        EXPECT_EQ(map.get("u"), nullptr);
        ASSERT_NE(map.get("fab"), nullptr);
        EXPECT_EQ(map.get("fab")->pid, "a");
        EXPECT_NE(map.get("icon"), nullptr);
        EXPECT_EQ(childrenOf(map, "a"), (Ids{"t", "fab"}));
        // Cleaning leaves `b` itself on the page, now without its children, while removing also
        // takes it out of the page's list.
        EXPECT_EQ(childrenOf(map, "page"), clean ? (Ids{"a", "b"}) : Ids{"a"});
    }
    ControlMap map = shared("b");
    removeControls(map, {"b"});
    EXPECT_EQ(map.get("fab"), nullptr);
    EXPECT_EQ(map.get("icon"), nullptr);
    // Removing the parent it names takes it with that parent, and the other keeps the id only.
    map = shared("a");
    removeControls(map, {"a"});
    EXPECT_EQ(map.get("fab"), nullptr);
    EXPECT_EQ(childrenOf(map, "b"), (Ids{"fab", "u"}));
}

// In each set of properties the entry `i` names the control and the others are the changes. A set
// without `i`, or with an id that is not in the map, is skipped without an error.
TEST(TreeHelpers, ChangeAndAppendProps)
{
    struct Case {
        const char* why;
        bool append;
        AttrMap props;
        // The value expected on `a` afterwards; no value means that the attribute must be gone.
        // Empty text deletes when setting, but adds nothing when appending, so `x` stays `x`.
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"set", false, {{"i", "a"}, {"value", "y"}}, "y"},
        {"empty text deletes", false, {{"i", "a"}, {"value", ""}}, std::nullopt},
        {"unknown id skipped", false, {{"i", "zz"}, {"value", "y"}}, "x"},
        {"no id skipped", false, {{"value", "y"}}, "x"},
        {"append", true, {{"i", "a"}, {"value", "b"}}, "xb"},
        {"append empty keeps", true, {{"i", "a"}, {"value", ""}}, "x"},
    };
    for (const Case& c : cases) {
        ControlMap map = sampleTree();
        if (c.append)
            appendProps(map, {c.props});
        else
            changeProps(map, {c.props});
        EXPECT_EQ(map.find("a")->attrString("value"), c.value) << c.why;
        EXPECT_EQ(childrenOf(map, "a"), (Ids{"a1", "a2"})) << c.why;
    }
    ControlMap map = sampleTree();
    // `b` has no `value` yet, and appending to a missing attribute creates it with the appended
    // text.
    appendProps(map, {{{"i", "b"}, {"value", "b"}}});
    EXPECT_EQ(map.find("b")->attrString("value"), "b");
}

TEST(TreeHelpers, WindowMediaProps)
{
    AttrMap map{{"other", "1"}};
    // All eight window keys are written each time. A field that is not set becomes empty text
    // instead of being left out, numbers get a decimal point, and keys already in the map stay.
    addWindowMediaEventProps({.isMaximized = true, .isFocused = false, .width = 800, .top = 10.5},
                             map);
    EXPECT_EQ(map, (AttrMap{{"other", "1"},
                            {"windowwidth", "800.0"},
                            {"windowheight", ""},
                            {"windowtop", "10.5"},
                            {"windowleft", ""},
                            {"windowminimized", ""},
                            {"windowmaximized", "true"},
                            {"windowfocused", "false"},
                            {"windowfullscreen", ""}}));
}

TEST(Reducer, ControlActionsChangeTheTreeAndReportChangedIds)
{
    struct Case {
        const char* why;
        Action action;
        // The ids that must be reported, in sorted order. An empty list means that the action
        // changed nothing.
        Ids changed;
    };
    // A parent is reported when its child list changes: adding `c` to the page gives `c` and
    // `page`. Removing `a2` gives it, `a21` below it and the parent `a`. Cleaning `a` does not
    // report the page, whose list is the same as before.
    const Case cases[] = {
        {"update", UpdateControlPropsAction{{{{{"i", "a1"}, {"v", "1"}}}}}, {"a1"}},
        {"append", AppendControlPropsAction{{{{{"i", "b"}, {"v", "1"}}}}}, {"b"}},
        {"add", AddPageControlsAction{{{control("c", "page")}, {}}}, {"c", "page"}},
        {"add and trim",
         AddPageControlsAction{{{control("c", "page")}, {"b"}}},
         {"b", "c", "page"}},
        {"remove", RemoveControlAction{{{"a2"}}}, {"a", "a2", "a21"}},
        {"clean", CleanControlAction{{{"a"}}}, {"a", "a1", "a2", "a21"}},
        {"replace keeping",
         ReplacePageControlsAction{{{"a"}, {control("c", "a")}, false}},
         {"a", "a1", "a2", "a21", "c"}},
        {"replace removing",
         ReplacePageControlsAction{{{"a2"}, {control("c", "a")}, true}},
         {"a", "a2", "a21", "c"}},
        {"unknown id", UpdateControlPropsAction{{{{{"i", "zz"}, {"v", "1"}}}}}, {}},
    };
    for (const Case& c : cases) {
        const AppState before = loadedState();
        const ReduceResult result = appReducer(before, c.action);
        EXPECT_EQ(sorted(result.changedIds), c.changed) << c.why;
        // The reducer returns a new state and must not edit the tree of the one it was given.
        EXPECT_EQ(before.controls, sampleTree()) << c.why;
    }
    const ReduceResult keep =
        appReducer(loadedState(), ReplacePageControlsAction{{{"a"}, {control("c", "a")}, false}});
    // With the flag false the named control is only emptied: `a` stays on the page and its old
    // children give way to `c`. With true, as in the case above, `a2` itself goes, and `c` is put
    // where its own record says.
    EXPECT_EQ(childrenOf(keep.state.controls, "a"), Ids{"c"});
    EXPECT_EQ(childrenOf(keep.state.controls, "page"), (Ids{"a", "b"}));
}

TEST(Reducer, BatchAppliesEntriesInOrderOnOneCopy)
{
    // The entries only give this result in the order written: `b` has to be gone before it can be
    // added as new, and it has to be there again before `w` can be set on it.
    PageControlsBatchPayload batch;
    batch.entries.emplace_back(RemoveControlPayload{{"b"}});
    batch.entries.emplace_back(
        AddPageControlsPayload{{control("b", "page", {}, {{"v", "2"}})}, {}});
    batch.entries.emplace_back(UpdateControlPropsPayload{{{{"i", "b"}, {"w", "3"}}}});
    batch.entries.emplace_back(CleanControlPayload{{"a2"}});
    const ReduceResult result = appReducer(loadedState(), PageControlsBatchAction{batch});
    const ControlMap& map = result.state.controls;
    // Both values are there only if the update reached the record added earlier in the same batch.
    // The place of `b` in the page comes from that addition.
    EXPECT_EQ(map.find("b")->attrs, (AttrMap{{"v", "2"}, {"w", "3"}}));
    EXPECT_EQ(childrenOf(map, "page"), (Ids{"a", "b"}));
    EXPECT_FALSE(map.contains("a21"));
    // The ids of all entries are gathered into one set, so `b` and `page`, touched more than once,
    // are listed once.
    EXPECT_EQ(sorted(result.changedIds), (Ids{"a2", "a21", "b", "page"}));
}

TEST(Reducer, StatusActions)
{
    // The state starts with a session id and an old error, so the checks can tell a field that was
    // cleared from one that was never set.
    const AppState loaded = loadedState().copyWith({.sessionId = "s", .error = "old"});
    RecordingSession session;

    AppState state = appReducer(loaded, SessionCrashedAction{{"crashed"}}).state;
    EXPECT_EQ(state.error, "crashed");
    EXPECT_FALSE(state.isLoading);

    // Going inactive puts the state back into loading and clears the old error.
    state = appReducer(loaded, AppBecomeInactiveAction{}).state;
    EXPECT_TRUE(state.isLoading);
    EXPECT_EQ(state.error, "");

    state = appReducer(loaded, AppBecomeActiveAction{&session}).state;
    // The session is called from within the reducer, so the registration has been asked for by the
    // time the new state is returned.
    EXPECT_EQ(session.internalRegistrations, 1);
    EXPECT_EQ(state.error, "");

    state = appReducer(loaded, PageReconnectingAction{400}).state;
    EXPECT_TRUE(state.isLoading);
    EXPECT_EQ(state.reconnectDelayMs, 400);
    EXPECT_EQ(state.error, "");
    // Reconnecting keeps the session id; only the loading flag, the delay and the error change.
    EXPECT_EQ(state.sessionId, "s");

    state = appReducer(AppState::initial(), PageLoadAction{"tcp://h:1", "/assets"}).state;
    EXPECT_EQ(state.pageUri, "tcp://h:1");
    EXPECT_EQ(state.assetsDir, "/assets");
    EXPECT_TRUE(state.isLoading);

    // Null server references are fine.
    EXPECT_NO_THROW(appReducer(loaded, AppBecomeActiveAction{nullptr}));
}

TEST(Reducer, RegistrationResponse)
{
    RecordingSession session;
    // The initial state is already loading. It also holds a route that could not be sent yet and a
    // reconnect delay, both of which a successful registration has to clear.
    const AppState waiting =
        AppState::initial().copyWith({.deepLinkingRoute = "/deep", .reconnectDelayMs = 800});

    RegisterWebClientResponse ok;
    ok.session = SessionPayload{"s1", sampleTree()};
    const AppState state = appReducer(waiting, RegisterWebClientAction{ok, &session}).state;
    EXPECT_FALSE(state.isLoading);
    EXPECT_EQ(state.sessionId, "s1");
    EXPECT_EQ(state.deepLinkingRoute, "");
    EXPECT_EQ(state.reconnectDelayMs, 0);
    // The tree from the response becomes the state's tree as it is, sharing its root, so no record
    // is copied even for a large page.
    EXPECT_TRUE(state.controls.sharesRootWith(ok.session->controls));
    // The held route goes out twice: as an update of the page for the server only, and as an
    // event. The field is then cleared, so it is not sent again.
    EXPECT_EQ(session.updates, (std::vector<Update>{{"page", {{"route", "/deep"}}, false, true}}));
    EXPECT_EQ(session.events, (std::vector<Event>{{"page", "route_change", "/deep"}}));

    // An inactive app keeps loading, while a real failure ends it; the message is stored in both
    // cases. The held route and the old tree are kept too, so a later registration can still send
    // the route.
    for (bool inactive : {true, false}) {
        RegisterWebClientResponse failed;
        failed.appInactive = inactive;
        failed.error = "bad";
        const AppState after = appReducer(waiting, RegisterWebClientAction{failed, &session}).state;
        EXPECT_EQ(after.isLoading, inactive);
        EXPECT_EQ(after.error, "bad");
        EXPECT_EQ(after.reconnectDelayMs, 0);
        EXPECT_EQ(after.deepLinkingRoute, "/deep");
        EXPECT_TRUE(after.controls.sharesRootWith(waiting.controls));
    }
}

TEST(Reducer, FirstRouteStartsRegistrationWithTheValuesOfThatMoment)
{
    RecordingSession session;
    // The state has no route yet, which makes the route below the first one and so starts the
    // registration. Brightness and media are set to values that can be recognised in it.
    const AppState loading =
        AppState::initial().copyWith({.pageUri = "tcp://localhost:8550/app",
                                      .size = Size{800, 600},
                                      .displayBrightness = Brightness::dark,
                                      .media = PageMediaData{{1, 0, 0, 0}, {}, {}}});
    const ReduceResult result = appReducer(loading, SetPageRouteAction{"/", &session});
    EXPECT_EQ(result.state.route, "/");
    EXPECT_EQ(result.state.controls.find("page")->attrString("route"), "/");
    EXPECT_EQ(result.changedIds, ChangedIds{"page"});
    // The index used further down needs this entry, so the test ends here when the window data was
    // not requested exactly once.
    ASSERT_EQ(session.windowRequests.size(), 1u);
    EXPECT_TRUE(session.registrations.empty()); // waits for the window data

    // Later states do not leak into the registration.
    appReducer(result.state.copyWith({.size = Size{1, 1}}),
               PageSizeChangeAction{{1, 1}, {}, &session});
    // Only now is the registration sent. It takes the window's size from this answer, but the page
    // size must still be 800 by 600, as it was when the route was set, although a state of 1 by 1
    // has been through the reducer since.
    session.windowRequests[0](WindowMediaData{.width = 1024, .height = 768, .left = 5});
    ASSERT_EQ(session.registrations.size(), 1u);
    const RegisterWebClientValues& values = session.registrations[0];
    EXPECT_EQ(values.pageName, "name of tcp://localhost:8550/app");
    EXPECT_EQ(values.pageRoute, "/");
    EXPECT_EQ(values.pageWidth, "800.0");
    EXPECT_EQ(values.pageHeight, "600.0");
    EXPECT_EQ(values.windowWidth, "1024.0");
    EXPECT_EQ(values.windowHeight, "768.0");
    // The window data had no top position, and an unset number is sent as empty text, not as zero.
    EXPECT_EQ(values.windowTop, "");
    EXPECT_EQ(values.windowLeft, "5.0");
    EXPECT_EQ(values.platform, platformName());
    EXPECT_EQ(values.platformBrightness, "dark");
    EXPECT_EQ(values.media, loading.media.toJsonText());
    EXPECT_EQ(session.connects, Ids{"tcp://localhost:8550/app"});
    EXPECT_TRUE(session.events.empty());
}

TEST(Reducer, RoutesWhileLoadingAreHeldBackAndLaterRoutesSent)
{
    RecordingSession session;
    // With a route already set, the next ones are not the first and start no registration, as the
    // empty list of window requests shows. The state is still loading, so they cannot be sent
    // either.
    AppState state = AppState::initial().copyWith({.route = "/"});
    state = appReducer(state, SetPageRouteAction{"/a", &session}).state;
    state = appReducer(state, SetPageRouteAction{"/b", &session}).state;
    // Only one route is held back: `/b` takes the place of `/a`, which is never sent.
    EXPECT_EQ(state.deepLinkingRoute, "/b");
    EXPECT_TRUE(session.windowRequests.empty());
    EXPECT_TRUE(session.events.empty());

    RegisterWebClientResponse ok;
    ok.session = SessionPayload{"s", sampleTree()};
    state = appReducer(state, RegisterWebClientAction{ok, &session}).state;
    EXPECT_EQ(session.events, (std::vector<Event>{{"page", "route_change", "/b"}}));

    // The registration above ended the loading, so this route is sent at once instead of being
    // held back.
    state = appReducer(state, SetPageRouteAction{"/c", &session}).state;
    EXPECT_EQ(session.events.back(), (Event{"page", "route_change", "/c"}));
    EXPECT_EQ(session.updates.back(), (Update{"page", {{"route", "/c"}}, false, true}));
    EXPECT_EQ(state.route, "/c");

    // Without a page record only the route changes.
    ControlMap empty;
    const AppState noPage =
        appReducer(state.copyWith({.controls = empty}), SetPageRouteAction{"/d", &session}).state;
    EXPECT_EQ(noPage.route, "/d");
    // The last event is still the one for `/c`: without a page record nothing is sent for `/d`.
    EXPECT_EQ(session.events.back().data, "/c");
}

TEST(Reducer, PageSizeReports)
{
    RecordingSession session;
    const WindowMediaData window{.isMaximized = false, .width = 1000, .height = 700};

    const AppState loading = AppState::initial();
    // While loading, the size is kept in the state for the registration to use, but it is neither
    // written to the page record nor sent.
    const AppState quiet =
        appReducer(loading, PageSizeChangeAction{{800, 600}, window, &session}).state;
    EXPECT_TRUE(quiet.isRegistered);
    EXPECT_EQ(quiet.size, (Size{800, 600}));
    EXPECT_TRUE(quiet.controls.find("page")->attrs.empty());
    EXPECT_TRUE(session.updates.empty());
    EXPECT_TRUE(session.events.empty());

    const ReduceResult sent =
        appReducer(loadedState(), PageSizeChangeAction{{800, 600.5}, window, &session});
    const ControlPtr page = sent.state.controls.find("page");
    EXPECT_EQ(page->attrString("width"), "800.0");
    EXPECT_EQ(page->attrString("height"), "600.5");
    // The attributes are stored in lower case and asked for here in mixed case, so the lookup must
    // ignore the difference.
    EXPECT_EQ(page->attrString("windowWidth"), "1000.0");
    EXPECT_EQ(page->attrString("windowMaximized"), "false");
    ASSERT_EQ(session.updates.size(), 1u);
    // The count is two for the page size and eight for the window. Window fields that are not set
    // are counted as well, since they are sent as empty text.
    EXPECT_EQ(session.updates[0].props.size(), 10u);
    EXPECT_EQ(session.updates[0].props.at("width"), "800.0");
    // The report keeps the order it is built in: the size, then the window.
    std::vector<std::string> order;
    // Comparing two AttrMaps would not show the order, so the names are collected and compared as
    // a list.
    for (const auto& [name, value] : session.updates[0].props)
        order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"width", "height", "windowwidth", "windowheight",
                                               "windowtop", "windowleft", "windowminimized",
                                               "windowmaximized", "windowfocused",
                                               "windowfullscreen"}));
    EXPECT_FALSE(session.updates[0].client);
    EXPECT_EQ(session.events,
              (std::vector<Event>{{"page", "resized", R"({"width":800.0,"height":600.5})"}}));

    // The updates are cleared so that entry 0 below is the one from the next action. Without
    // window data only the two size properties are sent, and none of the eight window keys.
    session.updates.clear();
    appReducer(loadedState(), PageSizeChangeAction{{10, 20}, std::nullopt, &session});
    EXPECT_EQ(session.updates.at(0).props, (AttrMap{{"height", "20.0"}, {"width", "10.0"}}));
}

TEST(Reducer, MediaBrightnessAndWindowEvents)
{
    RecordingSession session;
    const PageMediaData media{{0, 0, 10, 0}, {}, {}};
    const AppState loaded = loadedState();

    AppState state = appReducer(loaded, PageMediaChangeAction{media, &session}).state;
    EXPECT_EQ(state.media, media);
    // Media data is kept in the state and sent to the server, but not written to the page record:
    // the tree still has the same root.
    EXPECT_TRUE(state.controls.sharesRootWith(loaded.controls));
    EXPECT_EQ(session.updates.back(),
              (Update{"page", {{"media", media.toJsonText()}}, false, true}));
    EXPECT_EQ(session.events.back(), (Event{"page", "mediaChange", media.toJsonText()}));

    state = appReducer(loaded, PageBrightnessChangeAction{Brightness::dark, &session}).state;
    EXPECT_EQ(state.displayBrightness, Brightness::dark);
    EXPECT_EQ(session.updates.back(),
              (Update{"page", {{"platformBrightness", "dark"}}, false, true}));
    EXPECT_EQ(session.events.back(), (Event{"page", "platformBrightnessChange", "dark"}));

    const ReduceResult window =
        appReducer(loaded, WindowEventAction{"focus", {.isFocused = true}, &session});
    // Unlike media data, a window event is written to the page record as well as sent. All eight
    // window fields go out, although only the focus was given.
    EXPECT_EQ(window.state.controls.find("page")->attrString("windowfocused"), "true");
    EXPECT_EQ(session.updates.back().props.size(), 8u);
    EXPECT_EQ(session.events.back(), (Event{"page", "window_event", "focus"}));

    // While loading: state only.
    const size_t sentBefore = session.events.size();
    const AppState loading = loaded.copyWith({.isLoading = true});
    appReducer(loading, PageMediaChangeAction{media, &session});
    appReducer(loading, PageBrightnessChangeAction{Brightness::dark, &session});
    const ReduceResult quietWindow = appReducer(loading, WindowEventAction{"blur", {}, &session});
    // A window event while loading changes no record either, so nothing is reported as changed.
    EXPECT_TRUE(quietWindow.changedIds.empty());
    EXPECT_EQ(session.events.size(), sentBefore);
}

// Every "invokeMethod" gets exactly one "invoke_method_result": its result, its error, or an
// error saying that nothing takes it.
TEST(Reducer, PageMethodsAreRoutedByExactNameAndAnsweredOnce)
{
    struct Case {
        std::string name;
        AttrMap args;
        std::vector<std::string> calls; // empty: no service takes it, the reply is an error
    };
    // Names are compared exactly, so `GetClipboard` is unknown. Storage methods are known by the
    // prefix `clientStorage:` and what follows is passed on as the operation, even when it is
    // empty; the prefix itself is also case-sensitive.
    const Case cases[] = {
        {"launchUrl", {{"url", "https://x"}}, {"launchUrl https://x"}},
        {"canLaunchUrl", {{"url", "mailto:a"}}, {"canLaunchUrl mailto:a"}},
        {"closeInAppWebView", {}, {"closeInAppWebView"}},
        {"setClipboard", {{"data", "hello"}}, {"setClipboard hello"}},
        {"getClipboard", {}, {"getClipboard"}},
        {"enableBrowserContextMenu", {}, {"enableBrowserContextMenu"}},
        {"disableBrowserContextMenu", {}, {"disableBrowserContextMenu"}},
        {"windowToFront", {}, {"windowToFront"}},
        {"clientStorage:get", {{"key", "k"}}, {"clientStorage get k"}},
        {"clientStorage:", {{"key", "k"}}, {"clientStorage  k"}},
        {"clientstorage:get", {{"key", "k"}}, {}},
        {"GetClipboard", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        // Each case gets its own session, so its lists hold only what this one call caused and
        // index 0 is its entry.
        RecordingSession session;
        const AppState state = loadedState();
        const ReduceResult result =
            appReducer(state, InvokeMethodAction{{"m1", c.name, "", c.args}, &session});
        EXPECT_EQ(session.services.calls, c.calls) << c.name;
        EXPECT_TRUE(result.state.controls.sharesRootWith(state.controls));
        // When no service takes the method, the error is sent at once from within the reducer, so
        // there is no completion to run and the rest of the loop is skipped.
        if (c.calls.empty()) {
            ASSERT_EQ(session.events.size(), 1u) << c.name;
            EXPECT_EQ(session.events[0].data,
                      nlohmann::ordered_json({{"method_id", "m1"},
                                              {"result", nullptr},
                                              {"error", "Unknown page method: " + c.name}})
                          .dump())
                << c.name;
            continue;
        }
        EXPECT_TRUE(session.events.empty()) << c.name; // replies when the service completes
        ASSERT_EQ(session.services.pending.size(), 1u);
        // A completion with neither a result nor an error is a success without a value, so both
        // are sent as null. The second call has a different result, which would show as another
        // event if it got through.
        session.services.pending[0](std::nullopt, std::nullopt);
        session.services.pending[0]("late", std::nullopt); // a second completion is dropped
        EXPECT_EQ(session.events,
                  (std::vector<Event>{{"page", "invoke_method_result",
                                       R"({"method_id":"m1","result":null,"error":null})"}}))
            << c.name;
    }

    // Results and errors go out as the service gives them.
    RecordingSession session;
    // Two calls are open at the same time. Each completion must answer with the id of its own
    // call, `m2` or `m3`.
    appReducer(loadedState(), InvokeMethodAction{{"m2", "clientStorage:get", "", {{"key", "k"}}},
                                                 &session});
    appReducer(loadedState(), InvokeMethodAction{{"m3", "getClipboard", "", {}}, &session});
    session.services.pending[0]("\"v\"", std::nullopt);
    session.services.pending[1](std::nullopt, "no clipboard");
    ASSERT_EQ(session.events.size(), 2u);
    // The service gave text that itself contains quotes. It is sent as a JSON string and not as
    // parsed JSON, so the quotes arrive escaped.
    EXPECT_EQ(session.events[0].data, R"({"method_id":"m2","result":"\"v\"","error":null})");
    EXPECT_EQ(session.events[1].data, R"({"method_id":"m3","result":null,"error":"no clipboard"})");
}

TEST(Reducer, PageMethodsWithoutServicesAnswerWithAnError)
{
    // The session records events as usual but offers no services. The reducer must notice the null
    // and answer, since the caller would otherwise wait for a reply that never comes.
    class NoServices : public RecordingSession {
    public:
        PageMethodServices* pageMethodServices() override { return nullptr; }
    } session;
    appReducer(loadedState(), InvokeMethodAction{{"m1", "getClipboard", "", {}}, &session});
    ASSERT_EQ(session.events.size(), 1u);
    EXPECT_EQ(session.events[0].data,
              R"({"method_id":"m1","result":null,"error":"Page methods are not available"})");
}

TEST(Reducer, ControlMethodsGoToTheirHandler)
{
    RecordingSession session;
    std::vector<std::pair<std::string, AttrMap>> calls;
    std::vector<MethodCompletion> pending;
    // This handler only keeps the completions, so three calls stay open side by side and can be
    // ended in different ways: with a result, with nothing and with an error.
    session.handlers["_5"] = [&](const std::string& name, const AttrMap& args,
                                 MethodCompletion done) {
        calls.emplace_back(name, args);
        pending.push_back(std::move(done));
    };
    // This one throws before it completes anything. The exception must not leave the reducer; its
    // text becomes the error of the reply.
    session.handlers["_7"] = [](const std::string&, const AttrMap&, MethodCompletion) {
        throw std::runtime_error("handler broke");
    };
    const AppState state = loadedState();
    appReducer(state, InvokeMethodAction{{"m1", "focus", "_5", {{"a", "1"}}}, &session});
    appReducer(state, InvokeMethodAction{{"m2", "focus", "_5", {}}, &session});
    appReducer(state, InvokeMethodAction{{"m3", "focus", "_5", {}}, &session});
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (std::pair<std::string, AttrMap>{"focus", {{"a", "1"}}}));
    EXPECT_TRUE(session.events.empty());

    pending[0]("42", std::nullopt);
    // For a control a completion without a value gives the text `"null"` as its result, unlike a
    // page method, which gives a JSON null.
    pending[1](std::nullopt, std::nullopt);
    pending[2](std::nullopt, "failed");
    // The third call was answered with an error just above, so this late result must not produce a
    // second reply.
    pending[2]("again", std::nullopt);
    // No handler, and a handler that throws: both still answer.
    appReducer(state, InvokeMethodAction{{"m4", "focus", "_6", {}}, &session});
    appReducer(state, InvokeMethodAction{{"m5", "focus", "_7", {}}, &session});
    const std::vector<std::string> expected{
        R"({"method_id":"m1","result":"42","error":null})",
        R"({"method_id":"m2","result":"null","error":null})",
        R"({"method_id":"m3","result":null,"error":"failed"})",
        R"({"method_id":"m4","result":null,"error":"Control _6 has no method focus"})",
        R"({"method_id":"m5","result":null,"error":"handler broke"})",
    };
    // The test ends here when the numbers differ, because the loop reads both lists by the same
    // index. One event for each of the five calls also means that the late result was dropped.
    ASSERT_EQ(session.events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(session.events[i].target, "page");
        EXPECT_EQ(session.events[i].name, "invoke_method_result");
        EXPECT_EQ(session.events[i].data, expected[i]);
    }
}

TEST(Reducer, HandlerMayUnsubscribeItselfWhileRunning)
{
    RecordingSession session;
    session.handlers["_5"] = [&](const std::string&, const AttrMap&, MethodCompletion done) {
        // This destroys the stored handler while it is running, and the completion is used
        // afterwards. The reducer therefore cannot rely on the pointer it got from
        // findMethodHandler once the call has begun; it needs a copy of its own.
        session.handlers.erase("_5");
        done("ok", std::nullopt);
    };
    appReducer(loadedState(), InvokeMethodAction{{"m1", "x", "_5", {}}, &session});
    ASSERT_EQ(session.events.size(), 1u);
    EXPECT_EQ(session.events[0].data, R"({"method_id":"m1","result":"ok","error":null})");
}

// One message may add and remove many children of one parent: the edits of a batch meet in each
// parent's child list as if each had been applied on its own, in order.
TEST(TreeHelpers, EditsOfOneBatchMeetInTheParentsChildLists)
{
    // The lists are the state after the whole batch, and `gone` names the ids that must no longer
    // be in the map.
    struct Case {
        const char* why;
        std::vector<BatchEntry> entries;
        Ids pageChildren;
        Ids aChildren; // empty when "a" is gone
        Ids gone;
    };
    // These helpers build one entry per call, so a case reads as the sequence of edits in the
    // order they are applied.
    auto add = [](std::vector<ControlPtr> records, Ids trim = {}) {
        return BatchEntry{AddPageControlsPayload{std::move(records), std::move(trim)}};
    };
    auto remove = [](Ids ids) { return BatchEntry{RemoveControlPayload{std::move(ids)}}; };
    auto clean = [](Ids ids) { return BatchEntry{CleanControlPayload{std::move(ids)}}; };
    auto at = [](const char* index) { return AttrMap{{"at", index}}; };
    // In the first case the page goes from `a b` to `a b c d`, loses `c`, and then takes `e` at 1:
    // `a e b d`. In the third the record sent again for `a` names no children, yet `a1 a2 c` stay,
    // and `d` goes in front of them.
    const Case cases[] = {
        {"appends, a removal among them, an insertion counted after the removal",
         {add({control("c", "page")}), add({control("d", "page")}), remove({"c"}),
          add({control("e", "page", {}, at("1"))})},
         {"a", "e", "b", "d"},
         {"a1", "a2"},
         {"c"}},
        {"removed and added again in one batch",
         {remove({"b"}), add({control("b", "page")}), remove({"a1"}),
          add({control("a1", "a", {}, at("0"))})},
         {"a", "b"},
         {"a1", "a2"},
         {}},
        {"a record sent again keeps the children added before it and takes later ones",
         {add({control("c", "a")}), add({control("a", "page", {}, {{"value", "y"}})}),
          add({control("d", "a", {}, at("0"))})},
         {"a", "b"},
         {"d", "a1", "a2", "c"},
         {}},
        {"cleaning drops the children added earlier in the batch",
         {add({control("c", "a")}), clean({"a"})},
         {"a", "b"},
         {},
         {"a1", "a2", "a21", "c"}},
        {"removing a parent removes the children added to it earlier",
         {add({control("c", "a", {"d"}), control("d", "c")}), remove({"a"})},
         {"b"},
         {},
         {"a", "a1", "a2", "a21", "c", "d"}},
        {"children added to a control added in the same batch",
         {add({control("c", "page")}), add({control("d", "c")}), add({control("e", "c")}),
          remove({"d"})},
         {"a", "b", "c"},
         {"a1", "a2"},
         {"d"}},
        {"the trimmed ids of an addition",
         {add({control("c", "page", {}, at("0"))}, {"a"}), remove({"a21"})},
         {"c", "b"},
         {},
         {"a", "a1", "a2", "a21"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PageControlsBatchPayload batch{c.entries};
        const AppState before = loadedState();
        const ControlMap map = appReducer(before, PageControlsBatchAction{batch}).state.controls;
        EXPECT_EQ(childrenOf(map, "page"), c.pageChildren);
        // childrenOf needs the record to exist, so the list is read only when `a` is still there.
        // Otherwise the case must say so by an empty list.
        if (map.contains("a"))
            EXPECT_EQ(childrenOf(map, "a"), c.aChildren);
        else
            EXPECT_TRUE(c.aChildren.empty());
        for (const std::string& id : c.gone)
            EXPECT_FALSE(map.contains(id)) << id;
        // However many edits a batch holds, they must not reach the tree of the state it was
        // applied to.
        EXPECT_EQ(before.controls, sampleTree());
    }
    // The re-sent record takes its new attributes.
    PageControlsBatchPayload batch{{add({control("c", "a")}),
                                    add({control("a", "page", {}, {{"value", "y"}})})}};
    const ControlMap map = appReducer(loadedState(), PageControlsBatchAction{batch}).state.controls;
    EXPECT_EQ(map.find("a")->attrString("value"), "y");
}

// A hundred thousand children of one parent, added in one message and removed in one message,
// and a new parent that lists as many: each message is applied in one pass over it.
TEST(TreeHelpers, ManyChildrenOfOneParentInOneMessage)
{
    // The size is what matters here: work that went through the whole child list again for each
    // child would take billions of steps.
    constexpr int kCount = 100'000;
    std::vector<ControlPtr> children;
    Ids ids;
    for (int i = 0; i < kCount; ++i) {
        ids.push_back("_" + std::to_string(i));
        // Every tenth goes first, the others at the end.
        children.push_back(control(ids.back(), "b", {}, i % 10 ? AttrMap{} : AttrMap{{"at", "0"}}));
    }
    const AppState start = loadedState();
    const AppState added = appReducer(start, AddPageControlsAction{{children, {}}}).state;
    const Ids& listed = childrenOf(added.controls, "b");
    ASSERT_EQ(listed.size(), size_t(kCount));
    // Each control with `at` 0 goes in front of the earlier ones, so these 10,000 end up in
    // reverse: `_99990` first and `_0` at index 9,999. The others follow in the order they were
    // sent, from `_1` at index 10,000 to `_99999`.
    EXPECT_EQ(listed.front(), "_99990");
    EXPECT_EQ(listed[kCount / 10 - 1], "_0");
    EXPECT_EQ(listed[kCount / 10], "_1");
    EXPECT_EQ(listed.back(), "_99999");

    Ids odd;
    // Takes every second id, half of them all, so the removal hits positions throughout the child
    // list and not one block of it.
    for (int i = 1; i < kCount; i += 2)
        odd.push_back(ids[i]);
    const AppState removed = appReducer(added, RemoveControlAction{{odd}}).state;
    EXPECT_EQ(childrenOf(removed.controls, "b").size(), size_t(kCount / 2));
    // The six records of the sample tree and the 50,000 children that were not removed.
    EXPECT_EQ(removed.controls.size(), start.controls.size() + kCount / 2);
    // All the ids are given, though half of them are gone already; those are skipped. The tree
    // must then equal the one at the start, with the child list of `b` empty again.
    const AppState emptied = appReducer(removed, RemoveControlAction{{ids}}).state;
    EXPECT_EQ(emptied.controls, start.controls);

    std::vector<ControlPtr> withParent = children;
    // The new parent goes first and already lists all the ids as its children.
    withParent.insert(withParent.begin(), control("list", "page", ids));
    // The children made above name `b` as their parent, so each is replaced by a record that names
    // `list`. The id is taken from one place earlier because the parent occupies index 0.
    for (size_t i = 1; i < withParent.size(); ++i)
        withParent[i] = control(ids[i - 1], "list");
    const AppState listedParent = appReducer(start, AddPageControlsAction{{withParent, {}}}).state;
    // The children are already in the parent's own list, so none may be linked a second time and
    // the order stays as given. Only `list` itself is added to the page.
    EXPECT_EQ(childrenOf(listedParent.controls, "list"), ids);
    EXPECT_EQ(childrenOf(listedParent.controls, "page"), (Ids{"a", "b", "list"}));
}
