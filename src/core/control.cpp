/*
 * Reads typed values out of a control record, whose attributes are all stored as text. Each typed
 * reader finds the text through findAttr, which ignores the case of the asked name, and passes it
 * to a parser for integers, reals, dates or times, or compares it directly for booleans. The
 * parsers report bad text as an absent value and do not throw, so the overloads with a default
 * treat missing and unreadable numbers, dates and times alike. Records are built from JSON by the
 * wire decoder, and changed by copying them with new attributes or children.
 */
#include "core/control.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/conventions.h"
#include "core/message_payloads.h"
#include "core/wire_json.h"

namespace zarn {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads exactly `count` decimal digits at `pos`; advances `pos` on success.
bool readDigits(std::string_view text, size_t& pos, size_t count, int& value)
{
    // On failure neither `pos` nor `value` is touched, so the bounds and each digit are checked
    // before anything is stored.
    if (pos + count > text.size())
        return false;
    int v = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (!isDigit(c))
            return false;
        // Callers ask for 2, 4 or 6 digits, so the sum stays at or below 999999 and cannot
        // overflow.
        v = v * 10 + (c - '0');
    }
    value = v;
    pos += count;
    return true;
}

bool isLeapYear(int year)
{
    // 2024 and 2000 are leap years, 1900 is not. The tests for a zero remainder work for negative
    // years too.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year))
        return 29;
    // `month` must be 1 to 12, as it indexes the table; the date parser checks that first.
    return days[size_t(month - 1)];
}

} // namespace

std::optional<long long> parseIntText(std::string_view text)
{
    text = trimBlanks(text);
    bool negative = false;
    // The sign is taken off here because the digits are read as unsigned, where from_chars accepts
    // no sign. A second sign, as in "--5", is therefore rejected.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // from_chars does not take a "0x" prefix, so it is removed here. A bare "0x" stays decimal and
    // then fails at the "x".
    if (text.size() > 2 && text[0] == '0' && text[1] == 'x') {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    // Accumulate as unsigned so that the most negative value is representable.
    unsigned long long magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // The whole text must be used up, so "12px" is absent rather than 12.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    constexpr auto maxPositive =
        static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    // The negative range reaches one further than the positive one. That last magnitude,
    // 9223372036854775808, does not fit a long long, so the minimum is returned directly instead
    // of by negation.
    if (negative) {
        if (magnitude > maxPositive + 1)
            return std::nullopt;
        if (magnitude == maxPositive + 1)
            return std::numeric_limits<long long>::min();
        return -static_cast<long long>(magnitude);
    }
    if (magnitude > maxPositive)
        return std::nullopt;
    return static_cast<long long>(magnitude);
}

std::optional<double> parseDoubleText(std::string_view text)
{
    text = trimBlanks(text);
    if (text == "Infinity" || text == "+Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();

    // Validate the decimal grammar ourselves: from_chars would also take "inf", "nan" and
    // hexadecimal forms, which are not numbers here.
    bool negative = false;
    size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Everything from here on excludes the sign, which is put back on the result at the end.
    const size_t mantissaStart = pos;
    size_t intDigits = 0, fracDigits = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        ++pos;
        ++intDigits;
    }
    size_t pointPos = std::string_view::npos;
    if (pos < text.size() && text[pos] == '.') {
        pointPos = pos;
        ++pos;
        while (pos < text.size() && isDigit(text[pos])) {
            ++pos;
            ++fracDigits;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    const size_t mantissaEnd = pos;
    long long exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool expNegative = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            expNegative = text[pos] == '-';
            ++pos;
        }
        // An "e" must be followed by at least one digit, so "1e" and "1e+" are rejected.
        if (pos >= text.size() || !isDigit(text[pos]))
            return std::nullopt;
        // The exponent stops growing once it reaches a billion, so a long run of digits cannot
        // overflow it. The remaining digits are still consumed, otherwise the end-of-text check
        // would reject the number.
        while (pos < text.size() && isDigit(text[pos])) {
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[pos] - '0');
            ++pos;
        }
        if (expNegative)
            exponent = -exponent;
    }
    if (pos != text.size())
        return std::nullopt;

    // from_chars accepts no leading "+", so it gets the text without its sign.
    const std::string_view body = text.substr(mantissaStart);
    double value = 0;
    auto [end, ec] =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow from the decimal power of the first significant
        // digit of the text.
        const size_t pointIndex = pointPos == std::string_view::npos ? mantissaEnd : pointPos;
        // Power of ten of the first non-zero digit: 2 for "250", -3 for "0.001". Added to the
        // exponent it tells the direction: "1e400" gives 400 and becomes infinity, "1e-400" gives
        // -400 and becomes zero.
        long long power = 0;
        bool anyNonZero = false;
        for (size_t i = mantissaStart; i < mantissaEnd; ++i) {
            if (!isDigit(text[i]) || text[i] == '0')
                continue;
            power = i < pointIndex ? static_cast<long long>(pointIndex - i - 1)
                                   : -static_cast<long long>(i - pointIndex);
            anyNonZero = true;
            break;
        }
        const bool huge = anyNonZero && power + exponent > 0;
        value = huge ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || end != body.data() + body.size()) {
        return std::nullopt;
    }
    // Also covers the out-of-range results, so "-1e400" gives negative infinity.
    return negative ? -value : value;
}

