#pragma once
// What the decoder fuzz targets share: a colour scheme for theme colour names, and the entry
// that splits an input into its first byte (which picks the decoder and its flags) and the
// attribute text after it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/colors.h"
#include "core/decode_error.h"

namespace zarn::fuzz {

// A scheme with the roles the theme colour names fall back on.
inline const ColorScheme& scheme()
{
    static const ColorScheme value = [] {
        ColorScheme s;
        s.primary = 0xFF6750A4;
        s.onPrimary = 0xFFFFFFFF;
        s.surface = 0xFFFEF7FF;
        s.onSurface = 0xFF1D1B20;
        s.outline = 0xFF79747E;
        return s;
    }();
    return value;
}

// Calls `run(selector, text)`. Decoding errors, and JSON errors of texts a target parses
// itself, are expected; anything else escapes to the fuzzer as a fault.
template <typename Run> int runSelected(const std::uint8_t* data, std::size_t size, Run&& run)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        run(data[0], text);
    } catch (const DecodeError&) {
    } catch (const nlohmann::ordered_json::exception&) {
    }
    return 0;
}

} // namespace zarn::fuzz
