// Canvas and gesture cost. A canvas of 10,000 shapes (rectangles, circles and lines) from one
// registration message to its drawn frame, and one shape's paint changed to the next drawn frame
// (with 10,000 and with 100 shapes, for how flat the change is), each against the same shapes
// painted by a plain QQuickPaintedItem holding ready QPainterPaths (the floor). Then a pan of
// 1,000 pointer moves a second through a gesture detector: the client's CPU time per move, and the
// events it sends per move with "dragInterval" 0 and 16.
//
// Runs offscreen with the software scene graph; "frame" means the layout pass done and the
// window rendered into an image (QQuickWindow::grabWindow).
#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtQuick/QQuickPaintedItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/zarn_control_backend.h"
#include "zarn_scene.h"

namespace {

using nlohmann::ordered_json;
using namespace zarn;
using zarn::bench::ZarnScene;
using zarn::bench::park;
using zarn::bench::pageRegistration;

// Builds one numbered set of shapes in two forms, registration JSON for the client and
// QPainterPaths for a plain painted item, and times both. The geometry and base colours come from
// specOf, so both sides draw the same picture and a change there reaches both. The one-shape
// benchmarks mount and draw once before their loop, then alternate two colours so that each
// iteration changes something. The pan benchmark instead puts a counting backend behind the scene
// and feeds it synthetic mouse events. Scenes the benchmarks own are handed to park, and main
// clears them at the end.
constexpr int kCanvasSide = 800;

// Shape i: a filled rectangle, a stroked circle or a line, spread over the canvas.
struct ShapeSpec {
    int kind;
    double x, y, size;
    const char* color;
};

// The result depends only on i, so a shape can be rebuilt at any time from its number. Shape 100
// has kind 100 % 3 = 1, x = 3700 % 760 = 660, y = 9100 % 760 = 740, size 8 + 100 % 24 = 12 and the
// even colour "#e91e63".
ShapeSpec specOf(int i)
{
    // Positions stay below 760 and sizes below 32, so rectangles and lines end inside the 800
    // pixel canvas. Both coordinates repeat after 760 shapes, so 10,000 shapes overlap about 13
    // deep.
    return {i % 3, double((i * 37) % (kCanvasSide - 40)), double((i * 91) % (kCanvasSide - 40)),
            double(8 + i % 24), i % 2 ? "#3f51b5" : "#e91e63"};
}

// A number as the wire carries attribute values: as text.
std::string num(double v)
{
    return ordered_json(v).dump();
}

// A null color keeps the shape's own colour. The paint is JSON dumped to text inside the record,
// so it is a string there and not a nested object.
ordered_json shapeRecord(int i, const char* color = nullptr)
{
    const ShapeSpec s = specOf(i);
    const std::string id = "s" + std::to_string(i);
    const std::string paintColor = color ? color : s.color;
    ordered_json out = {{"i", id}, {"p", "cv"}, {"c", ordered_json::array()}};
    switch (s.kind) {
    case 0:
        out.update({{"t", "rect"}, {"x", num(s.x)}, {"y", num(s.y)}, {"width", num(s.size)},
                    {"height", num(s.size)},
                    {"paint", ordered_json{{"color", paintColor}}.dump()}});
        break;
    case 1:
        // Here x and y are the centre and the size is the diameter, hence the halved radius;
        // circles near the left or top edge reach past it.
        out.update({{"t", "circle"}, {"x", num(s.x)}, {"y", num(s.y)}, {"radius", num(s.size / 2)},
                    {"paint", ordered_json{{"color", paintColor}, {"style", "stroke"},
                                           {"stroke_width", 2}}
                                  .dump()}});
        break;
    default:
        out.update({{"t", "line"}, {"x1", num(s.x)}, {"y1", num(s.y)}, {"x2", num(s.x + s.size)},
                    {"y2", num(s.y + s.size / 2)},
                    {"paint", ordered_json{{"color", paintColor}, {"stroke_width", 1}}.dump()}});
        break;
    }
    return out;
}

std::string canvasRegistration(int count)
{
    ordered_json tree = ordered_json::object();
    ordered_json ids = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        ordered_json shape = shapeRecord(i);
        // The id is copied out first because the record is moved into the tree below.
        const std::string id = shape["i"].get<std::string>();
        ids.push_back(id);
        // An ordered JSON object searches its earlier keys on each insert, so this grows with the
        // square of count; callers build the text before their timed loop.
        tree[id] = std::move(shape);
    }
    tree["cv"] = {{"i", "cv"},
                  {"p", "v"},
                  {"t", "canvas"},
                  {"c", ids},
                  {"width", std::to_string(kCanvasSide)},
                  {"height", std::to_string(kCanvasSide)}};
    return pageRegistration(std::move(tree), "cv");
}

