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

    void rebuild(const Entries& entries)
    {
        std::size_t capacity = 64;
        while (capacity < entries.size() * 2)
            capacity *= 2;
        slots.assign(capacity, 0);
        for (std::size_t i = 0; i < entries.size(); ++i)
            place(entries[i].first, i);
    }

    void place(std::string_view name, std::size_t position)
    {
        std::size_t slot = hash(name) & mask();
        while (slots[slot] != 0)
            slot = (slot + 1) & mask();
        slots[slot] = std::uint32_t(position + 1);
    }

    std::size_t find(const Entries& entries, std::string_view name) const
    {
        std::size_t slot = hash(name) & mask();
        while (std::uint32_t held = slots[slot]) {
            if (entries[held - 1].first == name)
                return held - 1;
            slot = (slot + 1) & mask();
        }
        return kNone;
    }
};

AttrMap::AttrMap() noexcept = default;

AttrMap::AttrMap(std::initializer_list<value_type> entries)
{
    m_entries.reserve(entries.size());
    for (const value_type& entry : entries)
        insert_or_assign(entry.first, entry.second);
}

AttrMap::AttrMap(const AttrMap& other) : m_entries(other.m_entries)
{
    if (other.m_index)
        m_index = std::make_unique<Index>(*other.m_index);
}

AttrMap& AttrMap::operator=(const AttrMap& other)
{
    if (this != &other) {
        m_entries = other.m_entries;
        m_index = other.m_index ? std::make_unique<Index>(*other.m_index) : nullptr;
    }
    return *this;
}

AttrMap::AttrMap(AttrMap&& other) noexcept = default;
AttrMap& AttrMap::operator=(AttrMap&& other) noexcept = default;
AttrMap::~AttrMap() = default;

void AttrMap::clear()
{
    m_entries.clear();
    m_index.reset();
}

std::size_t AttrMap::indexOf(std::string_view name) const
{
    if (m_index)
        return m_index->find(m_entries, name);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first == name)
            return i;
    return kNone;
}

AttrMap::iterator AttrMap::find(std::string_view name)
{
    const std::size_t at = indexOf(name);
    return at == kNone ? m_entries.end() : m_entries.begin() + std::ptrdiff_t(at);
}

AttrMap::const_iterator AttrMap::find(std::string_view name) const
{
    const std::size_t at = indexOf(name);
    return at == kNone ? m_entries.end() : m_entries.begin() + std::ptrdiff_t(at);
}

const std::string& AttrMap::at(std::string_view name) const
{
    const std::size_t at = indexOf(name);
    if (at == kNone)
        throw std::out_of_range("no attribute \"" + std::string(name) + "\"");
    return m_entries[at].second;
}

std::string& AttrMap::at(std::string_view name)
{
    return const_cast<std::string&>(std::as_const(*this).at(name));
}

std::string& AttrMap::operator[](std::string_view name)
{
    const std::size_t at = indexOf(name);
    if (at != kNone)
        return m_entries[at].second;
    if (!m_index && m_entries.size() < kIndexedSize) {
        // Stays below the indexed size: the name is built in its slot, not copied there.
        m_entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(name),
                               std::forward_as_tuple());
        return m_entries.back().second;
    }
    return append(std::string(name), std::string())->second;
}

std::pair<AttrMap::iterator, bool> AttrMap::insert(value_type entry)
{
    const std::size_t at = indexOf(entry.first);
    if (at != kNone)
        return {m_entries.begin() + std::ptrdiff_t(at), false};
    return {append(std::move(entry.first), std::move(entry.second)), true};
}

void AttrMap::appendUnchecked(std::string name, std::string value)
{
    append(std::move(name), std::move(value));
}

AttrMap::iterator AttrMap::append(std::string name, std::string value)
{
    m_entries.emplace_back(std::move(name), std::move(value));
    if (m_index) {
        if (m_entries.size() * 2 > m_index->slots.size())
            m_index->rebuild(m_entries);
        else
            m_index->place(m_entries.back().first, m_entries.size() - 1);
    } else if (m_entries.size() > kIndexedSize) {
        rebuildIndex();
    }
    return m_entries.end() - 1;
}

void AttrMap::rebuildIndex()
{
    if (m_entries.size() <= kIndexedSize) {
        m_index.reset();
        return;
    }
    if (!m_index)
        m_index = std::make_unique<Index>();
    m_index->rebuild(m_entries);
}

std::size_t AttrMap::erase(std::string_view name)
{
    const std::size_t at = indexOf(name);
    if (at == kNone)
        return 0;
    erase(m_entries.begin() + std::ptrdiff_t(at));
    return 1;
}

AttrMap::iterator AttrMap::erase(const_iterator position)
{
    const auto offset = position - m_entries.cbegin();
    m_entries.erase(position);
    // Positions after the removed entry moved down by one.
    if (m_index)
        rebuildIndex();
    return m_entries.begin() + offset;
}

bool AttrMap::operator==(const AttrMap& other) const
{
    if (m_entries.size() != other.m_entries.size())
        return false;
    // Maps built the same way hold their names in the same order: compare pairwise first.
    std::size_t i = 0;
    for (; i < m_entries.size(); ++i)
        if (m_entries[i].first != other.m_entries[i].first)
            break;
        else if (m_entries[i].second != other.m_entries[i].second)
            return false;
    for (; i < m_entries.size(); ++i) {
        const std::size_t at = other.indexOf(m_entries[i].first);
        if (at == kNone || other.m_entries[at].second != m_entries[i].second)
            return false;
    }
    return true;
}

} // namespace zarn
