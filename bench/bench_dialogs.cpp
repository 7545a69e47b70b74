// Dialog cost: opening an alert dialog (title, content, two actions) to its first drawn frame
// over a page of 10,000 controls and over an empty page (the ratio shows whether the page
// beneath is rebuilt: it should stay near 1), the iOS alert over the same 10,000 controls (its
// ratio to the Material one: the blurred panel's cost), next to opening a Qt Quick Controls
// Material Dialog over an empty plain QML scene (the floor). Closing between iterations is not
// timed.
//
// Runs offscreen with the software scene graph; "frame" means the layout pass done and the
// window rendered into an image (QQuickWindow::grabWindow).
#include <memory>
#include <string>

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "ui/controls/dialogs/dialog_layer.h"
#include "ui/controls/text/app_fonts.h"
#include "zarn_scene.h"

namespace {

using nlohmann::ordered_json;
using namespace zarn;
using zarn::bench::park;
using zarn::bench::QmlScene;
using zarn::bench::ZarnScene;

// A page whose view holds a column of `count` texts, and an offstage alert dialog of `type`.
std::string registrationText(int count, const char* type)
{
    ordered_json tree = ordered_json::object();
    ordered_json ids = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        const std::string id = "x" + std::to_string(i);
        ids.push_back(id);
        tree[id] = {{"i", id}, {"p", "col"}, {"t", "text"}, {"c", ordered_json::array()},
                    {"value", "Line " + std::to_string(i)}};
    }
    tree["col"] = {{"i", "col"}, {"p", "v"}, {"t", "column"}, {"c", ids}};
    tree["v"] = {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", {"col"}}};
    tree["dlg"] = {{"i", "dlg"}, {"p", "off"}, {"t", type},
                   {"c", {"t", "c", "ok", "no"}}};
    tree["t"] = {{"i", "t"}, {"p", "dlg"}, {"t", "text"}, {"n", "title"}, {"c", ordered_json::array()},
                 {"value", "Discard draft?"}};
    tree["c"] = {{"i", "c"}, {"p", "dlg"}, {"t", "text"}, {"n", "content"},
                 {"c", ordered_json::array()}, {"value", "The draft goes for good."}};
    tree["ok"] = {{"i", "ok"}, {"p", "dlg"}, {"t", "textbutton"}, {"n", "action"},
                  {"c", ordered_json::array()}, {"text", "Discard"}};
    tree["no"] = {{"i", "no"}, {"p", "dlg"}, {"t", "textbutton"}, {"n", "action"},
                  {"c", ordered_json::array()}, {"text", "Cancel"}};
    tree["off"] = {{"i", "off"}, {"p", "page"}, {"t", "offstage"}, {"c", {"dlg"}}};
    tree["page"] = {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v", "off"}}};
    return ordered_json{
        {"action", "registerWebClient"},
        {"payload", {{"session", {{"id", "s1"}, {"controls", tree}}}, {"appInactive", false}}}}
        .dump();
}

std::string openText(bool open)
{
    return ordered_json{{"action", "updateControlProps"},
                        {"payload",
                         {{"props", ordered_json::array({{{"i", "dlg"},
                                                           {"open", open ? "true" : "false"}}})}}}}
        .dump();
}

// Runs the event loop until `done` holds (with a generous guard).
template <typename Done>
void spinUntil(Done done)
{
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_OpenDialogToFrame(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool cupertino = state.range(1) != 0;
    auto owned = std::make_unique<ZarnScene>();
    ZarnScene& scene = *owned;
    scene.send(registrationText(count, cupertino ? "cupertinoalertdialog" : "alertdialog"));
    scene.frame();
    // The page starts routing after its first layout pass.
    spinUntil([&] { return !scene.services->store().state().route.empty(); });
    scene.frame();
    for (auto _ : state) {
        scene.send(openText(true));
        // The dialog shows after the frame in which "open" arrived.
        spinUntil([&] {
            DialogLayer* layer = DialogLayer::existing(scene.window.get());
            return layer && layer->top();
        });
        QImage image = scene.frame();
        benchmark::DoNotOptimize(image);
        state.PauseTiming();
        scene.send(openText(false));
        spinUntil([&] {
            DialogLayer* layer = DialogLayer::existing(scene.window.get());
            return !layer || (!layer->top() && !layer->isAnimating());
        });
        scene.frame();
        state.ResumeTiming();
    }
    state.counters["controls"] = count;
    park(std::move(owned));
}
// Arguments: controls beneath, and 1 for the iOS alert.
BENCHMARK(BM_OpenDialogToFrame)
    ->Args({10000, 0})
    ->Args({0, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

const char* kQmlDialog = R"(
import QtQuick
import QtQuick.Controls.Material
Item {
    anchors.fill: parent
    Material.theme: Material.Light
    property alias dialog: dialog
    Dialog {
        id: dialog
        anchors.centerIn: parent
        modal: true
        title: "Discard draft?"
        Label { text: "The draft goes for good." }
        standardButtons: Dialog.Ok | Dialog.Cancel
        enter: null
        exit: null
    }
}
)";

// The floor: a Qt Quick Controls Material Dialog opened over an empty plain QML scene.
void BM_OpenQmlMaterialDialogToFrame(benchmark::State& state)
{
    ensureAppFonts();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    if (!zarn::bench::loadQml(component, kQmlDialog, state))
        return;
    QmlScene scene;
    QQuickItem* root = scene.mount(component);
    if (!root) {
        state.SkipWithError("the QML scene did not load");
        return;
    }
    root->setSize(scene.window->size());
    auto* dialog = root->property("dialog").value<QObject*>();
    scene.window->grabWindow();
    for (auto _ : state) {
        QMetaObject::invokeMethod(dialog, "open");
        QCoreApplication::processEvents();
        QImage image = scene.window->grabWindow();
        benchmark::DoNotOptimize(image);
        state.PauseTiming();
        QMetaObject::invokeMethod(dialog, "close");
        spinUntil([&] { return !dialog->property("visible").toBool(); });
        scene.window->grabWindow();
        state.ResumeTiming();
    }
    delete root;
}
BENCHMARK(BM_OpenQmlMaterialDialogToFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return zarn::bench::runBenchmarks(argc, argv, [] { zarn::bench::parkedScenes().clear(); });
}
