#pragma once
// Conventions shared by every attribute decoder: scalar readers over JSON values and texts,
// compound (JSON) attributes, named choices, durations, responsive numbers and small text and
// byte helpers.

#include <array>
#include <chrono>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/decode_error.h"
#include "core/size_breakpoints.h"

namespace zarn {

class Control;

// ---------------------------------------------------------------------------------------------
// Scalar readers. They take any decoded JSON value; the text overloads treat their argument as a
// JSON string. They never throw.
//
// parseBool:   a boolean is returned as is; null gives the default; anything else is turned into
//              text and is true exactly when that text, lower-cased, is "true".
// parseInt:    an integer is returned as is; null gives the default; anything else is turned into
//              text and read as a decimal integer (optional sign, blanks around allowed). A real
//              ("2.0", or the JSON number 2.0) and an out-of-range integer give the default.
// parseDouble: a real is returned as is; "inf" in any case gives +infinity; null gives the
//              default; anything else is turned into text and read as a real number (decimal
//              notation with optional sign, fraction and exponent, or "Infinity", "-Infinity",
//              "NaN"); text that does not parse gives the default.
// ---------------------------------------------------------------------------------------------

std::optional<bool> parseBool(const nlohmann::ordered_json& value,
                              std::optional<bool> defaultValue = std::nullopt);
bool parseBool(const nlohmann::ordered_json& value, bool defaultValue);

std::optional<long long> parseInt(const nlohmann::ordered_json& value,
                                  std::optional<long long> defaultValue = std::nullopt);
long long parseInt(const nlohmann::ordered_json& value, long long defaultValue);

std::optional<double> parseDouble(const nlohmann::ordered_json& value,
                                  std::optional<double> defaultValue = std::nullopt);
double parseDouble(const nlohmann::ordered_json& value, double defaultValue);

namespace detail {
std::optional<bool> parseBoolText(std::string_view text, std::optional<bool> defaultValue);
std::optional<long long> parseIntText(std::string_view text, std::optional<long long> defaultValue);
std::optional<double> parseDoubleText(std::string_view text, std::optional<double> defaultValue);
} // namespace detail

// Anything that converts to std::string_view but is not a JSON value.
template <typename T>
concept AttrText = !std::is_same_v<std::remove_cvref_t<T>, nlohmann::ordered_json> &&
                   !std::is_same_v<std::remove_cvref_t<T>, nlohmann::json> &&
                   std::convertible_to<const T&, std::string_view>;

template <AttrText T>
std::optional<bool> parseBool(const T& text, std::optional<bool> defaultValue = std::nullopt)
{
    return detail::parseBoolText(std::string_view(text), defaultValue);
}
template <AttrText T> bool parseBool(const T& text, bool defaultValue)
{
    return *detail::parseBoolText(std::string_view(text), defaultValue);
}
template <AttrText T>
std::optional<long long> parseInt(const T& text,
                                  std::optional<long long> defaultValue = std::nullopt)
{
    return detail::parseIntText(std::string_view(text), defaultValue);
}
template <AttrText T> long long parseInt(const T& text, long long defaultValue)
{
    return *detail::parseIntText(std::string_view(text), defaultValue);
}
template <AttrText T>
std::optional<double> parseDouble(const T& text, std::optional<double> defaultValue = std::nullopt)
{
    return detail::parseDoubleText(std::string_view(text), defaultValue);
}
template <AttrText T> double parseDouble(const T& text, double defaultValue)
{
    return *detail::parseDoubleText(std::string_view(text), defaultValue);
}

// ---------------------------------------------------------------------------------------------
// Compound attributes: the attribute text holds JSON.
// ---------------------------------------------------------------------------------------------

// Decodes `text` as JSON. Malformed JSON, or JSON nested deeper than kMaxAttributeJsonDepth
// (core/json_reader.h, 512 levels), raises DecodeError naming `what` (an attribute name or a
// short description of the value).
nlohmann::ordered_json decodeJson(std::string_view text, std::string_view what);

// The decoded JSON of an attribute: absent when the attribute is absent (nothing is decoded) or
// when its JSON is null. Malformed JSON raises DecodeError with the attribute name.
// Usage in a parseX/xFromJson pair:
//     auto json = attrJson(control, attrName);
//     return json ? xFromJson(*json, defaultValue) : defaultValue;
std::optional<nlohmann::ordered_json> attrJson(const Control& control, std::string_view name);

// A JSON null that lives as long as the program.
const nlohmann::ordered_json& jsonNull();

// The member `key` of a JSON object; a missing key, or a null `object`, reads as JSON null.
// Any other non-object raises DecodeError.
const nlohmann::ordered_json& jsonField(const nlohmann::ordered_json& object, std::string_view key);

// The text of a JSON string; absent for any other JSON value (used for named choices, which
// never raise).
std::optional<std::string_view> jsonText(const nlohmann::ordered_json& value);

// ---------------------------------------------------------------------------------------------
// Named choices: matched without regard to (ASCII) case; the first matching name wins.
// ---------------------------------------------------------------------------------------------

bool equalsIgnoreCase(std::string_view a, std::string_view b);
std::string toLowerAscii(std::string_view text);

template <typename T> struct NamedValue {
    std::string_view name;
    T value;
};

// Index of the first of `names` that matches `text`, or absent.
std::optional<std::size_t> matchName(std::string_view text,
                                     std::initializer_list<std::string_view> names);

template <typename T>
std::optional<T> matchName(std::string_view text, std::span<const NamedValue<T>> choices)
{
    for (const auto& choice : choices)
        if (equalsIgnoreCase(text, choice.name))
            return choice.value;
    return std::nullopt;
}
template <typename T, std::size_t N>
std::optional<T> matchName(std::string_view text, const NamedValue<T> (&choices)[N])
{
    return matchName(text, std::span<const NamedValue<T>>(choices));
}
template <typename T, std::size_t N>
std::optional<T> matchName(std::string_view text, const std::array<NamedValue<T>, N>& choices)
{
    return matchName(text, std::span<const NamedValue<T>>(choices));
}
// matchName<Fit>(text, {{"fill", Fit::fill}, {"contain", Fit::contain}})
template <typename T>
std::optional<T> matchName(std::string_view text, std::initializer_list<NamedValue<T>> choices)
{
    return matchName(text, std::span<const NamedValue<T>>(choices.begin(), choices.size()));
}
// Absent text gives absent.
template <typename T, typename Choices>
std::optional<T> matchName(const std::optional<std::string_view>& text, const Choices& choices)
{
    if (!text)
        return std::nullopt;
    return matchName<T>(*text, choices);
}

// ---------------------------------------------------------------------------------------------
// Durations: signed 64-bit microseconds.
// ---------------------------------------------------------------------------------------------

using Duration = std::chrono::microseconds;

// null gives absent; a JSON number is a count of milliseconds (a real counts by its whole part);
// an object sums its optional integer keys "days", "hours", "minutes", "seconds",
// "milliseconds", "microseconds" (saturating at the 64-bit limits). Any other JSON value raises
// DecodeError.
std::optional<Duration> durationFromJSON(const nlohmann::ordered_json& value);
// The attribute decoded as JSON, then durationFromJSON; absent when the attribute is absent.
std::optional<Duration> parseDuration(const Control& control, std::string_view attrName);
// The same for a text that is not an attribute.
std::optional<Duration> durationFromString(std::string_view text);

// ---------------------------------------------------------------------------------------------
// Responsive numbers: values by page-width breakpoint.
// ---------------------------------------------------------------------------------------------

std::optional<double> breakpointWidth(std::string_view key);

// Breakpoint name to value, in the order the JSON object listed them. The key "" holds the value
// used when no breakpoint applies.
struct ResponsiveNumber {
    std::vector<std::pair<std::string, double>> values;

