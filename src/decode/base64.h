#pragma once
// Base64 decoding of image data sent as text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

struct Base64Result {
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    std::string error; // why decoding failed, when !ok
};

// Decodes standard or URL-safe Base64. Padding with "=" is optional, but when present it comes
// last, at most twice, and completes the text to a multiple of four characters. Any other
// character (blanks included) fails.
Base64Result decodeBase64(std::string_view text);

// The text after a leading "data:image/<letters>;base64," prefix; the text itself without one.
std::string_view stripDataImagePrefix(std::string_view text);
// True when the text starts with "data:image/<letters>;base64,".
bool hasDataImagePrefix(std::string_view text);

} // namespace zarn
