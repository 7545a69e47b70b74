// Rendering cost of the control tree: mounting 10,000 containers in rows inside a column from
// one registration message to a laid-out, drawn frame; the same scene built directly in plain QML
// (Rectangles in a Row/Column) as the floor; and one attribute update in such a scene to the next
// laid-out frame, for 100 and for 10,000 containers.
//
// Runs offscreen with the software scene graph. "frame" means: layout pass done and the window
// rendered into an image (QQuickWindow::grabWindow).
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <unistd.h>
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
#include "ui/app/control_host.h"
#include "ui/app/zarn_app_main.h"
#include "ui/app/zarn_app_services.h"
#include "zarn_scene.h"

namespace {

using nlohmann::ordered_json;
using namespace zarn;
using zarn::bench::ZarnScene;
using zarn::bench::park;
using zarn::bench::parkedScenes;

constexpr QSize kWindowSize(1000, 800);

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
    tree["v"] = {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", {"col"}}};
    tree["page"] = {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v"}}};
    return ordered_json{
        {"action", "registerWebClient"},
        {"payload", {{"session", {{"id", "s1"}, {"controls", tree}}}, {"appInactive", false}}}}
        .dump();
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
    tree["v"] = {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", {"col"}}};
    tree["page"] = {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v"}}};
    return ordered_json{
        {"action", "registerWebClient"},
        {"payload", {{"session", {{"id", "s1"}, {"controls", tree}}}, {"appInactive", false}}}}
        .dump();
}

// Resident memory of the process and heap bytes in use.
struct MemoryUse {
    double residentBytes = 0;
    double heapBytes = 0;

    static MemoryUse now()
    {
        malloc_trim(0);
        MemoryUse use;
        long pages = 0, resident = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
                resident = 0;
            std::fclose(statm);
        }
        use.residentBytes = double(resident) * double(sysconf(_SC_PAGESIZE));
        use.heapBytes = double(mallinfo2().uordblks);
        return use;
    }
};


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

struct QmlScene {
    QmlScene()
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(kWindowSize);
        window->show();
        QCoreApplication::processEvents();
    }
    std::unique_ptr<QQuickWindow> window;
};

void BM_MountPlainQml(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const int perRow = int(state.range(1));
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("rowCount", rows);
    engine.rootContext()->setContextProperty("perRow", perRow);
    QQmlComponent component(&engine);
    component.setData(kQmlScene, QUrl());
    if (component.isError()) {
        state.SkipWithError(component.errorString().toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<QmlScene>();
        state.ResumeTiming();
        auto* root = qobject_cast<QQuickItem*>(component.create());
        root->setParentItem(scene->window->contentItem());
        QImage image = scene->window->grabWindow();
        benchmark::DoNotOptimize(image);
        state.PauseTiming();
        delete root;
        scene.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["controls"] = rows * perRow;
}
BENCHMARK(BM_MountPlainQml)->Args({100, 100})->Args({10, 10})->Unit(benchmark::kMillisecond);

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
    component.setData(source, QUrl());
    if (component.isError()) {
        state.SkipWithError(component.errorString().toUtf8().constData());
        return;
    }
    auto make = [&](int r, int p, QmlScene& scene) {
        engine.rootContext()->setContextProperty("rowCount", r);
        engine.rootContext()->setContextProperty("perRow", p);
        auto* root = qobject_cast<QQuickItem*>(component.create());
        root->setParentItem(scene.window->contentItem());
        return root;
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
    component.setData(kQmlScene, QUrl());
    QmlScene scene;
    auto* root = qobject_cast<QQuickItem*>(component.create());
    root->setParentItem(scene.window->contentItem());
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
