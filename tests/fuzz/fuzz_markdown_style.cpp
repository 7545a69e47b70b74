// Feeds arbitrary attribute texts to the markdown view's style-sheet and code-theme decoders.
// The first byte picks the decoder and the theme's brightness; the rest is the attribute text.
// Decoding errors are expected; anything else (a crash, a sanitizer report, another exception
// type, a theme key left with an underscore, a spacing that is not a number without the key) is a
// bug.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/control.h"
#include "core/conventions.h"
#include "decode/markdown_code_theme.h"
#include "decode/markdown_style_sheet.h"
#include "fuzz_support.h"
#include "theme/theme.h"

namespace {

using namespace zarn;

void run(std::uint8_t selector, std::string_view text)
{
    const Theme& theme = *defaultTheme((selector & 0x80) ? Brightness::dark : Brightness::light);
    Control control;
    control.id = "fuzz";
    control.type = "markdown";
    control.attrs["mdstylesheet"] = std::string(text);
    control.attrs["codetheme"] = std::string(text);
    const AssetLocation pageArgs{"http://localhost:8550/app", "/tmp/assets"};
    if (selector & 1) {
        const MarkdownCodeTheme codeTheme = parseMarkdownCodeTheme(control, &theme.colorScheme);
        // Keys of an object theme keep no "_" but in "built_in".
        if (!decodeJson(text, "codeTheme").is_object())
            return;
        for (const auto& entry : codeTheme)
            if (entry.first != "built_in" && entry.first.find('_') != std::string::npos)
                std::abort();
    } else {
        const auto sheet = parseMarkdownStyleSheet(control, "mdStyleSheet", theme,
                                                   (selector & 2) ? &pageArgs : nullptr);
        if (sheet && !(sheet->blockSpacing == sheet->blockSpacing) &&
            text.find("block_spacing") == std::string_view::npos)
            std::abort(); // NaN spacing without the key
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return zarn::fuzz::runSelected(data, size, run);
}
