/*
 * Reads an alignment from a JSON value or from a control's attribute, the second by way of the
 * first.
 */
#include "decode/alignment.h"

#include "core/control.h"
#include "decode/json_util.h"

namespace zarn {

using namespace decode_detail;

std::optional<Alignment> alignmentFromJson(const Json& value, std::optional<Alignment> defaultValue)
{
    if (value.is_null())
        return defaultValue;
    expectObject(value, "alignment");
    // A missing coordinate means the centre on that axis: {"x": 1} gives (1, 0), the middle of the
    // right edge.
    return Alignment{doubleMember(value, "x", 0.0), doubleMember(value, "y", 0.0)};
}

std::optional<Alignment> parseAlignment(const Control& control, std::string_view attrName,
                                        std::optional<Alignment> defaultValue)
{
    auto json = attrJson(control, attrName);
    return json ? alignmentFromJson(*json, defaultValue) : defaultValue;
}

} // namespace zarn
