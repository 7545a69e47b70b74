/*
 * Drives the store through dispatch and watches it through subscribed listeners, which run inside
 * dispatch in the order they subscribed. The page control's value attribute marks which state a
 * listener was given. The tests pin down what must hold when a listener re-enters the store by
 * dispatching or unsubscribing, or leaves it by throwing.
 */
#include <gtest/gtest.h>

#include "core/zarn_store.h"

using namespace zarn;

namespace {

UpdateControlPropsAction setPageValue(const std::string& value)
{
    // The "i" pair names the control to update; the other pair is the attribute to set on it.
    return UpdateControlPropsAction{{{{{"i", "page"}, {"value", value}}}}};
}

std::string pageValue(const AppState& state)
{
    // Relies on the initial state already holding a page control, as no test here creates one.
    return state.controls.find("page")->attrString("value", "");
}

} // namespace

TEST(ZarnStore, PublishesEachStateWithChangedIds)
{
    ZarnStore store;
    std::vector<std::pair<std::string, ChangedIds>> seen;
    store.subscribe([&](const AppState& state, const ChangedIds& changed) {
        seen.emplace_back(pageValue(state), changed);
    });
    store.dispatch(setPageValue("1"));
    // Touches no control, yet is still published, with an empty id set.
    store.dispatch(PageReconnectingAction{200});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<std::string, ChangedIds>{"1", {"page"}}));
    EXPECT_EQ(seen[1], (std::pair<std::string, ChangedIds>{"1", {}}));
    EXPECT_EQ(store.state().reconnectDelayMs, 200);
}

TEST(ZarnStore, NestedDispatchIsQueuedUntilTheCurrentActionIsPublished)
{
    ZarnStore store;
    std::vector<std::string> log;
    store.subscribe([&](const AppState& state, const ChangedIds&) {
        log.push_back("first sees " + pageValue(state));
        if (pageValue(state) == "1") {
            store.dispatch(setPageValue("2"));
            // Not applied yet: the state stays what this listener was given.
            log.push_back("after nested dispatch " + pageValue(store.state()));
        }
    });
    store.subscribe([&](const AppState& state, const ChangedIds&) {
        log.push_back("second sees " + pageValue(state));
    });
    store.dispatch(setPageValue("1"));
    EXPECT_EQ(log, (std::vector<std::string>{"first sees 1", "after nested dispatch 1",
                                             "second sees 1", "first sees 2", "second sees 2"}));
    EXPECT_EQ(pageValue(store.state()), "2");
}

TEST(ZarnStore, UnsubscribeTakesEffectAtOnce)
{
    ZarnStore store;
    int firstCalls = 0, secondCalls = 0;
    // Declared before the first listener, which captures it by reference and reads the real id
    // only once a dispatch runs.
    ZarnStore::SubscriptionId second = 0;
    store.subscribe([&](const AppState&, const ChangedIds&) {
        ++firstCalls;
        store.unsubscribe(second);
    });
    second = store.subscribe([&](const AppState&, const ChangedIds&) { ++secondCalls; });
    store.dispatch(setPageValue("1"));
    store.dispatch(setPageValue("2"));
    EXPECT_EQ(firstCalls, 2);
    // Zero because removal already counts during the pass that performs it. The second dispatch
    // removes the same id again, which must be harmless.
    EXPECT_EQ(secondCalls, 0);
}

TEST(ZarnStore, ListenerExceptionDoesNotWedgeTheStore)
{
    ZarnStore store;
    bool fail = true;
    store.subscribe([&](const AppState&, const ChangedIds&) {
        if (fail) {
            fail = false;
            throw std::runtime_error("listener failed");
        }
    });
    EXPECT_THROW(store.dispatch(setPageValue("1")), std::runtime_error);
    // Had the exception left the store believing a dispatch was still running, this action would
    // be queued and the value would stay "1".
    store.dispatch(setPageValue("2"));
    EXPECT_EQ(pageValue(store.state()), "2");
}
