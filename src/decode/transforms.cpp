/*
 * Decodes offsets, scales and rotations, mostly in pairs: one function takes a JSON value, the
 * other fetches a control's attribute with attrJson and passes it on. In these pairs an absent
 * attribute and a JSON null both give absent. Offset lists run the single-offset decoder on each
 * array item. Scale and rotation also take a bare number, which leaves the alignment at the centre
 * set by the struct.
 */
#include "decode/transforms.h"

#include "core/control.h"
#include "decode/json_util.h"

namespace zarn {

using namespace decode_detail;

OffsetDetails offsetDetailsFromJSON(const Json& value)
{
    // Extra elements are ignored: [3, 4, 9] gives (3, 4). A one-element array falls through to the
    // type error below, since it is neither null nor an object.
    if (value.is_array() && value.size() >= 2)
        return {parseDouble(value[0], 0.0), parseDouble(value[1], 0.0)};
    // Reached only by direct callers: offsetFromJSON filters out null first and reports it as
    // absent.
    if (value.is_null())
        return {};
    if (!value.is_object())
        typeError("offset", "an array of two numbers or a JSON object", value);
    return {doubleMember(value, "x", 0.0), doubleMember(value, "y", 0.0)};
}

std::optional<Offset> offsetFromJSON(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    return offsetDetailsFromJSON(value);
}

std::optional<Offset> parseOffset(const Control& control, std::string_view attrName)
{
    auto json = attrJson(control, attrName);
    return json ? offsetFromJSON(*json) : std::nullopt;
}

std::optional<std::vector<Offset>> parseOffsetList(const Control& control,
                                                   std::string_view attrName)
{
    auto json = attrJson(control, attrName);
    if (!json)
        return std::nullopt;
    if (!json->is_array())
        typeError("offset list", "a JSON array", *json);
    std::vector<Offset> points;
    points.reserve(json->size());
    // Dropping nulls shifts later points: [[1,2],null,[3,4]] gives two points, with (3, 4) at
    // index 1. One malformed item raises and discards the whole list.
    for (const Json& item : *json) {
        if (auto point = offsetFromJSON(item))
            points.push_back(*point);
    }
    return points;
}

std::optional<ScaleDetails> scaleFromJSON(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    ScaleDetails details;
    if (value.is_number()) {
        details.scale = parseDouble(value);
        return details;
    }
    expectObject(value, "scale");
    // All three factors may be set together; no precedence between them is applied here.
    details.scale = parseDouble(member(value, "scale"));
    details.scaleX = parseDouble(member(value, "scale_x"));
    details.scaleY = parseDouble(member(value, "scale_y"));
    // Centre is the default handed to the decoder; value_or unwraps its optional result, because
    // the field itself is not optional.
    details.alignment =
        alignmentFromJson(member(value, "alignment"), Alignment::center()).value_or(Alignment{});
    return details;
}

std::optional<ScaleDetails> parseScale(const Control& control, std::string_view attrName)
{
    auto json = attrJson(control, attrName);
    return json ? scaleFromJSON(*json) : std::nullopt;
}

std::optional<RotationDetails> rotateFromJSON(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    RotationDetails details;
    if (value.is_number()) {
        details.angle = parseDouble(value, 0.0);
        return details;
    }
    expectObject(value, "rotation");
    details.angle = doubleMember(value, "angle", 0.0);
    details.alignment =
        alignmentFromJson(member(value, "alignment"), Alignment::center()).value_or(Alignment{});
    return details;
}

std::optional<RotationDetails> parseRotate(const Control& control, std::string_view attrName)
{
    auto json = attrJson(control, attrName);
    return json ? rotateFromJSON(*json) : std::nullopt;
}

} // namespace zarn
