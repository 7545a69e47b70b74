/*
 * Turns loosely typed attribute values, given as JSON or as text, into booleans, integers, reals,
 * durations, string lists and numbers that vary with width. Attribute readers fetch the text from
 * a Control, decode it through decodeJson, and pass the JSON value to a converter such as
 * durationFromJSON or responsiveNumberFromJson. The scalar readers answer unreadable input with
 * the caller's default, or with false for booleans, while malformed JSON and wrong compound shapes
 * throw DecodeError. Integer and duration arithmetic is range-checked or saturated, so extreme
 * input does not wrap around. No mutable state is shared; the one static object is the constant
 * null that jsonNull hands out.
 */
#include "core/conventions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "core/control.h"
#include "core/json_reader.h"

namespace zarn {

using nlohmann::ordered_json;

namespace {

// A fixed ASCII set, so the result does not depend on the locale and bytes of multi-byte
// characters never count as blanks.
constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}


// Optional sign and decimal digits, blanks around allowed; absent when it does not parse or does
// not fit.
std::optional<long long> decimalInteger(std::string_view text)
{
    text = trimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // After the one optional sign a digit must follow, so "+-5", "- 5" and a lone "-" are refused.
    if (text.empty() || !isDigit(text.front()))
        return std::nullopt;
    // Parse the magnitude as unsigned so that the most negative value fits too.
    unsigned long long magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The error code catches magnitudes beyond 64 bits; the end check refuses trailing text, as in
    // "12px" or "2.0".
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    constexpr auto maxPositive =
        static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    if (!negative)
        return magnitude <= maxPositive
                   ? std::optional<long long>(static_cast<long long>(magnitude))
                   : std::nullopt;
    if (magnitude > maxPositive + 1)
        return std::nullopt;
    // The magnitude 9223372036854775808 has no positive long long counterpart, so casting and
    // negating it cannot produce the minimum; it is returned directly.
    if (magnitude == maxPositive + 1)
        return std::numeric_limits<long long>::min();
    return -static_cast<long long>(magnitude);
}

// For an out-of-range decimal real: whether its magnitude is too large (as opposed to too small).
// `digits` holds only digits, '.', and an exponent part.
bool overflowsUpward(std::string_view digits)
{
    // The decision rests on the decimal order of the value, the mantissa's order plus the
    // exponent. "1e400" gives 1 + 400 = 401, so too large; "0.001e-400" gives -2 - 400 = -402, so
    // too small. The sign of the sum is enough because a value that is out of range for a double
    // lies hundreds of orders away from 1.
    const auto ePos = digits.find_first_of("eE");
    const std::string_view mantissa = digits.substr(0, ePos);
    long long exponent = 0;
    if (ePos != std::string_view::npos) {
        std::string_view expText = digits.substr(ePos + 1);
        bool negative = false;
        if (!expText.empty() && (expText.front() == '+' || expText.front() == '-')) {
            negative = expText.front() == '-';
            expText.remove_prefix(1);
        }
        for (char c : expText) {
            // Accumulation stops soon after 100000, far past the range of a double, so a very long
            // exponent cannot overflow the counter.
            exponent = exponent * 10 + (c - '0');
            if (exponent > 100000)
                break;
        }
        if (negative)
            exponent = -exponent;
    }
    // Decimal order of the first non-zero mantissa digit.
    const auto dot = mantissa.find('.');
    const std::string_view intPart = mantissa.substr(0, dot);
    const auto firstNonZero = intPart.find_first_not_of('0');
    long long order;
    // With a non-zero integer part the order is its digit count without leading zeros: "0012.5"
    // gives 2. Otherwise the zeros right after the point count downward: ".05" gives -1.
    if (firstNonZero != std::string_view::npos) {
        order = static_cast<long long>(intPart.size() - firstNonZero);
    } else {
        const std::string_view frac =
            dot == std::string_view::npos ? std::string_view() : mantissa.substr(dot + 1);
        const auto nz = frac.find_first_not_of('0');
        order = nz == std::string_view::npos ? -1000000 : -static_cast<long long>(nz);
    }
    return order + exponent > 0;
}

// Decimal notation with optional sign, fraction and exponent, or "Infinity", "-Infinity",
// "NaN"; blanks around allowed.
std::optional<double> decimalReal(std::string_view text)
{
    text = trimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The sign is already stripped, so "+Infinity" is accepted too. These two words are matched
    // with exact case, unlike the "inf" that parseDoubleText handles.
    if (text == "Infinity")
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    // A leading point is allowed, so ".5" reads as 0.5; a second sign is refused here.
    if (text.empty() || !(isDigit(text.front()) || text.front() == '.'))
        return std::nullopt;
    // Only plain decimal notation; from_chars alone would also take "inf", "nan" and hex forms.
    for (char c : text)
        if (!(isDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return std::nullopt;
    double value = 0.0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Checked before the error code: for an out-of-range number, from_chars still reports where
    // the number ended, so trailing text is refused in that case as well.
    if (end != text.data() + text.size())
        return std::nullopt;
    // from_chars leaves the value unset here and does not say which way the range was missed. Too
    // large becomes infinity and too small becomes zero; the sign is applied below.
    if (ec == std::errc::result_out_of_range)
        value = overflowsUpward(text) ? std::numeric_limits<double>::infinity() : 0.0;
    else if (ec != std::errc())
        return std::nullopt;
    return negative ? -value : value;
}

long long saturatingMul(long long a, long long b)
{
    long long r;
    // An overflowing product has no zero operand, so the operand signs alone tell which limit to
    // return.
    if (__builtin_mul_overflow(a, b, &r))
        return ((a < 0) != (b < 0)) ? std::numeric_limits<long long>::min()
                                    : std::numeric_limits<long long>::max();
    return r;
}

long long saturatingAdd(long long a, long long b)
{
    long long r;
    // A sum overflows only when both operands have the same sign, so looking at b is enough.
    if (__builtin_add_overflow(a, b, &r))
        return b < 0 ? std::numeric_limits<long long>::min()
                     : std::numeric_limits<long long>::max();
    return r;
}

// A real number of milliseconds by its whole part, clamped to the 64-bit range.
long long wholeMilliseconds(double ms)
{
    if (std::isnan(ms))
        return 0;
    constexpr double limit = 9.2233720368547748e18; // 2^63
    // The largest long long has no exact double; the nearest is 2^63, one above it. The comparison
    // therefore includes equality, since casting 2^63 itself would be undefined behaviour.
    if (ms >= limit)
        return std::numeric_limits<long long>::max();
    if (ms <= -limit)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(std::trunc(ms));
}

// Number formatting of error texts: whole numbers keep one decimal ("700.0").
std::string formatNumber(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // Below 1e21 the fixed form has at most 21 digits and fits the buffer easily. From 1e21 on,
    // the shortest form is used instead and gets no ".0", giving "1e+21".
    if (value == std::trunc(value) && std::fabs(value) < 1e21) {
        auto [end, ec] =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
        return std::string(buffer, end) + ".0";
    }
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

} // namespace

// Returns one object, created on first use, so that functions returning a reference, such as
// jsonField, have something lasting to refer to when there is no value.
const ordered_json& jsonNull()
{
    static const ordered_json null;
    return null;
}

// ---- scalar readers --------------------------------------------------------------------------

namespace detail {

// Never yields an empty result: text other than "true" in any letter case is false. Blanks are not
// trimmed, so " true" is false as well.
std::optional<bool> parseBoolText(std::string_view text, std::optional<bool> defaultValue)
{
    (void)defaultValue; // a text is never null
    return equalsIgnoreCase(text, "true");
}

std::optional<long long> parseIntText(std::string_view text, std::optional<long long> defaultValue)
{
    if (auto value = decimalInteger(text))
        return value;
    return defaultValue;
}

std::optional<double> parseDoubleText(std::string_view text, std::optional<double> defaultValue)
{
    // Only the bare word is taken here, in any letter case. A signed "-inf" falls through to
    // decimalReal, which refuses it, and so gives the default.
    if (equalsIgnoreCase(text, "inf"))
        return std::numeric_limits<double>::infinity();
    if (auto value = decimalReal(text))
        return value;
    return defaultValue;
}

} // namespace detail

std::optional<bool> parseBool(const ordered_json& value, std::optional<bool> defaultValue)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_null())
        return defaultValue;
    if (value.is_string())
        return detail::parseBoolText(value.get_ref<const std::string&>(), defaultValue);
    // Numbers, objects and arrays never read as the text "true".
    return false;
}

bool parseBool(const ordered_json& value, bool defaultValue)
{
    // Dereferencing is allowed because each path of the optional overload returns either a value
    // or the default, which is set here. The parseInt and parseDouble overloads below rely on the
    // same rule.
    return *parseBool(value, std::optional<bool>(defaultValue));
}

std::optional<long long> parseInt(const ordered_json& value, std::optional<long long> defaultValue)
{
    // Must come before the is_number_integer test, which is also true for unsigned values. Here
    // anything above the long long maximum gives the default instead of wrapping to a negative
    // number.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max()))
            return static_cast<long long>(v);
        return defaultValue;
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_string())
        return detail::parseIntText(value.get_ref<const std::string&>(), defaultValue);
    // null gives the default; a real's text ("2.0", "1e+21"), a boolean's, an object's or an
    // array's never reads as a decimal integer.
    return defaultValue;
}

