#include "decode/widget_state.h"

#include <unordered_map>

#include "core/control.h"
#include "decode/json_util.h"

namespace zarn {

using decode_detail::Json;

// The comparison is exact, so the key must already be trimmed and in lower case, as forEachEntry
// delivers it: "scrolledunder" matches but "scrolledUnder" does not. "default" is not a state and
// gives absent.
std::optional<WidgetState> widgetStateFromKey(std::string_view key)
{
    static constexpr NamedValue<WidgetState> kNames[] = {
        {"hovered", WidgetState::hovered},   {"focused", WidgetState::focused},
        {"pressed", WidgetState::pressed},   {"dragged", WidgetState::dragged},
        {"selected", WidgetState::selected}, {"scrolledunder", WidgetState::scrolledUnder},
        {"disabled", WidgetState::disabled}, {"error", WidgetState::error},
    };
    for (const auto& entry : kNames)
        if (entry.name == key)
            return entry.value;
    return std::nullopt;
}

namespace widget_state_detail {

bool isNull(const Json& value) { return value.is_null(); }

std::vector<MapEntry> mapEntries(const Json& value)
{
    if (!value.is_object())
        return {{"default", &value, 0}};
    std::vector<MapEntry> entries;
    entries.reserve(value.size());
    std::unordered_map<std::string, std::size_t> slots;
    for (const auto& [key, item] : value.items()) {
        std::string normalized = toLowerAscii(trimBlanks(key));
        if (normalized.empty())
            normalized = "default";
        const std::size_t slot = slots.try_emplace(normalized, slots.size()).first->second;
        entries.push_back({std::move(normalized), &item, slot});
    }
    return entries;
}

} // namespace widget_state_detail

// Gives a concrete side for the given states, with BorderSide::none() when the property resolves
// to no value.
BorderSide resolveBorderSide(const WidgetStateBorderSide& property, WidgetStates states)
{
    return property.resolve(states).value_or(BorderSide::none());
}

// Picks the side that does not depend on state: the first "default" entry that holds a value.
// Entries for states such as "hovered" are ignored, and a "default" entry without a value is
// skipped. The fallback is a default-built side, not the none() used by resolveBorderSide.
BorderSide plainBorderSide(const WidgetStateBorderSide& property)
{
    for (const auto& entry : property.entries)
        if (entry.key == "default" && entry.value)
            return *entry.value;
    return BorderSide{};
}

WidgetStateConverter<Color> colorConverter(const ColorScheme* scheme)
{
    return [scheme](const Json& v) { return colorFromJson(scheme, v); };
}

WidgetStateConverter<double> doubleConverter(std::optional<double> defaultValue)
{
    return [defaultValue](const Json& v) -> std::optional<double> {
        // A boolean, array or object is rejected here, before parseDouble sees it. Null and
        // strings pass, and parseDouble gets the default value along with them.
        if (!v.is_null() && !v.is_number() && !v.is_string())
            decode_detail::typeError("state value", "a number", v);
        return parseDouble(v, defaultValue);
    };
}

WidgetStateConverter<bool> boolConverter()
{
    return [](const Json& v) -> std::optional<bool> {
        // A number is an error here, so 1 is not accepted for true; null and strings are left to
        // parseBool.
        if (!v.is_null() && !v.is_boolean() && !v.is_string())
            decode_detail::typeError("state value", "a boolean", v);
        return parseBool(v);
    };
}

WidgetStateConverter<TextStyle> textStyleConverter(const ColorScheme* scheme)
{
    return [scheme](const Json& v) { return textStyleFromJson(scheme, v); };
}

// The default colour is captured by value, so it is fixed when the converter is built and handed
// to the decoder for each value converted.
WidgetStateConverter<BorderSide> borderSideConverter(const ColorScheme* scheme,
                                                     std::optional<Color> defaultColor)
{
    return [scheme, defaultColor](const Json& v) {
        return borderSideFromJSON(scheme, v, defaultColor);
    };
}

WidgetStateConverter<EdgeInsets> edgeInsetsConverter()
{
    return [](const Json& v) { return edgeInsetsFromJson(v); };
}

WidgetStateConverter<OutlinedBorder> outlinedBorderConverter()
{
    return [](const Json& v) { return outlinedBorderFromJSON(v); };
}

WidgetStateConverter<MouseCursor> mouseCursorConverter()
{
    return [](const Json& v) { return parseMouseCursor(jsonText(v)); };
}

WidgetStateConverter<std::string> stringConverter()
{
    return [](const Json& v) -> std::optional<std::string> {
        // The explicit std::string gives the result its own copy of the text, independent of the
        // JSON value it was read from.
        if (auto text = jsonText(v))
            return std::string(*text);
        return std::nullopt;
    };
}

std::optional<WidgetStateBorderSide> widgetStateBorderSideFromJSON(const ColorScheme* scheme,
                                                                   const Json& value,
                                                                   std::optional<Color> defaultColor)
{
    if (value.is_null())
        return std::nullopt;
    const auto converter = borderSideConverter(scheme, defaultColor);
    // An object with "w" or "c" is one side, not a map of states, and this test must come first or
    // those keys would be taken as state names. {"w": 2} becomes a single "default" entry, while
    // {"hovered": {"w": 2}} has neither key at its top level and goes on as a state map.
    if (value.is_object() && (value.contains("w") || value.contains("c"))) {
        WidgetStateBorderSide property;
        property.entries.push_back({"default", converter(value)});
        return property;
    }
    return getWidgetStateProperty<BorderSide>(value, converter);
}

namespace {

// Common path of the attribute readers: an absent attribute gives absent, and any JSON that
// attrJson returns goes to getWidgetStateProperty with the converter.
template <typename T>
std::optional<WidgetStateProperty<T>> fromAttribute(const Control& control, std::string_view name,
                                                    const WidgetStateConverter<T>& converter)
{
    const std::optional<Json> json = attrJson(control, name);
    if (!json)
        return std::nullopt;
    return getWidgetStateProperty<T>(*json, converter);
}

} // namespace

std::optional<WidgetStateProperty<Color>>
parseWidgetStateColor(const ColorScheme* scheme, const Control& control, std::string_view attrName)
{
    return fromAttribute<Color>(control, attrName, colorConverter(scheme));
}

std::optional<WidgetStateProperty<double>> parseWidgetStateDouble(const Control& control,
                                                                  std::string_view attrName)
{
    return fromAttribute<double>(control, attrName, doubleConverter());
}

std::optional<WidgetStateProperty<TextStyle>>
parseWidgetStateTextStyle(const ColorScheme* scheme, const Control& control,
                          std::string_view attrName)
{
    return fromAttribute<TextStyle>(control, attrName, textStyleConverter(scheme));
}

// Goes through widgetStateBorderSideFromJSON instead of fromAttribute, which would skip the test
// for a single side written as an object.
std::optional<WidgetStateBorderSide> parseWidgetStateBorderSide(const ColorScheme* scheme,
                                                                const Control& control,
                                                                std::string_view attrName)
{
    const std::optional<Json> json = attrJson(control, attrName);
    if (!json)
        return std::nullopt;
    return widgetStateBorderSideFromJSON(scheme, *json);
}

// This reader and the ones below use a fixed attribute name instead of one chosen by the caller.
std::optional<WidgetStateProperty<MouseCursor>> parseWidgetStateMouseCursor(const Control& control)
{
    return fromAttribute<MouseCursor>(control, "mouseCursor", mouseCursorConverter());
}

// The icon stays text here; turning it into an actual icon is left to the caller.
std::optional<WidgetStateProperty<std::string>> parseWidgetStateIcon(const Control& control)
{
    return fromAttribute<std::string>(control, "thumbIcon", stringConverter());
}

std::optional<WidgetStateProperty<EdgeInsets>> parseWidgetStateEdgeInsets(const Control& control)
{
    return fromAttribute<EdgeInsets>(control, "barPadding", edgeInsetsConverter());
}

std::optional<WidgetStateProperty<OutlinedBorder>>
parseWidgetStateOutlinedBorder(const Control& control)
{
    return fromAttribute<OutlinedBorder>(control, "barShape", outlinedBorderConverter());
}

} // namespace zarn
