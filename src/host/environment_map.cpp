/*
 * Keeps name-value pairs in a vector searched linearly, so names stay unique and keep their first
 * position.
 */
#include "host/environment_map.h"

#include <algorithm>

namespace zarn {

void EnvironmentMap::set(const QString& name, const QString& value)
{
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [&](const Entry& entry) { return entry.first == name; });
    if (found != m_entries.end())
        found->second = value;
    else
        m_entries.emplace_back(name, value);
}

std::optional<QString> EnvironmentMap::value(const QString& name) const
{
    // A name set to empty text returns that text; nullopt means it was not set.
    for (const Entry& entry : m_entries)
        if (entry.first == name)
            return entry.second;
    return std::nullopt;
}

} // namespace zarn
