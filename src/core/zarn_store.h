#pragma once
// The store: holds the current AppState, applies actions with appReducer and tells subscribers.
//
// Dispatch is re-entrant safe: an action dispatched while another is being applied (from a
// reducer side effect such as a method handler that completes at once, or from a subscriber) is
// queued and applied after the current one, and its subscribers are told in turn. Subscribers
// therefore see every state in order and never see the state change under them.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/actions.h"
#include "core/app_state.h"
#include "core/reducers.h"

namespace zarn {

class ZarnStore {
public:
    using Listener = std::function<void(const AppState& state, const ChangedIds& changedIds)>;
    using SubscriptionId = std::uint64_t;

    explicit ZarnStore(AppState initial = AppState::initial());
    ZarnStore(const ZarnStore&) = delete;
    ZarnStore& operator=(const ZarnStore&) = delete;

    const AppState& state() const { return m_state; }

    // Applies `action` (and everything queued meanwhile) before returning, unless called while
    // an action is being applied: then it is queued and applied by the outer dispatch. If the
    // reducer or a subscriber throws, the exception leaves dispatch and the queue is kept for the
    // next dispatch.
    void dispatch(Action action);

    // Listeners are called after every action, in subscription order. Unsubscribing (also from
    // inside a listener) takes effect at once.
    SubscriptionId subscribe(Listener listener);
    void unsubscribe(SubscriptionId id);

private:
    struct Subscription {
        SubscriptionId id;
        Listener listener;
        bool active = true;
    };

    AppState m_state;
    std::deque<Action> m_queue;
    bool m_dispatching = false;
    SubscriptionId m_nextId = 1;
    std::vector<std::shared_ptr<Subscription>> m_subscriptions;
};

} // namespace zarn
