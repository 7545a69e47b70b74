/*
 * Checks how view models are derived from an AppState: which controls they pick, in what order,
 * and when two of them compare equal. The helpers rec() and stateWith() turn short JSON records
 * into a ControlMap inside an otherwise initial state, from which a test then reads a view model.
 * Records are linked by id alone, the parent in "p" and the children in "c", so a test can also
 * name a child that has no record at all.
 */
#include <functional>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/view_models.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;

// Each call builds new Control objects, so two states made from equal records share no record and
// a comparison between them has to go by value.
AppState stateWith(const std::vector<ordered_json>& records)
{
    ControlMap controls;
    for (const ordered_json& record : records)
        controls.set(std::make_shared<const Control>(Control::fromJson(record)));
    return AppState::initial().copyWith({.controls = controls});
}

// The attributes are merged in last, so an entry in attrs named like one of the four basic keys
// would replace it.
ordered_json rec(std::string id, std::string pid, std::string type,
                 std::vector<std::string> children = {}, ordered_json attrs = ordered_json::object())
{
    ordered_json r = {{"i", id}, {"p", pid}, {"t", type}, {"c", children}};
    r.update(attrs);
    return r;
}

// Visibility is an attribute holding the text "false", not a JSON boolean. It filters both groups:
// v2 drops out of the views and s2 out of the offstage controls, which leaves one entry in each.
TEST(ViewModels, RoutesSplitOffstageAndVisibleViews)
{
    const AppState state = stateWith({
        rec("page", "", "page", {"o", "v1", "v2"}),
        rec("o", "page", "offstage", {"s1", "s2"}),
        rec("s1", "o", "snackbar"),
        rec("s2", "o", "banner", {}, {{"visible", "false"}}),
        rec("v1", "page", "view"),
        rec("v2", "page", "view", {}, {{"visible", "false"}}),
    });
    const RoutesViewModel model = RoutesViewModel::fromState(state);
    ASSERT_EQ(model.views.size(), 1u);
    EXPECT_EQ(model.views[0]->id, "v1");
    ASSERT_EQ(model.offstageControls.size(), 1u);
    EXPECT_EQ(model.offstageControls[0]->id, "s1");
}

// The children v1, page, v2, v1 must come out as v1, v2: a repeated id keeps its first position,
// and the page's own id is skipped although it has a record.
TEST(ViewModels, RoutesShowAViewListedTwiceOnceAndNeverThePageItself)
{
    const AppState state = stateWith({
        rec("page", "", "page", {"v1", "page", "v2", "v1"}),
        rec("v1", "page", "view"),
        rec("v2", "page", "view"),
    });
    const RoutesViewModel model = RoutesViewModel::fromState(state);
    ASSERT_EQ(model.views.size(), 2u);
    EXPECT_EQ(model.views[0]->id, "v1");
    EXPECT_EQ(model.views[1]->id, "v2");
}

// The form that takes children over from the previous model gives the very records a fresh
// lookup gives, whatever changed in between.
TEST(ViewModels, ControlViewModelFromThePreviousOneHoldsTheCurrentRecords)
{
    auto put = [](ControlMap& map, const ordered_json& record) {
        map.set(std::make_shared<const Control>(Control::fromJson(record)));
    };
    // Gives the ids c0 to c(count-1) followed by the extra ones, so list(40, {"new"}) has 41
    // entries.
    auto list = [](int count, std::vector<std::string> extra = {}) {
        std::vector<std::string> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back("c" + std::to_string(i));
        ids.insert(ids.end(), extra.begin(), extra.end());
        return ids;
    };
    ControlMap base;
    put(base, rec("l", "", "listview", list(40)));
    for (int i = 0; i < 40; ++i)
        put(base, rec("c" + std::to_string(i), "l", "text", {}, {{"value", std::to_string(i)}}));
    const AppState before = AppState::initial().copyWith({.controls = base});
    // A copy taken from the state before any change. Together with base, the map it was built
    // from, it is what the reusing form of fromState() starts from below.
    const ControlViewModel previous = *ControlViewModel::fromState(before, "l");

    struct Case {
        const char* what;
        std::function<void(ControlMap&)> change;
    };
    const Case cases[] = {
        {"nothing", [](ControlMap&) {}},
        {"appended", [&](ControlMap& m) {
             put(m, rec("new", "l", "text"));
             put(m, rec("l", "", "listview", list(40, {"new"})));
         }},
        {"a child in the prefix changed", [&](ControlMap& m) {
             // Only the child's record is replaced; the record of "l" stays the same, so an
             // unchanged list record must not be taken to mean unchanged children.
             put(m, rec("c7", "l", "text", {}, {{"value", "seven"}}));
         }},
        {"a child removed from the map", [&](ControlMap& m) { m.erase("c3"); }},
        {"reordered", [&](ControlMap& m) {
             std::vector<std::string> ids = list(40);
             std::swap(ids[0], ids[39]);
             put(m, rec("l", "", "listview", ids));
         }},
        {"many changed", [&](ControlMap& m) {
             // Replaces the 20 children with even numbers and leaves the 20 between them as they
             // were, so old and new records alternate.
             for (int i = 0; i < 40; i += 2)
                 put(m, rec("c" + std::to_string(i), "l", "text", {}, {{"value", "x"}}));
         }},
        {"the list gone", [&](ControlMap& m) { m.erase("l"); }},
    };
    for (const Case& c : cases) {
        // The change is made to a copy, because base must go on matching previous: it is passed
        // below as the earlier map, and the next case starts from it too.
        ControlMap next = base;
        c.change(next);
        const AppState after = AppState::initial().copyWith({.controls = next});
        const auto fresh = ControlViewModel::fromState(after, "l");
        const auto reused = ControlViewModel::fromState(after, "l", previous, base);
        ASSERT_EQ(fresh.has_value(), reused.has_value()) << c.what;
        // With "l" erased both forms must return nothing, which the check above has already
        // compared, and there are no children to look at.
        if (!fresh)
            continue;
        EXPECT_EQ(fresh->control, reused->control) << c.what;
        ASSERT_EQ(fresh->children.size(), reused->children.size()) << c.what;
        for (std::size_t i = 0; i < fresh->children.size(); ++i)
            EXPECT_EQ(fresh->children[i], reused->children[i]) << c.what << " " << i;
    }
}

