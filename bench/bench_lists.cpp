// List cost: a list view of 100,000 one-line list tiles against one of 100, from a filled store
// to the first drawn frame (the goal: a cost independent of the length; putting the records into
// the store is the store's cost, measured on its own), one tile appended at the end of each
// list, next to a plain QML
// ListView over a C++ model of the same 100,000 rows (the floor); decoding the 100,000-row
// registration; scrolling one viewport per frame through the long list (each frame's time, the
// 99th percentile and the slowest); and the resident memory of the long session against the
// short one. The ratios are printed at the end of the run.
//
// Runs offscreen with the software scene graph; "frame" means the layout pass done and the
// window rendered into an image (QQuickWindow::grabWindow).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QAbstractListModel>
#include <QtGui/QImage>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/actions.h"
#include "core/zarn_store.h"
#include "ui/controls/layout/scrollable_control.h"
#include "scroll_frames.h"
#include "ui/controls/lists/lazy_list_control.h"
#include "zarn_scene.h"

namespace {

using nlohmann::ordered_json;
using namespace zarn;
using zarn::bench::MemoryUse;
using zarn::bench::QmlScene;
using zarn::bench::ZarnScene;
using zarn::bench::msSince;
using zarn::bench::scrollFrameTimes;

std::map<std::string, double>& figures()
{
    static std::map<std::string, double> values;
    return values;
}

// A page whose view holds a list view "list" of `rows` one-line list tiles, each titled by a
// text; with `shown` false the list starts hidden. The text is put together directly: an ordered
// JSON object of 200,000 members built key by key takes a quadratic search.
std::string registrationText(int rows, bool shown = true)
{
    std::string tree;
    tree.reserve(std::size_t(rows) * 200);
    std::string ids;
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        tree += "\"r" + n + R"(":{"i":"r)" + n + R"(","p":"list","t":"listtile","c":["t)" + n +
                R"("],"onclick":"true"},"t)" + n + R"(":{"i":"t)" + n + R"(","p":"r)" + n +
                R"(","t":"text","n":"title","c":[],"value":"Row )" + n + "\"},";
        ids += (i ? ",\"r" : "\"r") + n + "\"";
    }
    tree += R"("list":{"i":"list","p":"v","t":"listview","expand":"1","visible":")" +
            std::string(shown ? "true" : "false") + R"(","c":[)" + ids + "]},";
    tree += R"("v":{"i":"v","p":"page","t":"view","c":["list"]},)";
    tree += R"("page":{"i":"page","p":"","t":"page","c":["v"]})";
    return R"({"action":"registerWebClient","payload":{"session":{"id":"s1","controls":{)" + tree +
           R"(}},"appInactive":false}})";
}


void BM_DecodeRegistration(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const std::string text = registrationText(rows);
    for (auto _ : state) {
        auto action = actionForText(text, nullptr);
        benchmark::DoNotOptimize(action);
    }
    state.counters["controls"] = 2.0 * rows;
    state.counters["us_per_control"] = benchmark::Counter(
        2.0 * rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_DecodeRegistration)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

// Putting the registration's records into the store, without a window: the store's own cost,
// which grows with the number of records.
void BM_StorePut(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const std::string text = registrationText(rows);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<ZarnStore>();
        auto action = actionForText(text, nullptr);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        store->dispatch(std::move(*action));
        total += msSince(start);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    figures()["store_put_" + std::to_string(rows)] = total / double(state.iterations());
}
BENCHMARK(BM_StorePut)->Arg(100)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

// From a filled store to the first drawn frame: the registration puts the rows into the store
// with the list hidden (not timed), and showing the list is timed through to the frame.
void BM_ListToFirstFrame(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const std::string text = registrationText(rows, false);
    const std::string show =
        R"({"action":"updateControlProps","payload":{"props":[{"i":"list","visible":"true"}]}})";
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<ZarnScene>();
        scene->send(text);
        scene->frame();
        auto action = actionForText(show, nullptr);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        scene->services->store().dispatch(std::move(*action));
        QImage image = scene->frame();
        benchmark::DoNotOptimize(image);
        total += msSince(start);
        state.PauseTiming();
        zarn::bench::park(std::move(scene));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    figures()["open_" + std::to_string(rows)] = total / double(state.iterations());
}
BENCHMARK(BM_ListToFirstFrame)->Arg(100)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

// One tile added at the end of the shown list, through to the drawn frame.
void BM_AppendAtEnd(benchmark::State& state)
{
    const int rows = int(state.range(0));
    auto scene = std::make_unique<ZarnScene>();
    scene->send(registrationText(rows));
    scene->frame();
    double total = 0;
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string n = "x" + std::to_string(added++);
        const std::string text =
            R"({"action":"addPageControls","payload":{"trimIDs":[],"controls":[{"i":")" + n +
            R"(","p":"list","t":"listtile","c":["t)" + n + R"("]},{"i":"t)" + n + R"(","p":")" + n +
            R"(","t":"text","n":"title","c":[],"value":"Added"}]}})";
        auto action = actionForText(text, nullptr);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        scene->services->store().dispatch(std::move(*action));
        QImage image = scene->frame();
        benchmark::DoNotOptimize(image);
        total += msSince(start);
    }
    figures()["append_" + std::to_string(rows)] = total / double(state.iterations());
    zarn::bench::park(std::move(scene));
}
BENCHMARK(BM_AppendAtEnd)->Arg(100)->Arg(100000)->Iterations(200)->Unit(benchmark::kMillisecond);

