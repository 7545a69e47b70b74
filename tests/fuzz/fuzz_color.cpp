// Arbitrary text through the colour grammar, the scalar readers, and the duration and
// responsive-number decoders. Decoding errors are expected; anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/colors.h"
#include "core/control.h"
#include "core/conventions.h"
#include "core/decode_error.h"

namespace {

// Hands one fuzz input, taken as raw text, to each decoder in turn. This helper swallows
// DecodeError and lets other exceptions escape, which the fuzzer reports as a crash. A swallowed
// error also skips the rest of its lambda, so independent decoders get separate calls. The scalar
// readers on plain text run outside it, because for them even a DecodeError counts as a fault.
template <typename F> void expectDecodeErrorOnly(F&& f)
{
    try {
        f();
    } catch (const zarn::DecodeError&) {
    }
}

zarn::ColorScheme scheme()
{
    zarn::ColorScheme s;
    s.primary = 0xFF6750A4;
    s.secondary = 0xFF625B71;
    s.surface = 0xFFFFFBFE;
    s.onSurface = 0xFF1C1B1F;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const zarn::ColorScheme kScheme = scheme();
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Only hexadecimal colours may raise.
    const std::string_view colorPiece = std::string_view(text).substr(0, text.find(','));
    // The piece before the first comma decides, or the whole text when there is none. "#12,0.5"
    // may raise, while "red,#12" may not, since its piece is "red".
    const bool hex = colorPiece.starts_with('#') || colorPiece.starts_with("0x");
    // Colours are parsed both without a scheme and with one. The cast gives both list entries the
    // same type, which the braced list needs.
    for (const zarn::ColorScheme* s : {static_cast<const zarn::ColorScheme*>(nullptr), &kScheme}) {
        try {
            (void)zarn::parseColor(s, text, 0x12345678u);
        } catch (const zarn::DecodeError&) {
            if (!hex)
                std::abort();
        }
    }

    (void)zarn::parseBool(text);
    (void)zarn::parseInt(text);
    (void)zarn::parseDouble(text);

    expectDecodeErrorOnly([&] { (void)zarn::durationFromString(text); });

    zarn::Control control;
    control.id = "c";
    control.type = "container";
    control.attrs = {{"value", text}};
    expectDecodeErrorOnly([&] { (void)zarn::parseDuration(control, "value"); });
    expectDecodeErrorOnly([&] { (void)zarn::parseStringList(control, "value"); });
    expectDecodeErrorOnly([&] { (void)zarn::attrColor(control, "value", &kScheme); });
    expectDecodeErrorOnly([&] {
        const zarn::ResponsiveNumber number = zarn::parseResponsiveNumber(control, "value", 1.0);
        for (double width : {0.0, 575.0, 700.0, 1e9, -1.0})
            (void)zarn::getBreakpointNumber(number, width);
    });
    expectDecodeErrorOnly([&] {
        const auto json = zarn::decodeJson(text, "value");
        (void)zarn::parseBool(json);
        (void)zarn::parseInt(json);
        (void)zarn::parseDouble(json);
        (void)zarn::colorFromJson(&kScheme, json);
        // Field lookup is tried on objects only, since the decoded JSON may equally be a number, a
        // string or an array.
        if (json.is_object())
            for (const char* key : {"color", "days", "sm"})
                (void)zarn::parseDouble(zarn::jsonField(json, key));
    });
    return 0;
}
