/*
 * Decodes Base64 text to bytes and recognises the data-URI prefix that may precede image data.
 * decodeBase64 does not skip that prefix itself, so a caller strips it first. Failures are
 * reported in the result, not thrown.
 */
#include "decode/base64.h"

namespace zarn {

namespace {

// The 6-bit value of a character in either alphabet, or -1 for any other, "=" included.
int sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+' || c == '-')
        return 62;
    if (c == '/' || c == '_')
        return 63;
    return -1;
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Length of the "data:image/<letters>;base64," prefix at the start of `text`, or 0.
std::size_t dataImagePrefixLength(std::string_view text)
{
    constexpr std::string_view kStart = "data:image/";
    constexpr std::string_view kEnd = ";base64,";
    if (!text.starts_with(kStart))
        return 0;
    std::size_t i = kStart.size();
    const std::size_t lettersStart = i;
    // Letters only, so "data:image/svg+xml;base64," does not count as a prefix.
    while (i < text.size() && isAsciiLetter(text[i]))
        ++i;
    if (i == lettersStart || !text.substr(i).starts_with(kEnd))
        return 0;
    return i + kEnd.size();
}

} // namespace

Base64Result decodeBase64(std::string_view text)
{
    Base64Result result;
    std::size_t dataLength = text.size();
    while (dataLength > 0 && text[dataLength - 1] == '=')
        --dataLength;
    const std::size_t padding = text.size() - dataLength;
    // "TQ==" passes with two signs in four characters; "TQ=" fails because three is not a multiple
    // of four.
    if (padding > 2 || (padding > 0 && text.size() % 4 != 0)) {
        result.error = "Invalid padding";
        return result;
    }
    // One character left over after groups of four carries 6 bits, too few for a byte.
    if (dataLength % 4 == 1) {
        result.error = "Invalid length " + std::to_string(text.size());
        return result;
    }
    // Enough for every length: 7 characters reserve 5 bytes and yield 5.
    result.bytes.reserve(dataLength / 4 * 3 + 2);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < dataLength; ++i) {
        const int value = sextet(text[i]);
        if (value < 0) {
            result.bytes.clear();
            result.error = "Invalid character at index " + std::to_string(i);
            return result;
        }
        // `bits` counts the low bits not yet written out, at most 12 here; older ones shift off
        // the top harmlessly as the type is unsigned. "TWFu" gives 19, 22, 5, 46 and so the bytes
        // 77, 97, 110.
        buffer = (buffer << 6) | std::uint32_t(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            result.bytes.push_back(std::uint8_t((buffer >> bits) & 0xFF));
        }
    }
    result.ok = true;
    return result;
}

std::string_view stripDataImagePrefix(std::string_view text)
{
    return text.substr(dataImagePrefixLength(text));
}

bool hasDataImagePrefix(std::string_view text)
{
    return dataImagePrefixLength(text) > 0;
}

} // namespace zarn
