// Rendering cost of the control tree: mounting 10,000 containers in rows inside a column from
// one registration message to a laid-out, drawn frame; the same scene built directly in plain QML
// (Rectangles in a Row/Column) as the floor; and one attribute update in such a scene to the next
// laid-out frame, for 100 and for 10,000 containers.
//
// Runs offscreen with the software scene graph. "frame" means: layout pass done and the window
// rendered into an image (QQuickWindow::grabWindow).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/actions.h"
#include "core/message.h"
#include "ui/host/control_host.h"
#include "ui/app/zarn_app_main.h"
#include "ui/app/zarn_app_services.h"
#include "zarn_scene.h"

namespace {

using nlohmann::ordered_json;
using namespace zarn;
using zarn::bench::loadQml;
using zarn::bench::MemoryUse;
using zarn::bench::mountQmlToFrame;
using zarn::bench::pageRegistration;
using zarn::bench::QmlScene;
using zarn::bench::ZarnScene;

// The registration message of a page whose view holds a column of `rows` rows of `perRow`
// containers (4x4, coloured).
std::string registrationText(int rows, int perRow)
{
    ordered_json tree = ordered_json::object();
    ordered_json rowIds = ordered_json::array();
    for (int r = 0; r < rows; ++r) {
        const std::string rowId = "r" + std::to_string(r);
        ordered_json boxIds = ordered_json::array();
        for (int b = 0; b < perRow; ++b) {
            const std::string id = rowId + "b" + std::to_string(b);
            boxIds.push_back(id);
            tree[id] = {{"i", id},
                        {"p", rowId},
                        {"t", "container"},
                        {"c", ordered_json::array()},
                        {"width", "4"},
                        {"height", "4"},
                        {"bgcolor", (r + b) % 2 ? "red" : "blue"}};
        }
        rowIds.push_back(rowId);
        tree[rowId] = {{"i", rowId}, {"p", "col"}, {"t", "row"}, {"c", boxIds}, {"spacing", "1"}};
    }
    tree["col"] = {{"i", "col"}, {"p", "v"}, {"t", "column"}, {"c", rowIds}, {"spacing", "1"}};
    return pageRegistration(std::move(tree), "col");
}

std::string updateText(const std::string& id, const char* color)
{
    return ordered_json{{"action", "updateControlProps"},
                        {"payload", {{"props", {{{"i", id}, {"bgcolor", color}}}}}}}
        .dump();
}

// The same page with texts "Item <n>" of size 14 instead of containers.
std::string textRegistrationText(int rows, int perRow)
{
    ordered_json tree = ordered_json::object();
    ordered_json rowIds = ordered_json::array();
    for (int r = 0; r < rows; ++r) {
        const std::string rowId = "r" + std::to_string(r);
        ordered_json textIds = ordered_json::array();
        for (int b = 0; b < perRow; ++b) {
            const std::string id = rowId + "t" + std::to_string(b);
            textIds.push_back(id);
            tree[id] = {{"i", id},
                        {"p", rowId},
                        {"t", "text"},
                        {"c", ordered_json::array()},
                        {"value", "Item " + std::to_string(r * perRow + b)},
                        {"size", "14"}};
        }
        rowIds.push_back(rowId);
        tree[rowId] = {{"i", rowId}, {"p", "col"}, {"t", "row"}, {"c", textIds}, {"spacing", "1"}};
    }
    tree["col"] = {{"i", "col"}, {"p", "v"}, {"t", "column"}, {"c", rowIds}, {"spacing", "1"}};
    return pageRegistration(std::move(tree), "col");
}

void BM_MountContainers(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const int perRow = int(state.range(1));
    const std::string text = registrationText(rows, perRow);
    double decodeMs = 0, buildMs = 0, layoutMs = 0, drawMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<ZarnScene>();
        state.ResumeTiming();
        // Phases: message text to store action, the store update with the mounting of hosts and
        // items, the layout pass, the drawn frame.
        QElapsedTimer phase;
        phase.start();
        std::optional<Action> action = actionForText(text, nullptr);
        decodeMs += phase.nsecsElapsed() / 1e6;
        phase.restart();
        scene->services->store().dispatch(std::move(*action));
        buildMs += phase.nsecsElapsed() / 1e6;
        phase.restart();
        scene->main->layoutNow();
        layoutMs += phase.nsecsElapsed() / 1e6;
        phase.restart();
        QImage image = scene->window->grabWindow();
        drawMs += phase.nsecsElapsed() / 1e6;
        benchmark::DoNotOptimize(image);
        state.PauseTiming();
        scene.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["controls"] = rows * perRow;
    state.counters["decode_ms"] = benchmark::Counter(decodeMs, benchmark::Counter::kAvgIterations);
    state.counters["build_ms"] = benchmark::Counter(buildMs, benchmark::Counter::kAvgIterations);
    state.counters["layout_ms"] = benchmark::Counter(layoutMs, benchmark::Counter::kAvgIterations);
    state.counters["draw_ms"] = benchmark::Counter(drawMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MountContainers)->Args({100, 100})->Args({10, 10})->Unit(benchmark::kMillisecond);

// The same scene in plain QML: the floor.
const char* kQmlScene = R"(
import QtQuick
Column {
    spacing: 1
    x: 10; y: 10
    Repeater {
        model: rowCount
        Row {
            spacing: 1
            property int rowIndex: index
            Repeater {
                model: perRow
                Rectangle {
                    objectName: "r" + rowIndex + "b" + index
                    width: 4; height: 4; color: (rowIndex + index) % 2 ? "red" : "blue"
                }
            }
        }
    }
}
)";

// The plain QML scene `source` of state.range(0) rows of state.range(1) rectangles, mounted.
void mountPlainQml(benchmark::State& state, const char* source)
{
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("rowCount", int(state.range(0)));
    engine.rootContext()->setContextProperty("perRow", int(state.range(1)));
    QQmlComponent component(&engine);
    if (!loadQml(component, source, state))
        return;
    mountQmlToFrame(state, component);
    state.counters["controls"] = double(state.range(0) * state.range(1));
}

void BM_MountPlainQml(benchmark::State& state)
{
    mountPlainQml(state, kQmlScene);
}
BENCHMARK(BM_MountPlainQml)->Args({100, 100})->Args({10, 10})->Unit(benchmark::kMillisecond);

// The same floor over a window-filling background, as a view paints its scaffold background
// under its content. The software scene graph keeps the part of the background left visible
// as a region with a hole per item on top; drawing such a frame grows with the square of the
// number of items, so this shows that cost apart from ours. The floor scene's column is placed
// over a window-filling rectangle.
const std::string kQmlSceneOnBackground = [] {
    std::string scene = kQmlScene;
    const std::string column = "\nColumn {";
    scene.replace(scene.find(column), column.size(),
                  "\nRectangle {\n    width: 1000; height: 800; color: \"#fef7ff\"\nColumn {");
    return scene + "}\n";
}();

void BM_MountPlainQmlOnBackground(benchmark::State& state)
{
    mountPlainQml(state, kQmlSceneOnBackground.c_str());
}
BENCHMARK(BM_MountPlainQmlOnBackground)->Args({100, 100})->Unit(benchmark::kMillisecond);

// One colour change: message to store to the rebuilt container and its row, to a layout pass
// ("layout") and to a drawn frame ("frame").
void updateBenchmark(benchmark::State& state, bool draw)
{
    const int rows = int(state.range(0));
    const int perRow = int(state.range(1));
    ZarnScene scene;
    scene.send(registrationText(rows, perRow));
    scene.frame();
    const std::string target = "r" + std::to_string(rows / 2) + "b" + std::to_string(perRow / 2);
    const std::string toGreen = updateText(target, "green");
    const std::string toRed = updateText(target, "red");
    bool green = false;
    for (auto _ : state) {
        green = !green;
        scene.send(green ? toGreen : toRed);
        if (draw) {
            QImage image = scene.frame();
            benchmark::DoNotOptimize(image);
        } else {
            scene.main->layoutNow();
        }
    }
    state.counters["controls"] = rows * perRow;
}

void BM_UpdateToLayout(benchmark::State& state)
{
    updateBenchmark(state, false);
}
BENCHMARK(BM_UpdateToLayout)->Args({100, 100})->Args({10, 10})->Unit(benchmark::kMicrosecond);

void BM_UpdateToFrame(benchmark::State& state)
{
    updateBenchmark(state, true);
}
BENCHMARK(BM_UpdateToFrame)->Args({100, 100})->Args({10, 10})->Unit(benchmark::kMillisecond);

// A burst of 1,000 colour changes to one container within one frame, then the layout pass:
// "builds" counts how often the container was built per burst (the goal is one).
void BM_UpdateBurstToLayout(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const int perRow = int(state.range(1));
    ZarnScene scene;
    scene.send(registrationText(rows, perRow));
    scene.frame();
    const std::string target = "r" + std::to_string(rows / 2) + "b" + std::to_string(perRow / 2);
    std::vector<std::string> burst;
    for (int i = 0; i < 1000; ++i)
        burst.push_back(updateText(target, i % 2 ? "green" : "red"));
    ControlHost* host = scene.services->host(target);
    if (!host) {
        state.SkipWithError("no container to update");
        return;
    }
    const int buildsBefore = host->buildCount();
    // Each burst ends on the other colour than the one before, so that every burst changes it.
    const std::string ends[] = {updateText(target, "blue"), updateText(target, "yellow")};
    int round = 0;
    for (auto _ : state) {
        for (const std::string& text : burst)
            scene.send(text);
        scene.send(ends[round++ % 2]);
        scene.main->layoutNow();
    }
    state.counters["builds"] =
        double(host->buildCount() - buildsBefore) / double(std::max<int64_t>(1, state.iterations()));
    state.counters["messages"] =
        benchmark::Counter(double(state.iterations()) * 1000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UpdateBurstToLayout)->Args({100, 100})->Unit(benchmark::kMillisecond);

// Memory per mounted control: the growth of resident memory (and of heap in use) from before the
// registration to the drawn frame, divided by the number of controls; the plain QML scene of the
// same items measured the same way. A small scene of the same kind is built first, so that
// one-time costs (QML types, fonts, glyph caches) are not counted.
const char* kQmlTextScene = R"(
import QtQuick
Column {
    spacing: 1
    x: 10; y: 10
    Repeater {
        model: rowCount
        Row {
            spacing: 1
            property int rowIndex: index
            Repeater {
                model: perRow
                Text { text: "Item " + (rowIndex * perRow + index); font.pixelSize: 14 }
            }
        }
    }
}
)";

void reportMemory(benchmark::State& state, const MemoryUse& before, const MemoryUse& after,
                  int controls)
{
    state.counters["controls"] = controls;
    state.counters["rss_bytes_per_control"] =
        (after.residentBytes - before.residentBytes) / controls;
    state.counters["heap_bytes_per_control"] = (after.heapBytes - before.heapBytes) / controls;
}

void zarnMemory(benchmark::State& state, std::string (*text)(int, int))
{
    const int rows = int(state.range(0));
    const int perRow = int(state.range(1));
    {
        ZarnScene warm;
        warm.send(text(2, 10));
        warm.frame();
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const MemoryUse before = MemoryUse::now();
        ZarnScene scene;
        scene.send(text(rows, perRow));
        QImage image = scene.frame();
        benchmark::DoNotOptimize(image);
        image = QImage();
        const MemoryUse after = MemoryUse::now();
        reportMemory(state, before, after, rows * perRow);
    }
}

void qmlMemory(benchmark::State& state, const char* source)
{
    const int rows = int(state.range(0));
    const int perRow = int(state.range(1));
    QQmlEngine engine;
    QQmlComponent component(&engine);
    if (!loadQml(component, source, state))
        return;
    auto make = [&](int r, int p, QmlScene& scene) {
        engine.rootContext()->setContextProperty("rowCount", r);
        engine.rootContext()->setContextProperty("perRow", p);
        return scene.mount(component);
    };
    {
        QmlScene warm;
        delete make(2, 10, warm);
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const MemoryUse before = MemoryUse::now();
        QmlScene scene;
        QQuickItem* root = make(rows, perRow, scene);
        QImage image = scene.window->grabWindow();
        benchmark::DoNotOptimize(image);
        image = QImage();
        const MemoryUse after = MemoryUse::now();
        reportMemory(state, before, after, rows * perRow);
        delete root;
    }
}

void BM_MemoryContainers(benchmark::State& state) { zarnMemory(state, registrationText); }
void BM_MemoryPlainQml(benchmark::State& state) { qmlMemory(state, kQmlScene); }
void BM_MemoryTexts(benchmark::State& state) { zarnMemory(state, textRegistrationText); }
void BM_MemoryPlainQmlTexts(benchmark::State& state) { qmlMemory(state, kQmlTextScene); }
BENCHMARK(BM_MemoryContainers)->Args({100, 100})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPlainQml)->Args({100, 100})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryTexts)->Args({100, 100})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPlainQmlTexts)->Args({100, 100})->Iterations(1)->Unit(benchmark::kMillisecond);

QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

// The floor for a drawn update: one Rectangle's colour changed in the plain QML scene.
void BM_UpdatePlainQmlToFrame(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const int perRow = int(state.range(1));
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("rowCount", rows);
    engine.rootContext()->setContextProperty("perRow", perRow);
    QQmlComponent component(&engine);
    if (!loadQml(component, kQmlScene, state))
        return;
    QmlScene scene;
    QQuickItem* root = scene.mount(component);
    scene.window->grabWindow();
    QQuickItem* rect = findItem(root, QStringLiteral("r%1b%2").arg(rows / 2).arg(perRow / 2));
    if (!rect) {
        state.SkipWithError("no rectangle to update");
        return;
    }
    bool green = false;
    for (auto _ : state) {
        green = !green;
        rect->setProperty("color", green ? QColor(Qt::green) : QColor(Qt::red));
        QImage image = scene.window->grabWindow();
        benchmark::DoNotOptimize(image);
    }
    delete root;
}
BENCHMARK(BM_UpdatePlainQmlToFrame)
    ->Args({100, 100})
    ->Args({10, 10})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return zarn::bench::runBenchmarks(argc, argv, [] { zarn::bench::parkedScenes().clear(); });
}