// Reuses the full shape record but sends just the id and the paint. Paint is one string, so the
// style and stroke width go along with the colour; with flip false the shape gets its own colour
// back.
std::string paintChange(int shape, bool flip)
{
    ordered_json record = shapeRecord(shape, flip ? "#4caf50" : nullptr);
    return ordered_json{{"action", "updateControlProps"},
                        {"payload",
                         {{"props", ordered_json::array({{{"i", record["i"]},
                                                          {"paint", record["paint"]}}})}}}}
        .dump();
}

// The floor: the same shapes as ready paths, pens and brushes, painted by one item.
class PlainShapesItem : public QQuickPaintedItem {
public:
    struct Shape {
        QPainterPath path;
        // A shape gets either a pen or a brush in shapeOf; the one left at its default tells paint
        // which call to skip.
        QPen pen = Qt::NoPen;
        QBrush brush = Qt::NoBrush;
    };
    explicit PlainShapesItem(int count)
    {
        setAntialiasing(true);
        // The item needs a size of its own, since a painted item without one has no area to paint
        // into.
        setSize(QSizeF(kCanvasSide, kCanvasSide));
        // A shape's place in the vector equals its number, which the one-shape benchmark relies on
        // when it replaces an entry.
        for (int i = 0; i < count; ++i)
            shapes.push_back(shapeOf(i, QColor(specOf(i).color)));
    }
    static Shape shapeOf(int i, QColor color)
    {
        const ShapeSpec s = specOf(i);
        Shape shape;
        switch (s.kind) {
        case 0:
            shape.path.addRect(s.x, s.y, s.size, s.size);
            shape.brush = color;
            break;
        case 1:
            // The centre and the halved size match the circle record sent to the client.
            shape.path.addEllipse(QPointF(s.x, s.y), s.size / 2, s.size / 2);
            shape.pen = QPen(color, 2);
            break;
        default:
            shape.path.moveTo(s.x, s.y);
            shape.path.lineTo(s.x + s.size, s.y + s.size / 2);
            shape.pen = QPen(color, 1);
            break;
        }
        return shape;
    }
    void paint(QPainter* painter) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        for (const Shape& s : shapes) {
            if (s.brush.style() != Qt::NoBrush)
                painter->fillPath(s.path, s.brush);
            if (s.pen.style() != Qt::NoPen)
                painter->strokePath(s.path, s.pen);
        }
    }
    std::vector<Shape> shapes;
};

// The message text is ready before mountToFrame gets it, so building the JSON is not part of the
// measurement.
void BM_CanvasFirstPaint(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::string text = canvasRegistration(count);
    zarn::bench::mountToFrame(state, text);
    state.counters["shapes"] = count;
}
BENCHMARK(BM_CanvasFirstPaint)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PlainPaintedItemFirstPaint(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        zarn::bench::QmlScene scene;
        state.ResumeTiming();
        // Building the paths is timed here, as part of this side's first frame.
        auto* item = new PlainShapesItem(count);
        item->setParentItem(scene.window->contentItem());
        QImage image = scene.window->grabWindow();
        benchmark::DoNotOptimize(image);
        state.PauseTiming();
        // setParentItem sets only the visual parent, not the owner, so the item is deleted by hand
        // while its window still exists.
        delete item;
        state.ResumeTiming();
    }
    state.counters["shapes"] = count;
}
BENCHMARK(BM_PlainPaintedItemFirstPaint)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CanvasOneShapeToFrame(benchmark::State& state)
{
    const int count = int(state.range(0));
    auto owned = std::make_unique<ZarnScene>();
    ZarnScene& scene = *owned;
    scene.send(canvasRegistration(count));
    // Draws the first full frame outside the loop, so the iterations measure the change alone.
    scene.frame();
    // Shape count / 2 is a line for both sizes: 5000 % 3 and 50 % 3 are both 2. The two runs
    // therefore change the same kind of shape.
    const std::string on = paintChange(count / 2, true);
    const std::string off = paintChange(count / 2, false);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        scene.send(flip ? on : off);
        QImage image = scene.frame();
        benchmark::DoNotOptimize(image);
    }
    state.counters["shapes"] = count;
    // The scene reference points into owned and must not be used after this move.
    park(std::move(owned));
}
BENCHMARK(BM_CanvasOneShapeToFrame)->Arg(10000)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PlainPaintedItemOneShapeToFrame(benchmark::State& state)
{
    const int count = int(state.range(0));
    zarn::bench::QmlScene scene;
    auto* item = new PlainShapesItem(count);
    item->setParentItem(scene.window->contentItem());
    scene.window->grabWindow();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        const int i = count / 2;
        item->shapes[std::size_t(i)] =
            PlainShapesItem::shapeOf(i, QColor(flip ? "#4caf50" : specOf(i).color));
        // Without this call the next grab could show the old picture. It marks the whole item, so
        // paint goes through every shape again, not just the changed one.
        item->update();
        QImage image = scene.window->grabWindow();
        benchmark::DoNotOptimize(image);
    }
    state.counters["shapes"] = count;
    delete item;
}
BENCHMARK(BM_PlainPaintedItemOneShapeToFrame)->Arg(10000)->Arg(100)->Unit(benchmark::kMillisecond);

