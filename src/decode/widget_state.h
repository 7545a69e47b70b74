#pragma once
// State-dependent values: a value per interaction state of a control (hovered, pressed, ...),
// decoded from a JSON object whose key order is the precedence.
//
// Usage by controls:
//     auto bg = getWidgetStateProperty<Color>(json, colorConverter(scheme));   // decode once
//     Color c = bg->resolve(WidgetState::hovered | WidgetState::pressed).value_or(tokenColor);

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/colors.h"
#include "decode/borders.h"
#include "decode/edge_insets.h"
#include "decode/mouse_cursor.h"
#include "decode/text_style.h"

namespace zarn {

class Control;

// The interaction states of a control, as bit flags (combine with |).
enum class WidgetState : unsigned {
    hovered = 1u << 0,
    focused = 1u << 1,
    pressed = 1u << 2,
    dragged = 1u << 3,
    selected = 1u << 4,
    scrolledUnder = 1u << 5,
    disabled = 1u << 6,
    error = 1u << 7,
};

// A set of WidgetState flags.
class WidgetStates {
public:
    constexpr WidgetStates() = default;
    constexpr WidgetStates(WidgetState state) : m_bits(static_cast<unsigned>(state)) {}
    constexpr bool contains(WidgetState state) const
    {
        return (m_bits & static_cast<unsigned>(state)) != 0;
    }
    constexpr WidgetStates& add(WidgetState state)
    {
        m_bits |= static_cast<unsigned>(state);
        return *this;
    }
    constexpr WidgetStates& remove(WidgetState state)
    {
        m_bits &= ~static_cast<unsigned>(state);
        return *this;
    }
    constexpr WidgetStates with(WidgetState state, bool on) const
    {
        WidgetStates copy = *this;
        return on ? copy.add(state) : copy.remove(state);
    }
    constexpr unsigned bits() const { return m_bits; }
    constexpr bool empty() const { return m_bits == 0; }
    friend constexpr WidgetStates operator|(WidgetStates a, WidgetStates b)
    {
        WidgetStates out;
        out.m_bits = a.m_bits | b.m_bits;
        return out;
    }
    constexpr bool operator==(const WidgetStates&) const = default;

private:
    unsigned m_bits = 0;
};
constexpr WidgetStates operator|(WidgetState a, WidgetState b)
{
    return WidgetStates(a) | WidgetStates(b);
}

// The state named by a lower-case key ("hovered", "scrolledunder", ...); absent otherwise.
std::optional<WidgetState> widgetStateFromKey(std::string_view lowerKey);

// A value per state. Entries keep the order of the JSON object; keys are trimmed and lower-cased
// ("" becomes "default"); a repeated key replaces the earlier entry's value in its position.
template <typename T>
struct WidgetStateProperty {
    struct Entry {
        std::string key;
        std::optional<T> value;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;
    // The caller's default: used when no state entry matches and there is no usable "default".
    std::optional<T> fallback;

