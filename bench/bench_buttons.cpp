// Button cost: a page of 1,000 mixed labelled buttons mounted from one registration message to
// a laid-out, drawn frame, against 1,000 Buttons of Qt Quick Controls' Material style in plain
// QML (the floor); and one hover state change to the next drawn frame with 1,000 buttons on the
// page and with 10, for the hover cost's growth with the page, next to the same hover among
// Qt Quick Controls' Material Buttons (how flat Qt itself is).
//
// Runs offscreen with the software scene graph; "frame" means the layout pass done and the
// window rendered into an image (QQuickWindow::grabWindow).
#include <memory>
#include <string>
#include <vector>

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

#include "core/actions.h"
#include "core/message.h"
#include "ui/host/control_host.h"
#include "ui/app/zarn_app_main.h"
#include "ui/app/zarn_app_services.h"
#include "zarn_scene.h"
#include "ui/controls/text/app_fonts.h"
#include "ui/layout/render_box.h"

namespace {

using nlohmann::ordered_json;
using namespace zarn;
using zarn::bench::ZarnScene;
using zarn::bench::mountToFrame;
using zarn::bench::park;
using zarn::bench::loadQml;
using zarn::bench::mountQmlToFrame;
using zarn::bench::pageRegistration;
using zarn::bench::QmlScene;

constexpr int kPerRow = 10;

const char* kKinds[] = {"elevatedbutton", "filledbutton", "filledtonalbutton", "outlinedbutton",
                        "textbutton"};

// Rows of ten buttons of every kind, some with an icon.
std::string registrationText(int count)
{
    ordered_json tree = ordered_json::object();
    ordered_json rows = ordered_json::array();
    for (int r = 0; r * kPerRow < count; ++r) {
        const std::string row = "r" + std::to_string(r);
        ordered_json ids = ordered_json::array();
        for (int i = r * kPerRow; i < std::min(count, (r + 1) * kPerRow); ++i) {
            const std::string id = "b" + std::to_string(i);
            ids.push_back(id);
            ordered_json button = {{"i", id}, {"p", row}, {"t", kKinds[i % 5]},
                                   {"c", ordered_json::array()}, {"text", "Button " + std::to_string(i)}};
            if (i % 3 == 0)
                button["icon"] = "add";
            tree[id] = button;
        }
        tree[row] = {{"i", row}, {"p", "col"}, {"t", "row"}, {"c", ids}};
        rows.push_back(row);
    }
    tree["col"] = {{"i", "col"}, {"p", "v"}, {"t", "column"}, {"c", rows}};
    return pageRegistration(std::move(tree), "col");
}



void BM_MountButtons(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::string text = registrationText(count);
    mountToFrame(state, text);
    state.counters["buttons"] = count;
}
BENCHMARK(BM_MountButtons)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The floor: Material-style Buttons of the same texts in rows of ten.
const char* kQmlScene = R"(
import QtQuick
import QtQuick.Controls.Material
Column {
    Material.theme: Material.Light
    Repeater {
        model: rows
        Row {
            spacing: 0
            property int first: index * 10
            Repeater {
                model: Math.min(10, total - first)
                Button { text: "Button " + (first + index); highlighted: index % 5 == 1 }
            }
        }
    }
}
)";

// Loads the plain QML scene of `count` Material buttons into `component`, made on `engine`;
// false when it did not load (the benchmark then reports the error).
bool loadQmlButtons(QQmlEngine& engine, QQmlComponent& component, int count,
                    benchmark::State& state)
{
    ensureAppFonts();
    engine.rootContext()->setContextProperty("rows", (count + kPerRow - 1) / kPerRow);
    engine.rootContext()->setContextProperty("total", count);
    return loadQml(component, kQmlScene, state);
}

