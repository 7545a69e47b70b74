#include "decode/file_picker.h"

#include "decode/json_util.h"

namespace zarn {

using decode_detail::Json;

std::optional<FileDialogKind> parseFileDialogKind(std::string_view text)
{
    return matchName<FileDialogKind>(text, {{"pickFiles", FileDialogKind::pickFiles},
                                            {"saveFile", FileDialogKind::saveFile},
                                            {"getDirectoryPath", FileDialogKind::getDirectoryPath}});
}

FilePickerFileType parseFilePickerFileType(std::optional<std::string_view> text)
{
    return matchName<FilePickerFileType>(text, std::initializer_list<NamedValue<FilePickerFileType>>{
                                                   {"any", FilePickerFileType::any},
                                                   {"media", FilePickerFileType::media},
                                                   {"image", FilePickerFileType::image},
                                                   {"video", FilePickerFileType::video},
                                                   {"audio", FilePickerFileType::audio},
                                                   {"custom", FilePickerFileType::custom}})
        .value_or(FilePickerFileType::any);
}

std::vector<FileUploadOrder> parseFileUploadOrders(std::string_view text)
{
    const Json json = decodeJson(text, "upload");
    if (!json.is_array())
        decode_detail::typeError("upload", "a JSON array of upload orders", json);
    std::vector<FileUploadOrder> orders;
    for (const Json& item : json) {
        decode_detail::expectObject(item, "upload order");
        const std::optional<std::string_view> name = jsonText(decode_detail::member(item, "name"));
        const std::optional<std::string_view> url =
            jsonText(decode_detail::member(item, "upload_url"));
        if (!name || !url || name->empty() || url->empty())
            continue;
        const std::optional<std::string_view> method =
            jsonText(decode_detail::member(item, "method"));
        orders.push_back({std::string(*name), std::string(*url),
                          method && !method->empty() ? std::string(*method) : "PUT"});
    }
    return orders;
}

} // namespace zarn
