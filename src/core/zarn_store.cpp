/*
 * Applies queued actions one by one through appReducer and, after each, hands the new state and
 * the changed ids to the listeners. Only the outermost dispatch runs the loop; a nested one just
 * adds to the queue that loop is draining.
 */
#include "core/zarn_store.h"

#include <algorithm>
#include <utility>

namespace zarn {

ZarnStore::ZarnStore(AppState initial) : m_state(std::move(initial)) {}

void ZarnStore::dispatch(Action action)
{
    m_queue.push_back(std::move(action));
    if (m_dispatching)
        return;
    m_dispatching = true;
    // Clears the flag also when an exception leaves the loop; left set, it would make every later
    // dispatch queue its action and return.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_dispatching};

    while (!m_queue.empty()) {
        // Off the queue before it is reduced, so an action that throws is not run again by the
        // next dispatch.
        Action next = std::move(m_queue.front());
        m_queue.pop_front();
        ReduceResult result = appReducer(m_state, next);
        m_state = std::move(result.state);
        // A snapshot, so that subscribing or unsubscribing in a listener is safe.
        const std::vector<std::shared_ptr<Subscription>> listeners = m_subscriptions;
        // The snapshot shares ownership, so a listener that unsubscribes itself stays alive until
        // its call returns.
        for (const auto& subscription : listeners)
            if (subscription->active)
                subscription->listener(m_state, result.changedIds);
    }
}

ZarnStore::SubscriptionId ZarnStore::subscribe(Listener listener)
{
    const SubscriptionId id = m_nextId++;
    m_subscriptions.push_back(
        std::make_shared<Subscription>(Subscription{id, std::move(listener)}));
    return id;
}

void ZarnStore::unsubscribe(SubscriptionId id)
{
    auto it = std::find_if(m_subscriptions.begin(), m_subscriptions.end(),
                           [id](const auto& subscription) { return subscription->id == id; });
    if (it == m_subscriptions.end())
        return;
    (*it)->active = false;
    m_subscriptions.erase(it);
}

} // namespace zarn
