#include "core/app_metadata.h"

#include <nlohmann/json.hpp>

namespace zarn {

namespace {

// Windows opens a device for these names, with or without an extension ("nul.txt").
bool isDeviceName(std::string_view name)
{
    std::string stem(name.substr(0, name.find('.')));
    for (char& c : stem)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
           stem[3] >= '1' && stem[3] <= '9';
}

} // namespace

bool isValidAppName(std::string_view name)
{
    // A trailing dot is dropped by Windows, so "app." would name the folder of "app".
    if (name.empty() || name.size() > 64 || name.front() == '.' || name.back() == '.' ||
        isDeviceName(name))
        return false;
    for (const char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
        if (!plain)
            return false;
    }
    return true;
}

std::optional<std::string> appNameFromMetadata(std::string_view json)
{
    if (json.size() > kMaxAppMetadataBytes)
        return std::nullopt;
    const nlohmann::json value = nlohmann::json::parse(json, nullptr, false);
    if (!value.is_object())
        return std::nullopt;
    const auto name = value.find("name");
    if (name == value.end() || !name->is_string())
        return std::nullopt;
    const std::string& text = name->get_ref<const std::string&>();
    if (!isValidAppName(text))
        return std::nullopt;
    return text;
}

} // namespace zarn