void BM_MountQmlMaterialButtons(benchmark::State& state)
{
    const int count = int(state.range(0));
    QQmlEngine engine;
    QQmlComponent component(&engine);
    if (!loadQmlButtons(engine, component, count, state))
        return;
    mountQmlToFrame(state, component);
    state.counters["buttons"] = count;
}
BENCHMARK(BM_MountQmlMaterialButtons)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The pointer moves from one button to its neighbour: one leaves its hover state, the other
// enters it; then the next frame is drawn.
void BM_HoverToFrame(benchmark::State& state)
{
    const int count = int(state.range(0));
    auto owned = std::make_unique<ZarnScene>();
    ZarnScene& scene = *owned;
    scene.send(registrationText(count));
    scene.frame();
    const QPointF a = scene.centreOf("b0");
    const QPointF b = scene.centreOf("b1");
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        const QPointF at = flip ? a : b;
        QMouseEvent move(QEvent::MouseMove, at, at, scene.window->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(scene.window.get(), &move);
        QImage image = scene.frame();
        benchmark::DoNotOptimize(image);
    }
    state.counters["buttons"] = count;
    scene.window->hide();
    park(std::move(owned));
}
BENCHMARK(BM_HoverToFrame)->Arg(1000)->Arg(10)->Unit(benchmark::kMillisecond);

// The buttons of a plain QML scene in tree order (its first row first).
std::vector<QQuickItem*> buttonsOf(QQuickItem* root)
{
    std::vector<QQuickItem*> found;
    std::vector<QQuickItem*> stack{root};
    while (!stack.empty()) {
        QQuickItem* item = stack.back();
        stack.pop_back();
        if (item->inherits("QQuickAbstractButton")) {
            found.push_back(item);
            continue;
        }
        const QList<QQuickItem*> children = item->childItems();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            stack.push_back(*it);
    }
    return found;
}

// The reference for the hover cost: the same move between two neighbouring buttons among
// Qt Quick Controls' Material Buttons of the plain QML scene, to the next drawn frame. How much
// it grows from 10 to 1,000 buttons is what Qt itself costs per frame for a bigger page.
void BM_HoverPlainQmlToFrame(benchmark::State& state)
{
    const int count = int(state.range(0));
    QQmlEngine engine;
    QQmlComponent component(&engine);
    if (!loadQmlButtons(engine, component, count, state))
        return;
    QmlScene scene;
    QQuickItem* root = scene.mount(component);
    if (!root) {
        state.SkipWithError("the QML scene did not load");
        return;
    }
    const std::vector<QQuickItem*> buttons = buttonsOf(root);
    if (buttons.size() < 2) {
        state.SkipWithError("fewer than two buttons");
        delete root;
        return;
    }
    auto centreOf = [](QQuickItem* button) {
        return button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    };
    const QPointF a = centreOf(buttons[0]);
    const QPointF b = centreOf(buttons[1]);
    auto moveTo = [&](QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, at, scene.window->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(scene.window.get(), &move);
    };
    // Controls take hover where the platform asks for hover effects, as desktops do; the
    // offscreen platform does not, so every button is told to.
    for (QQuickItem* button : buttons)
        button->setProperty("hoverEnabled", true);
    scene.window->grabWindow();
    // The moves must change the buttons' hover state, or this measures nothing.
    moveTo(b);
    moveTo(a);
    if (!buttons[0]->property("hovered").toBool() || buttons[1]->property("hovered").toBool()) {
        state.SkipWithError("the pointer does not hover the buttons");
        delete root;
        return;
    }
    scene.window->grabWindow();
    bool flip = true;
    for (auto _ : state) {
        flip = !flip;
        moveTo(flip ? a : b);
        QImage image = scene.window->grabWindow();
        benchmark::DoNotOptimize(image);
    }
    state.counters["buttons"] = count;
    delete root;
}
BENCHMARK(BM_HoverPlainQmlToFrame)->Arg(1000)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return zarn::bench::runBenchmarks(argc, argv, [] { zarn::bench::parkedScenes().clear(); });
}
