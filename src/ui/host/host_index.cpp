#include "ui/host/host_index.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>
#include <utility>

#include <QtCore/QTimer>

#include "core/debug_log.h"
#include "core/view_models.h"
#include "core/free_memory.h"
#include "ui/host/control_host.h"

namespace zarn {

namespace {

const std::vector<ControlHost*> kNoHosts;

// Removes one occurrence of `host` from the list under `id`, and the list once it is empty.
void removeOne(std::unordered_map<std::string, std::vector<ControlHost*>>& index,
               const std::string& id, const ControlHost* host)
{
    auto it = index.find(id);
    if (it == index.end())
        return;
    auto& list = it->second;
    auto found = std::find(list.begin(), list.end(), host);
    if (found != list.end())
        list.erase(found);
    if (list.empty())
        index.erase(it);
}

} // namespace

HostIndex::HostIndex(const ZarnStore& store, std::function<void()> onBuildsPending)
    : m_store(store), m_onBuildsPending(std::move(onBuildsPending)), m_lastState(store.state())
{
}

HostIndex::~HostIndex() = default;

void HostIndex::registerHost(ControlHost* host)
{
    m_hosts[host->id()].push_back(host);
}

void HostIndex::unregisterHost(ControlHost* host)
{
    removeOne(m_hosts, host->id(), host);
    m_pendingSet.erase(host);
    if (++m_unmountedSinceFree < kFreeMemoryAfterHosts)
        return;
    m_lastUnmount = std::chrono::steady_clock::now();
    if (!m_freeMemoryTimer) {
        m_freeMemoryTimer = std::make_unique<QTimer>();
        m_freeMemoryTimer->setSingleShot(true);
        m_freeMemoryTimer->callOnTimeout([this] {
            // Wait until no host was unmounted for the whole delay.
            const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - m_lastUnmount);
            if (quiet.count() < kFreeMemoryDelayMs) {
                m_freeMemoryTimer->start(kFreeMemoryDelayMs - int(quiet.count()));
                return;
            }
            debugLog("Returning the memory of ", m_unmountedSinceFree, " unmounted controls");
            m_unmountedSinceFree = 0;
            returnFreeMemory();
        });
    }
    if (!m_freeMemoryTimer->isActive())
        m_freeMemoryTimer->start(kFreeMemoryDelayMs);
}

ControlHost* HostIndex::host(const std::string& id) const
{
    auto it = m_hosts.find(id);
    return it == m_hosts.end() ? nullptr : it->second.front();
}

const std::vector<ControlHost*>& HostIndex::hosts(const std::string& id) const
{
    auto it = m_hosts.find(id);
    return it == m_hosts.end() ? kNoHosts : it->second;
}

int HostIndex::depthOf(const std::string& id) const
{
    const ControlHost* found = host(id);
    return found ? found->depth() : -1;
}

void HostIndex::rebuild(const std::string& id)
{
    if (ControlHost* found = host(id))
        found->rebuild();
}

void HostIndex::setListedChildren(ControlHost* host, const std::vector<std::string>* before,
                                  const std::vector<std::string>* after)
{
    // Only the part between the common start and the common end changes: children appended at
    // the end of a long list touch the index for the new ids alone.
    static const std::vector<std::string> kNone;
    const std::vector<std::string>& from = before ? *before : kNone;
    const std::vector<std::string>& to = after ? *after : kNone;
    std::size_t head = 0;
    while (head < from.size() && head < to.size() && from[head] == to[head])
        ++head;
    std::size_t tail = 0;
    while (tail < from.size() - head && tail < to.size() - head &&
           from[from.size() - 1 - tail] == to[to.size() - 1 - tail])
        ++tail;
    for (std::size_t i = head; i < from.size() - tail; ++i)
        removeOne(m_listedBy, from[i], host);
    for (std::size_t i = head; i < to.size() - tail; ++i)
        m_listedBy[to[i]].push_back(host);
}

void HostIndex::setGlobalKey(const std::string& key, ControlHost* host)
{
    m_globalKeys[key] = host;
}

void HostIndex::removeGlobalKey(const std::string& key, const ControlHost* host)
{
    auto it = m_globalKeys.find(key);
    if (it != m_globalKeys.end() && (it->second == host || !it->second))
        m_globalKeys.erase(it);
}

