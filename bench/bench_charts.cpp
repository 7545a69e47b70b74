// Line chart cost. A line chart of 100,000 points from one registration message to its drawn
// frame, and one point's value changed to the next drawn frame (with 100,000 and with 1,000
// points, for how flat the change is), each against the same polyline painted by a plain
// QQuickPaintedItem holding the ready points (the floor). The ratios to the floor are printed at
// the end of the run.
//
// Runs offscreen with the software scene graph; "frame" means the layout pass done and the
// window rendered into an image (QQuickWindow::grabWindow).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QElapsedTimer>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>
#include <QtQuick/QQuickPaintedItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "zarn_scene.h"

namespace {

using nlohmann::ordered_json;
using zarn::bench::park;
using zarn::bench::ZarnScene;

constexpr int kChartWidth = 800;
constexpr int kChartHeight = 400;

double valueAt(int i, int count)
{
    return 50 + 40 * std::sin(i * 12.0 / count) + 5 * std::sin(i * 0.7);
}

std::string num(double v)
{
    return ordered_json(v).dump();
}

// The registration text is written out directly: an ordered JSON object looks its keys up one
// by one, which for 100,000 controls would take longer than the run.
std::string chartRegistration(int count)
{
    std::string controls;
    std::string ids;
    for (int i = 0; i < count; ++i) {
        const std::string id = "\"p" + std::to_string(i) + "\"";
        ids += (i ? "," : "") + id;
        controls += id + ":" + ordered_json{{"i", "p" + std::to_string(i)}, {"p", "s"}, {"t", "p"},
                                            {"c", ordered_json::array()}, {"x", std::to_string(i)},
                                            {"y", num(valueAt(i, count))}}.dump() + ",";
    }
    controls += "\"s\":" + ordered_json{{"i", "s"}, {"p", "lc"}, {"t", "data"}, {"color", "#3f51b5"}}
                               .dump();
    controls.insert(controls.size() - 1, ",\"c\":[" + ids + "]");
    // No animation: the frame after a change shows the changed value.
    controls += ",\"lc\":" + ordered_json{{"i", "lc"}, {"p", "v"}, {"t", "linechart"}, {"c", {"s"}},
                                          {"width", std::to_string(kChartWidth)},
                                          {"height", std::to_string(kChartHeight)},
                                          {"miny", "0"}, {"maxy", "100"}, {"animate", "false"}}
                                .dump();
    controls += ",\"v\":" + ordered_json{{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", {"lc"}}}.dump();
    controls += ",\"page\":" + ordered_json{{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v"}}}.dump();
    return "{\"action\":\"registerWebClient\",\"payload\":{\"session\":{\"id\":\"s1\",\"controls\":{" +
           controls + "}},\"appInactive\":false}}";
}

std::string pointChange(int point, double y)
{
    return ordered_json{{"action", "updateControlProps"},
                        {"payload",
                         {{"props", ordered_json::array(
                                        {{{"i", "p" + std::to_string(point)}, {"y", num(y)}}})}}}}
        .dump();
}

// The floor: the polyline of the same values, mapped once, painted by one item.
class PlainPolylineItem : public QQuickPaintedItem {
public:
    explicit PlainPolylineItem(int count) : m_count(count)
    {
        setAntialiasing(true);
        setSize(QSizeF(kChartWidth, kChartHeight));
        for (int i = 0; i < count; ++i)
            line.push_back(pointOf(i, valueAt(i, count)));
    }
    QPointF pointOf(int i, double y) const
    {
        return QPointF(double(i) / (m_count - 1) * kChartWidth, kChartHeight - y / 100 * kChartHeight);
    }
    void paint(QPainter* painter) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor("#3f51b5"), 2));
        painter->drawPolyline(line);
    }
    QPolygonF line;

private:
    int m_count;
};

// Mean milliseconds per iteration of each benchmark, for the ratios printed at the end.
std::map<std::string, double>& means()
{
    static std::map<std::string, double> value;
    return value;
}

void record(const benchmark::State& state, const std::string& name, double totalMs)
{
    if (state.iterations() > 0)
        means()[name + "/" + std::to_string(state.range(0))] = totalMs / double(state.iterations());
}

// Runs `draw`, which gives a drawn frame, and adds the milliseconds it took to `total`.
template <typename Draw> void timeFrame(double& total, Draw&& draw)
{
    QElapsedTimer timer;
    timer.start();
    QImage image = draw();
    total += double(timer.nsecsElapsed()) / 1e6;
    benchmark::DoNotOptimize(image);
}

void BM_LineChartFirstFrame(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::string text = chartRegistration(count);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<ZarnScene>();
        state.ResumeTiming();
        timeFrame(total, [&] {
            scene->send(text);
            return scene->frame();
        });
        state.PauseTiming();
        park(std::move(scene));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["points"] = count;
    record(state, "chart-first", total);
}
BENCHMARK(BM_LineChartFirstFrame)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PlainPolylineFirstFrame(benchmark::State& state)
{
    const int count = int(state.range(0));
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zarn::bench::QmlScene scene;
        state.ResumeTiming();
        PlainPolylineItem* item = nullptr;
        timeFrame(total, [&] {
            item = new PlainPolylineItem(count);
            item->setParentItem(scene.window->contentItem());
            return scene.window->grabWindow();
        });
        state.PauseTiming();
        delete item;
        state.ResumeTiming();
    }
    state.counters["points"] = count;
    record(state, "plain-first", total);
}
BENCHMARK(BM_PlainPolylineFirstFrame)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LineChartOnePointToFrame(benchmark::State& state)
{
    const int count = int(state.range(0));
    auto owned = std::make_unique<ZarnScene>();
    ZarnScene& scene = *owned;
    scene.send(chartRegistration(count));
    scene.frame();
    const std::string up = pointChange(count / 2, 95);
    const std::string down = pointChange(count / 2, 5);
    bool flip = false;
    double total = 0;
    for (auto _ : state) {
        flip = !flip;
        timeFrame(total, [&] {
            scene.send(flip ? up : down);
            return scene.frame();
        });
    }
    state.counters["points"] = count;
    record(state, "chart-change", total);
    park(std::move(owned));
}
BENCHMARK(BM_LineChartOnePointToFrame)->Arg(100000)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PlainPolylineOnePointToFrame(benchmark::State& state)
{
    const int count = int(state.range(0));
    zarn::bench::QmlScene scene;
    auto* item = new PlainPolylineItem(count);
    item->setParentItem(scene.window->contentItem());
    scene.window->grabWindow();
    bool flip = false;
    double total = 0;
    for (auto _ : state) {
        flip = !flip;
        timeFrame(total, [&] {
            item->line[count / 2] = item->pointOf(count / 2, flip ? 95 : 5);
            item->update();
            return scene.window->grabWindow();
        });
    }
    state.counters["points"] = count;
    record(state, "plain-change", total);
    delete item;
}
BENCHMARK(BM_PlainPolylineOnePointToFrame)->Arg(100000)->Arg(1000)->Unit(benchmark::kMillisecond);

void printRatios()
{
    const auto ratio = [](const char* what, const std::string& a, const std::string& b) {
        const auto& m = means();
        if (m.count(a) && m.count(b) && m.at(b) > 0)
            std::printf("%s: %.2f (%.2f ms against %.2f ms)\n", what, m.at(a) / m.at(b), m.at(a),
                        m.at(b));
    };
    ratio("first frame, chart / plain polyline (100,000 points)", "chart-first/100000",
          "plain-first/100000");
    ratio("one point to frame, chart / plain polyline (100,000 points)", "chart-change/100000",
          "plain-change/100000");
    ratio("one point to frame, chart 100,000 / chart 1,000 points (flatness)",
          "chart-change/100000", "chart-change/1000");
}

} // namespace

int main(int argc, char** argv)
{
    return zarn::bench::runBenchmarks(argc, argv, [] {
        printRatios();
        zarn::bench::parkedScenes().clear();
    });
}
