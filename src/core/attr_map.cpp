/*
 * Entries sit in one raw array, and a capacity of 0 with a nonzero size marks entries that belong
 * to someone else. Changes go through own(), which first copies such entries into storage of the
 * map's own. Lookups go through indexOf, which scans the names or asks the hash index. The index
 * stores positions, not pointers, so it survives a reallocation and can be copied along with the
 * entries, but removing an entry means rebuilding it.
 */
#include "core/attr_map.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <tuple>

namespace zarn {

// Open addressing over entry positions: each slot holds position + 1, or 0 when free. The table
// is at least twice the entry count, so probes stay short.
struct AttrMap::Index {
    std::vector<std::uint32_t> slots;

    static std::size_t hash(std::string_view name) { return std::hash<std::string_view>{}(name); }

    std::size_t mask() const { return slots.size() - 1; }

    void rebuild(const value_type* entries, std::size_t count)
    {
        // The capacity stays a power of two, as mask() requires: 25 entries fit in 64 slots, while
        // 33 need 66 and so get 128.
        std::size_t capacity = 64;
        while (capacity < count * 2)
            capacity *= 2;
        slots.assign(capacity, 0);
        for (std::size_t i = 0; i < count; ++i)
            place(entries[i].first, i);
    }

    // Takes the first free slot from the hash onwards, wrapping at the end. Names are not
    // compared, so the caller must not place one twice.
    void place(std::string_view name, std::size_t position)
    {
        std::size_t slot = hash(name) & mask();
        while (slots[slot] != 0)
            slot = (slot + 1) & mask();
        slots[slot] = std::uint32_t(position + 1);
    }

