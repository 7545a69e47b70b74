#pragma once
// The file picker's attributes: the dialog it opens, the kind of files it offers, and the upload
// orders for picked files.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

class Control;

enum class FileDialogKind { pickFiles, saveFile, getDirectoryPath };
enum class FilePickerFileType { any, media, image, video, audio, custom };

// "pickFiles", "saveFile" or "getDirectoryPath" in any case; anything else is absent.
std::optional<FileDialogKind> parseFileDialogKind(std::string_view text);

// "any", "media", "image", "video", "audio" or "custom" in any case; anything else is any.
FilePickerFileType parseFilePickerFileType(std::optional<std::string_view> text);

// One element of the "upload" array: which picked file goes where, with which HTTP method.
struct FileUploadOrder {
    std::string name;
    std::string uploadUrl;
    std::string method;
    bool operator==(const FileUploadOrder&) const = default;
};

// The JSON text of an array of {"name", "upload_url", "method"} objects. An order without a
// name or an address is dropped; an absent method is "PUT". Malformed JSON, or another shape,
// raises DecodeError.
std::vector<FileUploadOrder> parseFileUploadOrders(std::string_view text);

} // namespace zarn
