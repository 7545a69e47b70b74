#pragma once
// One node of the control tree: an immutable value shared by pointer between states.

#include <any>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/attr_map.h"

namespace zarn {

using ControlStateMap = std::map<std::string, std::any, std::less<>>;

// Client-side scratch values of a record, by name. Few records ever get one, so the map is made
// on the first write and a record without one carries a single null pointer.
class ControlState {
public:
    ControlState() noexcept = default;
    ControlState(const ControlState& other)
        : m_values(other.m_values ? std::make_unique<ControlStateMap>(*other.m_values) : nullptr)
    {
    }
    ControlState& operator=(const ControlState& other)
    {
        if (this != &other)
            *this = ControlState(other);
        return *this;
    }
    ControlState(ControlState&&) noexcept = default;
    ControlState& operator=(ControlState&&) noexcept = default;

    // The value under `name`, or null.
    const std::any* find(std::string_view name) const
    {
        if (!m_values)
            return nullptr;
        auto it = m_values->find(name);
        return it == m_values->end() ? nullptr : &it->second;
    }
    // The value under `name`, added empty when absent.
    std::any& operator[](std::string_view name)
    {
        if (!m_values)
            m_values = std::make_unique<ControlStateMap>();
        auto it = m_values->find(name);
        if (it == m_values->end())
            it = m_values->emplace(std::string(name), std::any()).first;
        return it->second;
    }

private:
    std::unique_ptr<ControlStateMap> m_values;
};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    bool operator==(const TimeOfDay&) const = default;
};

// Calendar date and time as read from ISO 8601 text; `utcOffsetMinutes` is set when the text
// carried a zone ("Z" or +hh:mm).
struct DateTime {
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, microsecond = 0;
    std::optional<int> utcOffsetMinutes;
    bool operator==(const DateTime&) const = default;
};

class Control;
using ControlPtr = std::shared_ptr<const Control>;

class Control {
public:
    std::string id;
    std::string pid;
    std::string type; // always lower case
    std::optional<std::string> name;
    std::vector<std::string> childIds;
    AttrMap attrs;
    // Client-side scratch values; never sent, not part of equality. Elements write it directly.
    mutable ControlState state;

    // Builds a record from its wire object; throws std::invalid_argument on a malformed record.
    static Control fromJson(const nlohmann::ordered_json& object);

    ControlPtr copyWith(std::optional<AttrMap> newAttrs,
                        std::optional<std::vector<std::string>> newChildIds = std::nullopt) const;

    bool operator==(const Control& other) const;

    // Readers: the name is lower-cased before lookup; missing or malformed text gives the default.
    const std::string* findAttr(std::string_view name) const;
    std::optional<std::string> attrString(std::string_view name) const;
    std::string attrString(std::string_view name, std::string_view defaultValue) const;
    std::optional<long long> attrInt(std::string_view name) const;
    long long attrInt(std::string_view name, long long defaultValue) const;
    std::optional<double> attrDouble(std::string_view name) const;
    double attrDouble(std::string_view name, double defaultValue) const;
    std::optional<bool> attrBool(std::string_view name) const;
    bool attrBool(std::string_view name, bool defaultValue) const;
    std::optional<DateTime> attrDateTime(std::string_view name) const;
    DateTime attrDateTime(std::string_view name, const DateTime& defaultValue) const;
    // "h:m" text; anything that is not an hour 0-23 and a minute 0-59 gives the default.
    std::optional<TimeOfDay> attrTime(std::string_view name) const;
    TimeOfDay attrTime(std::string_view name, const TimeOfDay& defaultValue) const;

    bool isVisible() const { return attrBool("visible", true); }
    bool isDisabled() const { return attrBool("disabled", false); }
    std::optional<bool> isAdaptive() const { return attrBool("adaptive"); }
    bool isNonVisual() const;
};

// Number grammar shared by the readers: surrounding blanks ignored; integers are decimal or
// "0x" hexadecimal with an optional sign; reals accept "Infinity", "-Infinity" and "NaN".
std::optional<long long> parseIntText(std::string_view text);
std::optional<double> parseDoubleText(std::string_view text);
// ISO 8601 date ("2024-05-01", "20240501") or date-time; a space may stand for the "T"; the time
// may carry seconds, a fraction (kept to microseconds) and a zone ("Z", "+02:00", "-0130").
std::optional<DateTime> parseDateTimeText(std::string_view text);
// "hour:minute" with integer parts; further ":" parts are ignored.
std::optional<TimeOfDay> parseTimeText(std::string_view text);

} // namespace zarn
