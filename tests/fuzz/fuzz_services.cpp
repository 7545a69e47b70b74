// Arbitrary text through the service decoders: the file picker's upload orders, dialog kinds and
// file types, and the client storage file, whose parsed values must write back to the same
// values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "decode/client_storage_file.h"
#include "decode/file_picker.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return zarn::fuzz::runSelected(data, size, [](std::uint8_t selector, std::string_view text) {
        switch (selector % 3) {
        case 0:
            for (const zarn::FileUploadOrder& order : zarn::parseFileUploadOrders(text))
                if (order.name.empty() || order.uploadUrl.empty() || order.method.empty())
                    std::abort();
            break;
        case 1:
            (void)zarn::parseFileDialogKind(text);
            (void)zarn::parseFilePickerFileType(text);
            break;
        default:
            if (const auto values = zarn::parseClientStorageFile(text)) {
                const auto again =
                    zarn::parseClientStorageFile(zarn::clientStorageFileText(*values));
                // Text that came from valid JSON is valid UTF-8 and writes back unchanged.
                if (!again || *again != *values)
                    std::abort();
            }
            break;
        }
    });
}
