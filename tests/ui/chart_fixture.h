#pragma once
// What the chart tests share: chart records as the wire carries them, the chart element of a
// control, and a few probes of the drawing.

#include <string>
#include <vector>

#include <QtGui/QImage>

#include <nlohmann/json.hpp>

#include "gesture_fixture.h"
#include "ui/controls/charts/bar_chart_control.h"
#include "ui/controls/charts/bar_chart_item.h"
#include "ui/controls/charts/line_chart_control.h"
#include "ui/controls/charts/line_chart_item.h"
#include "ui/controls/charts/pie_chart_control.h"
#include "ui/controls/charts/pie_chart_item.h"
#include "ui_fixture.h"

namespace zarn::testing {

// A record of `type` under `parent` with its attributes in wire form.
inline nlohmann::ordered_json chartRecord(const std::string& id, const std::string& type,
                                          const std::string& parent,
                                          const nlohmann::ordered_json& attrs = nlohmann::ordered_json::object(),
                                          std::vector<std::string> children = {},
                                          std::optional<std::string> slot = std::nullopt)
{
    nlohmann::ordered_json record = control(id, type, parent, wire(attrs), std::move(children));
    if (slot)
        record["n"] = *slot;
    return record;
}

// A series "<id>" under `chart` with the points (x, y) as "<id>p0", "<id>p1", ...
inline std::vector<nlohmann::ordered_json>
seriesRecords(const std::string& id, const std::string& chart,
              const std::vector<std::pair<double, double>>& points,
              const nlohmann::ordered_json& attrs = nlohmann::ordered_json::object(),
              const std::vector<nlohmann::ordered_json>& pointAttrs = {})
{
    std::vector<std::string> ids;
    std::vector<nlohmann::ordered_json> records;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::string pid = id + "p" + std::to_string(i);
        ids.push_back(pid);
        nlohmann::ordered_json a = i < pointAttrs.size() ? pointAttrs[i] : nlohmann::ordered_json::object();
        if (!a.contains("x"))
            a["x"] = points[i].first;
        if (!a.contains("y"))
            a["y"] = points[i].second;
        records.push_back(chartRecord(pid, "p", id, a));
    }
    records.insert(records.begin(), chartRecord(id, "data", chart, attrs, ids));
    return records;
}

// The chart record `id` of `type` in the view, `size` unless `attrs` sets its own, put in front
// of `records` (its descendants).
inline void prependChart(std::vector<nlohmann::ordered_json>& records, const std::string& id,
                         const std::string& type, nlohmann::ordered_json attrs,
                         std::vector<std::string> children, QSize size)
{
    if (!attrs.contains("width"))
        attrs["width"] = size.width();
    if (!attrs.contains("height"))
        attrs["height"] = size.height();
    records.insert(records.begin(), chartRecord(id, type, "v", attrs, std::move(children)));
}

// The chart element of the control `id`, and its item.
template <typename Element> Element* chartOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<Element*>(host->element()) : nullptr;
}

template <typename Element> auto* chartItemOf(UiFixture& ui, const std::string& id)
{
    Element* chart = chartOf<Element>(ui, id);
    return chart ? chart->chartItem() : nullptr;
}

// The drawing of the chart `id` at its size.
template <typename Element> QImage chartImage(UiFixture& ui, const std::string& id)
{
    Element* chart = chartOf<Element>(ui, id);
    return chart ? chart->chartBox()->chartItem()->render() : QImage();
}

// How many pixels of `image` within `rect` are `color` (each channel within `tolerance`).
inline int countColor(const QImage& image, QColor color, QRect rect = {}, int tolerance = 8)
{
    if (rect.isNull())
        rect = image.rect();
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (!image.rect().contains(x, y))
                continue;
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) <= tolerance &&
                std::abs(c.green() - color.green()) <= tolerance &&
                std::abs(c.blue() - color.blue()) <= tolerance && c.alpha() > 200)
                ++n;
        }
    return n;
}

// Moves the pointer to `at` (window coordinates).
inline void moveTo(UiFixture& ui, QPointF at)
{
    QTest::mouseMove(ui.window.get(), at.toPoint());
    ui.settle();
}

// Moves the pointer in from the window's far corner to `at`.
inline void hoverAt(UiFixture& ui, QPointF at)
{
    moveTo(ui, QPointF(ui.window->width() - 2, ui.window->height() - 2));
    moveTo(ui, at);
}

inline void leaveWindowCorner(UiFixture& ui)
{
    moveTo(ui, QPointF(ui.window->width() - 2, ui.window->height() - 2));
}

// The "chart_event" data sent for `id`, in order.
inline std::vector<nlohmann::ordered_json> chartEvents(const UiFixture& ui, const std::string& id)
{
    std::vector<nlohmann::ordered_json> out;
    for (const RecordedEvent& e : ui.backend.events)
        if (e.target == id && e.name == "chart_event" && e.data)
            out.push_back(nlohmann::ordered_json::parse(*e.data));
    return out;
}

} // namespace zarn::testing