    const double* find(std::string_view key) const;
    // Replaces the value of an existing key in place, or appends a new key.
    void set(std::string_view key, double value);
    bool operator==(const ResponsiveNumber&) const = default;
};
// "{: 3.0, sm: 6.0}"
std::string toString(const ResponsiveNumber& number);

// Every key kept, every value read with parseDouble(value, 0.0). A value that is not a JSON
// object is taken as the "" entry.
ResponsiveNumber responsiveNumberFromJson(const nlohmann::ordered_json& map);
// The attribute decoded as JSON (a non-object is the "" entry); "" is set to `defaultValue` when
// missing. Malformed JSON raises DecodeError.
ResponsiveNumber parseResponsiveNumber(const Control& control, std::string_view attrName,
                                       double defaultValue);
// The value for a page width: the entry of the widest breakpoint not above `width` (the later of
// equal ones), else the "" entry. Raises DecodeError "Unknown breakpoint: <key>" for an unknown
// key and "Responsive number not found for width=<width>: <map>" when nothing applies.
double getBreakpointNumber(const ResponsiveNumber& number, double width);

// ---------------------------------------------------------------------------------------------
// Small helpers.
// ---------------------------------------------------------------------------------------------

// The attribute's JSON array of strings; absent when the attribute is absent or null. Another
// JSON shape raises DecodeError.
std::optional<std::vector<std::string>> parseStringList(const Control& control,
                                                        std::string_view attrName);

// `text` without leading and trailing blanks (space, tab, line breaks, vertical tab, form feed).
std::string_view trimBlanks(std::string_view text);

// Remove one leading "/", one trailing "/", or both.
std::string trimStart(std::string_view text);
std::string trimEnd(std::string_view text);
std::string trim(std::string_view text);

// Index of the first occurrence of `pattern` in `bytes`, or -1. An empty pattern is found at 0.
std::ptrdiff_t arrayIndexOf(std::span<const std::uint8_t> bytes,
                            std::span<const std::uint8_t> pattern);
std::ptrdiff_t arrayIndexOf(std::string_view bytes, std::string_view pattern);

} // namespace zarn
