/*
 * Reads insets from JSON, given as one number or as an object of sides. Both public forms share
 * one reader, and the directional one then relabels left as start and right as end without
 * consulting a text direction.
 */
#include "decode/edge_insets.h"

#include "core/control.h"
#include "decode/json_util.h"

namespace zarn {

using namespace decode_detail;

namespace {

// The four numbers of either inset form: left/start, top, right/end, bottom.
EdgeInsets readSides(const Json& value, std::string_view what)
{
    // The number 8 becomes {8, 8, 8, 8}, while {"l": 8, "t": 4} becomes {8, 4, 0, 0}; `what` only
    // names the value in the error.
    if (value.is_number())
        return EdgeInsets::all(parseDouble(value, 0.0));
    if (!value.is_object())
        typeError(what, "a number or a JSON object", value);
    return {doubleMember(value, "l", 0.0), doubleMember(value, "t", 0.0),
            doubleMember(value, "r", 0.0), doubleMember(value, "b", 0.0)};
}

} // namespace

std::optional<EdgeInsets> edgeInsetsFromJson(const Json& value,
                                             std::optional<EdgeInsets> defaultValue)
{
    if (value.is_null())
        return defaultValue;
    return readSides(value, "edge insets");
}

std::optional<EdgeInsets> parseEdgeInsets(const Control& control, std::string_view attrName,
                                          std::optional<EdgeInsets> defaultValue)
{
    auto json = attrJson(control, attrName);
    // The default serves two cases: no attribute, handled here, and an attribute holding JSON
    // null, handled in edgeInsetsFromJson.
    return json ? edgeInsetsFromJson(*json, defaultValue) : defaultValue;
}

std::optional<EdgeInsetsDirectional> edgeInsetsDirectionalFromJson(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    const EdgeInsets sides = readSides(value, "directional edge insets");
    return EdgeInsetsDirectional{sides.left, sides.top, sides.right, sides.bottom};
}

std::optional<EdgeInsetsDirectional> parseEdgeInsetsDirectional(const Control& control,
                                                                std::string_view attrName)
{
    auto json = attrJson(control, attrName);
    return json ? edgeInsetsDirectionalFromJson(*json) : std::nullopt;
}

} // namespace zarn
