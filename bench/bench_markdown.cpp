// Markdown rendering cost: a 1 MB document with 200 fenced code blocks, and a 5 MB document of
// prose, mounted from one registration message to the first drawn frame, against the same text
// as a plain QML Text in markdown format (the floor); the time until every code block of the
// 1 MB document is highlighted (on the worker thread, the frames going on meanwhile); and the
// frame times of scrolling the 1 MB document one viewport per frame once highlighted (goal: p99
// inside the 16.7 ms frame budget).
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

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "ui/controls/layout/flex_control_base.h"
#include "ui/controls/layout/scrollable_control.h"
#include "scroll_frames.h"
#include "ui/controls/markdown/highlight_view.h"
#include "ui/controls/markdown/markdown_control.h"
#include "ui/controls/text/app_fonts.h"
#include "zarn_scene.h"

namespace {

using nlohmann::ordered_json;
using namespace zarn;
using zarn::bench::ZarnScene;
using zarn::bench::msSince;
using zarn::bench::scrollFrameTimes;

// Milliseconds shared between the benchmarks, which write them, and printRatios(), which reads
// them after the runs. The keys are plain strings, so both sides must spell them alike: a ratio
// whose key is absent is left out without a message.
std::map<std::string, double>& figures()
{
    static std::map<std::string, double> values;
    return values;
}


// About `bytes` of README-like Markdown with `blocks` fenced code blocks in four languages;
// `salt` makes the code of each call differ, so that no highlighting comes from the cache.
std::string document(std::size_t bytes, int blocks, int salt)
{
    // kLanguages and kCode are parallel arrays, both indexed by block % 4, so an entry added to
    // one needs its partner in the other and a new modulus below.
    static const char* const kLanguages[] = {"python", "cpp", "javascript", "json"};
    static const char* const kCode[] = {
        "def area(radius):\n    \"\"\"The area of a circle.\"\"\"\n    return 3.14159 * radius ** 2\n",
        "int main(int argc, char** argv) {\n    std::vector<int> v{1, 2, 3};\n    return v.size();\n}\n",
        "function greet(name) {\n  const text = `hi ${name}`;\n  return text.length > 3;\n}\n",
        "{\"name\": \"counter\", \"version\": 3, \"debug\": false, \"tags\": [\"a\", \"b\"]}\n",
    };
    const std::string prose =
        "Desktop apps in **Python**, drawn by a *Qt Quick* client with `inline code` and "
        "[a link](https://example.org/docs). ";
    std::string out;
    int block = 0;
    // The size is tested only between sections, so the text ends on a whole section and runs
    // somewhat past `bytes`. With 200 blocks each coded section advances about 4096 bytes, some
    // 820,000 in all, and sections of prose alone fill the rest of the 1,048,576.
    while (out.size() < bytes) {
        out += "## Section " + std::to_string(block) + "\n\n";
        for (int i = 0; i < 6; ++i)
            out += prose;
        out += "\n\n- one item\n- another item with **strong** text\n\n";
        if (block < blocks) {
            const int kind = block % 4;
            out += std::string("```") + kLanguages[kind] + "\n";
            // JSON has no comment syntax, so blocks of kind 3 go without a tag line. Block 4 has
            // kind 0 and starts with "# block 4 run <salt>".
            const std::string tag = kind == 3 ? "" : (kind == 0 ? "# " : "// ");
            if (!tag.empty())
                out += tag + "block " + std::to_string(block) + " run " + std::to_string(salt) + "\n";
            // About 4 KB per block so that 200 of them make most of a megabyte.
            while (out.size() % 4096 > 512 || out.back() != '\n')
                out += kCode[kind];
            // The loop above stops when the size is at most 512 bytes past a multiple of 4096.
            // Each snippet is shorter than that window, so it cannot be stepped over. These 24
            // copies then add about 2 KB: the 83-byte Python snippet gives 1992 bytes.
            for (int i = 0; i < 24; ++i)
                out += kCode[kind];
            // The closing fence has to start a line, which holds because each snippet ends with a
            // newline.
            out += "```\n\n";
        }
        ++block;
    }
    return out;
}

std::string registration(const std::string& markdown)
{
    // A flat map from id to control, in which "p" names the parent and "c" lists the children; the
    // two must agree. The ids "md" and "col" are looked up again by markdownOf() and by the
    // scrolling benchmark.
    ordered_json tree = ordered_json::object();
    tree["md"] = {{"i", "md"}, {"p", "col"}, {"t", "markdown"}, {"c", ordered_json::array()},
                  {"value", markdown}, {"extensionset", "gitHubFlavored"},
                  {"codetheme", "atom-one-dark"}};
    // Scrolling is switched on here because the scrolling benchmark takes its scroll view from
    // this column.
    tree["col"] = {{"i", "col"}, {"p", "v"}, {"t", "column"}, {"c", {"md"}},
                   {"scroll", "auto"}, {"expand", "1"}};
    return zarn::bench::pageRegistration(std::move(tree), "col");
}

// Null when there is no such host or its element is of another type. The waiting loops test for
// null first, so they end at once instead of dereferencing it.
MarkdownControl* markdownOf(ZarnScene& scene)
{
    ControlHost* host = scene.services->host("md");
    return host ? dynamic_cast<MarkdownControl*>(host->element()) : nullptr;
}

// Also true when there are no code views, since all_of over an empty range is true.
bool allHighlighted(MarkdownControl& md)
{
    return std::all_of(md.codeViews().begin(), md.codeViews().end(),
                       [](const HighlightView* view) { return view->isHighlighted(); });
}

// Incremented before each document is built and never reset, so no two documents of one process
// share a salt.
int g_salt = 0;

void markdownToFirstFrame(benchmark::State& state, std::size_t bytes, int blocks,
                          const std::string& name)
{
    double total = 0;
    for (auto _ : state) {
        // Generating the Markdown, serialising the message and creating the empty scene stay
        // outside both clocks.
        state.PauseTiming();
        const std::string text = registration(document(bytes, blocks, ++g_salt));
        auto scene = std::make_unique<ZarnScene>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        scene->send(text);
        QImage image = scene->frame();
        benchmark::DoNotOptimize(image);
        // A second clock beside the library's own, because printRatios() needs the average in
        // figures().
        total += msSince(start);
        state.PauseTiming();
        // Ownership of the scene is given away while timing is paused, and the events then pending
        // are handled before the next iteration starts.
        zarn::bench::park(std::move(scene));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // The mean in milliseconds per iteration; with repetitions, the last run overwrites the
    // earlier ones.
    figures()[name] = total / double(state.iterations());
}

void BM_MarkdownToFirstFrame_1MB_200Blocks(benchmark::State& state)
{
    markdownToFirstFrame(state, 1 << 20, 200, "open_1mb");
}
BENCHMARK(BM_MarkdownToFirstFrame_1MB_200Blocks)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_MarkdownToFirstFrame_5MB(benchmark::State& state)
{
    markdownToFirstFrame(state, 5 << 20, 0, "open_5mb");
}
BENCHMARK(BM_MarkdownToFirstFrame_5MB)->Iterations(2)->Unit(benchmark::kMillisecond);

// The floor: the same document in one QML Text in markdown format inside a Flickable.
const char* kQmlScene = R"(
import QtQuick
Flickable {
    width: 1000; height: 800
    contentHeight: body.height
    Text {
        id: body
        width: 1000
        wrapMode: Text.Wrap
        textFormat: Text.MarkdownText
        font.family: "Roboto"
        font.pixelSize: 14
        text: markdown
    }
}
)";

void qmlToFirstFrame(benchmark::State& state, std::size_t bytes, int blocks,
                     const std::string& name)
{
    // The scene below asks for Roboto by name, so the fonts are ensured before any text is laid
    // out.
    ensureAppFonts();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QQmlEngine engine;
        // Set before the component is instantiated, because the binding `text: markdown` resolves
        // through this context.
        engine.rootContext()->setContextProperty(
            "markdown", QString::fromStdString(document(bytes, blocks, ++g_salt)));
        QQmlComponent component(&engine);
        if (!zarn::bench::loadQml(component, kQmlScene, state))
            return;
        auto scene = std::make_unique<zarn::bench::QmlScene>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // Compiling the QML came before the clock; creating the items and parsing the Markdown
        // fall inside it.
        QQuickItem* root = scene->mount(component);
        QImage image = scene->window->grabWindow();
        benchmark::DoNotOptimize(image);
        total += msSince(start);
        state.PauseTiming();
        // The item goes before the window it was mounted in, and both before the engine, which
        // lives until the end of the iteration.
        delete root;
        scene.reset();
        state.ResumeTiming();
    }
    figures()[name] = total / double(state.iterations());
}

