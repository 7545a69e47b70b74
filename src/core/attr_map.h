#pragma once
// A map of attribute names to texts that keeps its entries in the order they were added.
//
// Records hold a handful of attributes, so the entries live in one array and a lookup compares
// names in turn; a map that grows past kIndexedSize entries also keeps a hash index of positions,
// so that a peer sending thousands of attributes costs linear time, not quadratic. Adding a new
// name appends it; assigning to an existing name keeps its position. Equality ignores the order.
//
// A map can also read entries kept elsewhere (`borrow`), so that a decoder can make the
// attributes of thousands of records in one block instead of one allocation per record. Such a
// map copies the entries into its own storage before any change, and copies and moves of it
// always own theirs: only the map that borrowed depends on the block's lifetime.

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
    using iterator = value_type*;
    using const_iterator = const value_type*;
    using size_type = std::size_t;

    static constexpr std::size_t kIndexedSize = 24;

    AttrMap() noexcept;
    AttrMap(std::initializer_list<value_type> entries);
    AttrMap(const AttrMap& other);
    AttrMap(AttrMap&& other) noexcept;
    AttrMap& operator=(const AttrMap& other);
    AttrMap& operator=(AttrMap&& other) noexcept;
    ~AttrMap();

    // Drops the entries and reads the `count` entries at `entries` instead, which must have
    // distinct names and outlive this map (not its copies or moves, which own their entries).
    void borrow(const value_type* entries, std::size_t count);

    iterator begin() { return own(); }
    iterator end() { return own() + m_size; }
    const_iterator begin() const { return m_data; }
    const_iterator end() const { return m_data + m_size; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear();
    void reserve(std::size_t count);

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
            own()[at].second = std::forward<V>(value);
            return {m_data + at, false};
        }
        return {append(std::string(name), std::string(std::forward<V>(value))), true};
    }
    // Adds `name` with `value` unless present; a present entry is left as it is.
    template <typename V>
    std::pair<iterator, bool> try_emplace(std::string_view name, V&& value)
    {
        const std::size_t at = indexOf(name);
        if (at != kNone)
            return {own() + at, false};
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

    bool borrowed() const { return m_capacity == 0 && m_size != 0; }
    // The entries, copied into this map's own storage first when they are borrowed.
    value_type* own()
    {
        if (borrowed())
            reallocate(m_size);
        return m_data;
    }
    // Moves (or, when borrowed, copies) the entries into new own storage of `capacity`.
    void reallocate(std::size_t capacity);
    void release();

    value_type* m_data = nullptr;
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = 0; // 0 while the entries are borrowed (or there are none)
    std::unique_ptr<Index> m_index; // present once the map has more than kIndexedSize entries
};

} // namespace zarn
