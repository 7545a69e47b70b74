// Text field cost: one keystroke to the next drawn frame in a text field on a page of 1,000
// text fields, against the same keystroke in one Qt Quick Controls Material TextField alone in
// plain QML (the goal: at most 1.5 times its time); and one keystroke in a multiline field that
// already holds 100, 5,000, 10,000 or 20,000 characters (the time per character should stay flat
// as the text grows), against a plain QML TextEdit holding the same. Each keystroke types a
// character and the next one takes it back, so the text keeps its length; key_us and frame_us
// split each into the keystroke's handling and the frame. Also one 40 px scroll step through the
// page of 1,000 fields to the drawn frame, against a plain QML Flickable of 1,000 TextFields.
//
// Runs offscreen with the software scene graph; "frame" means the layout pass done and the
// window rendered into an image (QQuickWindow::grabWindow).
#include <memory>
#include <string>

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "ui/controls/inputs/text_editor_box.h"
#include "ui/controls/inputs/text_field_control.h"
#include "ui/controls/layout/scrollable_control.h"
#include "ui/controls/text/app_fonts.h"
#include "ui/host/control_host.h"
#include "zarn_scene.h"

namespace {

using nlohmann::ordered_json;
using namespace zarn;
using zarn::bench::QmlScene;
using zarn::bench::ZarnScene;
using zarn::bench::pageRegistration;
using zarn::bench::park;

// `count` text fields in a scrolling column; the first holds `text` (multiline when asked).
std::string fieldsRegistration(int count, const std::string& text, bool multiline)
{
    ordered_json tree = ordered_json::object();
    ordered_json ids = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        const std::string id = "t" + std::to_string(i);
        ids.push_back(id);
        ordered_json field = {{"i", id}, {"p", "col"}, {"t", "textfield"},
                              {"c", ordered_json::array()}, {"label", "Field " + std::to_string(i)},
                              {"onchange", "true"}};
        if (i == 0) {
            field["value"] = text;
            if (multiline) {
                field["multiline"] = "true";
                field["maxlines"] = "8";
            }
        }
        tree[id] = field;
    }
    tree["col"] = {{"i", "col"}, {"p", "v"}, {"t", "column"}, {"c", ids}, {"scroll", "auto"},
                   {"expand", "1"}};
    return pageRegistration(std::move(tree), "col");
}

// `length` characters in lines of 60.
std::string multilineText(int length)
{
    std::string text;
    for (int i = 0; i < length; ++i)
        text += i % 60 == 59 ? '\n' : char('a' + i % 26);
    return text;
}

// Presses and releases `key` (with its text) on the window's focus item.
void keystroke(QQuickWindow* window, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &release);
}

// Types and takes back one character per iteration in the focused editor, each to a frame.
template <typename Frame> void typeToFrames(benchmark::State& state, QQuickWindow* window,
                                            Frame frame)
{
    bool add = true;
    // The keystroke's handling and the frame, apart.
    QElapsedTimer timer;
    qint64 keys = 0;
    qint64 frames = 0;
    for (auto _ : state) {
        timer.start();
        if (add)
            keystroke(window, Qt::Key_A, QStringLiteral("a"));
        else
            keystroke(window, Qt::Key_Backspace, QString());
        keys += timer.nsecsElapsed();
        add = !add;
        timer.start();
        QImage image = frame();
        frames += timer.nsecsElapsed();
        benchmark::DoNotOptimize(image);
    }
    state.counters["key_us"] = double(keys) / 1000.0 / double(state.iterations());
    state.counters["frame_us"] = double(frames) / 1000.0 / double(state.iterations());
}

void typeInZarnField(benchmark::State& state, int count, const std::string& text, bool multiline)
{
    auto owned = std::make_unique<ZarnScene>();
    ZarnScene& scene = *owned;
    scene.send(fieldsRegistration(count, text, multiline));
    scene.frame();
    auto* field = dynamic_cast<TextFieldControl*>(scene.services->host("t0")->element());
    if (!field || !field->editorBox()) {
        state.SkipWithError("the text field did not build");
        return;
    }
    QQuickItem* editor = field->editorBox()->editor();
    scene.window->requestActivate();
    editor->forceActiveFocus();
    editor->setProperty("cursorPosition", int(text.size()));
    scene.frame();
    const QString before = editor->property("text").toString();
    keystroke(scene.window.get(), Qt::Key_A, QStringLiteral("a"));
    if (editor->property("text").toString() == before) {
        state.SkipWithError("the keystroke did not reach the field");
        return;
    }
    keystroke(scene.window.get(), Qt::Key_Backspace, QString());
    typeToFrames(state, scene.window.get(), [&] { return scene.frame(); });
    // The fields the scroll view left out of the drawing.
    const std::vector<ScrollViewBox*> views = ScrollViewBox::enclosing(editor);
    state.counters["culled"] = views.empty() ? 0 : views.front()->culledItems();
    state.counters["fields"] = count;
    state.counters["chars"] = double(text.size());
    scene.window->hide();
    park(std::move(owned));
}

void BM_KeystrokeToFrame(benchmark::State& state)
{
    typeInZarnField(state, int(state.range(0)), "Some text", false);
}
BENCHMARK(BM_KeystrokeToFrame)->Arg(1000)->Arg(1)->Unit(benchmark::kMicrosecond);

// The floor: one Material TextField of Qt Quick Controls alone.
const char* kQmlField = R"(
import QtQuick
import QtQuick.Controls.Material
TextField {
    Material.theme: Material.Light
    width: 300
    placeholderText: "Field 0"
    text: "Some text"
}
)";

