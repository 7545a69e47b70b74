// Feeds arbitrary texts to the reader of the packed app's metadata entry. A name it returns must
// pass the folder-name check; anything else (a crash, a sanitizer report, an exception) is a bug.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/app_metadata.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto name = zarn::appNameFromMetadata(text); name && !zarn::isValidAppName(*name))
        std::abort();
    return 0;
}
