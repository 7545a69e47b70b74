/*
 * Formats a double by taking its shortest round-trip digits from std::to_chars and laying them out
 * again. The scientific form is split into sign, digits and exponent, and the exponent then
 * decides between plain and exponent notation.
 */
#include "core/real_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zarn {

std::string realText(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";

    // Shortest round-trip digits in scientific form, e.g. "-1.2345e+02".
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    (void)ec; // 64 bytes always hold a double in scientific form
    std::string_view scientific(buffer, size_t(end - buffer));

    std::string out;
    // The sign is moved over first, so the rest sees digits only; -0.0 keeps its minus this way.
    if (scientific.front() == '-') {
        out.push_back('-');
        scientific.remove_prefix(1);
    }
    const size_t ePos = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, ePos))
        if (c != '.')
            digits.push_back(c);
    const int exponent = std::atoi(std::string(scientific.substr(ePos + 1)).c_str());

    if (exponent >= -6 && exponent < 21) {
        if (exponent >= 0) {
            const size_t intLength = size_t(exponent) + 1;
            // 800 has digits "8" and exponent 2, so two zeros fill the three integer places:
            // "800.0". 123.45 has digits "12345" and is cut after three: "123.45".
            if (digits.size() <= intLength) {
                out += digits;
                out.append(intLength - digits.size(), '0');
                out += ".0";
            } else {
                out += digits.substr(0, intLength);
                out += '.';
                out += digits.substr(intLength);
            }
        } else {
            // 0.00012 has digits "12" and exponent -4, so three zeros follow the point.
            out += "0.";
            out.append(size_t(-exponent - 1), '0');
            out += digits;
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    // Writing sign and size separately drops the padding zero of to_chars: "1.5e-08" becomes
    // "1.5e-8".
    out += exponent < 0 ? "e-" : "e+";
    out += std::to_string(std::abs(exponent));
    return out;
}

} // namespace zarn