// The floor: a plain QML ListView over a C++ model of the same rows, each a 56 pixel row with
// a text.
class RowsModel : public QAbstractListModel {
public:
    explicit RowsModel(int rows) : m_rows(rows) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return QStringLiteral("Row %1").arg(index.row());
    }
    QHash<int, QByteArray> roleNames() const override { return {{Qt::DisplayRole, "title"}}; }

private:
    int m_rows;
};

const char* kQmlList = R"(
import QtQuick
ListView {
    width: 1000; height: 800
    model: rows
    delegate: Item {
        required property string title
        width: ListView.view.width; height: 56
        Text { x: 16; anchors.verticalCenter: parent.verticalCenter; text: parent.title
               font.pixelSize: 16 }
    }
}
)";

void BM_QmlListToFirstFrame(benchmark::State& state)
{
    const int rows = int(state.range(0));
    QQmlEngine engine;
    RowsModel model(rows);
    engine.rootContext()->setContextProperty("rows", &model);
    QQmlComponent component(&engine);
    if (!zarn::bench::loadQml(component, kQmlList, state))
        return;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<QmlScene>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        QQuickItem* root = scene->mount(component);
        QImage image = scene->window->grabWindow();
        benchmark::DoNotOptimize(image);
        total += msSince(start);
        state.PauseTiming();
        delete root;
        scene.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    figures()["qml_open_" + std::to_string(rows)] = total / double(state.iterations());
}
BENCHMARK(BM_QmlListToFirstFrame)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

// One viewport further per frame, 300 frames.
void BM_ScrollOneViewportPerFrame(benchmark::State& state)
{
    const int rows = int(state.range(0));
    auto scene = std::make_unique<ZarnScene>();
    scene->send(registrationText(rows));
    scene->frame();
    auto* list = dynamic_cast<LazyListControl*>(scene->services->host("list")->element());
    ScrollViewBox* view = list ? list->scrollable().scrollView() : nullptr;
    if (!view) {
        state.SkipWithError("no scroll view");
        return;
    }
    const std::vector<double> frames = scrollFrameTimes(state, *scene, *view);
    const double p99 = frames[std::size_t(double(frames.size() - 1) * 0.99)];
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = frames.back();
    state.counters["median_ms"] = frames[frames.size() / 2];
    figures()["scroll_p99"] = p99;
    figures()["scroll_max"] = frames.back();
    zarn::bench::park(std::move(scene));
}
BENCHMARK(BM_ScrollOneViewportPerFrame)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

// Resident memory grown by mounting the session, long against short.
void BM_SessionMemory(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const std::string text = registrationText(rows);
    double grown = 0;
    for (auto _ : state) {
        const MemoryUse before = MemoryUse::now();
        auto scene = std::make_unique<ZarnScene>();
        scene->send(text);
        scene->frame();
        grown = MemoryUse::now().residentBytes - before.residentBytes;
        scene.reset();
        QCoreApplication::processEvents();
    }
    state.counters["resident_mb"] = grown / 1e6;
    figures()["memory_" + std::to_string(rows)] = grown;
}
BENCHMARK(BM_SessionMemory)->Arg(100)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void printRatios()
{
    auto& f = figures();
    auto ratio = [&](const char* what, const std::string& a, const std::string& b) {
        if (f.count(a) && f.count(b) && f[b] > 0)
            std::printf("%-58s %8.2f\n", what, f[a] / f[b]);
    };
    std::printf("\nRatios\n");
    ratio("open to first frame, 100,000 rows / 100 rows (goal < 1.5)", "open_100000", "open_100");
    ratio("open to first frame, 100,000 rows / plain QML ListView", "open_100000",
          "qml_open_100000");
    ratio("store put of the registration, 100,000 rows / 100 rows", "store_put_100000",
          "store_put_100");
    ratio("one tile appended at the end, 100,000 rows / 100 rows", "append_100000", "append_100");
    ratio("resident memory, 100,000-row session / 100-row session", "memory_100000", "memory_100");
    if (f.count("scroll_p99"))
        std::printf("scrolling a viewport per frame: p99 %.2f ms, slowest %.2f ms (budget 16.7)\n",
                    f["scroll_p99"], f["scroll_max"]);
}

} // namespace

int main(int argc, char** argv)
{
    return zarn::bench::runBenchmarks(argc, argv, [] {
        printRatios();
        zarn::bench::parkedScenes().clear();
    });
}
