// Rendering cost of the control tree: mounting 10,000 containers in rows inside a column from
// one registration message to a laid-out, drawn frame; the same scene built directly in plain QML
// (Rectangles in a Row/Column) as the floor; and one attribute update in such a scene to the next
// laid-out frame, for 100 and for 10,000 containers.
//
// Runs offscreen with the software scene graph. "frame" means: layout pass done and the window
// rendered into an image (QQuickWindow::grabWindow).
#include <memory>
#include <string>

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
#include "ui/app/zarn_app_main.h"
#include "ui/app/zarn_app_services.h"

namespace {

using nlohmann::ordered_json;
using namespace zarn;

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

// A window with one application mounted in it.
struct ZarnScene {
    ZarnScene()
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(kWindowSize);
        services = std::make_unique<ZarnAppServices>(ZarnAppOptions{});
        main = new ZarnAppMain(services.get(), window->contentItem());
        main->setSize(QSizeF(kWindowSize));
        window->show();
        QCoreApplication::processEvents();
    }
    ~ZarnScene()
    {
        delete main;
        window.reset();
    }
    void send(const std::string& text)
    {
        if (auto action = actionForText(text, nullptr))
            services->store().dispatch(std::move(*action));
    }
    QImage frame()
    {
        main->layoutNow();
        return window->grabWindow();
    }

    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<ZarnAppServices> services;
    ZarnAppMain* main = nullptr;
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
