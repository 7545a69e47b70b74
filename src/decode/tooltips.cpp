/*
 * Decodes a control's tooltip, which may be written as plain text or as a JSON object with
 * details. parseTooltip has attrJsonOrPlainText turn the attribute into a JSON value, and
 * tooltipFromJSON then branches on its type: a scalar becomes a message with fixed padding and
 * wait time, while an object is read key by key. The decoders for borders, gradients, shadows and
 * text styles do the nested work, and their errors pass through to the caller.
 */
#include "decode/tooltips.h"

#include <array>

#include "core/control.h"
#include "core/json_reader.h"
#include "decode/json_util.h"

namespace zarn {

using namespace decode_detail;

namespace {

constexpr std::array<NamedValue<TooltipTriggerMode>, 3> kTriggerModeNames{{
    {"manual", TooltipTriggerMode::manual},
    {"longPress", TooltipTriggerMode::longPress},
    {"tap", TooltipTriggerMode::tap},
}};

// Backgrounds used when an object gives no "bgcolor": grey for a light scheme, white otherwise.
constexpr Color kGrey700 = 0xFF616161;
constexpr Color kWhite = 0xFFFFFFFF;

// A message: a string as it is, a number or boolean as its JSON text, null as empty.
std::string messageText(const Json& value, std::string_view what)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return {};
    // dump() would also succeed on these and put raw JSON in front of the user, so they are
    // refused before it is reached.
    if (value.is_object() || value.is_array() || value.is_binary())
        typeError(what, "a string", value);
    return value.dump();
}

// Decides how strictly attrJsonOrPlainText treats the text. An opening brace, bracket or quote
// after optional blanks marks it as intended JSON; empty or blank text does not count.
bool startsLikeJsonText(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return false;
    const char c = text[first];
    return c == '{' || c == '[' || c == '"';
}

} // namespace

std::optional<TooltipTriggerMode> parseTooltipTriggerMode(ChoiceText text)
{
    return matchName<TooltipTriggerMode>(text, kTriggerModeNames);
}

std::optional<TooltipDetails> tooltipFromJSON(const ColorScheme* theme, const Json& value,
                                              bool lightScheme)
{
    if (value.is_null())
        return std::nullopt;
    TooltipDetails tooltip;
    // The short form. Only these three fields are set, so lightScheme plays no part here, and the
    // padding and wait time fixed below are not applied to a tooltip given as an object.
    if (!value.is_object()) {
        tooltip.message = messageText(value, "tooltip");
        tooltip.padding = EdgeInsets::all(4);
        tooltip.waitDuration = Duration(800'000);
        return tooltip;
    }

    tooltip.message = messageText(member(value, "message"), "tooltip message");
    // C++ leaves the order in which these arguments are evaluated open, so when several keys are
    // malformed, which error is raised first is not fixed.
    tooltip.decoration = boxDecorationFromDetails(
        parseBlendMode(jsonText(member(value, "blend_mode"))),
        borderFromJSON(theme, member(value, "border"), 0xFF000000),
        borderRadiusFromJSON(member(value, "border_radius"), BorderRadius::circular(4)),
        boxShadowsFromJSON(theme, member(value, "box_shadow")),
        colorFromJson(theme, member(value, "bgcolor"), lightScheme ? kGrey700 : kWhite),
        gradientFromJSON(theme, member(value, "gradient")),
        decorationImageFromJSON(theme, member(value, "image"), nullptr),
        parseBoxShape(jsonText(member(value, "shape"))));
    tooltip.enableFeedback = parseBool(member(value, "enable_feedback"));
    tooltip.enableTapToDismiss = parseBool(member(value, "enable_tap_to_dismiss"), true);
    tooltip.excludeFromSemantics = parseBool(member(value, "exclude_from_semantics"));
    tooltip.height = parseDouble(member(value, "height"));
    tooltip.exitDuration = durationFromJSON(member(value, "exit_duration"));
    tooltip.showDuration = durationFromJSON(member(value, "show_duration"));
    tooltip.waitDuration = durationFromJSON(member(value, "wait_duration"));
    tooltip.preferBelow = parseBool(member(value, "prefer_below"));
    tooltip.padding = edgeInsetsFromJson(member(value, "padding"));
    tooltip.margin = edgeInsetsFromJson(member(value, "margin"));
    tooltip.textStyle = textStyleFromJson(theme, member(value, "text_style"));
    tooltip.verticalOffset = parseDouble(member(value, "vertical_offset"));
    tooltip.textAlign = parseTextAlign(jsonText(member(value, "text_align")));
    tooltip.triggerMode = parseTooltipTriggerMode(jsonText(member(value, "trigger_mode")));
    return tooltip;
}

std::optional<Json> attrJsonOrPlainText(const Control& control, std::string_view name)
{
    const std::string* text = control.findAttr(name);
    if (!text)
        return std::nullopt;
    if (!startsLikeJsonText(*text)) {
        // Text such as Save does not parse and is wrapped as a JSON string. true parses as a
        // boolean, which messageText later turns back into "true". A bare null counts as no
        // tooltip.
        Json value = readJsonOrDiscarded(*text);
        if (value.is_discarded())
            return Json(*text);
        if (value.is_null())
            return std::nullopt;
        return value;
    }
    // Text that looks like JSON goes through the strict reader, so a broken object raises
    // DecodeError and is not shown as a message.
    return attrJson(control, name);
}

std::optional<TooltipDetails> parseTooltip(const Control& control, const ColorScheme* theme,
                                           bool lightScheme)
{
    auto json = attrJsonOrPlainText(control, "tooltip");
    return json ? tooltipFromJSON(theme, *json, lightScheme) : std::nullopt;
}

} // namespace zarn
