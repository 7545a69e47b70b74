#pragma once
// The one error type raised by attribute decoders: malformed JSON in an attribute, a JSON value of
// the wrong type, a bad hexadecimal colour, an unknown breakpoint. Decoders never catch it; it
// surfaces where the control that needed the value is built.

#include <stdexcept>

namespace zarn {

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace zarn
