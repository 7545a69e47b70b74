/*
 * Gives chart touches their wire form and sends them without repeats. Both name functions read one
 * table indexed by the touch kind, the event records write themselves as JSON with a fixed key
 * order, and the reporter compares a key chosen by the caller with the last one before it triggers
 * the control event.
 */
#include "ui/controls/charts/chart_events.h"

#include <nlohmann/json.hpp>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"

namespace zarn {

namespace {

// One row holds both spellings of a kind, and its position is the link to the enum: tapDown has
// value 5 and so reads the sixth row. A kind inserted in the enum needs its row at the same place.
struct TouchNames {
    std::string_view axis, pie;
};

// In the order of ChartTouchKind.
constexpr TouchNames kTouchNames[] = {
    {"PanDownEvent", "panDown"},
    {"PanStartEvent", "panStart"},
    {"PanUpdateEvent", "panUpdate"},
    {"PanCancelEvent", "panCancel"},
    {"PanEndEvent", "panEnd"},
    {"TapDownEvent", "tapDown"},
    {"TapCancelEvent", "tapCancel"},
    {"TapUpEvent", "tapUp"},
    {"LongPressStart", "longPressStart"},
    {"LongPressMoveUpdate", "longPressMoveUpdate"},
    {"LongPressEnd", "longPressEnd"},
    {"PointerEnterEvent", "pointerEnter"},
    {"PointerHoverEvent", "pointerHover"},
    {"PointerExitEvent", "pointerExit"},
};

// A value beyond the table gives null, which the name functions turn into "undefined".
const TouchNames* touchNames(ChartTouchKind kind)
{
    const auto index = std::size_t(kind);
    return index < std::size(kTouchNames) ? &kTouchNames[index] : nullptr;
}

// An absent value becomes a JSON null, so its key stays in the event instead of vanishing.
nlohmann::ordered_json optionalJson(const std::optional<int>& value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
}

nlohmann::ordered_json optionalJson(const std::optional<double>& value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
}

} // namespace

std::string_view axisChartTouchName(ChartTouchKind kind)
{
    const TouchNames* names = touchNames(kind);
    return names ? names->axis : std::string_view("undefined");
}

std::string_view pieChartTouchName(ChartTouchKind kind)
{
    const TouchNames* names = touchNames(kind);
    return names ? names->pie : std::string_view("undefined");
}

// tapUp is not among these kinds: after a completed tap the touch still counts as on the chart.
bool endsChartTouch(ChartTouchKind kind)
{
    switch (kind) {
    case ChartTouchKind::panCancel:
    case ChartTouchKind::panEnd:
    case ChartTouchKind::tapCancel:
    case ChartTouchKind::longPressEnd:
    case ChartTouchKind::pointerExit:
        return true;
    default:
        return false;
    }
}

std::string LineChartEventData::toJson() const
{
    // Starting from an explicit array makes an event without spots write [] and not null.
    nlohmann::ordered_json spotList = nlohmann::ordered_json::array();
    for (const LineChartEventDataSpot& spot : spots)
        spotList.push_back({{"bar_index", spot.barIndex}, {"spot_index", spot.spotIndex}});
    return nlohmann::ordered_json{{"type", type}, {"spots", spotList}}.dump();
}

std::string BarChartEventData::toJson() const
{
    return nlohmann::ordered_json{{"type", type},
                                  {"group_index", optionalJson(groupIndex)},
                                  {"rod_index", optionalJson(rodIndex)},
                                  {"stack_item_index", optionalJson(stackItemIndex)}}
        .dump();
}

std::string PieChartEventData::toJson() const
{
    return nlohmann::ordered_json{{"type", type},
                                  {"section_index", optionalJson(sectionIndex)},
                                  {"lx", optionalJson(lx)},
                                  {"ly", optionalJson(ly)}}
        .dump();
}

void ChartEventReporter::report(ZarnControlBackend& backend, const std::string& controlId,
                                const std::string& type, const std::string& key,
                                const std::string& json)
{
    // m_last is empty at first, so the first event goes out whatever its key. Only direct repeats
    // are dropped: keys A, A, B, A send A, B, A.
    if (m_last == key)
        return;
    // Stored before the trigger, so a report with the same key made during that call is dropped
    // too.
    m_last = key;
    debugLog(m_label, " ", controlId, " ", type);
    backend.triggerControlEvent(controlId, "chart_event", json);
}

} // namespace zarn
