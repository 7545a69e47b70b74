#pragma once
// The reducer: turns the current state and an action into the next state, and reports page-level
// changes to the Python side through the session the action carries.

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/actions.h"
#include "core/app_state.h"

namespace zarn {

class ZarnSession;

// Ids whose entries in the control map differ between two states: added, removed or replaced by
// another record (even one that compares equal). A set without order, held as a list: a
// reduction finds each id once, so filling it costs one append per id. Lookups past a few ids go
// through a hash index built on demand. A whole tree that appears or goes at once is held as its
// map instead of a list of its ids (see `between`).
class ChangedIds {
public:
    using value_type = std::string;

    ChangedIds() noexcept;
    ChangedIds(std::initializer_list<std::string> ids);
    ChangedIds(const ChangedIds& other);
    ChangedIds(ChangedIds&& other) noexcept;
    ChangedIds& operator=(const ChangedIds& other);
    ChangedIds& operator=(ChangedIds&& other) noexcept;
    ~ChangedIds();

    // The ids whose records differ between `before` and `after`. When one of the two holds only
    // a few records (a whole tree loaded or dropped at once) the other map is held as it is,
    // less the few ids whose record both share: reporting a session of any size costs nothing.
    static ChangedIds between(const ControlMap& before, const ControlMap& after);

    std::size_t size() const
    {
        return m_ids.size() + (m_every ? m_every->size() - m_unchanged.size() : 0);
    }
    bool empty() const { return size() == 0; }
    void reserve(std::size_t count) { m_ids.reserve(count); }

    // Calls visit(id) for every id once, in no particular order.
    void forEach(const std::function<void(const std::string& id)>& visit) const;

    bool contains(std::string_view id) const;
    std::size_t count(std::string_view id) const { return contains(id) ? 1 : 0; }
    // Adds `id` unless present; true when added.
    bool insert(std::string id);
    // Adds `id` without looking for it: the caller knows it is absent.
    void appendUnchecked(std::string id);

    // Same ids, in any order.
    bool operator==(const ChangedIds& other) const;

private:
    struct Index;
    bool listed(std::string_view id) const;

    std::vector<std::string> m_ids;
    // The ids of this map are changed too, except those in m_unchanged; none is in m_ids.
    std::optional<ControlMap> m_every;
    std::vector<std::string> m_unchanged;
    mutable std::unique_ptr<Index> m_index; // valid while it covers every id of m_ids
};

struct ReduceResult {
    AppState state;
    ChangedIds changedIds;
};

// Applies `action` to `state`. Never changes `state` or anything it shares.
ReduceResult appReducer(const AppState& state, const Action& action);

// ---- Tree helpers; each changes the map it is given ----------------------------------------

// Descendants of `id` through childIds, depth-first pre-order; empty for an unknown id. An id
// reached a second time (a child listed twice, or a cycle in a malformed tree) is not followed
// again, so the walk always ends.
std::vector<std::string> getAllDescendantIds(const ControlMap& controls, std::string_view id);

// Stores the records in order. A record whose id is already present keeps the present children
// and is not linked again. The first record's parent id is the top-level parent; new records with
// that parent are linked into the parent's childIds: at the end, or at the integer index of their
// "at" attribute. An "at" that is not an integer appends; an index below 0 or beyond the end is
// clamped to the nearest end. A missing parent leaves the record stored but unlinked.
void addControls(ControlMap& controls, const std::vector<ControlPtr>& newControls);

// Removes each control with all its descendants and unlinks it from its parent. Unknown ids are
// skipped; a missing parent is left alone.
void removeControls(ControlMap& controls, const std::vector<std::string>& ids);

// Removes all descendants of each control and empties its childIds. Unknown ids are skipped.
void cleanControls(ControlMap& controls, const std::vector<std::string>& ids);

// Sets the attributes of each map on the control named by its "i"; an empty value deletes the
// attribute. Maps without "i" or naming no control are skipped.
void changeProps(ControlMap& controls, const std::vector<AttrMap>& propsList);

// Appends each value to the control's current text of that attribute ("" when absent).
void appendProps(ControlMap& controls, const std::vector<AttrMap>& propsList);

// Writes "windowwidth", "windowheight", "windowtop", "windowleft" (real-number text),
// "windowminimized", "windowmaximized", "windowfocused", "windowfullscreen" ("true"/"false"),
// each "" when the field is absent.
void addWindowMediaEventProps(const WindowMediaData& windowMedia, AttrMap& map);

// `page` with the window attributes of `report` (and any others in it) set, the window ones
// noted as written back by the client.
ControlPtr withWindowReport(const Control& page, const AttrMap& report);

// The window attributes the client last wrote back on the page record (the texts, by lower-case
// name), or null. Equal texts on the page are the window's own report, not a request to change
// the window.
const AttrMap* writtenBackWindowAttrs(const Control& page);

// Reports a route: "route" of the page to the Python side, then the page event "route_change".
void sendRouteChangeEvent(ZarnSession* server, const std::string& route);

// The lower-case operating-system name sent at registration: "windows", "macos" or "linux".
std::string_view platformName();

} // namespace zarn
