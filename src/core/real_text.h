#pragma once
// The text form of real numbers written into attributes and messages.

#include <string>

namespace zarn {

// The shortest decimal text that reads back to the same double. Magnitudes from 1e-6 up to (not
// including) 1e21 are written in plain notation, and whole numbers get ".0" (800 gives "800.0",
// 0.1 gives "0.1", -0.0 gives "-0.0"); others use an exponent ("1e+21", "1.5e-8").
// Infinities and NaN are written "Infinity", "-Infinity" and "NaN", the words the attribute
// readers accept.
std::string realText(double value);

} // namespace zarn