    // The first non-"default" entry whose key names one of `states` wins, even when its value is
    // absent (the control's own default then applies). Without a match, the "default" entry's
    // value, or `fallback` when that is missing or absent.
    std::optional<T> resolve(WidgetStates states) const
    {
        const Entry* defaultEntry = nullptr;
        for (const Entry& entry : entries) {
            if (entry.key == "default") {
                if (!defaultEntry)
                    defaultEntry = &entry;
                continue;
            }
            const std::optional<WidgetState> state = widgetStateFromKey(entry.key);
            if (state && states.contains(*state))
                return entry.value;
        }
        if (defaultEntry && defaultEntry->value)
            return defaultEntry->value;
        return fallback;
    }
    // This property where it decides a state, `base` where it leaves the state open: a usable
    // "default" entry decides every state alone; otherwise this property's state entries come
    // first, then `base`'s entries, and this property's fallback (else `base`'s) last.
    WidgetStateProperty over(const WidgetStateProperty& base) const
    {
        for (const Entry& entry : entries)
            if (entry.key == "default")
                return entry.value ? *this : without("default").over(base);
        WidgetStateProperty out = *this;
        out.entries.insert(out.entries.end(), base.entries.begin(), base.entries.end());
        if (!out.fallback)
            out.fallback = base.fallback;
        return out;
    }
    // The same property without the entries of `key`.
    WidgetStateProperty without(std::string_view key) const
    {
        WidgetStateProperty copy = *this;
        std::erase_if(copy.entries, [&](const Entry& entry) { return entry.key == key; });
        return copy;
    }
    // The same property with `fallback` replaced.
    WidgetStateProperty withFallback(std::optional<T> value) const
    {
        WidgetStateProperty copy = *this;
        copy.fallback = std::move(value);
        return copy;
    }
    // A property holding one value for every state.
    static WidgetStateProperty all(T value)
    {
        WidgetStateProperty p;
        p.entries.push_back({"default", std::move(value)});
        return p;
    }
    bool operator==(const WidgetStateProperty&) const = default;
};

// Decodes one JSON value into the value type; may raise DecodeError for a wrong JSON type.
template <typename T>
using WidgetStateConverter = std::function<std::optional<T>(const nlohmann::ordered_json&)>;

namespace widget_state_detail {
bool isNull(const nlohmann::ordered_json& value);
// One entry of a state map: its normalised key, its JSON value and its position in the map (a
// key equal to an earlier one takes that one's position).
struct MapEntry {
    std::string key;
    const nlohmann::ordered_json* value;
    std::size_t slot;
};
// The entries of `value` in order; a value that is not an object is the single entry
// "default". Found through an index, so a map of many keys costs time linear in their number.
std::vector<MapEntry> mapEntries(const nlohmann::ordered_json& value);
} // namespace widget_state_detail

// Absent for a null value; otherwise the state map (see WidgetStateProperty). Errors of
// `converter` propagate (DecodeError).
template <typename T>
std::optional<WidgetStateProperty<T>>
getWidgetStateProperty(const nlohmann::ordered_json& value, const WidgetStateConverter<T>& converter,
                       std::optional<T> defaultValue = std::nullopt);

// The state-dependent border side: empty side (BorderSide::none()) as its final fallback.
using WidgetStateBorderSide = WidgetStateProperty<BorderSide>;
// Resolves a state-dependent border side; the empty side when nothing applies.
BorderSide resolveBorderSide(const WidgetStateBorderSide& property, WidgetStates states);
// Read as a plain side (where a single side is expected): its "default" value, else a solid
// black side of width 1 aligned inside.
BorderSide plainBorderSide(const WidgetStateBorderSide& property);

// Converters for the common value types. Colours and text styles resolve theme colour names
// against `scheme` (may be null).
WidgetStateConverter<Color> colorConverter(const ColorScheme* scheme);
WidgetStateConverter<double> doubleConverter(std::optional<double> defaultValue = std::nullopt);
WidgetStateConverter<bool> boolConverter();
WidgetStateConverter<TextStyle> textStyleConverter(const ColorScheme* scheme);
WidgetStateConverter<BorderSide> borderSideConverter(const ColorScheme* scheme,
                                                     std::optional<Color> defaultColor);
WidgetStateConverter<EdgeInsets> edgeInsetsConverter();
WidgetStateConverter<OutlinedBorder> outlinedBorderConverter();
WidgetStateConverter<MouseCursor> mouseCursorConverter();
WidgetStateConverter<std::string> stringConverter();

// A border-side value: an object with "w" or "c" is one side for every state; otherwise a map
// from state to side (borderSideFromJSON with default colour `defaultColor`, opaque black when
// none). Null gives absent.
std::optional<WidgetStateBorderSide> widgetStateBorderSideFromJSON(
    const ColorScheme* scheme, const nlohmann::ordered_json& value,
    std::optional<Color> defaultColor = std::nullopt);

// Attribute forms: absent attribute gives absent; the text is decoded as JSON (DecodeError when
// malformed) and read with getWidgetStateProperty and no default.
std::optional<WidgetStateProperty<Color>>
parseWidgetStateColor(const ColorScheme* scheme, const Control& control, std::string_view attrName);
std::optional<WidgetStateProperty<double>> parseWidgetStateDouble(const Control& control,
                                                                  std::string_view attrName);
std::optional<WidgetStateProperty<TextStyle>>
parseWidgetStateTextStyle(const ColorScheme* scheme, const Control& control,
                          std::string_view attrName);
std::optional<WidgetStateBorderSide> parseWidgetStateBorderSide(const ColorScheme* scheme,
                                                                const Control& control,
                                                                std::string_view attrName);
// "mouseCursor".
std::optional<WidgetStateProperty<MouseCursor>> parseWidgetStateMouseCursor(const Control& control);
// "thumbIcon": icon names.
std::optional<WidgetStateProperty<std::string>> parseWidgetStateIcon(const Control& control);
// "barPadding".
std::optional<WidgetStateProperty<EdgeInsets>> parseWidgetStateEdgeInsets(const Control& control);
// "barShape".
std::optional<WidgetStateProperty<OutlinedBorder>>
parseWidgetStateOutlinedBorder(const Control& control);

// ---------------------------------------------------------------------------------------------

template <typename T>
std::optional<WidgetStateProperty<T>>
getWidgetStateProperty(const nlohmann::ordered_json& value, const WidgetStateConverter<T>& converter,
                       std::optional<T> defaultValue)
{
    if (widget_state_detail::isNull(value))
        return std::nullopt;
    WidgetStateProperty<T> property;
    property.fallback = std::move(defaultValue);
    // Every value is decoded in order, a replaced one too, so that its errors still surface.
    for (widget_state_detail::MapEntry& item : widget_state_detail::mapEntries(value)) {
        std::optional<T> decoded = converter(*item.value);
        if (item.slot < property.entries.size())
            property.entries[item.slot].value = std::move(decoded);
        else
            property.entries.push_back({std::move(item.key), std::move(decoded)});
    }
    return property;
}

} // namespace zarn