std::optional<DateTime> parseDateTimeText(std::string_view text)
{
    text = trimBlanks(text);
    DateTime result;
    size_t pos = 0;

    // Date: [+-]YYYY[YY]-MM-DD or YYYYMMDD.
    int yearSign = 1;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        yearSign = text[pos] == '-' ? -1 : 1;
        ++pos;
    }
    // The length of the first digit run decides the form before anything is read: 4 or 6 digits
    // and a "-" mean the extended form, 8 digits without one mean YYYYMMDD, whose year is the
    // first 4.
    size_t yearDigits = 0;
    while (pos + yearDigits < text.size() && isDigit(text[pos + yearDigits]))
        ++yearDigits;
    bool extended = true;
    if (pos + yearDigits < text.size() && text[pos + yearDigits] == '-') {
        if (yearDigits != 4 && yearDigits != 6)
            return std::nullopt;
    } else if (yearDigits == 8) {
        extended = false;
        yearDigits = 4;
    } else {
        return std::nullopt;
    }
    // In the extended form a negative year needs six digits: "-000044-03-15" passes, "-0044-03-15"
    // does not.
    if (yearSign < 0 && yearDigits != 6 && extended)
        return std::nullopt;
    int year = 0;
    if (!readDigits(text, pos, yearDigits, year))
        return std::nullopt;
    result.year = yearSign * year;
    // The test also steps over the "-". The bounds check comes first, so a text that ends here is
    // not read past its end.
    if (extended && (pos >= text.size() || text[pos++] != '-'))
        return std::nullopt;
    if (!readDigits(text, pos, 2, result.month))
        return std::nullopt;
    if (extended && (pos >= text.size() || text[pos++] != '-'))
        return std::nullopt;
    if (!readDigits(text, pos, 2, result.day))
        return std::nullopt;
    // The month is checked before daysInMonth is called, as it is used there as an index. The
    // signed year decides on 29 February, so "2023-02-29" is rejected.
    if (result.month < 1 || result.month > 12 || result.day < 1 ||
        result.day > daysInMonth(result.year, result.month))
        return std::nullopt;
    // A date alone leaves the time at midnight and the zone unset.
    if (pos == text.size())
        return result;

    // Time: HH[:MM[:SS[.fraction]]] or HH[MM[SS[.fraction]]].
    if (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ')
        return std::nullopt;
    ++pos;
    if (!readDigits(text, pos, 2, result.hour))
        return std::nullopt;
    // Reads one optional two-digit part. Without a colon or digits it succeeds and leaves the part
    // at 0, so "T10" means 10:00:00, while "T10:" fails. It consumes nothing in the optional case,
    // leaving the text for the fraction and zone steps.
    auto readPart = [&](int& part) {
        const bool colon = pos < text.size() && text[pos] == ':';
        size_t at = pos + (colon ? 1 : 0);
        if (at + 2 > text.size() || !isDigit(text[at]))
            return !colon; // a colon must be followed by two digits
        pos = at;
        return readDigits(text, pos, 2, part);
    };
    if (!readPart(result.minute))
        return std::nullopt;
    if (!readPart(result.second))
        return std::nullopt;
    if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
        ++pos;
        size_t digits = 0;
        int micro = 0;
        // Digits after the sixth are consumed but dropped, not rounded: ".1234567" gives 123456
        // microseconds.
        while (pos < text.size() && isDigit(text[pos])) {
            if (digits < 6)
                micro = micro * 10 + (text[pos] - '0');
            ++digits;
            ++pos;
        }
        if (digits == 0)
            return std::nullopt;
        // Pads a short fraction to six places: ".5" becomes 500000.
        for (size_t i = digits; i < 6; ++i)
            micro *= 10;
        result.microsecond = micro;
    }
    if (result.hour > 23 || result.minute > 59 || result.second > 59)
        return std::nullopt;

    // Zone: Z or +-HH[[:]MM].
    if (pos < text.size()) {
        // Another character here is not consumed, so the end-of-text check below rejects it.
        const char z = text[pos];
        if (z == 'Z' || z == 'z') {
            ++pos;
            result.utcOffsetMinutes = 0;
        } else if (z == '+' || z == '-') {
            ++pos;
            int hours = 0, minutes = 0;
            if (!readDigits(text, pos, 2, hours))
                return std::nullopt;
            // The minutes may be left out, but a colon needs them: "+02" is accepted and "+02:" is
            // not.
            if (pos < text.size()) {
                if (text[pos] == ':')
                    ++pos;
                if (!readDigits(text, pos, 2, minutes))
                    return std::nullopt;
            }
            if (hours > 23 || minutes > 59)
                return std::nullopt;
            // The sign covers hours and minutes together: "-0130" gives -90.
            result.utcOffsetMinutes = (z == '-' ? -1 : 1) * (hours * 60 + minutes);
        }
    }
    if (pos != text.size())
        return std::nullopt;
    return result;
}