TEST(ViewModels, ControlViewModelSkipsMissingChildrenAndComparesByValue)
{
    const AppState state = stateWith({rec("page", "", "page", {"a", "missing"}),
                                      rec("a", "page", "text", {}, {{"visible", "false"}})});
    auto model = ControlViewModel::fromState(state, "page");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->children.size(), 1u); // invisible children stay; layouts filter them
    // An id without a record gives an empty result when asked for directly, while as a child it is
    // merely left out.
    EXPECT_FALSE(ControlViewModel::fromState(state, "missing"));

    // A new but equal record keeps the view model equal; a changed child makes it unequal.
    const AppState same = stateWith({rec("page", "", "page", {"a", "missing"}),
                                     rec("a", "page", "text", {}, {{"visible", "false"}})});
    EXPECT_EQ(*model, *ControlViewModel::fromState(same, "page"));
    const AppState changed = stateWith({rec("page", "", "page", {"a", "missing"}),
                                        rec("a", "page", "text", {}, {{"visible", "true"}})});
    EXPECT_NE(*model, *ControlViewModel::fromState(changed, "page"));
}

// The filter applies at the first level, where s2 is dropped, and the tree goes on below the kept
// child: s3 is found through s1.
TEST(ViewModels, TreeLeavesOutInvisibleChildren)
{
    const AppState state = stateWith({rec("t", "", "text", {"s1", "s2"}),
                                      rec("s1", "t", "textspan", {"s3"}),
                                      rec("s2", "t", "textspan", {}, {{"visible", "false"}}),
                                      rec("s3", "s1", "textspan")});
    const auto tree = ControlTreeViewModel::fromState(state, state.controls.find("t"));
    ASSERT_EQ(tree.children.size(), 1u);
    ASSERT_EQ(tree.children[0].children.size(), 1u);
    EXPECT_EQ(tree.children[0].children[0].control->id, "s3");
}

// From "r" the search passes the column "c" and stops at "g". Asked for "g" itself it finds
// nothing, so a radio group does not count as its own ancestor.
TEST(ViewModels, AncestorIsTheNearestRadioGroup)
{
    const AppState state = stateWith({rec("page", "", "page", {"g"}), rec("g", "page", "radiogroup", {"c"}),
                                      rec("c", "g", "column", {"r"}), rec("r", "c", "radio")});
    EXPECT_EQ(ControlAncestorViewModel::fromState(state, "r").control->id, "g");
    EXPECT_EQ(ControlAncestorViewModel::fromState(state, "g").control, nullptr);
}

// Names match whatever their case. "web" and the empty text expect the platform the test runs on,
// so these two rows hold on every host.
TEST(ViewModels, PagePlatform)
{
    const struct {
        const char* attr;
        PagePlatform expected;
    } cases[] = {
        {"iOS", PagePlatform::IOS},
        {"ios", PagePlatform::IOS},
        {"MACOS", PagePlatform::MacOS},
        {"android", PagePlatform::Android},
        {"web", runningPlatform()},
        {"", runningPlatform()},
    };
    for (const auto& c : cases) {
        const AppState state = stateWith({rec("page", "", "page", {}, {{"platform", c.attr}})});
        EXPECT_EQ(pagePlatformFromState(state), c.expected) << c.attr;
    }
}

// The two states differ only in the top padding of their media, and the view models must still be
// equal. The second comparison shows that equality is not trivial: a new size does make them
// differ.
TEST(ViewModels, MediaChangeAloneKeepsPageMediaEqual)
{
    AppState a = AppState::initial();
    PageMediaData media;
    media.padding.top = 24;
    AppState b = a.copyWith({.media = media});
    EXPECT_EQ(PageMediaViewModel::fromState(a), PageMediaViewModel::fromState(b));
    AppState c = a.copyWith({.size = Size{800, 600}});
    EXPECT_NE(PageMediaViewModel::fromState(a), PageMediaViewModel::fromState(c));
}

} // namespace
} // namespace zarn
