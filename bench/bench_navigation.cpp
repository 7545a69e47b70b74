// Tab switching: two tabs each holding a column of N texts, switched by the Python side
// ("selectedIndex") to the drawn frame, with N = 5,000 and N = 50 (the ratio of the two says
// whether a switch pays for what it does not show), next to the same switch between two pages
// of a Qt Quick Controls Material TabBar over a StackLayout in plain QML; and a click on a
// navigation bar destination to the drawn frame.
//
// Runs offscreen with the software scene graph; "frame" means the layout pass done and the
// window rendered into an image (QQuickWindow::grabWindow).
#include <memory>
#include <string>

#include <QtGui/QMouseEvent>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "ui/controls/navigation/navigation_bar_control.h"
#include "ui/controls/navigation/destination_box.h"
#include "ui/controls/text/app_fonts.h"
#include "ui/host/control_host.h"
#include "zarn_scene.h"

namespace {

using nlohmann::ordered_json;
using namespace zarn;
using zarn::bench::ZarnScene;
using zarn::bench::loadQml;
using zarn::bench::pageRegistration;
using zarn::bench::park;
using zarn::bench::QmlScene;

// Tabs "tabs" with two tabs, each page a column of `perTab` texts.
std::string tabsRegistration(int perTab)
{
    ordered_json tree = ordered_json::object();
    ordered_json tabIds = ordered_json::array();
    for (int t = 0; t < 2; ++t) {
        const std::string tab = "t" + std::to_string(t);
        const std::string col = "col" + std::to_string(t);
        ordered_json texts = ordered_json::array();
        for (int i = 0; i < perTab; ++i) {
            const std::string id = col + "x" + std::to_string(i);
            texts.push_back(id);
            tree[id] = {{"i", id}, {"p", col}, {"t", "text"}, {"c", ordered_json::array()},
                        {"value", "Item " + std::to_string(i)}};
        }
        tree[col] = {{"i", col}, {"p", tab}, {"t", "column"}, {"n", "content"}, {"c", texts},
                     {"spacing", "0"}};
        tree[tab] = {{"i", tab}, {"p", "tabs"}, {"t", "tab"}, {"c", {col}}, {"text", "Tab " + std::to_string(t)}};
        tabIds.push_back(tab);
    }
    tree["tabs"] = {{"i", "tabs"}, {"p", "v"}, {"t", "tabs"}, {"c", tabIds},
                    {"animationduration", "0"}, {"expand", "1"}};
    return pageRegistration(std::move(tree), "tabs");
}

std::string selectText(int index)
{
    return ordered_json{{"action", "updateControlProps"},
                        {"payload", {{"props", {{{"i", "tabs"}, {"selectedindex", std::to_string(index)}}}}}}}
        .dump();
}

void BM_TabSwitchToFrame(benchmark::State& state)
{
    const int perTab = int(state.range(0));
    auto owned = std::make_unique<ZarnScene>();
    ZarnScene& scene = *owned;
    scene.send(tabsRegistration(perTab));
    scene.frame();
    // Both pages shown once, so that what is measured is the switch.
    scene.send(selectText(1));
    scene.frame();
    scene.send(selectText(0));
    scene.frame();
    int index = 0;
    for (auto _ : state) {
        index = 1 - index;
        scene.send(selectText(index));
        QImage image = scene.frame();
        benchmark::DoNotOptimize(image);
    }
    state.counters["controls_per_tab"] = perTab;
    scene.window->hide();
    park(std::move(owned));
}
BENCHMARK(BM_TabSwitchToFrame)->Arg(5000)->Arg(50)->Unit(benchmark::kMillisecond);

// The same switch to the laid-out tree, without drawing: what the switch itself costs, apart
// from painting the page it shows.
void BM_TabSwitchToLayout(benchmark::State& state)
{
    const int perTab = int(state.range(0));
    auto owned = std::make_unique<ZarnScene>();
    ZarnScene& scene = *owned;
    scene.send(tabsRegistration(perTab));
    scene.frame();
    scene.send(selectText(1));
    scene.frame();
    int index = 1;
    for (auto _ : state) {
        index = 1 - index;
        scene.send(selectText(index));
        scene.main->layoutNow();
    }
    state.counters["controls_per_tab"] = perTab;
    scene.window->hide();
    park(std::move(owned));
}
BENCHMARK(BM_TabSwitchToLayout)->Arg(5000)->Arg(50)->Unit(benchmark::kMicrosecond);

// The floor: a Material TabBar over a StackLayout of two Flows of the same texts.
const char* kQmlTabs = R"(
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Material
Column {
    width: 1000; height: 800
    Material.theme: Material.Light
    TabBar {
        id: bar
        width: parent.width
        objectName: "bar"
        TabButton { text: "Tab 0" }
        TabButton { text: "Tab 1" }
    }
    StackLayout {
        width: parent.width; height: parent.height - bar.height
        currentIndex: bar.currentIndex
        Repeater {
            model: 2
            Flow {
                Repeater { model: perTab; Text { text: "Item " + index } }
            }
        }
    }
}
)";