Control Control::fromJson(const nlohmann::ordered_json& object)
{
    // One reader for records: the wire decoder's, given the value's text.
    try {
        return wire::readControl(wire::parseWireJson(object.dump()));
    } catch (const MessageDecodeError& ex) {
        // Callers are promised std::invalid_argument, so the decoder's own exception type is
        // translated.
        throw std::invalid_argument(ex.what());
    }
}

// An absent argument keeps the current value, whereas an empty map or list that is passed in
// replaces it. This record stays as it is, so holders of the old pointer see no change.
ControlPtr Control::copyWith(std::optional<AttrMap> newAttrs,
                             std::optional<std::vector<std::string>> newChildIds) const
{
    auto copy = std::make_shared<Control>();
    copy->id = id;
    copy->pid = pid;
    copy->type = type;
    copy->name = name;
    copy->childIds = newChildIds ? std::move(*newChildIds) : childIds;
    copy->attrs = newAttrs ? std::move(*newAttrs) : attrs;
    // Copies the map of scratch values, so a name added later to one record does not appear in the
    // other.
    copy->state = state;
    return copy;
}

bool Control::operator==(const Control& other) const
{
    return id == other.id && pid == other.pid && type == other.type && name == other.name &&
           childIds == other.childIds && attrs == other.attrs;
}

