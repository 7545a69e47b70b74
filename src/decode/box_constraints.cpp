/*
 * Decodes size limits from a JSON value or a control's attribute, and can turn them into an
 * ordered range. Decoding neither clamps nor reorders, so code that needs a minimum no larger than
 * its maximum calls normalized() on the result.
 */
#include "decode/box_constraints.h"

#include <cmath>

#include "core/control.h"
#include "decode/json_util.h"

namespace zarn {

using namespace decode_detail;

BoxConstraints BoxConstraints::normalized() const
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    auto lower = [](double v) { return std::isnan(v) || v < 0.0 ? 0.0 : v; };
    auto upper = [&](double v, double min) { return std::isnan(v) ? kInf : std::max(v, min); };
    BoxConstraints result;
    result.minWidth = lower(minWidth);
    result.minHeight = lower(minHeight);
    // The maximums must follow the minimums, since each is raised to the minimum already cleaned:
    // widths -5 and -10 become 0 and 0, and 50 and 20 become 50 and 50.
    result.maxWidth = upper(maxWidth, result.minWidth);
    result.maxHeight = upper(maxHeight, result.minHeight);
    return result;
}

std::optional<BoxConstraints> boxConstraintsFromJSON(const Json& value,
                                                     std::optional<BoxConstraints> defaultValue)
{
    if (value.is_null())
        return defaultValue;
    expectObject(value, "box constraints");
    constexpr double kInf = std::numeric_limits<double>::infinity();
    BoxConstraints constraints;
    constraints.minWidth = doubleMember(value, "min_width", 0.0);
    constraints.maxWidth = doubleMember(value, "max_width", kInf);
    constraints.minHeight = doubleMember(value, "min_height", 0.0);
    constraints.maxHeight = doubleMember(value, "max_height", kInf);
    return constraints;
}

std::optional<BoxConstraints> parseBoxConstraints(const Control& control, std::string_view attrName,
                                                  std::optional<BoxConstraints> defaultValue)
{
    auto json = attrJson(control, attrName);
    // A missing attribute and a JSON null both end in `defaultValue`.
    return json ? boxConstraintsFromJSON(*json, defaultValue) : defaultValue;
}

} // namespace zarn