long long parseInt(const ordered_json& value, long long defaultValue)
{
    return *parseInt(value, std::optional<long long>(defaultValue));
}

std::optional<double> parseDouble(const ordered_json& value, std::optional<double> defaultValue)
{
    if (value.is_number_float())
        return value.get<double>();
    if (value.is_number_unsigned())
        return static_cast<double>(value.get<std::uint64_t>());
    if (value.is_number_integer())
        return static_cast<double>(value.get<std::int64_t>());
    if (value.is_string())
        return detail::parseDoubleText(value.get_ref<const std::string&>(), defaultValue);
    // Reached by null, booleans, objects and arrays.
    return defaultValue;
}

double parseDouble(const ordered_json& value, double defaultValue)
{
    return *parseDouble(value, std::optional<double>(defaultValue));
}

// ---- compound attributes ---------------------------------------------------------------------

ordered_json decodeJson(std::string_view text, std::string_view what)
{
    try {
        return readJson(text);
    } catch (const JsonReadError& e) {
        // Rethrown as DecodeError with the name of the source added, so callers deal with one
        // exception type and the message tells which attribute was malformed.
        throw DecodeError("Invalid JSON in \"" + std::string(what) + "\": " + e.what());
    }
}

// An absent attribute and one holding JSON null look the same to the caller: both give an empty
// optional. Malformed text throws from decodeJson.
std::optional<ordered_json> attrJson(const Control& control, std::string_view name)
{
    const std::string* text = control.findAttr(name);
    if (!text)
        return std::nullopt;
    ordered_json value = decodeJson(*text, name);
    if (value.is_null())
        return std::nullopt;
    return value;
}

