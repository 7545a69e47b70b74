// Toggle cost: a page of 1,000 labelled checkboxes and switches (half each) mounted from one
// registration message to a laid-out, drawn frame, against 1,000 CheckBoxes and Switches of
// Qt Quick Controls' Material style in plain QML, in the same run; and a slider dragged through
// 1,000 pointer moves: the client's CPU time per move, with the value written to the local store
// on every move and the debounced "change" events that reach Python counted.
//
// Runs offscreen with the software scene graph; "frame" means the layout pass done and the
// window rendered into an image (QQuickWindow::grabWindow).
#include <memory>
#include <string>

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/zarn_control_backend.h"
#include "ui/controls/text/app_fonts.h"
#include "ui/controls/toggles/slider_box.h"
#include "ui/controls/toggles/slider_control.h"
#include "zarn_scene.h"

namespace {

using nlohmann::ordered_json;
using namespace zarn;
using zarn::bench::loadQml;
using zarn::bench::mountQmlToFrame;
using zarn::bench::mountToFrame;
using zarn::bench::pageRegistration;
using zarn::bench::park;
using zarn::bench::ZarnScene;

constexpr int kPerRow = 10;

// Rows of ten, checkboxes and switches in turn, every one with a label.
std::string registrationText(int count)
{
    ordered_json tree = ordered_json::object();
    ordered_json rows = ordered_json::array();
    for (int r = 0; r * kPerRow < count; ++r) {
        const std::string row = "r" + std::to_string(r);
        ordered_json ids = ordered_json::array();
        for (int i = r * kPerRow; i < std::min(count, (r + 1) * kPerRow); ++i) {
            const std::string id = "t" + std::to_string(i);
            ids.push_back(id);
            tree[id] = {{"i", id}, {"p", row}, {"t", i % 2 ? "switch" : "checkbox"},
                        {"c", ordered_json::array()}, {"label", "Item " + std::to_string(i)},
                        {"value", i % 4 < 2 ? "true" : "false"}};
        }
        tree[row] = {{"i", row}, {"p", "col"}, {"t", "row"}, {"c", ids}, {"spacing", "0"}};
        rows.push_back(row);
    }
    tree["col"] = {{"i", "col"}, {"p", "v"}, {"t", "column"}, {"c", rows}, {"spacing", "0"}};
    return pageRegistration(std::move(tree), "col");
}

void BM_MountToggles(benchmark::State& state)
{
    const int count = int(state.range(0));
    mountToFrame(state, registrationText(count));
    state.counters["toggles"] = count;
}
BENCHMARK(BM_MountToggles)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The floor: Material-style CheckBoxes and Switches with the same labels and values.
const char* kQmlScene = R"(
import QtQuick
import QtQuick.Controls.Material
Column {
    Material.theme: Material.Light
    Repeater {
        model: rows
        Row {
            property int first: index * 10
            Repeater {
                model: Math.min(10, total - first)
                Loader {
                    property int n: first + index
                    sourceComponent: n % 2 ? toggle : box
                    Component {
                        id: box
                        CheckBox { text: "Item " + n; checked: n % 4 < 2 }
                    }
                    Component {
                        id: toggle
                        Switch { text: "Item " + n; checked: n % 4 < 2 }
                    }
                }
            }
        }
    }
}
)";

void BM_MountQmlMaterialToggles(benchmark::State& state)
{
    const int count = int(state.range(0));
    ensureAppFonts();
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("rows", (count + kPerRow - 1) / kPerRow);
    engine.rootContext()->setContextProperty("total", count);
    QQmlComponent component(&engine);
    if (!loadQml(component, kQmlScene, state))
        return;
    mountQmlToFrame(state, component);
    state.counters["toggles"] = count;
}
BENCHMARK(BM_MountQmlMaterialToggles)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

// Counts what a control sends: values written to the store only, values and events for Python.
class CountingBackend : public ZarnControlBackend {
public:
    int localWrites = 0, serverWrites = 0, changes = 0, startsAndEnds = 0;
    void triggerControlEvent(const std::string&, const std::string& name,
                             std::optional<std::string>) override
    {
        if (name == "change")
            ++changes;
        else if (name == "change_start" || name == "change_end")
            ++startsAndEnds;
    }
    void updateControlState(const std::string&, const AttrMap&, bool, bool server) override
    {
        (server ? serverWrites : localWrites) += 1;
    }
    void subscribeMethods(const std::string&, MethodHandler) override {}
    void unsubscribeMethods(const std::string&) override {}
};

void sendMouse(QQuickWindow* window, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, at, window->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

// One slider across the window, pressed and dragged to and fro: each iteration is one pointer
// move, delivered as the window would get it, with the frame after every tenth move. The moves
// come one after the other; a pause in the drag (the event loop turning for 20 ms) after every
// 100 moves lets the debounced change go out, as a user's pauses do.
void BM_SliderDrag(benchmark::State& state)
{
    auto owned = std::make_unique<ZarnScene>(QSize(1000, 200));
    ZarnScene& scene = *owned;
    CountingBackend counts;
    scene.services->setBackend(&counts);
    ordered_json tree = {{"s", {{"i", "s"}, {"p", "v"}, {"t", "slider"}, {"c", ordered_json::array()},
                                {"max", "1000"}, {"label", "{value}"}}}};
    scene.send(pageRegistration(std::move(tree), "s"));
    scene.frame();
    auto* box = dynamic_cast<SliderControl*>(scene.services->host("s")->element())->sliderBox();
    const QRectF track = box->trackRect();
    const auto at = [&](int step) {
        const double t = double(step % 200 < 100 ? step % 100 : 100 - step % 100) / 100;
        return box->mapToScene(QPointF(track.left() + t * track.width(), box->height() / 2));
    };
    sendMouse(scene.window.get(), QEvent::MouseButtonPress, at(0), Qt::LeftButton);
    int moves = 0;
    for (auto _ : state) {
        sendMouse(scene.window.get(), QEvent::MouseMove, at(++moves), Qt::LeftButton);
        if (moves % 10 == 0) {
            QImage image = scene.frame();
            benchmark::DoNotOptimize(image);
        }
        if (moves % 100 == 0) {
            state.PauseTiming();
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < 20)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            state.ResumeTiming();
        }
    }
    sendMouse(scene.window.get(), QEvent::MouseButtonRelease, at(moves), Qt::NoButton);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 30)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    state.counters["moves"] = moves;
    state.counters["local_writes"] = counts.localWrites;
    state.counters["changes_sent"] = counts.changes;
    state.counters["start_end_sent"] = counts.startsAndEnds;
    state.counters["values_sent"] = counts.serverWrites;
    scene.services->setBackend(nullptr);
    park(std::move(owned));
}
BENCHMARK(BM_SliderDrag)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return zarn::bench::runBenchmarks(argc, argv, [] { zarn::bench::parkedScenes().clear(); });
}