void BM_QmlTabBarSwitchToFrame(benchmark::State& state)
{
    const int perTab = int(state.range(0));
    ensureAppFonts();
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("perTab", perTab);
    QQmlComponent component(&engine);
    if (!loadQml(component, kQmlTabs, state))
        return;
    QmlScene scene;
    QQuickItem* root = scene.mount(component);
    if (!root) {
        state.SkipWithError("the QML scene did not load");
        return;
    }
    QObject* bar = root->findChild<QObject*>("bar");
    for (int i : {1, 0}) {
        bar->setProperty("currentIndex", i);
        scene.window->grabWindow();
    }
    int index = 0;
    for (auto _ : state) {
        index = 1 - index;
        bar->setProperty("currentIndex", index);
        QImage image = scene.window->grabWindow();
        benchmark::DoNotOptimize(image);
    }
    state.counters["controls_per_tab"] = perTab;
    delete root;
}
BENCHMARK(BM_QmlTabBarSwitchToFrame)->Arg(5000)->Arg(50)->Unit(benchmark::kMillisecond);

// A click on the other destination of a five-destination navigation bar, to the drawn frame.
void BM_NavigationBarClickToFrame(benchmark::State& state)
{
    ordered_json tree = ordered_json::object();
    ordered_json ids = ordered_json::array();
    for (int i = 0; i < 5; ++i) {
        const std::string id = "d" + std::to_string(i);
        ids.push_back(id);
        tree[id] = {{"i", id}, {"p", "nav"}, {"t", "navigationbardestination"}, {"c", ordered_json::array()},
                    {"icon", "home"}, {"label", "Destination " + std::to_string(i)}};
    }
    tree["nav"] = {{"i", "nav"}, {"p", "v"}, {"t", "navigationbar"}, {"c", ids}, {"animationduration", "0"}};
    auto owned = std::make_unique<ZarnScene>();
    ZarnScene& scene = *owned;
    scene.send(pageRegistration(std::move(tree), "nav"));
    scene.frame();
    auto* bar = dynamic_cast<NavigationBarControl*>(scene.services->host("nav")->element());
    if (!bar) {
        state.SkipWithError("no navigation bar");
        return;
    }
    auto centre = [&](int i) {
        DestinationBox* box = bar->group().boxes().at(i);
        return box->mapToScene(QPointF(box->width() / 2, box->height() / 2));
    };
    const QPointF a = centre(0), b = centre(1);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        const QPointF at = flip ? b : a;
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, at, scene.window->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(scene.window.get(), &event);
        }
        QImage image = scene.frame();
        benchmark::DoNotOptimize(image);
    }
    scene.window->hide();
    park(std::move(owned));
}
BENCHMARK(BM_NavigationBarClickToFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return zarn::bench::runBenchmarks(argc, argv, [] { zarn::bench::parkedScenes().clear(); });
}
