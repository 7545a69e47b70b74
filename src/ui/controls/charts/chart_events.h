#pragma once
// What the charts report of touches: the kinds of touch, the event records of the three charts
// with their JSON text, and the reporter that sends a chart's "chart_event" once per change.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

class ZarnControlBackend;

enum class ChartTouchKind {
    panDown,
    panStart,
    panUpdate,
    panCancel,
    panEnd,
    tapDown,
    tapCancel,
    tapUp,
    longPressStart,
    longPressMoveUpdate,
    longPressEnd,
    pointerEnter,
    pointerHover,
    pointerExit,
};

// "PanDownEvent", ... as the line and bar charts name them.
std::string_view axisChartTouchName(ChartTouchKind kind);
// "panDown", ... as the pie chart names them.
std::string_view pieChartTouchName(ChartTouchKind kind);
// Whether the touch leaves the chart: the built-in tooltips and indicators go away after it.
bool endsChartTouch(ChartTouchKind kind);

struct LineChartEventDataSpot {
    int barIndex = 0;
    int spotIndex = 0;
    bool operator==(const LineChartEventDataSpot&) const = default;
};

struct LineChartEventData {
    std::string type;
    std::vector<LineChartEventDataSpot> spots;
    std::string toJson() const;
    bool operator==(const LineChartEventData&) const = default;
};

// The indices are absent when no rod is touched; a touched rod outside all its stack items
// has stack item index -1.
struct BarChartEventData {
    std::string type;
    std::optional<int> groupIndex, rodIndex, stackItemIndex;
    std::string toJson() const;
    bool operator==(const BarChartEventData&) const = default;
};

// The section index is -1 for a touch on no section and absent without a touch; the position
// is absent when the touch has none.
struct PieChartEventData {
    std::string type;
    std::optional<int> sectionIndex;
    std::optional<double> lx, ly;
    std::string toJson() const;
    // Two pie events are the same touch when type and section agree.
    bool sameTouch(const PieChartEventData& other) const
    {
        return type == other.type && sectionIndex == other.sectionIndex;
    }
    bool operator==(const PieChartEventData&) const = default;
};

// Sends a chart's events: one that repeats the last one sent is dropped; each is logged as
// "<label> <id> <type>".
class ChartEventReporter {
public:
    explicit ChartEventReporter(std::string label) : m_label(std::move(label)) {}
    // `key` decides what counts as a repeat; `json` is the event data.
    void report(ZarnControlBackend& backend, const std::string& controlId, const std::string& type,
                const std::string& key, const std::string& json);

private:
    std::string m_label;
    std::optional<std::string> m_last;
};

} // namespace zarn