// A null object yields null rather than an error, so lookups can be chained through missing
// levels. The result refers into `object` or to the shared null, so `object` must outlive it and
// must not be a temporary whose field is kept.
const ordered_json& jsonField(const ordered_json& object, std::string_view key)
{
    if (object.is_null())
        return jsonNull();
    if (!object.is_object())
        throw DecodeError("Expected a JSON object with \"" + std::string(key) + "\", got " +
                          object.type_name());
    auto it = object.find(std::string(key));
    return it != object.end() ? *it : jsonNull();
}

// The view points into the string held by `value`, so it is valid only while that value lives
// unchanged. Nothing is converted: a number gives an empty optional, not its digits.
std::optional<std::string_view> jsonText(const ordered_json& value)
{
    if (!value.is_string())
        return std::nullopt;
    return std::string_view(value.get_ref<const std::string&>());
}

// ---- named choices ---------------------------------------------------------------------------

static constexpr char lowerAscii(char c)
{
    // Only A to Z change, so the bytes of non-ASCII characters pass through and the length stays
    // the same.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

std::string toLowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

// Returns the position of the first match, so the order of `names` is part of the contract with
// the caller: "END" against {"start", "end"} gives 1.
std::optional<std::size_t> matchName(std::string_view text,
                                     std::initializer_list<std::string_view> names)
{
    std::size_t index = 0;
    for (std::string_view name : names) {
        if (equalsIgnoreCase(text, name))
            return index;
        ++index;
    }
    return std::nullopt;
}

// ---- durations -------------------------------------------------------------------------------

std::optional<Duration> durationFromJSON(const ordered_json& value)
{
    if (value.is_null())
        return std::nullopt;
    // A bare number counts milliseconds and is stored as microseconds. The fraction is dropped
    // before scaling, so 1.9 becomes 1 ms, or 1000.
    if (value.is_number_float())
        return Duration(saturatingMul(wholeMilliseconds(value.get<double>()), 1000));
    if (value.is_number())
        return Duration(saturatingMul(parseInt(value, 0LL), 1000));
    if (!value.is_object())
        throw DecodeError(std::string("Invalid duration: expected a number or an object, got ") +
                          value.type_name());
    // Factors to microseconds. {"minutes": 1, "seconds": 30} adds 60,000,000 and 30,000,000 to
    // give 90,000,000.
    static constexpr std::pair<const char*, long long> units[] = {
        {"days", 86'400'000'000LL}, {"hours", 3'600'000'000LL}, {"minutes", 60'000'000LL},
        {"seconds", 1'000'000LL},   {"milliseconds", 1'000LL},  {"microseconds", 1LL},
    };
    long long total = 0;
    for (const auto& [key, factor] : units) {
        // Units that are missing add nothing, and keys outside the table are ignored, so an empty
        // object is a zero duration.
        auto it = value.find(key);
        if (it == value.end())
            continue;
        total = saturatingAdd(total, saturatingMul(parseInt(*it, 0LL), factor));
    }
    return Duration(total);
}

// An absent attribute and a JSON null both give an empty optional, which stays distinct from a
// duration of zero.
std::optional<Duration> parseDuration(const Control& control, std::string_view attrName)
{
    const std::string* text = control.findAttr(attrName);
    if (!text)
        return std::nullopt;
    return durationFromJSON(decodeJson(*text, attrName));
}

std::optional<Duration> durationFromString(std::string_view text)
{
    return durationFromJSON(decodeJson(text, "duration"));
}

// ---- responsive numbers ----------------------------------------------------------------------

std::optional<double> breakpointWidth(std::string_view key)
{
    for (const auto& [name, width] : sizeBreakpoints)
        if (name == key)
            return width;
    return std::nullopt;
}

// A linear search with exact key comparison. The pointer refers into `values`, so do not keep it
// across a `set`, which may append and move the entries.
const double* ResponsiveNumber::find(std::string_view key) const
{
    for (const auto& [k, v] : values)
        if (k == key)
            return &v;
    return nullptr;
}

// An existing key keeps its position and only its number changes, which keeps keys unique; a new
// key goes to the end.
void ResponsiveNumber::set(std::string_view key, double value)
{
    for (auto& [k, v] : values) {
        if (k == key) {
            v = value;
            return;
        }
    }
    values.emplace_back(std::string(key), value);
}

std::string toString(const ResponsiveNumber& number)
{
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : number.values) {
        if (!first)
            out += ", ";
        first = false;
        out += key;
        out += ": ";
        out += formatNumber(value);
    }
    out += "}";
    return out;
}

ResponsiveNumber responsiveNumberFromJson(const ordered_json& map)
{
    ResponsiveNumber number;
    // Anything but an object becomes a single entry under the empty key, the one that applies at
    // every width: 5 gives {"": 5}. Values that do not read as a number become 0.
    if (!map.is_object()) {
        number.set("", parseDouble(map, 0.0));
        return number;
    }
    // An object's keys are distinct: each is appended without looking for it first.
    number.values.reserve(map.size());
    // Keys are not compared with the known breakpoints here; an unknown one surfaces later, as an
    // error from getBreakpointNumber.
    for (auto it = map.begin(); it != map.end(); ++it)
        number.values.emplace_back(it.key(), parseDouble(it.value(), 0.0));
    return number;
}

ResponsiveNumber parseResponsiveNumber(const Control& control, std::string_view attrName,
                                       double defaultValue)
{
    ResponsiveNumber number;
    if (const std::string* text = control.findAttr(attrName))
        number = responsiveNumberFromJson(decodeJson(*text, attrName));
    // Filling in the base entry guarantees that getBreakpointNumber finds a number even when the
    // width is below every listed breakpoint. A base given in the attribute wins over the default.
    if (!number.find(""))
        number.set("", defaultValue);
    return number;
}

// Picks the entry with the widest breakpoint that does not exceed `width`, whatever the order of
// the entries. If two keys stood for 500 and 800, a width of 600 would take the first, 900 the
// second, and 400 the entry with the empty key.
double getBreakpointNumber(const ResponsiveNumber& number, double width)
{
    const double* result = number.find("");
    double best = 0.0;
    for (const auto& [key, value] : number.values) {
        if (key.empty())
            continue;
        const std::optional<double> breakpoint = breakpointWidth(key);
        // Thrown for any unknown key, even when another entry would have matched, so a misspelt
        // key shows up at every width.
        if (!breakpoint)
            throw DecodeError("Unknown breakpoint: " + key);
        // Equality with `best` lets a breakpoint of width 0 replace the base entry, since `best`
        // starts at 0.
        if (*breakpoint <= width && *breakpoint >= best) {
            best = *breakpoint;
            result = &value;
        }
    }
    if (!result)
        throw DecodeError("Responsive number not found for width=" + formatNumber(width) + ": " +
                          toString(number));
    return *result;
}

// ---- small helpers ---------------------------------------------------------------------------

std::optional<std::vector<std::string>> parseStringList(const Control& control,
                                                        std::string_view attrName)
{
    const std::optional<ordered_json> json = attrJson(control, attrName);
    // Absent or null gives an empty optional, whereas an empty JSON array gives an empty list;
    // callers can tell the two apart.
    if (!json)
        return std::nullopt;
    if (!json->is_array())
        throw DecodeError("Expected a JSON array of strings in \"" + std::string(attrName) +
                          "\", got " + json->type_name());
    std::vector<std::string> list;
    list.reserve(json->size());
    for (const auto& item : *json) {
        // One element of another type rejects the whole list, so no partial result is returned.
        if (!item.is_string())
            throw DecodeError("Expected a JSON array of strings in \"" + std::string(attrName) +
                              "\", found " + item.type_name());
        list.push_back(item.get<std::string>());
    }
    return list;
}

// Returns a part of the same characters without copying, so the result is valid only as long as
// the caller's text. Text made up of blanks gives an empty view.
std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Removes at most one slash, not blanks: "//a" becomes "/a".
std::string trimStart(std::string_view text)
{
    if (!text.empty() && text.front() == '/')
        text.remove_prefix(1);
    return std::string(text);
}

std::string trimEnd(std::string_view text)
{
    if (!text.empty() && text.back() == '/')
        text.remove_suffix(1);
    return std::string(text);
}

std::string trim(std::string_view text)
{
    // The temporary string from trimStart lives until trimEnd has made its own copy. "/a/b/"
    // becomes "a/b", and a lone "/" becomes empty.
    return trimEnd(trimStart(text));
}

std::ptrdiff_t arrayIndexOf(std::span<const std::uint8_t> bytes,
                            std::span<const std::uint8_t> pattern)
{
    // Must precede the subtraction below, which is unsigned and would wrap to a huge value for a
    // pattern longer than the data.
    if (pattern.size() > bytes.size())
        return -1;
    const std::size_t last = bytes.size() - pattern.size();
    // `last` is itself a valid start: 5 bytes and a pattern of 2 give starts 0 to 3. An empty
    // pattern matches at 0, even in empty data.
    for (std::size_t start = 0; start <= last; ++start) {
        std::size_t i = 0;
        while (i < pattern.size() && bytes[start + i] == pattern[i])
            ++i;
        if (i == pattern.size())
            return static_cast<std::ptrdiff_t>(start);
    }
    return -1;
}

std::ptrdiff_t arrayIndexOf(std::string_view bytes, std::string_view pattern)
{
    // Reinterprets the characters in place, without a copy, so the search is by raw bytes and the
    // returned index is a byte offset, not a character count.
    auto asBytes = [](std::string_view s) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()),
                                             s.size());
    };
    return arrayIndexOf(asBytes(bytes), asBytes(pattern));
}

} // namespace zarn
