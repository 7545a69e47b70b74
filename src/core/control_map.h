#pragma once
// The control tree's id -> record map: a persistent hash array mapped trie.
//
// Copies are O(1) and share all structure; `set` and `erase` copy only the path from the root to
// the changed entry (a few nodes of at most 32 slots), so a change costs the same in a map of 100
// controls as in one of 100,000. `set` changes nodes that no copy shares in place, so filling a
// new map costs no copying at all. Old copies never change. Each node is one allocation that
// counts its holders atomically, so copies may be handed to other threads; one map object is not
// to be changed from two threads at once (it takes no locks).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/control.h"

namespace zarn {

std::uint64_t hashControlId(std::string_view id);

class ControlMap {
public:
    // Hash of a control id. Replaceable so that tests can force collisions; both sides of a
    // comparison should use the same function (otherwise the comparison falls back to lookups).
    using HashFunction = std::uint64_t (*)(std::string_view);

    ControlMap();
    explicit ControlMap(HashFunction hash);
    ControlMap(const ControlMap& other);
    ControlMap(ControlMap&& other) noexcept; // leaves `other` empty
    ControlMap& operator=(const ControlMap& other);
    ControlMap& operator=(ControlMap&& other) noexcept;
    ~ControlMap();

    // The record stored under `id`, or null.
    ControlPtr find(std::string_view id) const;
    // Same without touching the reference count; valid while this map (or a copy) lives.
    const Control* get(std::string_view id) const;
    bool contains(std::string_view id) const { return get(id) != nullptr; }

    // Stores `control` under `control->id`, replacing any record with that id. Null is ignored.
    void set(ControlPtr control);

    // A map of `records`, built in one pass: the same map as setting them one by one (where ids
    // repeat, the later record counts; nulls are skipped), without the intermediate node copies
    // and growth. The way to load a whole tree.
    static ControlMap fromRecords(std::vector<ControlPtr> records,
                                  HashFunction hash = &hashControlId);
    // Removes the record under `id`; returns whether there was one.
    bool erase(std::string_view id);

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // Visits every record once, in hash order (not insertion order).
    void forEach(const std::function<void(const ControlPtr&)>& visit) const;

    // Calls `visit(id)` for every id whose stored pointer differs between this map and `other`
    // (added, removed or replaced). Subtrees shared by both maps are skipped, so comparing a map
    // with a recent copy of itself costs in proportion to the changes.
    void forEachDifference(const ControlMap& other,
                           const std::function<void(const std::string& id)>& visit) const;

    // Value equality: same ids, and records equal by Control::operator==. Shared subtrees are
    // equal without being visited.
    bool operator==(const ControlMap& other) const;

    // True when both maps are the very same version (a copy not changed since).
    bool sharesRootWith(const ControlMap& other) const { return m_root == other.m_root; }

    struct Node;

private:
    // The stored pointer under `id`, or null.
    const ControlPtr* findSlot(std::string_view id) const;

    // Holds one reference to the root node, never null (an empty map shares one empty node).
    const Node* m_root;
    std::size_t m_size = 0;
    HashFunction m_hash;
};

// The default hash of control ids.
std::uint64_t hashControlId(std::string_view id);

} // namespace zarn
