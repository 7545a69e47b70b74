// Feeds arbitrary attribute texts to the segmented button's selection decoder and writes the
// result back, as the button does after a change. Decoding errors are expected; anything else is
// a bug.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/control.h"
#include "decode/segment_selection.h"
#include "fuzz_support.h"

namespace {

using namespace zarn;

void run(std::uint8_t, std::string_view text)
{
    Control control;
    control.attrs = AttrMap{{"selected", std::string(text)}};
    const std::vector<std::string> selection = parseSegmentSelection(control);
    (void)segmentSelectionJSON(selection);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return zarn::fuzz::runSelected(data, size, run);
}