void BM_QmlMarkdownTextToFirstFrame_1MB_200Blocks(benchmark::State& state)
{
    qmlToFirstFrame(state, 1 << 20, 200, "qml_open_1mb");
}
BENCHMARK(BM_QmlMarkdownTextToFirstFrame_1MB_200Blocks)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_QmlMarkdownTextToFirstFrame_5MB(benchmark::State& state)
{
    qmlToFirstFrame(state, 5 << 20, 0, "qml_open_5mb");
}
BENCHMARK(BM_QmlMarkdownTextToFirstFrame_5MB)->Iterations(2)->Unit(benchmark::kMillisecond);

// From the registration to every code block highlighted, drawing frames meanwhile; their 99th
// percentile shows whether highlighting holds frames up.
void BM_MarkdownUntilHighlighted_1MB_200Blocks(benchmark::State& state)
{
    double total = 0;
    // Collects frames from all iterations, so the percentile is taken over the pooled set.
    std::vector<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string text = registration(document(1 << 20, 200, ++g_salt));
        auto scene = std::make_unique<ZarnScene>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        scene->send(text);
        // The first frame counts towards the total but not towards `frames`.
        scene->frame();
        MarkdownControl* md = markdownOf(*scene);
        while (md && !allHighlighted(*md)) {
            const auto frameStart = std::chrono::steady_clock::now();
            // Events are handled inside the measured span, so work that highlighting hands to this
            // thread shows up in the frame time.
            QCoreApplication::processEvents();
            QImage image = scene->frame();
            benchmark::DoNotOptimize(image);
            frames.push_back(msSince(frameStart));
        }
        total += msSince(start);
        state.PauseTiming();
        zarn::bench::park(std::move(scene));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    std::sort(frames.begin(), frames.end());
    // The index is truncated: with 200 frames, 199 * 0.99 = 197.01 picks index 197, the third
    // slowest.
    const double p99 = frames.empty() ? 0 : frames[std::size_t(double(frames.size() - 1) * 0.99)];
    state.counters["p99_frame_ms"] = p99;
    state.counters["frames"] = double(frames.size());
    figures()["highlighted_1mb"] = total / double(state.iterations());
    figures()["highlight_p99_frame"] = p99;
    figures()["highlight_slowest_frame"] = frames.empty() ? 0 : frames.back();
}
BENCHMARK(BM_MarkdownUntilHighlighted_1MB_200Blocks)->Iterations(2)->Unit(benchmark::kMillisecond);