    std::size_t find(const value_type* entries, std::string_view name) const
    {
        std::size_t slot = hash(name) & mask();
        // A free slot proves the name absent, since place() would have used it. At least half the
        // slots are free, so the loop ends.
        while (std::uint32_t held = slots[slot]) {
            if (entries[held - 1].first == name)
                return held - 1;
            slot = (slot + 1) & mask();
        }
        return kNone;
    }
};

namespace {

using Allocator = std::allocator<AttrMap::value_type>;

} // namespace

AttrMap::AttrMap() noexcept = default;

AttrMap::AttrMap(std::initializer_list<value_type> entries)
{
    reserve(entries.size());
    for (const value_type& entry : entries)
        insert_or_assign(entry.first, entry.second);
}

AttrMap::AttrMap(const AttrMap& other)
{
    *this = other;
}

AttrMap& AttrMap::operator=(const AttrMap& other)
{
    if (this == &other)
        return *this;
    clear();
    reserve(other.m_size);
    for (const value_type& entry : other) {
        ::new (static_cast<void*>(m_data + m_size)) value_type(entry);
        ++m_size;
    }
    // The entries were copied in order, so the other map's positions hold here too and nothing
    // needs rehashing.
    if (other.m_index)
        m_index = std::make_unique<Index>(*other.m_index);
    return *this;
}

AttrMap::AttrMap(AttrMap&& other) noexcept
{
    *this = std::move(other);
}

AttrMap& AttrMap::operator=(AttrMap&& other) noexcept
{
    if (this == &other)
        return *this;
    if (other.borrowed()) {
        // The moved-to map may outlive the borrowed entries: it takes a copy.
        *this = std::as_const(other);
        // Detaches the source from the borrowed entries without destroying them, so it ends up
        // empty, as after an ordinary move.
        other.clear();
        return *this;
    }
    release();
    m_data = std::exchange(other.m_data, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
    m_index = std::move(other.m_index);
    return *this;
}

AttrMap::~AttrMap()
{
    release();
}

void AttrMap::borrow(const value_type* entries, std::size_t count)
{
    release();
    m_index.reset();
    if (count == 0)
        return;
    m_data = const_cast<value_type*>(entries); // written only after own() has copied them
    m_size = std::uint32_t(count);
    rebuildIndex();
}

void AttrMap::release()
{
    // With a capacity of 0 the entries are borrowed or absent, and there is nothing to destroy or
    // free. The index is left to the caller.
    if (m_capacity != 0) {
        std::destroy_n(m_data, m_size);
        Allocator().deallocate(m_data, m_capacity);
    }
    m_data = nullptr;
    m_size = m_capacity = 0;
}

void AttrMap::reallocate(std::size_t capacity)
{
    value_type* data = Allocator().allocate(capacity);
    // Borrowed entries must stay intact for their owner, so they are copied; if a copy throws, the
    // new block is freed and the map is unchanged.
    if (borrowed()) {
        try {
            std::uninitialized_copy_n(m_data, m_size, data);
        } catch (...) {
            Allocator().deallocate(data, capacity);
            throw;
        }
    } else {
        std::uninitialized_move_n(m_data, m_size, data);
        std::destroy_n(m_data, m_size);
        if (m_capacity != 0)
            Allocator().deallocate(m_data, m_capacity);
    }
    m_data = data;
    m_capacity = std::uint32_t(capacity);
}

void AttrMap::reserve(std::size_t count)
{
    // Never shrinks. A borrowed map has capacity 0, so reserving at least its size makes it own
    // its entries, while a smaller count is ignored.
    if (count > m_capacity && count >= m_size)
        reallocate(count);
}

void AttrMap::clear()
{
    if (m_capacity != 0)
        std::destroy_n(m_data, m_size);
    else
        m_data = nullptr; // borrowed entries are left as they are
    m_size = 0;
    m_index.reset();
}

std::size_t AttrMap::indexOf(std::string_view name) const
{
    if (m_index)
        return m_index->find(m_data, name);
    for (std::size_t i = 0; i < m_size; ++i)
        if (m_data[i].first == name)
            return i;
    return kNone;
}

AttrMap::iterator AttrMap::find(std::string_view name)
{
    // A position rather than a pointer, so it stays valid when own() moves the entries to new
    // storage.
    const std::size_t at = indexOf(name);
    return at == kNone ? end() : own() + at;
}

AttrMap::const_iterator AttrMap::find(std::string_view name) const
{
    const std::size_t at = indexOf(name);
    return at == kNone ? end() : m_data + at;
}

const std::string& AttrMap::at(std::string_view name) const
{
    const std::size_t at = indexOf(name);
    if (at == kNone)
        throw std::out_of_range("no attribute \"" + std::string(name) + "\"");
    return m_data[at].second;
}

std::string& AttrMap::at(std::string_view name)
{
    // Owning the entries first makes it valid to cast away const below: the reference then lies in
    // this map's storage.
    own();
    return const_cast<std::string&>(std::as_const(*this).at(name));
}

std::string& AttrMap::operator[](std::string_view name)
{
    const std::size_t at = indexOf(name);
    if (at != kNone)
        return own()[at].second;
    return append(std::string(name), std::string())->second;
}

std::pair<AttrMap::iterator, bool> AttrMap::insert(value_type entry)
{
    const std::size_t at = indexOf(entry.first);
    if (at != kNone)
        return {own() + at, false};
    return {append(std::move(entry.first), std::move(entry.second)), true};
}

void AttrMap::appendUnchecked(std::string name, std::string value)
{
    append(std::move(name), std::move(value));
}

AttrMap::iterator AttrMap::append(std::string name, std::string value)
{
    own();
    if (m_size == m_capacity)
        reallocate(std::max<std::size_t>(4, std::size_t(m_capacity) * 2));
    ::new (static_cast<void*>(m_data + m_size)) value_type(std::move(name), std::move(value));
    ++m_size;
    if (m_index) {
        // With 64 slots the 33rd entry (66 > 64) forces a rebuild, which places the new entry as
        // well; otherwise only the new one is placed.
        if (std::size_t(m_size) * 2 > m_index->slots.size())
            m_index->rebuild(m_data, m_size);
        else
            m_index->place(m_data[m_size - 1].first, m_size - 1);
    } else if (m_size > kIndexedSize) {
        rebuildIndex();
    }
    return m_data + m_size - 1;
}

void AttrMap::rebuildIndex()
{
    // The 25th entry brings the index into being, and erasing back to 24 drops it again.
    if (m_size <= kIndexedSize) {
        m_index.reset();
        return;
    }
    if (!m_index)
        m_index = std::make_unique<Index>();
    m_index->rebuild(m_data, m_size);
}

std::size_t AttrMap::erase(std::string_view name)
{
    const std::size_t at = indexOf(name);
    if (at == kNone)
        return 0;
    erase(m_data + at);
    return 1;
}

AttrMap::iterator AttrMap::erase(const_iterator position)
{
    // Taken before own(), which may replace m_data and leave position pointing into the old
    // entries.
    const std::size_t offset = std::size_t(position - m_data);
    value_type* data = own();
    std::move(data + offset + 1, data + m_size, data + offset);
    std::destroy_at(data + m_size - 1);
    --m_size;
    // Positions after the removed entry moved down by one.
    if (m_index)
        rebuildIndex();
    return data + offset;
}

bool AttrMap::operator==(const AttrMap& other) const
{
    if (m_size != other.m_size)
        return false;
    // Maps built the same way hold their names in the same order: compare pairwise first.
    std::size_t i = 0;
    for (; i < m_size; ++i)
        if (m_data[i].first != other.m_data[i].first)
            break;
        else if (m_data[i].second != other.m_data[i].second)
            return false;
    // Names are distinct and the sizes match, so finding each remaining name in the other map is
    // enough. For a, b, c against a, c, b the pairwise loop stops at position 1, and b and c are
    // looked up here.
    for (; i < m_size; ++i) {
        const std::size_t at = other.indexOf(m_data[i].first);
        if (at == kNone || other.m_data[at].second != m_data[i].second)
            return false;
    }
    return true;
}

} // namespace zarn
