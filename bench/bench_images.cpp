// Image and indicator cost. A grid of 2,000 images, half Base64 PNGs and half SVG markup, every
// source distinct, mounted from one registration message to a drawn frame, against the same
// pictures as plain QML Image items (data: addresses, loaded synchronously). And the frame cost
// of 200 indeterminate progress rings animating at once against 200 Qt Quick Controls
// BusyIndicators of the Material style, as CPU time per 60 Hz frame interval.
//
// Runs offscreen with the software scene graph; "frame" means the layout pass done and the
// window rendered into an image (QQuickWindow::grabWindow).
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QBuffer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtCore/QVariantList>
#include <QtGui/QPainter>
#include <QtQml/QQmlContext>

#include "bench_common.h"
#include "ui/controls/text/app_fonts.h"
#include "ui/paint/image_loader.h"
#include "zarn_scene.h"

namespace {

using nlohmann::ordered_json;
using namespace zarn;
using zarn::bench::loadQml;
using zarn::bench::pageRegistration;
using zarn::bench::park;
using zarn::bench::QmlScene;
using zarn::bench::ZarnScene;

constexpr int kPerRow = 40;
constexpr int kSide = 20;

// The Base64 bytes of picture `n` of run `salt`: a PNG or an SVG, each unlike the others.
std::string pictureBase64(int n, int salt, bool svg)
{
    const QColor color = QColor::fromHsv((n * 37 + salt * 11) % 360, 200, 60 + (n % 180));
    QByteArray bytes;
    if (svg) {
        bytes = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                               "height=\"%1\"><circle cx=\"10\" cy=\"10\" r=\"%2\" fill=\"%3\"/>"
                               "<!-- %4 %5 --></svg>")
                    .arg(kSide)
                    .arg(4 + n % 6)
                    .arg(color.name())
                    .arg(n)
                    .arg(salt)
                    .toUtf8();
    } else {
        QImage image(kSide, kSide, QImage::Format_ARGB32);
        image.fill(color);
        QPainter(&image).fillRect(n % kSide, salt % kSide, 3, 3, Qt::white);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    return bytes.toBase64().toStdString();
}

struct Pictures {
    std::vector<std::string> base64;
    std::vector<bool> svg;
};

Pictures picturesOf(int count, int salt)
{
    Pictures out;
    for (int n = 0; n < count; ++n) {
        out.svg.push_back(n % 2 == 1);
        out.base64.push_back(pictureBase64(n, salt, out.svg.back()));
    }
    return out;
}

std::string imageRegistration(const Pictures& pictures)
{
    ordered_json tree = ordered_json::object();
    ordered_json rows = ordered_json::array();
    const int count = int(pictures.base64.size());
    for (int r = 0; r * kPerRow < count; ++r) {
        const std::string row = "r" + std::to_string(r);
        ordered_json ids = ordered_json::array();
        for (int i = r * kPerRow; i < std::min(count, (r + 1) * kPerRow); ++i) {
            const std::string id = "m" + std::to_string(i);
            ids.push_back(id);
            tree[id] = {{"i", id},
                        {"p", row},
                        {"t", "image"},
                        {"c", ordered_json::array()},
                        {"srcbase64", pictures.base64[i]},
                        {"width", std::to_string(kSide)},
                        {"height", std::to_string(kSide)}};
        }
        tree[row] = {{"i", row}, {"p", "col"}, {"t", "row"}, {"spacing", "2"}, {"c", ids}};
        rows.push_back(row);
    }
    tree["col"] = {{"i", "col"}, {"p", "v"}, {"t", "column"}, {"spacing", "2"}, {"c", rows}};
    return pageRegistration(std::move(tree), "col");
}

void BM_MountImages(benchmark::State& state)
{
    const int count = int(state.range(0));
    int salt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string text = imageRegistration(picturesOf(count, ++salt));
        paint::ImageLoader::instance().clearCache();
        auto scene = std::make_unique<ZarnScene>();
        state.ResumeTiming();
        scene->send(text);
        QImage image = scene->frame();
        benchmark::DoNotOptimize(image);
        state.PauseTiming();
        park(std::move(scene));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["images"] = count;
}
BENCHMARK(BM_MountImages)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);

