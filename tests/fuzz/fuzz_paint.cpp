// Arbitrary attribute texts through the paint and path-element decoders of drawn shapes. The
// first byte picks the decoder (and whether a theme is in effect), the rest is the attribute
// text. Decoding errors are expected; anything else is a fault.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/control.h"
#include "core/conventions.h"
#include "decode/paint.h"
#include "fuzz_support.h"

namespace {

using namespace zarn;

std::size_t countElements(const std::vector<PathElement>& elements)
{
    std::size_t n = elements.size();
    for (const PathElement& e : elements)
        n += countElements(e.elements);
    return n;
}

void run(std::uint8_t selector, std::string_view text)
{
    const ColorScheme* theme = (selector & 0x80) ? &fuzz::scheme() : nullptr;
    Control control;
    control.id = "c";
    control.type = "path";
    switch (selector & 0x3) {
    case 0:
        control.attrs["paint"] = std::string(text);
        (void)parsePaint(theme, control);
        break;
    case 1:
        control.attrs["paint"] = std::string(text);
        (void)parsePaintStrokeDashPattern(control);
        break;
    case 2:
        control.attrs["elements"] = std::string(text);
        (void)countElements(parsePathElements(control, "elements"));
        break;
    case 3: {
        const auto json = decodeJson(text, "fuzz");
        (void)paintGradientFromJSON(theme, json);
        (void)parsePaintingStyle(jsonText(json));
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return zarn::fuzz::runSelected(data, size, run);
}
