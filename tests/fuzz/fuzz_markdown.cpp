// Arbitrary text through the markdown parser with each extension set: it never throws, and no
// container nests deeper than the kept depth.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "decode/markdown.h"

namespace {

int depthOf(const std::vector<zarn::MarkdownBlock>& blocks)
{
    int deepest = 0;
    for (const zarn::MarkdownBlock& block : blocks) {
        const int depth = 1 + depthOf(block.children);
        deepest = depth > deepest ? depth : deepest;
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto extensions = static_cast<zarn::MarkdownExtensionSet>(data[0] % 4);
    const zarn::MarkdownDocument document = zarn::parseMarkdown(text, extensions);
    if (depthOf(document.blocks) > zarn::kMaxMarkdownNesting)
        std::abort();
    (void)zarn::parseMarkdownExtensionSet(text);
    return 0;
}