// One viewport further per frame through the highlighted 1 MB document.
void BM_ScrollMarkdownOneViewportPerFrame(benchmark::State& state)
{
    auto scene = std::make_unique<ZarnScene>();
    scene->send(registration(document(1 << 20, 200, ++g_salt)));
    scene->frame();
    MarkdownControl* md = markdownOf(*scene);
    // Highlighting is finished first, so that it does not overlap with the scrolling being
    // measured.
    while (md && !allHighlighted(*md)) {
        QCoreApplication::processEvents();
        scene->frame();
    }
    auto* column = dynamic_cast<FlexControlBase*>(scene->services->host("col")->element());
    ScrollViewBox* view = column ? column->scrollable().scrollView() : nullptr;
    if (!view) {
        state.SkipWithError("no scroll view");
        return;
    }
    const std::vector<double> frames = scrollFrameTimes(state, *scene, *view);
    // This index, the median and back() as the maximum all rely on the times being non-empty and
    // in ascending order, as nothing is sorted here.
    const double p99 = frames[std::size_t(double(frames.size() - 1) * 0.99)];
    state.counters["p99_ms"] = p99;
    state.counters["median_ms"] = frames[frames.size() / 2];
    figures()["scroll_p99"] = p99;
    figures()["scroll_max"] = frames.back();
    zarn::bench::park(std::move(scene));
}
BENCHMARK(BM_ScrollMarkdownOneViewportPerFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void printRatios()
{
    auto& f = figures();
    // Prints only when both figures exist, as after a filtered run one may not. count() comes
    // before f[...], which would insert a zero for a missing key.
    auto ratio = [&](const char* what, const std::string& a, const std::string& b) {
        if (f.count(a) && f.count(b) && f[b] > 0)
            std::printf("%-66s %8.2f\n", what, f[a] / f[b]);
    };
    std::printf("\nRatios\n");
    ratio("1 MB, 200 code blocks, to first frame / plain QML markdown Text", "open_1mb",
          "qml_open_1mb");
    ratio("5 MB of prose to first frame / plain QML markdown Text", "open_5mb", "qml_open_5mb");
    ratio("1 MB until every block is highlighted / to first frame", "highlighted_1mb",
          "open_1mb");
    // One key is enough to test, since the same benchmark stores both figures.
    if (f.count("highlight_p99_frame"))
        std::printf("frames while highlighting: p99 %.2f ms, slowest %.2f ms (budget 16.7)\n",
                    f["highlight_p99_frame"], f["highlight_slowest_frame"]);
    if (f.count("scroll_p99"))
        std::printf("scrolling a viewport per frame: p99 %.2f ms, slowest %.2f ms (budget 16.7)\n",
                    f["scroll_p99"], f["scroll_max"]);
}

} // namespace

// The callback reads figures() and so belongs after the benchmarks; it prints first and then
// destroys the parked scenes.
int main(int argc, char** argv)
{
    return zarn::bench::runBenchmarks(argc, argv, [] {
        printRatios();
        zarn::bench::parkedScenes().clear();
    });
}