namespace {

char lowerAsciiChar(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Whether the stored name `key` is `name` lower-cased.
bool isLowerCaseOf(std::string_view key, std::string_view name)
{
    // Only `name` is folded, so a key holding a capital letter never matches.
    if (key.size() != name.size())
        return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (key[i] != lowerAsciiChar(name[i]))
            return false;
    return true;
}

} // namespace

const std::string* Control::findAttr(std::string_view attrName) const
{
    // Readers ask in camel case ("bgColor") for names stored in lower case. A record holds a
    // handful of attributes: they are compared in turn, folding the asked name's case on the
    // way, so a lookup allocates nothing. A large map is searched through its index with the
    // name lower-cased on the stack (on the heap only past kShortName characters).
    if (attrs.size() <= AttrMap::kIndexedSize) {
        for (const auto& [key, value] : attrs)
            if (isLowerCaseOf(key, attrName))
                return &value;
        return nullptr;
    }
    AttrMap::const_iterator it;
    constexpr std::size_t kShortName = 64;
    if (attrName.size() <= kShortName) {
        // The array is left uninitialised; the view passed to find covers just the characters
        // written.
        std::array<char, kShortName> lower;
        for (std::size_t i = 0; i < attrName.size(); ++i)
            lower[i] = lowerAsciiChar(attrName[i]);
        it = attrs.find(std::string_view(lower.data(), attrName.size()));
    } else {
        it = attrs.find(toLowerAscii(attrName));
    }
    // The pointer leads into `attrs` itself, so it must not outlive the record or a change that
    // removes the entry.
    return it == attrs.end() ? nullptr : &it->second;
}

std::optional<std::string> Control::attrString(std::string_view attrName) const
{
    // An attribute that is present but empty gives an empty string, not an absent value.
    if (const std::string* value = findAttr(attrName))
        return *value;
    return std::nullopt;
}

std::string Control::attrString(std::string_view attrName, std::string_view defaultValue) const
{
    if (const std::string* value = findAttr(attrName))
        return *value;
    return std::string(defaultValue);
}

std::optional<long long> Control::attrInt(std::string_view attrName) const
{
    if (const std::string* value = findAttr(attrName))
        return parseIntText(*value);
    return std::nullopt;
}

long long Control::attrInt(std::string_view attrName, long long defaultValue) const
{
    return attrInt(attrName).value_or(defaultValue);
}

std::optional<double> Control::attrDouble(std::string_view attrName) const
{
    const std::string* value = findAttr(attrName);
    if (!value)
        return std::nullopt;
    // "inf" in any case is accepted by this reader only; parseDoubleText rejects it.
    if (equalsIgnoreCase(*value, "inf"))
        return std::numeric_limits<double>::infinity();
    return parseDoubleText(*value);
}

double Control::attrDouble(std::string_view attrName, double defaultValue) const
{
    return attrDouble(attrName).value_or(defaultValue);
}

std::optional<bool> Control::attrBool(std::string_view attrName) const
{
    // Any text other than "true" counts as false, so the default applies only when the attribute
    // is missing: isVisible is false for "yes".
    if (const std::string* value = findAttr(attrName))
        return equalsIgnoreCase(*value, "true");
    return std::nullopt;
}

bool Control::attrBool(std::string_view attrName, bool defaultValue) const
{
    return attrBool(attrName).value_or(defaultValue);
}

std::optional<DateTime> Control::attrDateTime(std::string_view attrName) const
{
    if (const std::string* value = findAttr(attrName))
        return parseDateTimeText(*value);
    return std::nullopt;
}

DateTime Control::attrDateTime(std::string_view attrName, const DateTime& defaultValue) const
{
    return attrDateTime(attrName).value_or(defaultValue);
}

std::optional<TimeOfDay> Control::attrTime(std::string_view attrName) const
{
    if (const std::string* value = findAttr(attrName))
        return parseTimeText(*value);
    return std::nullopt;
}

TimeOfDay Control::attrTime(std::string_view attrName, const TimeOfDay& defaultValue) const
{
    return attrTime(attrName).value_or(defaultValue);
}

std::optional<TimeOfDay> parseTimeText(std::string_view text)
{
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view minutePart = text.substr(colon + 1);
    // Anything after a second ":" (seconds) is ignored.
    minutePart = minutePart.substr(0, minutePart.find(':'));
    // The parts follow the integer grammar, so single digits and surrounding blanks are fine:
    // "9:5" gives 09:05.
    auto hour = parseIntText(text.substr(0, colon));
    auto minute = parseIntText(minutePart);
    // The ranges are checked on the long long values, before they are narrowed to int.
    if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59)
        return std::nullopt;
    return TimeOfDay{int(*hour), int(*minute)};
}

bool Control::isNonVisual() const
{
    // Exact comparison is enough because `type` is held in lower case.
    return type == "banner" || type == "clipboard" || type == "filepicker" ||
           type == "hapticfeedback" || type == "shakedetector" || type == "snackbar";
}

} // namespace zarn