// Counts what the client sends.
class CountingBackend : public ZarnControlBackend {
public:
    long long events = 0;
    // Control events are the only calls counted; state updates and method subscriptions are
    // accepted and dropped.
    void triggerControlEvent(const std::string&, const std::string&,
                             std::optional<std::string>) override
    {
        ++events;
    }
    void updateControlState(const std::string&, const AttrMap&, bool, bool) override {}
    void subscribeMethods(const std::string&, MethodHandler) override {}
    void unsubscribeMethods(const std::string&) override {}
};

// A pan of 1,000 moves over a gesture detector: CPU time per move (the iteration is one move).
void BM_PanMovesThroughGestureDetector(benchmark::State& state)
{
    const long long interval = state.range(0);
    auto owned = std::make_unique<ZarnScene>();
    ZarnScene& scene = *owned;
    CountingBackend backend;
    // Set before the registration, so the controls are mounted with the counter already in place.
    scene.services->setBackend(&backend);
    ordered_json tree = {
        {"g", {{"i", "g"}, {"p", "v"}, {"t", "gesturedetector"}, {"c", {"box"}},
               {"onpanupdate", "true"}, {"draginterval", std::to_string(interval)}}},
        {"box", {{"i", "box"}, {"p", "g"}, {"n", "content"}, {"t", "container"},
                 {"c", ordered_json::array()}, {"width", "900"}, {"height", "700"},
                 {"bgcolor", "#eeeeee"}}}};
    scene.send(pageRegistration(std::move(tree), "g"));
    scene.frame();
    QWindow* window = scene.window.get();
    // Delivers the event straight to the window, synchronously; buttons is the state held during
    // the event, which is what makes a move part of a drag.
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, at, window->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    };
    const QPointF start(20, 20);
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    int step = 0;
    // Reset after the press, so events caused by mounting or pressing are not counted.
    backend.events = 0;
    for (auto _ : state) {
        ++step;
        // Back and forth over 800 pixels.
        const int phase = step % 1600;
        // x climbs one pixel a move from 20 to 820 at step 800, then falls; the 1,000th move is at
        // 20 + 1600 - 1000 = 620. With y between 20 and 26 the pointer stays inside the 900 by 700
        // box.
        const double x = 20 + (phase < 800 ? phase : 1600 - phase);
        send(QEvent::MouseMove, QPointF(x, 20 + (step % 7)), Qt::LeftButton);
        // 1,000 moves a second; the pause costs no CPU time.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    send(QEvent::MouseButtonRelease, start, Qt::NoButton);
    // Read after the release, so an event sent during the release counts too. The max avoids a
    // division by zero if no iteration ran.
    state.counters["events_per_move"] =
        benchmark::Counter(double(backend.events) / double(std::max(1, step)));
    // The backend lives on this function's stack while the parked scene outlives the function, so
    // the pointer must be cleared first.
    scene.services->setBackend(nullptr);
    park(std::move(owned));
}
// The fixed 1,000 iterations make each run last at least a second of real time, which gives a 16
// ms interval room to take effect.
BENCHMARK(BM_PanMovesThroughGestureDetector)
    ->Arg(0)
    ->Arg(16)
    ->Iterations(1000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

// The parked scenes hold windows, which have to go before the application object that
// runBenchmarks destroys on return.
int main(int argc, char** argv)
{
    return zarn::bench::runBenchmarks(argc, argv, [] { zarn::bench::parkedScenes().clear(); });
}
