#pragma once
// What the rendering benchmarks share besides the mounted application (zarn_scene.h): the
// window size, the registration envelope of a page, the plain QML floor scenes, the memory
// readers and the start-up of a benchmark program.
//
// Every program runs offscreen with the software scene graph.

#include <cstdio>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QSize>
#include <QtCore/QUrl>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace zarn::bench {

inline constexpr QSize kWindowSize(1000, 800);

// The registration message of a page "page" with one view "v" that holds the control
// `contentId`; `tree` holds that control and everything below it and gets the view and page.
inline std::string pageRegistration(nlohmann::ordered_json tree, const std::string& contentId)
{
    using nlohmann::ordered_json;
    tree["v"] = {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", {contentId}}};
    tree["page"] = {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v"}}};
    return ordered_json{
        {"action", "registerWebClient"},
        {"payload", {{"session", {{"id", "s1"}, {"controls", tree}}}, {"appInactive", false}}}}
        .dump();
}

// A shown window for a plain QML floor scene.
struct QmlScene {
    explicit QmlScene(QSize size = kWindowSize)
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        window->show();
        QCoreApplication::processEvents();
    }
    // A new root item of `component` in the window, owned by the caller.
    QQuickItem* mount(QQmlComponent& component) const
    {
        auto* root = qobject_cast<QQuickItem*>(component.create());
        if (root)
            root->setParentItem(window->contentItem());
        return root;
    }
    std::unique_ptr<QQuickWindow> window;
};

// Loads QML source into `component`; on an error the benchmark is skipped with it.
inline bool loadQml(QQmlComponent& component, const char* source, benchmark::State& state)
{
    component.setData(QByteArray(source), QUrl());
    if (!component.isError())
        return true;
    state.SkipWithError(component.errorString().toUtf8().constData());
    return false;
}

// Each iteration creates the root of `component` in a new shown window and draws the frame;
// making and closing the window are not timed.
inline void mountQmlToFrame(benchmark::State& state, QQmlComponent& component)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<QmlScene>();
        state.ResumeTiming();
        QQuickItem* root = scene->mount(component);
        QImage image = scene->window->grabWindow();
        benchmark::DoNotOptimize(image);
        state.PauseTiming();
        delete root;
        scene.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Resident memory of the process and heap bytes in use, after returning free heap to the
// system.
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

// The main() of a benchmark program: offscreen, software scene graph, one application object;
// `atExit` runs after the benchmarks (while the application still exists).
template <typename AtExit>
int runBenchmarks(int argc, char** argv, AtExit atExit)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    atExit();
    return 0;
}

} // namespace zarn::bench