void BM_KeystrokePlainQmlTextField(benchmark::State& state)
{
    ensureAppFonts();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    if (!zarn::bench::loadQml(component, kQmlField, state))
        return;
    QmlScene scene;
    QQuickItem* root = scene.mount(component);
    if (!root) {
        state.SkipWithError("the QML scene did not load");
        return;
    }
    scene.window->requestActivate();
    root->forceActiveFocus();
    root->setProperty("cursorPosition", 9);
    scene.window->grabWindow();
    typeToFrames(state, scene.window.get(), [&] { return scene.window->grabWindow(); });
    delete root;
}
BENCHMARK(BM_KeystrokePlainQmlTextField)->Unit(benchmark::kMicrosecond);

// One step of a scroll through the page of 1,000 text fields to the drawn frame: 40 px down at a
// time to the end, then back up, against the same in a plain QML Flickable of 1,000 Material
// TextFields.
void BM_ScrollStepToFrame(benchmark::State& state)
{
    auto owned = std::make_unique<ZarnScene>();
    ZarnScene& scene = *owned;
    scene.send(fieldsRegistration(1000, "Some text", false));
    scene.frame();
    auto* field = dynamic_cast<TextFieldControl*>(scene.services->host("t0")->element());
    const std::vector<ScrollViewBox*> views =
        field ? ScrollViewBox::enclosing(field->box()) : std::vector<ScrollViewBox*>{};
    if (views.empty() || views.front()->maxScrollExtent() <= 0) {
        state.SkipWithError("the page does not scroll");
        return;
    }
    ScrollViewBox* view = views.front();
    qreal step = 40;
    for (auto _ : state) {
        if (view->scrollOffset() + step > view->maxScrollExtent() || view->scrollOffset() + step < 0)
            step = -step;
        view->scrollTo(view->scrollOffset() + step, 0, Curve::ease);
        QImage image = scene.frame();
        benchmark::DoNotOptimize(image);
    }
    state.counters["culled"] = view->culledItems();
    scene.window->hide();
    park(std::move(owned));
}
BENCHMARK(BM_ScrollStepToFrame)->Unit(benchmark::kMicrosecond);

const char* kQmlFieldPage = R"(
import QtQuick
import QtQuick.Controls.Material
Flickable {
    width: 1000; height: 800; clip: true
    contentHeight: column.height
    Material.theme: Material.Light
    Column {
        id: column
        Repeater {
            model: 1000
            TextField { width: 980; placeholderText: "Field " + index; text: "Some text" }
        }
    }
}
)";

void BM_ScrollStepPlainQmlFlickable(benchmark::State& state)
{
    ensureAppFonts();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    if (!zarn::bench::loadQml(component, kQmlFieldPage, state))
        return;
    QmlScene scene;
    QQuickItem* root = scene.mount(component);
    if (!root) {
        state.SkipWithError("the QML scene did not load");
        return;
    }
    scene.window->grabWindow();
    const qreal end = root->property("contentHeight").toReal() - root->height();
    qreal step = 40;
    for (auto _ : state) {
        const qreal y = root->property("contentY").toReal();
        if (y + step > end || y + step < 0)
            step = -step;
        root->setProperty("contentY", y + step);
        QImage image = scene.window->grabWindow();
        benchmark::DoNotOptimize(image);
    }
    delete root;
}
BENCHMARK(BM_ScrollStepPlainQmlFlickable)->Unit(benchmark::kMicrosecond);

// One keystroke at the end of a multiline field holding range(0) characters, in lines of 60.
void BM_MultilineKeystrokeToFrame(benchmark::State& state)
{
    typeInZarnField(state, 1, multilineText(int(state.range(0))), true);
}
BENCHMARK(BM_MultilineKeystrokeToFrame)->Arg(100)->Arg(5000)->Arg(10000)->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

// The floor of the multiline case: a plain QML TextEdit of the same width and text in a
// Flickable of eight lines.
const char* kQmlArea = R"(
import QtQuick
Flickable {
    width: 300; height: 180; clip: true; contentHeight: edit.height
    property alias editor: edit
    TextEdit { id: edit; width: 300; wrapMode: TextEdit.Wrap; textFormat: TextEdit.PlainText }
}
)";

void BM_MultilinePlainQmlTextEdit(benchmark::State& state)
{
    ensureAppFonts();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    if (!zarn::bench::loadQml(component, kQmlArea, state))
        return;
    QmlScene scene;
    QQuickItem* root = scene.mount(component);
    auto* edit = root ? root->property("editor").value<QQuickItem*>() : nullptr;
    if (!edit) {
        state.SkipWithError("the QML scene did not load");
        return;
    }
    const QString text = QString::fromStdString(multilineText(int(state.range(0))));
    edit->setProperty("text", text);
    scene.window->requestActivate();
    edit->forceActiveFocus();
    edit->setProperty("cursorPosition", int(text.size()));
    scene.window->grabWindow();
    typeToFrames(state, scene.window.get(), [&] { return scene.window->grabWindow(); });
    state.counters["chars"] = double(text.size());
    delete root;
}
BENCHMARK(BM_MultilinePlainQmlTextEdit)->Arg(100)->Arg(5000)->Arg(10000)->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return zarn::bench::runBenchmarks(argc, argv, [] { zarn::bench::parkedScenes().clear(); });
}