const char* kQmlImages = R"(
import QtQuick
Column {
    spacing: 2
    Repeater {
        model: rows
        Row {
            spacing: 2
            property int first: index * 40
            Repeater {
                model: Math.min(40, sources.length - first)
                Image {
                    source: sources[first + index]
                    asynchronous: false
                    width: 20; height: 20
                    sourceSize.width: 20; sourceSize.height: 20
                }
            }
        }
    }
}
)";

void BM_MountQmlImages(benchmark::State& state)
{
    const int count = int(state.range(0));
    int salt = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        const Pictures pictures = picturesOf(count, ++salt);
        QStringList sources;
        for (int n = 0; n < count; ++n)
            sources.append(QString::fromLatin1(pictures.svg[n] ? "data:image/svg+xml;base64,"
                                                               : "data:image/png;base64,") +
                           QString::fromStdString(pictures.base64[n]));
        QQmlEngine engine;
        engine.rootContext()->setContextProperty("rows", (count + kPerRow - 1) / kPerRow);
        engine.rootContext()->setContextProperty("sources", sources);
        QQmlComponent component(&engine);
        if (!loadQml(component, kQmlImages, state))
            return;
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
    state.counters["images"] = count;
}
BENCHMARK(BM_MountQmlImages)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);

constexpr int kFrameMs = 16;

// One 60 Hz frame interval of the event loop: Qt's animations step, the window draws what
// changed; then a grab draws the whole window. Time passes for real (Qt Quick Controls' busy
// indicators keep their own time from the wall clock), so the figure to read is the CPU time
// per iteration: what a frame of animating indicators costs.
void nextFrame(int ms = kFrameMs)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Whether two frames apart differ: the scene animates, so the loop measures real frames.
bool animates(QQuickWindow& window)
{
    nextFrame(100);
    const QImage first = window.grabWindow();
    nextFrame(100);
    return window.grabWindow() != first;
}

void BM_IndeterminateRingsFrame(benchmark::State& state)
{
    const int count = int(state.range(0));
    ordered_json tree = ordered_json::object();
    ordered_json ids = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        const std::string id = "p" + std::to_string(i);
        ids.push_back(id);
        tree[id] = {{"i", id}, {"p", "grid"}, {"t", "progressring"}, {"c", ordered_json::array()}};
    }
    tree["grid"] = {{"i", "grid"}, {"p", "v"}, {"t", "row"}, {"wrap", "true"}, {"c", ids}};
    auto owned = std::make_unique<ZarnScene>();
    owned->send(pageRegistration(std::move(tree), "grid"));
    owned->frame();
    if (!animates(*owned->window)) {
        state.SkipWithError("the rings do not animate");
        return;
    }
    for (auto _ : state) {
        nextFrame();
        QImage image = owned->frame();
        benchmark::DoNotOptimize(image);
    }
    state.counters["rings"] = count;
    park(std::move(owned));
}
BENCHMARK(BM_IndeterminateRingsFrame)->Arg(200)->Unit(benchmark::kMillisecond);

const char* kQmlBusy = R"(
import QtQuick
import QtQuick.Controls.Material
Flow {
    width: 1000
    Material.theme: Material.Light
    Repeater { model: indicatorCount; BusyIndicator { running: true } }
}
)";

void BM_QmlBusyIndicatorsFrame(benchmark::State& state)
{
    const int count = int(state.range(0));
    ensureAppFonts();
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("indicatorCount", count);
    QQmlComponent component(&engine);
    if (!loadQml(component, kQmlBusy, state))
        return;
    QmlScene scene;
    QQuickItem* root = scene.mount(component);
    if (!root) {
        state.SkipWithError("the QML scene did not load");
        return;
    }
    if (!animates(*scene.window)) {
        state.SkipWithError("the indicators do not animate");
        delete root;
        return;
    }
    for (auto _ : state) {
        nextFrame();
        QImage image = scene.window->grabWindow();
        benchmark::DoNotOptimize(image);
    }
    state.counters["indicators"] = count;
    delete root;
}
BENCHMARK(BM_QmlBusyIndicatorsFrame)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return zarn::bench::runBenchmarks(argc, argv, [] { zarn::bench::parkedScenes().clear(); });
}
