#pragma once
// A map of attribute names to texts that keeps its entries in the order they were added.
//
// Records hold a handful of attributes, so the entries live in one vector and a lookup compares
// names in turn; a map that grows past kIndexedSize entries also keeps a hash index of positions,
// so that a peer sending thousands of attributes costs linear time, not quadratic. Adding a new
// name appends it; assigning to an existing name keeps its position. Equality ignores the order.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zarn {

class AttrMap {
public:
    using key_type = std::string;
    using mapped_type = std::string;
    using value_type = std::pair<std::string, std::string>;
    using Entries = std::vector<value_type>;
    using iterator = Entries::iterator;
    using const_iterator = Entries::const_iterator;
    using size_type = std::size_t;

    static constexpr std::size_t kIndexedSize = 24;

    AttrMap() noexcept;
    AttrMap(std::initializer_list<value_type> entries);
    AttrMap(const AttrMap& other);
    AttrMap(AttrMap&& other) noexcept;
    AttrMap& operator=(const AttrMap& other);
    AttrMap& operator=(AttrMap&& other) noexcept;
    ~AttrMap();

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    const_iterator cbegin() const { return m_entries.begin(); }
    const_iterator cend() const { return m_entries.end(); }

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear();
    void reserve(std::size_t count) { m_entries.reserve(count); }

    iterator find(std::string_view name);
    const_iterator find(std::string_view name) const;
    bool contains(std::string_view name) const { return indexOf(name) != kNone; }
    std::size_t count(std::string_view name) const { return contains(name) ? 1 : 0; }
    // Throws std::out_of_range when the name is absent.
    const std::string& at(std::string_view name) const;
    std::string& at(std::string_view name);

    // The text under `name`, added empty at the end when absent.
    std::string& operator[](std::string_view name);

    // Sets `name` to `value`: in place when present, appended otherwise. True when appended.
    template <typename V>
    std::pair<iterator, bool> insert_or_assign(std::string_view name, V&& value)
    {
        const std::size_t at = indexOf(name);
        if (at != kNone) {
            m_entries[at].second = std::forward<V>(value);
            return {m_entries.begin() + std::ptrdiff_t(at), false};
        }
        return {append(std::string(name), std::string(std::forward<V>(value))), true};
    }
    // Adds `name` with `value` unless present; a present entry is left as it is.
    template <typename V>
    std::pair<iterator, bool> try_emplace(std::string_view name, V&& value)
    {
        const std::size_t at = indexOf(name);
        if (at != kNone)
            return {m_entries.begin() + std::ptrdiff_t(at), false};
        return {append(std::string(name), std::string(std::forward<V>(value))), true};
    }
    template <typename V>
    std::pair<iterator, bool> emplace(std::string_view name, V&& value)
    {
        return try_emplace(name, std::forward<V>(value));
    }
    std::pair<iterator, bool> insert(value_type entry);

    // Appends without looking for the name; the caller knows it is absent. Used by decoders that
    // have already checked.
    void appendUnchecked(std::string name, std::string value);

    // Removes `name`; later entries keep their order. Returns the number removed (0 or 1).
    std::size_t erase(std::string_view name);
    iterator erase(const_iterator position);

    bool operator==(const AttrMap& other) const;

private:
    static constexpr std::size_t kNone = std::size_t(-1);
    struct Index;

    std::size_t indexOf(std::string_view name) const;
    iterator append(std::string name, std::string value);
    void rebuildIndex();

    Entries m_entries;
    std::unique_ptr<Index> m_index; // present once the map has more than kIndexedSize entries
};

} // namespace zarn
