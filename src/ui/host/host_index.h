#pragma once
// The index of an application's mounted control hosts: hosts by control id, which hosts list
// which child ids, the global keys, the hosts that follow the platform brightness, and the hosts
// a store change woke and that wait to be built. A store change wakes exactly the hosts whose
// records changed and the hosts whose child lists name a changed record.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QtCore/QPointer>

#include "core/app_state.h"
#include "core/reducers.h"
#include "core/zarn_store.h"

class QTimer;

namespace zarn {

class ControlHost;

class HostIndex {
public:
    // Hosts are built from the state of `store`; `onBuildsPending` runs when hosts were marked
    // for building and none were before.
    HostIndex(const ZarnStore& store, std::function<void()> onBuildsPending);
    ~HostIndex();

    // Once this many hosts were unmounted, the memory they and their items held is handed back
    // to the system (returnFreeMemory) when none was unmounted for kFreeMemoryDelayMs: by then
    // the frames that drop their scene-graph nodes have run.
    static constexpr std::size_t kFreeMemoryAfterHosts = 5000;
    static constexpr int kFreeMemoryDelayMs = 500;

    void registerHost(ControlHost* host);
    void unregisterHost(ControlHost* host);
    // The first host mounted for `id`, or null; hosts() gives all of them (a malformed tree
    // can mount one id in several places).
    ControlHost* host(const std::string& id) const;
    const std::vector<ControlHost*>& hosts(const std::string& id) const;
    // The depth of the first host of `id`, or -1 when none is mounted.
    int depthOf(const std::string& id) const;
    // Rebuilds the first host of `id`, if one is mounted.
    void rebuild(const std::string& id);

    // Replaces the child ids listed for `host` (`before`, null for none) by `after`. A change of
    // a listed record wakes the host; so does a change of a record that names the host as its
    // parent, listed or not.
    void setListedChildren(ControlHost* host, const std::vector<std::string>* before,
                           const std::vector<std::string>* after);
    void setGlobalKey(const std::string& key, ControlHost* host);
    void removeGlobalKey(const std::string& key, const ControlHost* host);
    ControlHost* globalKey(const std::string& key) const;
    void setFollowsPlatformBrightness(ControlHost* host, bool follows);
    void setFollowsPagePlatform(ControlHost* host, bool follows);

    // Marks the hosts a store change wakes; a change of the page itself is built at once.
    void stateChanged(const AppState& state, const ChangedIds& changedIds);
    // Builds every marked host, parents first, from the store's state.
    void buildPending();
    bool hasPending() const { return !m_pending.empty(); }
    void buildStarted() { ++m_activeBuilds; }
    void buildFinished() { --m_activeBuilds; }
    // True when lookups may build what is pending first: no build is running.
    bool canSettle() const
    {
        return !m_pending.empty() && m_activeBuilds == 0 && !m_buildingPending;
    }

private:
    using Index = std::unordered_map<std::string, std::vector<ControlHost*>>;

    const ZarnStore& m_store;
    std::function<void()> m_onBuildsPending;
    Index m_hosts;
    // Child id -> hosts whose current child list names it (once per listing).
    Index m_listedBy;
    std::unordered_map<std::string, QPointer<ControlHost>> m_globalKeys;
    std::vector<ControlHost*> m_brightnessHosts;
    std::unordered_set<ControlHost*> m_platformHosts;
    AppState m_lastState;
    // Hosts woken since the last build, each once.
    std::vector<QPointer<ControlHost>> m_pending;
    std::unordered_map<const ControlHost*, bool> m_pendingSet;
    bool m_buildingPending = false;
    int m_activeBuilds = 0;
    std::size_t m_unmountedSinceFree = 0;
    std::chrono::steady_clock::time_point m_lastUnmount;
    std::unique_ptr<QTimer> m_freeMemoryTimer;
};

} // namespace zarn
