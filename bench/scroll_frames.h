#pragma once
// What the scrolling benchmarks share: milliseconds since a moment, and the frame times of
// scrolling a view one viewport a frame.
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "ui/controls/layout/scrollable_control.h"
#include "zarn_scene.h"

namespace zarn::bench {

inline double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Each iteration scrolls `view` of `scene` one viewport a frame, 300 times, and back to the top
// untimed; the time of every frame in milliseconds, sorted.
inline std::vector<double> scrollFrameTimes(benchmark::State& state, ZarnScene& scene,
                                            ScrollViewBox& view)
{
    std::vector<double> frames;
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            const auto start = std::chrono::steady_clock::now();
            view.scrollTo(view.scrollOffset() + view.viewportExtent(), 0, Curve::linear);
            QImage image = scene.frame();
            benchmark::DoNotOptimize(image);
            frames.push_back(msSince(start));
        }
        state.PauseTiming();
        view.scrollTo(0, 0, Curve::linear);
        scene.frame();
        state.ResumeTiming();
    }
    std::sort(frames.begin(), frames.end());
    return frames;
}

} // namespace zarn::bench
