/*
 * Builds badge details from JSON, either from a bare value that serves as the label or from an
 * object with one member per detail. Colours and the text style are resolved against the theme
 * passed in. Nested parts go to their own decoders, whose errors pass through to the caller.
 */
#include "decode/badges.h"

#include "core/control.h"
#include "decode/json_util.h"
#include "decode/tooltips.h"
#include "decode/transforms.h"

namespace zarn {

using namespace decode_detail;

namespace {

// A label: a string as it is, a number or boolean as its JSON text, null as no label.
std::optional<std::string> labelText(const Json& value, std::string_view what)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_object() || value.is_array() || value.is_binary())
        typeError(what, "a string", value);
    // Only numbers and booleans get here: 3 becomes "3" and true becomes "true". A number is
    // written anew from its value, so 1.50 shows as "1.5".
    return value.dump();
}

} // namespace

std::optional<BadgeDetails> badgeFromJSON(const ColorScheme* theme, const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    BadgeDetails badge;
    // Arrays take this branch as well, and labelText raises for them. For a plain label all other
    // details keep their initial values.
    if (!value.is_object()) {
        badge.label = labelText(value, "badge");
        return badge;
    }
    // A missing or null "text" leaves the label absent, which makes the badge a dot.
    badge.label = labelText(member(value, "text"), "badge text");
    badge.labelVisible = parseBool(member(value, "label_visible"), true);
    badge.offset = offsetFromJSON(member(value, "offset"));
    badge.alignment = alignmentFromJson(member(value, "alignment"));
    badge.backgroundColor = colorFromJson(theme, member(value, "bgcolor"));
    badge.textColor = colorFromJson(theme, member(value, "text_color"));
    badge.largeSize = parseDouble(member(value, "large_size"));
    badge.smallSize = parseDouble(member(value, "small_size"));
    badge.padding = edgeInsetsFromJson(member(value, "padding"));
    badge.textStyle = textStyleFromJson(theme, member(value, "text_style"));
    return badge;
}

std::optional<BadgeDetails> parseBadge(const Control& control, const ColorScheme* theme)
{
    auto json = attrJsonOrPlainText(control, "badge");
    return json ? badgeFromJSON(theme, *json) : std::nullopt;
}

} // namespace zarn
