// Store connectors: a builder runs only when its view model changes, skipped states leave the
// last model, and an element may drop its connector from inside the builder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/message.h"
#include "ui/host/zarn_store_mixin.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;

// Goes through JSON text, so the message decoder is part of what is tested. A message that yields
// no action is dropped silently: a mistyped action name shows up later as an unchanged state, not
// as a failure here.
void send(ZarnStore& store, const ordered_json& message)
{
    if (auto action = actionForMessage(Message::fromText(message.dump()), nullptr))
        store.dispatch(std::move(*action));
}

void load(ZarnStore& store, const ordered_json& controls)
{
    send(store, {{"action", "registerWebClient"},
                 {"payload", {{"session", {{"id", "s"}, {"controls", controls}}},
                              {"appInactive", false}}}});
}

// `props` is an array with one object per control; its "i" names the control and the other keys
// are the attributes to set.
void update(ZarnStore& store, const ordered_json& props)
{
    send(store, {{"action", "updateControlProps"}, {"payload", {{"props", props}}}});
}

// Parent and child links are written by hand on both sides, so an id in `children` must match the
// "p" of that child's own record.
ordered_json record(const std::string& id, const std::string& parent, const std::string& type,
                    const ordered_json& children = ordered_json::array())
{
    return {{"i", id}, {"p", parent}, {"t", type}, {"c", children}};
}

// From r1 the climb to the radio group passes the column first, so an ancestor lookup has to go up
// two levels. "other" lies outside that branch and can change or vanish without touching it.
const ordered_json kTree = {
    {"page", record("page", "", "page", {"rg", "other"})},
    {"rg", record("rg", "page", "radiogroup", {"col"})},
    {"col", record("col", "rg", "column", {"r1"})},
    {"r1", record("r1", "col", "radio")},
    {"other", record("other", "page", "text")},
};

TEST(StoreConnector, BuildersRunOnlyWhenTheirModelChanges)
{
    ZarnStore store;
    load(store, kTree);
    // The counters must still be zero after the connectors are made: making one fills its
    // `value()` but does not run its builder.
    int sizeBuilds = 0, platformBuilds = 0, ancestorBuilds = 0, controlsBuilds = 0;
    PagePlatform platform{};
    auto size = ZarnStoreMixin::withPageSize(store, [&](const PageSizeViewModel&) { ++sizeBuilds; });
    auto plat = ZarnStoreMixin::withPagePlatform(store, [&](PagePlatform p) {
        ++platformBuilds;
        platform = p;
    });
    auto ancestor = ZarnStoreMixin::withControlAncestor(
        store, "r1", [&](const ControlAncestorViewModel&) { ++ancestorBuilds; });
    auto controls = ZarnStoreMixin::withControls(store, {"rg", "other"},
                                                 [&](const ControlsViewModel&) { ++controlsBuilds; });
    ASSERT_TRUE(ancestor->value());
    EXPECT_EQ(ancestor->value()->control->id, "rg");
    ASSERT_TRUE(controls->value());
    EXPECT_EQ(controls->value()->controlViews.size(), 2u);

    // Something none of them reads.
    update(store, ordered_json::array({{{"i", "r1"}, {"label", "x"}}}));
    // Counts never go down, so a sum of zero means that none of the four ran.
    EXPECT_EQ(sizeBuilds + platformBuilds + ancestorBuilds + controlsBuilds, 0);

    update(store, ordered_json::array({{{"i", "page"}, {"platform", "iOS"}}}));
    EXPECT_EQ(platformBuilds, 1);
    EXPECT_EQ(platform, PagePlatform::IOS);
    EXPECT_EQ(sizeBuilds, 0);

    // One change wakes two connectors, since rg is both the ancestor found for r1 and one of the
    // two listed controls.
    update(store, ordered_json::array({{{"i", "rg"}, {"value", "a"}}}));
    EXPECT_EQ(ancestorBuilds, 1);
    EXPECT_EQ(controlsBuilds, 1);
    EXPECT_EQ(ancestor->value()->control->attrString("value", ""), "a");

    store.dispatch(PageSizeChangeAction{Size{640, 480}, std::nullopt, nullptr});
    EXPECT_EQ(sizeBuilds, 1);
    EXPECT_EQ(size->value()->size.width, 640);
}

TEST(StoreConnector, StatesWithoutTheWatchedRecordsAreSkipped)
{
    ZarnStore store;
    load(store, kTree);
    int builds = 0;
    // Both builders share one counter, so the zero below speaks for the controls and the tree
    // together.
    auto controls = ZarnStoreMixin::withControls(store, {"rg", "other"},
                                                 [&](const ControlsViewModel&) { ++builds; });
    auto tree = ZarnStoreMixin::withControlTree(store, "col",
                                                [&](const ControlTreeViewModel&) { ++builds; });
    // With "other" gone the pair can no longer be resolved in full. That state is skipped and the
    // model with two views stays, instead of shrinking to one.
    send(store, {{"action", "removeControl"}, {"payload", {{"ids", {"other"}}}}});
    EXPECT_EQ(builds, 0);
    ASSERT_TRUE(controls->value());
    EXPECT_EQ(controls->value()->controlViews.size(), 2u);
    // The tree follows its descendants.
    update(store, ordered_json::array({{{"i", "r1"}, {"label", "y"}}}));
    // The single build is the tree's: r1 lies below col but is not among the ids that the other
    // connector watches.
    EXPECT_EQ(builds, 1);
    ASSERT_EQ(tree->value()->children.size(), 1u);
    EXPECT_EQ(tree->value()->children[0].control->attrString("label", ""), "y");
}

TEST(StoreConnector, BuilderMayDropItsOwnConnector)
{
    ZarnStore store;
    load(store, kTree);
    // Declared ahead of the lambda, which captures it by reference and needs the finished handle
    // by the time the builder first runs.
    StoreConnectorPtr<PagePlatform> connector;
    int builds = 0;
    connector = ZarnStoreMixin::withPagePlatform(store, [&](PagePlatform) {
        ++builds;
        // Releases the handle while its builder is still running. The count comes first, so no
        // capture is used after the release, which may take the closure with it.
        connector.reset();
    });
    update(store, ordered_json::array({{{"i", "page"}, {"platform", "macos"}}}));
    // The platform changes again, so a connector that was still listening would raise the count to
    // 2.
    update(store, ordered_json::array({{{"i", "page"}, {"platform", "linux"}}}));
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(connector, nullptr);
}

TEST(StoreConnector, ContainerWithAnImageFollowsThePageAssets)
{
    testing::UiFixture ui;
    // The two containers differ in the image alone, so a difference in their rebuilds can only
    // come from it.
    ui.loadView({{{"i", "img"}, {"t", "container"}, {"width", "20"}, {"height", "20"},
                  {"image", R"({"src":"pic.png"})"}},
                 {{"i", "plain"}, {"t", "container"}, {"width", "20"}, {"height", "20"}}});
    // Loading builds the elements too, so the counts are compared with the state after it and not
    // with zero.
    const int imageBuilds = ui.host("img")->buildCount();
    const int plainBuilds = ui.host("plain")->buildCount();
    ui.services->store().dispatch(PageLoadAction{"tcp://127.0.0.1:1", "/tmp/other-assets"});
    ui.settle();
    EXPECT_EQ(ui.host("img")->buildCount(), imageBuilds + 1);
    EXPECT_EQ(ui.host("plain")->buildCount(), plainBuilds);
}

} // namespace
} // namespace zarn
