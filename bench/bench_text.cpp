// Text rendering cost: a page of text controls (mixed lengths, wrapping) mounted from one
// registration message to a laid-out, drawn frame, against the same texts as plain QML Text items
// in a Column (the floor); and one text change to the next drawn frame at 100 and at 10,000
// texts, for the change cost's growth with the number of texts. BM_LongWordLayout/N lays out one
// text box of N letters without a place to break, wrapped at 400 pixels: its cost must grow
// linearly with N (compare N = 1,000,000 with N = 100,000: a ratio of about 10).
//
// Runs offscreen with the software scene graph; "frame" means the layout pass done and the
// window rendered into an image (QQuickWindow::grabWindow).
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QStringList>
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
#include "zarn_scene.h"
#include "ui/controls/text/app_fonts.h"
#include "ui/controls/text/text_box.h"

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


// Text number `i`: a word, a sentence, or a paragraph that wraps over several lines.
std::string sampleText(int i)
{
    static const char* kWords[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot",
                                   "golf", "hotel", "india", "juliett", "kilo", "lima"};
    const int words = (i % 4 == 0) ? 1 : (i % 4 == 1) ? 8 : (i % 4 == 2) ? 40 : 120;
    std::string out = std::to_string(i);
    for (int w = 0; w < words; ++w) {
        out += ' ';
        out += kWords[(i * 7 + w) % 12];
    }
    return out;
}

std::string registrationText(int count)
{
    ordered_json tree = ordered_json::object();
    ordered_json ids = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        const std::string id = "t" + std::to_string(i);
        ids.push_back(id);
        tree[id] = {{"i", id}, {"p", "col"}, {"t", "text"}, {"c", ordered_json::array()},
                    {"value", sampleText(i)}};
    }
    tree["col"] = {{"i", "col"}, {"p", "v"}, {"t", "column"}, {"c", ids}, {"spacing", "0"}};
    return pageRegistration(std::move(tree), "col");
}



void BM_MountTexts(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::string text = registrationText(count);
    mountToFrame(state, text);
    state.counters["texts"] = count;
}
BENCHMARK(BM_MountTexts)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The floor: the same texts as Text items in a Column, Roboto 14 on 20 pixel lines (the body
// style the text controls use), wrapping at the window's width.
const char* kQmlScene = R"(
import QtQuick
Column {
    width: 1000
    Repeater {
        model: texts
        Text {
            width: 1000
            wrapMode: Text.Wrap
            font.family: "Roboto"
            font.pixelSize: 14
            lineHeightMode: Text.FixedHeight
            lineHeight: 20
            color: "#1d1b20"
            text: modelData
        }
    }
}
)";

void BM_MountPlainQmlTexts(benchmark::State& state)
{
    const int count = int(state.range(0));
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString::fromStdString(sampleText(i));
    ensureAppFonts();
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("texts", texts);
    QQmlComponent component(&engine);
    if (!loadQml(component, kQmlScene, state))
        return;
    mountQmlToFrame(state, component);
    state.counters["texts"] = count;
}
BENCHMARK(BM_MountPlainQmlTexts)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

// One text's value changed (a wrapping paragraph in the middle of the page) to the next drawn
// frame, or only to the end of the layout pass.
void textChange(benchmark::State& state, bool draw)
{
    const int count = int(state.range(0));
    auto owned = std::make_unique<ZarnScene>();
    ZarnScene& scene = *owned;
    scene.send(registrationText(count));
    scene.frame();
    const std::string target = "t" + std::to_string(count / 2 + 2);
    const std::string a = ordered_json{{"action", "updateControlProps"},
                                       {"payload", {{"props", {{{"i", target}, {"value", sampleText(3)}}}}}}}
                              .dump();
    const std::string b = ordered_json{{"action", "updateControlProps"},
                                       {"payload", {{"props", {{{"i", target}, {"value", sampleText(7)}}}}}}}
                              .dump();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        scene.send(flip ? a : b);
        if (draw) {
            QImage image = scene.frame();
            benchmark::DoNotOptimize(image);
        } else {
            scene.main->layoutNow();
        }
    }
    state.counters["texts"] = count;
    park(std::move(owned));
}

void BM_TextChangeToFrame(benchmark::State& state)
{
    textChange(state, true);
}
BENCHMARK(BM_TextChangeToFrame)->Arg(10000)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_TextChangeToLayout(benchmark::State& state)
{
    textChange(state, false);
}
BENCHMARK(BM_TextChangeToLayout)->Arg(10000)->Arg(100)->Unit(benchmark::kMicrosecond);

// The floor for a drawn change: one Text's text changed in the plain QML scene.
void BM_PlainQmlTextChangeToFrame(benchmark::State& state)
{
    const int count = int(state.range(0));
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString::fromStdString(sampleText(i));
    ensureAppFonts();
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("texts", texts);
    QQmlComponent component(&engine);
    if (!loadQml(component, kQmlScene, state))
        return;
    QmlScene scene;
    QQuickItem* root = scene.mount(component);
    scene.window->grabWindow();
    QQuickItem* target = nullptr;
    int index = 0;
    for (QQuickItem* child : root->childItems()) {
        if (child->property("text").isValid() && index++ == count / 2 + 2) {
            target = child;
            break;
        }
    }
    if (!target) {
        state.SkipWithError("no text to change");
        return;
    }
    const QString a = QString::fromStdString(sampleText(3));
    const QString b = QString::fromStdString(sampleText(7));
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        target->setProperty("text", flip ? a : b);
        QImage image = scene.window->grabWindow();
        benchmark::DoNotOptimize(image);
    }
    state.counters["texts"] = count;
    delete root;
}
BENCHMARK(BM_PlainQmlTextChangeToFrame)->Arg(10000)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

void BM_LongWordLayout(benchmark::State& state)
{
    const QString text(int(state.range(0)), QChar('a'));
    const TextStyle style{.fontSize = 14.0};
    qreal width = 400;
    for (auto _ : state) {
        TextBox box;
        box.setText(text, style, TextParagraph{}, Qt::black);
        benchmark::DoNotOptimize(box.layout(layout::BoxConstraints::loose({width, 1e9})));
        width = width == 400 ? 399 : 400;
    }
}
BENCHMARK(BM_LongWordLayout)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return zarn::bench::runBenchmarks(argc, argv, [] { zarn::bench::parkedScenes().clear(); });
}
