#pragma once
// Tooltips: the message shown near a control while the pointer rests on it, and its look and
// timing. Unset values take the tooltip defaults of the element that shows it.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/colors.h"
#include "core/conventions.h"
#include "decode/box_decoration.h"
#include "decode/edge_insets.h"
#include "decode/text_style.h"

namespace zarn {

class Control;

enum class TooltipTriggerMode { manual, longPress, tap };

struct TooltipDetails {
    std::string message;
    std::optional<double> height; // minimum height of the tooltip box
    std::optional<EdgeInsets> padding;
    std::optional<EdgeInsets> margin;
    std::optional<double> verticalOffset;
    std::optional<bool> preferBelow;
    std::optional<bool> excludeFromSemantics;
    std::optional<BoxDecoration> decoration;
    std::optional<TextStyle> textStyle;
    std::optional<TextAlign> textAlign;
    std::optional<Duration> waitDuration;
    std::optional<Duration> showDuration;
    std::optional<Duration> exitDuration;
    std::optional<bool> enableTapToDismiss;
    std::optional<TooltipTriggerMode> triggerMode;
    std::optional<bool> enableFeedback;
    bool operator==(const TooltipDetails&) const = default;
};

// "manual", "longPress", "tap" (any case); absent or unmatched gives absent.
std::optional<TooltipTriggerMode> parseTooltipTriggerMode(ChoiceText text);

// null gives absent. A JSON string (or a number or boolean, taken as its text) is the message,
// with padding 4 on every side and a wait of 800 ms. An object gives "message" and a decoration
// made of "gradient", "border" (side colour default opaque black), "border_radius" (default 4),
// "shape", "bgcolor" (default grey 700 in a light scheme, white in a dark one), "blend_mode",
// "box_shadow" and "image" (embedded images only), plus "enable_feedback",
// "enable_tap_to_dismiss" (default true), "exclude_from_semantics", "height", "exit_duration",
// "show_duration", "wait_duration", "prefer_below", "padding", "margin", "text_style",
// "vertical_offset", "text_align" and "trigger_mode"; absent keys stay unset. An array, or a
// malformed part of the object, raises DecodeError.
std::optional<TooltipDetails> tooltipFromJSON(const ColorScheme* theme,
                                              const nlohmann::ordered_json& value,
                                              bool lightScheme = true);

// The attribute "tooltip". Its text is JSON; a text that is not JSON and does not start like a
// JSON string, object or array (after blanks) is the message itself, so "Save file" works as
// well as "\"Save file\"". Malformed JSON that starts like one raises DecodeError.
std::optional<TooltipDetails> parseTooltip(const Control& control, const ColorScheme* theme,
                                           bool lightScheme = true);

// The attribute's JSON, or, for a text that is not JSON and does not start like a JSON string,
// object or array, that text as a JSON string. Absent when the attribute is absent or null.
std::optional<nlohmann::ordered_json> attrJsonOrPlainText(const Control& control,
                                                          std::string_view name);

} // namespace zarn
