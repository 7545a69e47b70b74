/*
 * Converts page paddings and page media to ordered JSON objects and back. The media functions work
 * through the padding ones, so a padding has one format wherever it appears. Reading stops with
 * std::invalid_argument at the first missing or wrong key and ignores keys it does not know.
 */
#include "core/page_media.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace zarn {

std::string_view brightnessName(Brightness brightness)
{
    return brightness == Brightness::dark ? "dark" : "light";
}

nlohmann::ordered_json PaddingData::toJson() const
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["top"] = top;
    object["right"] = right;
    object["bottom"] = bottom;
    object["left"] = left;
    return object;
}

PaddingData PaddingData::fromJson(const nlohmann::ordered_json& object)
{
    if (!object.is_object())
        throw std::invalid_argument("padding is not a JSON object");
    // Integers count as numbers too and are widened, so 12 reads as 12.0. A null is refused, which
    // means text written from a non-finite double cannot be read back.
    auto number = [&](const char* key) {
        auto it = object.find(key);
        if (it == object.end() || !it->is_number())
            throw std::invalid_argument(std::string("padding without a number \"") + key + "\"");
        return it->get<double>();
    };
    // Positional initialisation: the order of the calls must match the order of the fields in the
    // struct.
    return PaddingData{number("top"), number("right"), number("bottom"), number("left")};
}

nlohmann::ordered_json PageMediaData::toJson() const
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["padding"] = padding.toJson();
    object["view_padding"] = viewPadding.toJson();
    object["view_insets"] = viewInsets.toJson();
    return object;
}

std::string PageMediaData::toJsonText() const
{
    return toJson().dump();
}

PageMediaData PageMediaData::fromJson(const nlohmann::ordered_json& object)
{
    if (!object.is_object())
        throw std::invalid_argument("page media is not a JSON object");
    // Checks only that the key is there; a null or another wrong type is refused by
    // `PaddingData::fromJson`.
    auto padding = [&](const char* key) {
        auto it = object.find(key);
        if (it == object.end())
            throw std::invalid_argument(std::string("page media without \"") + key + "\"");
        return PaddingData::fromJson(*it);
    };
    return PageMediaData{padding("padding"), padding("view_padding"), padding("view_insets")};
}

} // namespace zarn