ControlHost* HostIndex::globalKey(const std::string& key) const
{
    auto it = m_globalKeys.find(key);
    return it == m_globalKeys.end() ? nullptr : it->second.data();
}

void HostIndex::setFollowsPlatformBrightness(ControlHost* host, bool follows)
{
    auto it = std::find(m_brightnessHosts.begin(), m_brightnessHosts.end(), host);
    if (follows && it == m_brightnessHosts.end())
        m_brightnessHosts.push_back(host);
    else if (!follows && it != m_brightnessHosts.end())
        m_brightnessHosts.erase(it);
}

void HostIndex::setFollowsPagePlatform(ControlHost* host, bool follows)
{
    if (follows)
        m_platformHosts.insert(host);
    else
        m_platformHosts.erase(host);
}

void HostIndex::stateChanged(const AppState& state, const ChangedIds& changedIds)
{
    // Wake the hosts of the changed records and the hosts whose view models hold them as
    // children: those whose child lists name them, and those of the parents the records name
    // (before and after the change).
    std::unordered_set<ControlHost*> wokenSet;
    auto wake = [&](const Index& index, const std::string& id) {
        auto it = index.find(id);
        if (it != index.end())
            wokenSet.insert(it->second.begin(), it->second.end());
    };
    if (state.displayBrightness != m_lastState.displayBrightness)
        wokenSet.insert(m_brightnessHosts.begin(), m_brightnessHosts.end());
    if (!m_platformHosts.empty() &&
        pagePlatformFromState(state) != pagePlatformFromState(m_lastState))
        wokenSet.insert(m_platformHosts.begin(), m_platformHosts.end());
    // The page shows the loading and error views.
    if (state.isLoading != m_lastState.isLoading || state.error != m_lastState.error)
        wake(m_hosts, "page");
    // A record that changed only in what its parents do not look at wakes just its own hosts,
    // and the parents whose elements read their children's attributes: the cost of such an
    // update does not depend on how many siblings the record has.
    auto wakeReaders = [&](const Index& index, const std::string& id) {
        auto it = index.find(id);
        if (it == index.end())
            return;
        for (ControlHost* h : it->second)
            if (h->readsChildAttributes())
                wokenSet.insert(h);
    };
    changedIds.forEach([&](const std::string& id) {
        wake(m_hosts, id);
        const Control* record = state.controls.get(id);
        const Control* previous = m_lastState.controls.get(id);
        if (record && previous && record->pid == previous->pid &&
            sameForParent(*record, *previous)) {
            wakeReaders(m_listedBy, id);
            if (!record->pid.empty())
                wakeReaders(m_hosts, record->pid);
            return;
        }
        wake(m_listedBy, id);
        if (record && !record->pid.empty())
            wake(m_hosts, record->pid);
        if (previous && !previous->pid.empty() && (!record || previous->pid != record->pid))
            wake(m_hosts, previous->pid);
    });
    // The page's own attributes drive the window. A client write-back (a window event, a size
    // report) may land before the next frame and replace a value the Python side just set, so a
    // page change is built at once rather than with the frame: every value reaches the window.
    const Control* page = state.controls.get("page");
    const bool pageChanged = page && page != m_lastState.controls.get("page");
    m_lastState = state;

    const bool wasPending = !m_pending.empty();
    for (ControlHost* h : wokenSet) {
        if (m_pendingSet.emplace(h, true).second)
            m_pending.emplace_back(h);
    }
    if (pageChanged && canSettle()) {
        buildPending();
        return;
    }
    if (!wasPending && !m_pending.empty() && m_onBuildsPending)
        m_onBuildsPending();
}

void HostIndex::buildPending()
{
    // A build may wake further hosts (a control that dispatches while it builds); they are built
    // in the next round of the same call.
    if (m_buildingPending)
        return;
    m_buildingPending = true;
    while (!m_pending.empty()) {
        std::vector<QPointer<ControlHost>> pending;
        pending.swap(m_pending);
        m_pendingSet.clear();
        // Parents first: a parent that drops a child deletes its host before it is refreshed.
        std::vector<std::pair<int, QPointer<ControlHost>>> woken;
        woken.reserve(pending.size());
        for (const QPointer<ControlHost>& h : pending)
            if (h)
                woken.emplace_back(h->depth(), h);
        std::stable_sort(woken.begin(), woken.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [depth, h] : woken)
            if (h)
                h->refresh(m_store.state());
    }
    m_buildingPending = false;
}

} // namespace zarn
