// iOS-style control cost: a page of 1,000 iOS-style buttons and switches (half each) mounted from
// one registration message to a laid-out, drawn frame, against their 1,000 material twins (text
// buttons and switches) in the same run, and against the same material records built as their
// iOS-style twins through the adaptive rule on an iOS page. The goal: the iOS-style page costs at
// most 1.2 times the material one.
//
// Runs offscreen with the software scene graph; "frame" means the layout pass done and the
// window rendered into an image (QQuickWindow::grabWindow).
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "zarn_scene.h"

namespace {

using nlohmann::ordered_json;
using zarn::bench::mountToFrame;
using zarn::bench::pageRegistration;

constexpr int kPerRow = 10;

enum class Kind { cupertino, material, adaptive };

// Rows of ten, buttons and switches in turn.
std::string registrationText(int count, Kind kind)
{
    ordered_json tree = ordered_json::object();
    ordered_json rows = ordered_json::array();
    for (int r = 0; r * kPerRow < count; ++r) {
        const std::string row = "r" + std::to_string(r);
        ordered_json ids = ordered_json::array();
        for (int i = r * kPerRow; i < std::min(count, (r + 1) * kPerRow); ++i) {
            const std::string id = "t" + std::to_string(i);
            ids.push_back(id);
            const bool button = i % 2 == 0;
            const char* type = button ? (kind == Kind::cupertino ? "cupertinobutton" : "textbutton")
                                      : (kind == Kind::cupertino ? "cupertinoswitch" : "switch");
            ordered_json record = {{"i", id}, {"p", row}, {"t", type}, {"c", ordered_json::array()}};
            if (button)
                record["text"] = "Item " + std::to_string(i);
            else
                record["value"] = i % 4 < 2 ? "true" : "false";
            tree[id] = record;
        }
        tree[row] = {{"i", row}, {"p", "col"}, {"t", "row"}, {"c", ids}, {"spacing", "0"}};
        rows.push_back(row);
    }
    tree["col"] = {{"i", "col"}, {"p", "v"}, {"t", "column"}, {"c", rows}, {"spacing", "0"}};
    std::string text = pageRegistration(std::move(tree), "col");
    if (kind != Kind::adaptive)
        return text;
    // The same material records on an iOS page with adaptive on.
    ordered_json message = ordered_json::parse(text);
    ordered_json& page = message["payload"]["session"]["controls"]["page"];
    page["platform"] = "ios";
    page["adaptive"] = "true";
    return message.dump();
}

void BM_MountCupertinoButtonsAndSwitches(benchmark::State& state)
{
    mountToFrame(state, registrationText(int(state.range(0)), Kind::cupertino));
    state.counters["controls"] = double(state.range(0));
}
BENCHMARK(BM_MountCupertinoButtonsAndSwitches)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_MountMaterialTwins(benchmark::State& state)
{
    mountToFrame(state, registrationText(int(state.range(0)), Kind::material));
    state.counters["controls"] = double(state.range(0));
}
BENCHMARK(BM_MountMaterialTwins)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_MountMaterialTwinsAdaptiveOnIos(benchmark::State& state)
{
    mountToFrame(state, registrationText(int(state.range(0)), Kind::adaptive));
    state.counters["controls"] = double(state.range(0));
}
BENCHMARK(BM_MountMaterialTwinsAdaptiveOnIos)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return zarn::bench::runBenchmarks(argc, argv, [] { zarn::bench::parkedScenes().clear(); });
}
