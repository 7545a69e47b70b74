#pragma once
// The environment handed to the Python program: text to text, in insertion order. Setting a
// name again replaces its value in place.

#include <optional>
#include <utility>
#include <vector>

#include <QtCore/QString>

namespace zarn {

class EnvironmentMap {
public:
    using Entry = std::pair<QString, QString>;

    void set(const QString& name, const QString& value);
    std::optional<QString> value(const QString& name) const;
    const std::vector<Entry>& entries() const { return m_entries; }
    bool empty() const { return m_entries.empty(); }

private:
    std::vector<Entry> m_entries;
};

} // namespace zarn
